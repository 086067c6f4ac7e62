// Inputs that once crashed the game or lost what it stored, fed the way they
// arrived: from the host, or from the files the game reads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "jni/NativeEntry.h"
#include "kestrel/Director.h"
#include "kestrel/Scene.h"
#include "kestrel/TouchDispatcher.h"
#include "kestrel/UserDefaults.h"
#include "shell/Main_Screen.h"
#include "shell/NativeCallbacks.h"
#include "shell/SplashActivity.h"
#include "shell/ZulMultiLanguageString.h"

using namespace kestrel;

namespace {

class ShellBadInputTest : public ShellFixture {
  protected:
    static std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The text with every '~' turned into a NUL byte.
    static std::string withNuls(std::string text) {
        for (char& c : text)
            if (c == '~') c = '\0';
        return text;
    }
};

// Found by fuzzing the host's events: on the title, one touch event naming
// touch 3 and then touch 0 three times, all at the surface's corner. The
// repeats began touch 0 again and freed its record under the dispatcher.
TEST_F(ShellBadInputTest, TheTitleSurvivesAHostEventNamingATouchThrice) {
    nativeInit();
    runScene(Main_Screen::scene());
    advanceFrames(2);
    ASSERT_NE(runningLayer<Main_Screen>(), nullptr);
    log().clear();

    using Phase = TouchPhase;
    const Point corner(0, 0);
    NativeEntry::touches(Phase::Began, {{3, corner}, {0, corner}, {0, corner}, {0, corner}});
    advanceFrames(3);
    NativeEntry::touches(Phase::Ended, {{0, corner}, {3, corner}, {0, corner}});
    advanceFrames(3);
    EXPECT_EQ(log().count("Touch: touch 0 comes twice in one event; the repeat is ignored"), 3u);
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 0u);
    EXPECT_NE(runningLayer<Main_Screen>(), nullptr);
}

// A store cut short and padded with zeros, the zeros landing inside a
// string: libplist then aborted the game at launch.
TEST_F(ShellBadInputTest, TheGameStartsOnAStoreHoldingANulAndKeepsItAside) {
    const std::string path = writableFolder() + UserDefaults::kFileName;
    const std::string stored = withNuls(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>Ad_Gravity_Bottom</key>\n\t<true/>\n\t<key>Scale_Ratio</key>\n"
        "\t<real>0.5</real>\n\t<key>note</key>\n\t<string>~~~~~~~~</string>\n</dict>\n</plist>\n");
    {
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
    EXPECT_FLOAT_EQ(UserDefaults::shared().getFloat("Scale_Ratio", -1), 0.91f);
    EXPECT_EQ(readBytes(path + ".corrupt"), stored);
}

TEST_F(ShellBadInputTest, ATranslationTableHoldingANulShowsTheKeys) {
    writeContentFile("MultiLanguage.plist",
                     withNuls("<plist><dict><key>Oh no!</key><array><string>Oh~no!</string>"
                              "</array></dict></plist>"));
    EXPECT_EQ(ZulMultiLanguageString("Oh no!"), "Oh no!");
    EXPECT_TRUE(log().contains("a string holds a NUL character; using an empty dictionary"));
    EXPECT_TRUE(log().contains("MultiLanguage.plist has no text for \"Oh no!\"; the key is shown"));
}

}  // namespace
