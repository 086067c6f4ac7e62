/*
 * Starts the game and carries it through pauses: launch() ties the director to the view, fixes the
 * design space and runs the splash scene, while the background and foreground calls stop and
 * restart animation and music. It also asks the Java host for the device language and for a
 * full-screen ad.
 */
#include "shell/GameApp.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Scene.h"
#include "kestrel/UserDefaults.h"
#include "shell/GameState.h"
#include "shell/LanguageCodes.h"
#include "shell/SplashActivity.h"
#include "shell/demoClass.h"

using namespace kestrel;

// The arrays are the globals of GameState, so making a GameApp clears them for the whole process.
GameApp::GameApp() {
    for (int k = 0; k < 10; ++k) {
        isEyecolorChange[k] = false;
        isLipstickChange[k] = false;
        isEyebrowChange[k] = false;
        isEyeaniChange[k] = false;
        isCheekChange[k] = false;
        isHairChange[k] = false;
    }
}

GameApp::~GameApp() = default;

// The cast also gives null for an application of another class.
GameApp* GameApp::getInstance() { return dynamic_cast<GameApp*>(Application::shared()); }

bool GameApp::launch() {
    Director& director = Director::shared();
    GraphicsView& view = GraphicsView::shared();
    director.setGraphicsView(&view);

    UserDefaults& defaults = UserDefaults::shared();
    defaults.setFloat("Scale_Ratio", 1.0f);
    defaults.flush();
    defaults.setBool("Ad_Gravity_Bottom", true);
    defaults.flush();

    // Set before the first scene is built, as scenes place their nodes in these units; the centre
    // is (384, 512).
    view.setDesignResolutionSize(768, 1024, GraphicsView::ResolutionPolicy::ExactFit);
    demoClass::My_LanguageCodeIs(LanguageID);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(SplashActivity::scene());
    return true;
}

void GameApp::enterBackground() {
    Director::shared().stopAnimation();
    AudioEngine& audio = AudioEngine::shared();
    audio.pauseMusic();
    // Effects are silenced by volume, not paused, so enterForeground() has to raise it again.
    audio.setEffectsVolume(0.0f);
}

void GameApp::enterForeground() {
    Director::shared().startAnimation();
    AudioEngine& audio = AudioEngine::shared();
    audio.resumeMusic();
    // With the sound setting off the effects stay silent until a later return
    // with it on.
    if (sound_flag == 1) audio.setEffectsVolume(1.0f);
}

int GameApp::getCurrentLanguageID() {
    std::string code;
    JavaMethodInfo info;
    if (JavaBridge::getStaticMethodInfo(info, "org/kestrel/lib/KestrelHelper", "getCurrentLanguage",
                                        "()Ljava/lang/String;"))
        code = JavaBridge::callStaticStringMethod(info);
    // code is still empty if the Java method was not found, which gives column 13; "fr" gives 19.
    return LanguageCodes::columnForCode(code);
}

void GameApp::ShowFullScreenAd() {
    JavaMethodInfo info;
    if (JavaBridge::getStaticMethodInfo(info, demoClass::kEngineActivityClass, "showInterstitialAd",
                                        "()V"))
        JavaBridge::callStaticVoidMethod(info);
}
