/*
 * Brings the process-wide services and the game's globals to a known state before and after each
 * test, to keep one test's leftovers out of the next. The globals are plain variables that
 * restoreInitialGameState rewrites one by one, so a new global that tests can change has to be
 * added there as well. SetUp does not start the game: a test calls nativeInit itself when it needs
 * a running scene.
 */
#include "ShellFixture.h"

#include "jni/NativeEntry.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/HttpClient.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/MessageBox.h"
#include "kestrel/NotificationCenter.h"
#include "kestrel/UserDefaults.h"
#include "shell/AnalyticsSettings.h"
#include "shell/GameApp.h"
#include "shell/GameState.h"

using namespace kestrel;

void restoreInitialGameState() {
    RunningPhase = 1;
    sound_flag = 1;
    LanguageID = 13;
    ScalePixels = 100.0f;
    phase4_hint = 1;
    isOpenMultiLanguage = 0;
    ValueForButtonTOuch = true;
    ScaleY = 0.9f;
    I5_Height = 0;
    Which_Page = 1;
    s = Size(0, 0);
    resetLook();
    for (int k = 0; k < 10; ++k) {
        isHairChange[k] = isEyebrowChange[k] = isEyeaniChange[k] = false;
        isEyecolorChange[k] = isLipstickChange[k] = isCheekChange[k] = false;
    }
    makeup_tag = 0;
    DressupTag = 0;
    // Only the pointer is dropped, nothing is deleted; TearDown has reset the director before it
    // gets here.
    setting_pane = nullptr;
}

void ShellFixture::SetUp() {
    EngineFixture::SetUp();
    // On a phone the director has no view until the game attaches it.
    Director::shared().reset();
    UserDefaults::shared().reset();
    AudioEngine::shared().reset();
    MessageBox::reset();
    NotificationCenter::shared().reset();
    JavaBridge::setJavaVM(nullptr);
    HostStandIn::instance().reset();
    AnalyticsSettings::clearOverride();
    restoreInitialGameState();
}

void ShellFixture::TearDown() {
    // The director goes first, while the app object, the HTTP client and the defaults still exist
    // for anything its scenes do on the way out.
    Director::shared().reset();
    delete GameApp::getInstance();
    HttpClient::destroyInstance();
    AnalyticsSettings::clearOverride();
    HostStandIn::instance().reset();
    UserDefaults::shared().reset();
    restoreInitialGameState();
    EngineFixture::TearDown();
}

void ShellFixture::nativeInit(int width, int height) { NativeEntry::init(width, height); }

std::vector<std::string> ShellFixture::hostLines() const { return HostStandIn::instance().lines(); }

void ShellFixture::clearHost() const { HostStandIn::instance().clearRecord(); }

void ShellFixture::reloadDefaults() const { UserDefaults::shared().reset(); }
