/*
 * Drives the application object through the native entry points: start, repeated start, pause,
 * resume and a start on a damaged settings store. A test begins without an application, so the
 * ones that need it call nativeInit themselves and then read the outcome from the shared director,
 * graphics view, audio engine and settings, or from the recorded host and log lines. What a launch
 * has to react to, such as the device language or stored settings, must be in place before
 * nativeInit.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "FileBytes.h"
#include "ShellFixture.h"
#include "jni/NativeEntry.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/NotificationCenter.h"
#include "kestrel/Scheduler.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/HostStandIn.h"
#include "shell/GameApp.h"
#include "shell/GameState.h"
#include "shell/NativeCallbacks.h"
#include "shell/SplashActivity.h"

using namespace kestrel;

namespace {

class GameAppTest : public ShellFixture {};

TEST_F(GameAppTest, FirstNativeInitLaunchesIntoTheSplash) {
    // Both are null before the call, so the state checked further down comes from nativeInit and
    // not from the fixture.
    ASSERT_EQ(Director::shared().getGraphicsView(), nullptr);
    ASSERT_EQ(Application::shared(), nullptr);
    nativeInit(1536, 2048);

    ASSERT_NE(GameApp::getInstance(), nullptr);
    EXPECT_TRUE(GameApp::getInstance()->hasLaunched());
    Director& director = Director::shared();
    EXPECT_EQ(director.getGraphicsView(), &GraphicsView::shared());
    EXPECT_EQ(GraphicsView::shared().getFrameSize(), Size(1536, 2048));
    EXPECT_TRUE(GraphicsView::shared().hasDesignResolution());
    // The surface of 1536x2048 is twice the 768x1024 design in both directions. The frame size
    // keeps the raw pixels, while scenes work in design units.
    EXPECT_EQ(director.getWinSize(), Size(768, 1024));
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_NE(runningLayer<SplashActivity>(), nullptr);
    // The language report comes before the splash hides the promotion button.
    EXPECT_EQ(hostLines(), (std::vector<std::string>{
                               "host com/quillmoss/velvetine/velvetine.call_multilang(\"10\")",
                               "host com/quillmoss/velvetine/velvetine.hideMore()",
                           }));
}

TEST_F(GameAppTest, LaunchOverwritesTheStoredBannerSettings) {
    UserDefaults& defaults = UserDefaults::shared();
    defaults.setFloat("Scale_Ratio", 0.5f);
    defaults.setBool("Ad_Gravity_Bottom", false);
    defaults.flush();
    // The values are flushed and read back first, so the launch meets them as settings left by an
    // earlier run.
    reloadDefaults();

    nativeInit();
    reloadDefaults();  // what was flushed, as the next process sees it
    // The fallbacks -1 and false differ from the expected 1.0 and true, so a missing key fails
    // here too.
    EXPECT_FLOAT_EQ(UserDefaults::shared().getFloat("Scale_Ratio", -1), 1.0f);
    EXPECT_TRUE(UserDefaults::shared().getBool("Ad_Gravity_Bottom", false));
}

TEST_F(GameAppTest, TheHostIsToldTheEnglishChoiceWhateverTheDeviceSpeaks) {
    HostStandIn::instance().setReturnValue("org/kestrel/lib/KestrelHelper", "getCurrentLanguage",
                                           "de");
    nativeInit();
    // The device reports "de", which has column 10, yet LanguageID is 13, the English column. The
    // "10" sent to the host is the host's own code for column 13 and has nothing to do with the
    // German column.
    EXPECT_EQ(LanguageID, 13);
    ASSERT_FALSE(hostLines().empty());
    EXPECT_EQ(hostLines().front(), "host com/quillmoss/velvetine/velvetine.call_multilang(\"10\")");
}

TEST_F(GameAppTest, TheConstructorClearsTheMakeupChangeArraysOnce) {
    // A fresh process already holds false in these arrays. They are set to true first, or the
    // check would pass without any clearing.
    for (bool* array : {isHairChange, isEyebrowChange, isEyeaniChange, isEyecolorChange,
                        isLipstickChange, isCheekChange})
        for (int k = 0; k < 10; ++k) array[k] = true;
    nativeInit();
    for (bool* array : {isHairChange, isEyebrowChange, isEyeaniChange, isEyecolorChange,
                        isLipstickChange, isCheekChange})
        for (int k = 0; k < 10; ++k) EXPECT_FALSE(array[k]) << k;

    // A later native initialisation makes no new application.
    isLipstickChange[4] = true;
    nativeInit();
    EXPECT_TRUE(isLipstickChange[4]);
}

TEST_F(GameAppTest, ASecondNativeInitOnlyRestoresGraphicsAndTellsTheGame) {
    nativeInit();
    GameApp* app = GameApp::getInstance();
    advanceFrames(10);
    Scene* scene = runningScene();
    // Each graphics step as it is taken, and the notice in its place among them.
    GraphicsView& view = GraphicsView::shared();
    // The view's list may already hold steps, so only entries past this count belong to the second
    // nativeInit.
    const std::size_t before = view.recoverySteps().size();
    auto stepsSoFar = [&] {
        const std::vector<std::string>& steps = view.recoverySteps();
        return std::vector<std::string>(steps.begin() + static_cast<std::ptrdiff_t>(before),
                                        steps.end());
    };
    std::vector<std::string> order;
    // The listener runs while the notice is being posted, so its copy holds just the steps
    // finished by then. Each post overwrites order, which therefore ends up describing the last
    // notice.
    NotificationCenter::shared().setPostListener([&](const std::string& name, Ref*) {
        order = stepsSoFar();
        order.push_back("note " + name);
    });
    clearHost();
    log().clear();

    // The size differs from the current 768x1024, so a launch that ran again would show in the
    // frame size below.
    nativeInit(1024, 768);

    EXPECT_EQ(GameApp::getInstance(), app);
    EXPECT_EQ(runningScene(), scene);
    EXPECT_EQ(order, (std::vector<std::string>{"invalidate state cache", "reload default shaders",
                                               "init primitive drawing",
                                               "note event_come_to_foreground"}));
    // Read after the call has returned, the list has a fourth step, "reset graphics defaults".
    // Observers of event_come_to_foreground therefore run before that reset.
    EXPECT_EQ(stepsSoFar(),
              (std::vector<std::string>{"invalidate state cache", "reload default shaders",
                                        "init primitive drawing", "reset graphics defaults"}));
    // Nothing of the launch runs again: the surface size, the host calls and
    // the stored settings stay as they were.
    EXPECT_EQ(GraphicsView::shared().getFrameSize(), Size(768, 1024));
    EXPECT_TRUE(hostLines().empty());
    EXPECT_EQ(log().count("Application:"), 0u);
    // The listener refers to local variables, so it has to go before they do. The checks above are
    // EXPECTs, which do not leave the test early, so this line is reached even when one fails.
    NotificationCenter::shared().setPostListener(nullptr);
}

TEST_F(GameAppTest, BackgroundAndForegroundWithTheSoundSettingOff) {
    nativeInit();
    AudioEngine& audio = AudioEngine::shared();
    audio.playMusic("Background_Sound.m4a", true);
    audio.setMusicVolume(0.1f);
    Director& director = Director::shared();

    // Entering the background mutes the effects whatever sound_flag holds; the return sets them to
    // 0 or 1 according to it. The music volume does not follow the flag and is 0.1 after both
    // returns.
    sound_flag = 0;
    GameApp::getInstance()->enterBackground();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(audio.musicState(), AudioEngine::MusicState::Paused);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);
    // Taken once the director has stopped: five ticks must leave the count alone, and the single
    // tick at the end must raise it by exactly one.
    const auto frames = director.getTotalFrames();
    advanceFrames(5);
    EXPECT_EQ(director.getTotalFrames(), frames);  // no frame while in the background

    GameApp::getInstance()->enterForeground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_EQ(audio.musicState(), AudioEngine::MusicState::Playing);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);  // stays silent with the setting off
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.1f);

    sound_flag = 1;
    GameApp::getInstance()->enterBackground();
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);
    GameApp::getInstance()->enterForeground();
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.1f);
    advanceFrames(1);
    EXPECT_EQ(director.getTotalFrames(), frames + 1);
}

TEST_F(GameAppTest, TheRenderersPauseAndResumeReachTheApplication) {
    nativeInit();
    AudioEngine::shared().playMusic("Background_Sound.m4a", true);
    NativeEntry::pause();
    EXPECT_FALSE(Director::shared().isAnimating());
    EXPECT_EQ(AudioEngine::shared().musicState(), AudioEngine::MusicState::Paused);
    NativeEntry::resume();
    EXPECT_TRUE(Director::shared().isAnimating());
    EXPECT_EQ(AudioEngine::shared().musicState(), AudioEngine::MusicState::Playing);
}

TEST_F(GameAppTest, PauseBeforeStartUpIsHarmless) {
    // No nativeInit has run, so there is no application to pass the calls on to, and neither call
    // may create one.
    NativeEntry::pause();
    NativeEntry::resume();
    EXPECT_EQ(Application::shared(), nullptr);
}

TEST_F(GameAppTest, LibraryLoadAsksForJni14) {
    // The result is the JNI version, with the major number in the upper sixteen bits and the minor
    // in the lower: 0x0001 and 0x0004 for 1.4.
    EXPECT_EQ(NativeEntry::onLoad(nullptr), 0x00010004);
    EXPECT_EQ(JavaBridge::getJavaVM(), nullptr);
}

TEST_F(GameAppTest, TheDeviceLanguageColumn) {
    struct Case {
        const char* code;
        int column;
    };
    for (const Case& c : {Case{"de", 10}, Case{"zh", 54}, Case{"hr", 13}, Case{"", 13}}) {
        HostStandIn::instance().setReturnValue("org/kestrel/lib/KestrelHelper",
                                               "getCurrentLanguage", c.code);
        // The function is static and works without a launched application, so no nativeInit is
        // needed here.
        EXPECT_EQ(GameApp::getCurrentLanguageID(), c.column) << c.code;
    }
    // A host without the helper gives English.
    HostStandIn::instance().setReturnValue("org/kestrel/lib/KestrelHelper", "getCurrentLanguage",
                                           "de");
    // The answer "de" is still set and would give 10, so 13 shows that the failed lookup decided
    // the result.
    HostStandIn::instance().failLookup("org/kestrel/lib/KestrelHelper", "getCurrentLanguage");
    EXPECT_EQ(GameApp::getCurrentLanguageID(), 13);
}

// A store cut short and padded with zeros, the zeros landing inside a
// string: libplist then aborted the game at launch.
TEST_F(GameAppTest, TheGameStartsOnAStoreHoldingANulAndKeepsItAside) {
    const std::string path = writableFolder() + UserDefaults::kFileName;
    const std::string stored = withNuls(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>Ad_Gravity_Bottom</key>\n\t<true/>\n\t<key>Scale_Ratio</key>\n"
        "\t<real>0.5</real>\n\t<key>note</key>\n\t<string>~~~~~~~~</string>\n</dict>\n</plist>\n");
    {
        // The inner block closes the stream, so the bytes are on disk before nativeInit reads the
        // file. Binary mode keeps them exact for the comparison at the end.
        std::ofstream out(path, std::ios::binary);
        out << stored;
    }
    nativeInit();
    advanceFrames(2);
    EXPECT_NE(runningLayer<SplashActivity>(), nullptr);
    EXPECT_TRUE(log().contains("cannot be used (a string holds a NUL character); kept aside as '" +
                               path + ".corrupt', starting with an empty store"));

    // The store works from empty: the banner, on top by default now, is
    // stored, and the broken file is still there as it was.
    NativeCallbacks::ScaleMyView("89");
    reloadDefaults();
    // The broken file held 0.5 and the fallback is -1, so 0.91 shows that the new store was
    // written and read back.
    EXPECT_FLOAT_EQ(UserDefaults::shared().getFloat("Scale_Ratio", -1), 0.91f);
    EXPECT_EQ(readBytes(path + ".corrupt"), stored);
}

}  // namespace
