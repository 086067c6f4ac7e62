#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FileBytes.h"
#include "ShellFixture.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Paths.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/HostStandIn.h"
#include "shell/GameState.h"
#include "shell/ZulMultiLanguageString.h"

using namespace kestrel;

namespace {

class LocalisationTest : public ShellFixture {
  protected:
    void deviceSpeaks(const char* code) {
        HostStandIn::instance().setReturnValue("org/kestrel/lib/KestrelHelper",
                                               "getCurrentLanguage", code);
    }
    // Writes both values each time, so a choice can be present while the flag says to ignore it,
    // and no row inherits from the one before.
    void storedChoice(bool chosen, int choice) {
        UserDefaults::shared().setBool("IsLocalAppLanguage", chosen);
        UserDefaults::shared().setInt("MyMultiLanguageID", choice);
    }
};

TEST_F(LocalisationTest, TheColumnComesFromTheDeviceOrTheStoredChoice) {
    struct Case {
        const char* device;
        bool chosen;
        int choice;
        int column;
        const char* text;
    };
    // A choice is not a column but is mapped to one: 4 gives 41, 2 gives 10 and 0 gives 54, while
    // 10, 99 and -1 end at 13. The device code "hr" also ends at 13.
    const Case cases[] = {
        {"de", false, 0, 10, "Oh nein!"},
        {"en", false, 0, 13, "Oh no!"},
        {"zh", false, 0, 54, "哦，不！"},
        {"hr", false, 0, 13, "Oh no!"},
        {"pt", false, 0, 38, "Oh no!"},
        {"", false, 0, 13, "Oh no!"},
        // A stored choice wins over the device.
        {"de", true, 4, 41, "О нет!"},
        {"zh", true, 2, 10, "Oh nein!"},
        {"de", true, 0, 54, "哦，不！"},
        {"de", true, 10, 13, "Oh no!"},
        {"de", true, 99, 13, "Oh no!"},
        {"de", true, -1, 13, "Oh no!"},
        // The choice counts only while the flag says so.
        {"de", false, 4, 10, "Oh nein!"},
    };
    for (const Case& c : cases) {
        deviceSpeaks(c.device);
        storedChoice(c.chosen, c.choice);
        EXPECT_EQ(ZulMultiLanguageString("Oh no!"), c.text) << c.device << " " << c.choice;
        // The text alone cannot prove the column: "pt" shows the same words as "en" but has to
        // give 38, not 13.
        EXPECT_EQ(LanguageID, c.column) << c.device << " " << c.choice;
    }
}

TEST_F(LocalisationTest, AStoredChoiceIsLoggedBeforeAndAfterMapping) {
    deviceSpeaks("fr");
    storedChoice(true, 4);
    EXPECT_EQ(ZulMultiLanguageString("Well done!"), "Молодец!");
    // First the raw choice, then the column it maps to. The whole log is compared, so one more
    // line on this path would fail the test.
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "value of Language id in zulmultilanguage string is=4",
                              "value of Language id in zulmultilanguage string is after "
                              "condition=41",
                          }));
}

TEST_F(LocalisationTest, AbsentDefaultsMeanTheDevicesLanguage) {
    deviceSpeaks("ru");
    EXPECT_EQ(ZulMultiLanguageString("Time's up!"), "Время вышло!");
    // The two choice lines belong to the stored-choice path, and a text that is found logs
    // nothing.
    EXPECT_TRUE(logLines().empty());
}

TEST_F(LocalisationTest, AHostWithoutTheLanguageQueryGetsEnglish) {
    deviceSpeaks("de");
    // The failed lookup overrides the "de" set just before, so the device's language stays
    // unknown.
    HostStandIn::instance().failLookup("org/kestrel/lib/KestrelHelper", "getCurrentLanguage");
    EXPECT_EQ(ZulMultiLanguageString("Oh no!"), "Oh no!");
    EXPECT_EQ(LanguageID, 13);
}

TEST_F(LocalisationTest, TheTextOutlivesTheDictionary) {
    deviceSpeaks("de");
    // Held as a std::string of its own, so it has to keep its words when the pool releases the
    // table.
    const std::string text = ZulMultiLanguageString("The outfit is ruined!");
    AutoreleasePool::drain();  // the table goes at the end of the frame
    advanceFrames(1);
    EXPECT_EQ(text, "Das Outfit ist ruiniert!");
}

// A table of our own, with the holes a hand-edited file can have.
class BrokenTableTest : public LocalisationTest {
  protected:
    void SetUp() override {
        LocalisationTest::SetUp();
        folder_ = writableFolder() + "content/";
        std::filesystem::create_directories(folder_);
        std::ofstream file(folder_ + "MultiLanguage.plist");
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
        file << "<key>Full</key><array>";
        // 55 columns, 0 to 54, so even the highest one tested, 54 for "zh", is present.
        for (int column = 0; column < 55; ++column)
            file << "<string>full " << column << "</string>";
        file << "</array>\n<key>Short</key><array>";
        // Columns 0 to 19: English at 13 is there, 54 is not.
        for (int column = 0; column < 20; ++column)
            file << "<string>short " << column << "</string>";
        file << "</array>\n<key>Tiny</key><array><string>tiny 0</string></array>\n";
        file << "<key>Holey</key><array>";
        // Column 10, the German one, holds a number; an element that is not a string counts as
        // missing.
        for (int column = 0; column < 55; ++column)
            file << (column == 10 ? "<integer>7</integer>" : "<string>holey</string>");
        file << "</array>\n<key>NotAnArray</key><string>plain</string>\n</dict></plist>\n";
        // Closed before the folder is switched, so the table is complete on disk when it is first
        // read.
        file.close();
        Paths::setContentFolder(folder_);
    }
    // Ends with a slash because file names are appended directly.
    std::string folder_;
};

TEST_F(BrokenTableTest, MissingTextFallsBackToEnglishThenToTheKey) {
    struct Case {
        const char* device;
        const char* key;
        const char* text;
        bool logged;
    };
    const Case cases[] = {
        {"zh", "Full", "full 54", false},
        {"zh", "Short", "short 13", true},  // too short for column 54
        {"de", "Short", "short 10", false},
        {"zh", "Tiny", "Tiny", true},    // too short even for English
        {"de", "Holey", "holey", true},  // column 10 holds no text
        {"de", "NotAnArray", "NotAnArray", true},
        {"de", "Absent", "Absent", true},
        {"de", "", "", true},
    };
    for (const Case& c : cases) {
        // Cleared for each row, since "logged" asks whether this lookup alone wrote something. A
        // plain hit such as "full 54" must stay silent.
        log().clear();
        deviceSpeaks(c.device);
        EXPECT_EQ(ZulMultiLanguageString(c.key), c.text) << c.key;
        EXPECT_EQ(!logLines().empty(), c.logged) << c.key;
    }
}

TEST_F(BrokenTableTest, AMissingFileGivesTheKey) {
    std::filesystem::remove(folder_ + "MultiLanguage.plist");
    deviceSpeaks("de");
    EXPECT_EQ(ZulMultiLanguageString("Oh no!"), "Oh no!");
    // The column is still worked out as German although there is no table to read it from.
    EXPECT_EQ(LanguageID, 10);
}

class LocalisationBadInputTest : public ShellFixture {};

TEST_F(LocalisationBadInputTest, ATranslationTableHoldingANulShowsTheKeys) {
    writeContentFile("MultiLanguage.plist",
                     withNuls("<plist><dict><key>Oh no!</key><array><string>Oh~no!</string>"
                              "</array></dict></plist>"));
    EXPECT_EQ(ZulMultiLanguageString("Oh no!"), "Oh no!");
    // One NUL rejects the whole table, not just the text that holds it, and the key is then
    // reported as missing. The log has to be checked because the returned text does not tell why
    // the key was shown.
    EXPECT_TRUE(log().contains("a string holds a NUL character; using an empty dictionary"));
    EXPECT_TRUE(log().contains("MultiLanguage.plist has no text for \"Oh no!\"; the key is shown"));
}

}  // namespace
