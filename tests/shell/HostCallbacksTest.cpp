/*
 * Checks both directions between the game and its host. Calls coming in through NativeCallbacks
 * are judged by the log, the message boxes and the stored settings; calls going out through
 * demoClass by the recorded host line with its class, method and argument. The full-screen ad also
 * needs the application object, so it depends on nativeInit having run.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/MessageBox.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/HostStandIn.h"
#include "shell/GameApp.h"
#include "shell/NativeCallbacks.h"
#include "shell/demoClass.h"

using namespace kestrel;

namespace {

class HostCallbacksTest : public ShellFixture {};

TEST_F(HostCallbacksTest, ShareDoneIsLogged) {
    NativeCallbacks::saveShareCallback();
    EXPECT_EQ(logLines(), std::vector<std::string>{"Sharing Done"});
}

TEST_F(HostCallbacksTest, VideoAdNoticesShowABoxAndStoreTheState) {
    using Box = std::pair<std::string, std::string>;
    NativeCallbacks::isAdColonyAdAvailable();
    // The store is read again after each notice, so a value that was set but never flushed would
    // fail.
    reloadDefaults();
    EXPECT_TRUE(UserDefaults::shared().getBool("isAdColonyAdAvailable", false));
    NativeCallbacks::AdColonyVideoShown();
    reloadDefaults();
    // The key stays with the value false and is not removed; the fallback true below would expose
    // a missing key as well.
    EXPECT_TRUE(UserDefaults::shared().contains("isAdColonyAdAvailable"));
    EXPECT_FALSE(UserDefaults::shared().getBool("isAdColonyAdAvailable", true));
    EXPECT_EQ(MessageBox::shown(), (std::vector<Box>{
                                       {"AdColony ad Available", "AdColony ad Available"},
                                       {"AdColony Video Compelte", "AdColony Video Compelte"},
                                   }));
}

TEST_F(HostCallbacksTest, EveryOutwardCall) {
    const std::string activity = "host com/quillmoss/velvetine/velvetine.";
    struct Case {
        void (*call)();
        std::string line;
    };
    // Lambdas without captures convert to plain function pointers, so calls with an argument fit
    // the same table. The language rows show columns turned into host codes: 54 gives "0", 41
    // gives "4", while 13 and 22 share "10".
    const Case cases[] = {
        {demoClass::ZULPromotion_ShowMoreButton, activity + "showMore()"},
        {demoClass::ZULPromotion_HideMoreButton, activity + "hideMore()"},
        {[] { demoClass::ZULPromotion_ShowHomeScreenPopup(true); }, activity + "mainScreenTrue()"},
        {[] { demoClass::ZULPromotion_ShowHomeScreenPopup(false); },
         activity + "mainScreenFalse()"},
        {demoClass::RequestActivityInstance, activity + "getInstance()"},
        {demoClass::Open_Share_Sheet,
         "host com/hollowmere/kestrel/jni/AndroidJNI.SaveImageAndroidJNI(\"Image_Save.png\")"},
        {[] { demoClass::My_LanguageCodeIs(13); }, activity + "call_multilang(\"10\")"},
        {[] { demoClass::My_LanguageCodeIs(54); }, activity + "call_multilang(\"0\")"},
        {[] { demoClass::My_LanguageCodeIs(22); }, activity + "call_multilang(\"10\")"},
        {[] { demoClass::My_LanguageCodeIs(41); }, activity + "call_multilang(\"4\")"},
        {[] { demoClass::My_LanguageCodeIs(2); }, activity + "call_multilang(\"8\")"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison shows one call making exactly one host line.
        clearHost();
        c.call();
        EXPECT_EQ(hostLines(), std::vector<std::string>{c.line});
    }
}

TEST_F(HostCallbacksTest, TheFullScreenAdGoesThroughTheApplication) {
    demoClass::ShowFullScreenAd();
    EXPECT_TRUE(hostLines().empty());  // no application yet
    nativeInit();
    // The launch makes host calls itself, the language report among them, and these must not mix
    // with the ad's line.
    clearHost();
    demoClass::ShowFullScreenAd();
    EXPECT_EQ(hostLines(), std::vector<std::string>{
                               "host org/kestrel/lib/KestrelActivity.showInterstitialAd()"});
}

TEST_F(HostCallbacksTest, AMissingHostMethodIsSkipped) {
    // The empty method name covers the whole class here: showMore and call_multilang both fail
    // below.
    HostStandIn::instance().failLookup("com/quillmoss/velvetine/velvetine", "");
    demoClass::ZULPromotion_ShowMoreButton();
    demoClass::My_LanguageCodeIs(13);
    EXPECT_EQ(hostLines(), (std::vector<std::string>{
                               "host-missing com/quillmoss/velvetine/velvetine.showMore "
                               "()Lcom/quillmoss/velvetine/velvetine;",
                               "host-missing com/quillmoss/velvetine/velvetine.call_multilang "
                               "(Ljava/lang/String;)V",
                           }));
    // The launch goes on without the host's language report.
    nativeInit();
    EXPECT_NE(GameApp::getInstance(), nullptr);
    EXPECT_NE(runningScene(), nullptr);
}

}  // namespace
