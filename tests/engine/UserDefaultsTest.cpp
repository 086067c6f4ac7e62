/*
 * Exercises the shared settings store against a real file in a temporary folder. Values set in
 * memory reach the disk only through flush, and a reset makes the store forget its memory, so the
 * next access loads the file again: that pair stands for a restart, and a reset without a flush
 * for a crash. Loading waits for the first access, which lets a test put a good or broken file in
 * place after SetUp and then trigger the load with a plain getter. The store, the folder and the
 * listeners belong to the whole process, so they are put back after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "EventFormat.h"
#include "FileBytes.h"
#include "ServicesTestSupport.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/PropertyList.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/Reset.h"

using kestrel::LogCapture;
using kestrel::Paths;
using kestrel::PropertyList;
using kestrel::UserDefaults;
using kestrel::Value;
using services_test::readFile;
using services_test::TempFolder;
using services_test::writeFile;

namespace {

// Tests share the one UserDefaults object of the process and are kept apart by a fresh folder and
// a reset, not by a new object.
class UserDefaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Kept so that TearDown can hand the process back with the folder it had before.
        previousFolder_ = Paths::writableFolder();
        Paths::setWritableFolder(folder_.path());
        // After this reset nothing is loaded yet. The first getter or setter reads from the folder
        // set above, so a test may still write a store file of its own first.
        kestrel::testing::reset(defaults());
    }
    void TearDown() override {
        // Drops values a test set but did not flush, which the next test would otherwise find in
        // memory.
        kestrel::testing::reset(defaults());
        // The listeners capture local variables of the test body by reference. Those are gone by
        // now, so a listener left in place would write into dead objects at the next set or flush.
        defaults().setWriteListener(nullptr);
        Paths::setFileWrittenListener(nullptr);
        Paths::setWritableFolder(previousFolder_);
    }
    static UserDefaults& defaults() { return UserDefaults::shared(); }
    // The name is spelled out here, so a change of the file name, which would leave existing
    // settings unread, fails these tests.
    std::string storePath() const { return folder_ / "UserDefault.plist"; }

    TempFolder folder_;
    std::string previousFolder_;
};

}  // namespace

TEST_F(UserDefaultsTest, AbsentKeysGiveTheirDefaultsAndReadingWritesNothing) {
    // Without a second argument the fallback is false or 0; with one, it is the caller's value.
    EXPECT_FALSE(defaults().getBool("IsLocalAppLanguage"));
    EXPECT_TRUE(defaults().getBool("IsLocalAppLanguage", true));
    EXPECT_EQ(defaults().getInt("MyMultiLanguageID"), 0);
    EXPECT_EQ(defaults().getInt("MyMultiLanguageID", 4), 4);
    EXPECT_EQ(defaults().getFloat("Scale_Ratio", 2.5f), 2.5f);
    // Asking with a default of 2.5 did not store 2.5: the key is still absent.
    EXPECT_FALSE(defaults().contains("Scale_Ratio"));
    // With nothing set, flush still reports success, but creates no file.
    EXPECT_TRUE(defaults().flush());
    EXPECT_TRUE(folder_.names().empty());
}

TEST_F(UserDefaultsTest, FlushedValuesSurviveARestartExactly) {
    std::vector<std::string> written;
    // Hears the name of each file written, relative to the writable folder. Five values go out in
    // one flush, so one name is expected, and the temporary file is not reported.
    Paths::setFileWrittenListener([&](const std::string& name) { written.push_back(name); });
    defaults().setFloat("Scale_Ratio", 1.01f);
    defaults().setBool("Ad_Gravity_Bottom", true);
    defaults().setBool("isAdColonyAdAvailable", false);
    defaults().setInt("MyMultiLanguageID", -4);
    // Too small for a fixed six decimals, which would turn it into 0; the text form has to keep
    // its significant digits.
    defaults().setFloat("Tiny", 1e-8f);
    ASSERT_TRUE(defaults().flush());
    EXPECT_EQ(written, std::vector<std::string>{"UserDefault.plist"});
    // The atomic write leaves nothing but the store behind.
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"UserDefault.plist"});

    kestrel::testing::reset(defaults());
    // An exact comparison, not a near one: the stored text must carry enough digits to give back
    // the same float.
    EXPECT_EQ(defaults().getFloat("Scale_Ratio"), 1.01f);
    EXPECT_TRUE(defaults().getBool("Ad_Gravity_Bottom"));
    // The default is the opposite of the stored value, so a lost key cannot pass for a stored
    // false.
    EXPECT_FALSE(defaults().getBool("isAdColonyAdAvailable", true));
    EXPECT_EQ(defaults().getInt("MyMultiLanguageID"), -4);
    EXPECT_EQ(defaults().getFloat("Tiny"), 1e-8f);
    // Each kind is stored as such in an XML property list.
    const Value onDisk = PropertyList::readPath(storePath(), true).value;
    EXPECT_TRUE(onDisk.get("Scale_Ratio").isReal());
    EXPECT_TRUE(onDisk.get("Ad_Gravity_Bottom").isBool());
    EXPECT_TRUE(onDisk.get("MyMultiLanguageID").isInteger());
    // Searching backwards from position 0 can match only at the very start, so 0 means the file
    // begins with the XML header and is not the binary form.
    EXPECT_EQ(readFile(storePath()).rfind("<?xml", 0), 0u);

    // Overwriting keeps the other keys.
    defaults().setFloat("Scale_Ratio", 0.91f);
    // Only one key was set since the restart, yet flush writes the whole dictionary, including
    // what was loaded from the file.
    ASSERT_TRUE(defaults().flush());
    kestrel::testing::reset(defaults());
    EXPECT_EQ(defaults().getFloat("Scale_Ratio"), 0.91f);
    EXPECT_TRUE(defaults().getBool("Ad_Gravity_Bottom"));
}

TEST_F(UserDefaultsTest, ACrashBetweenFlushesLosesOnlyTheUnflushedValues) {
    defaults().setBool("Ad_Gravity_Bottom", true);
    ASSERT_TRUE(defaults().flush());
    const std::string flushed = readFile(storePath());
    defaults().setFloat("Scale_Ratio", 0.5f);
    defaults().setBool("Ad_Gravity_Bottom", false);
    // A crash: the memory is gone, the file is what the last flush wrote.
    kestrel::testing::reset(defaults());
    // Byte for byte the same file: neither the setters nor the reset wrote anything.
    EXPECT_EQ(readFile(storePath()), flushed);
    // The flushed true comes back, not the false set after it.
    EXPECT_TRUE(defaults().getBool("Ad_Gravity_Bottom"));
    EXPECT_FALSE(defaults().contains("Scale_Ratio"));
}

TEST_F(UserDefaultsTest, AStaleTemporaryFileFromACrashIsReplaced) {
    defaults().setInt("MyMultiLanguageID", 3);
    ASSERT_TRUE(defaults().flush());
    // A crash in the middle of an earlier write left half a temporary file.
    writeFile(storePath() + ".tmp", "<?xml version=\"1.0\"?><plist><dict><key>My");
    kestrel::testing::reset(defaults());
    // Loading takes the complete store and is not misled by the half-written file beside it.
    EXPECT_EQ(defaults().getInt("MyMultiLanguageID"), 3);
    defaults().setInt("MyMultiLanguageID", 5);
    ASSERT_TRUE(defaults().flush());
    // A single name again: the flush got past the stale temporary file and left none behind.
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"UserDefault.plist"});
    kestrel::testing::reset(defaults());
    EXPECT_EQ(defaults().getInt("MyMultiLanguageID"), 5);
}

TEST_F(UserDefaultsTest, AStoredValueOfAnotherKindConvertsOrGivesTheDefault) {
    Value stored = Value::emptyDictionary();
    stored.set("IsLocalAppLanguage", 1);
    stored.set("MyMultiLanguageID", 4.0);
    stored.set("Scale_Ratio", true);
    stored.set("Ad_Gravity_Bottom", "yes");
    // The file must be there before the first getter below, because that call loads it.
    writeFile(storePath(), PropertyList::toXml(stored));
    EXPECT_TRUE(defaults().getBool("IsLocalAppLanguage"));
    // Numbers and booleans convert into each other: the real 4.0 reads as 4, and true reads as
    // 1.0.
    EXPECT_EQ(defaults().getInt("MyMultiLanguageID"), 4);
    EXPECT_EQ(defaults().getFloat("Scale_Ratio"), 1.0f);
    // A string is no boolean, not even "yes". Asking with both defaults shows that the answer is
    // the caller's and not a conversion.
    EXPECT_FALSE(defaults().getBool("Ad_Gravity_Bottom", false));
    EXPECT_TRUE(defaults().getBool("Ad_Gravity_Bottom", true));
}

TEST_F(UserDefaultsTest, ACorruptStoreIsKeptAsideIntactAndReplaced) {
    const std::string binary = PropertyList::toBinary(Value::emptyDictionary());
    // The array root is a well-formed property list, refused because a store must be a dictionary.
    // An empty file counts as corrupt too, not as a store without keys.
    const std::vector<std::pair<const char*, std::string>> corruptions = {
        {"junk", "this is not a property list \x01\x02"},
        {"truncated", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n<key>Scale"},
        {"array root", PropertyList::toXml(Value(Value::Array{Value(true)}))},
        {"empty file", ""},
        {"truncated binary", binary.substr(0, binary.size() - 3)},
    };
    for (const auto& [name, bytes] : corruptions) {
        SCOPED_TRACE(name);
        // Each case needs an empty folder, or the .corrupt file of the case before would push this
        // one to a numbered name.
        std::filesystem::remove_all(folder_.path());
        std::filesystem::create_directories(folder_.path());
        kestrel::testing::reset(defaults());
        writeFile(storePath(), bytes);

        // Has to exist before the getter, since that call loads the file and logs the message.
        LogCapture log;
        EXPECT_TRUE(defaults().getBool("Ad_Gravity_Bottom", true));
        EXPECT_EQ(log.count("kept aside"), 1u);
        // The broken file was moved, not copied, so there is no store until the next flush.
        EXPECT_EQ(folder_.names(), std::vector<std::string>{"UserDefault.plist.corrupt"});
        EXPECT_EQ(readFile(storePath() + ".corrupt"), bytes);

        defaults().setBool("Ad_Gravity_Bottom", false);
        ASSERT_TRUE(defaults().flush());
        EXPECT_EQ(readFile(storePath() + ".corrupt"), bytes);
        kestrel::testing::reset(defaults());
        // Again the default is the opposite of the stored value, which proves that the new store
        // was read.
        EXPECT_FALSE(defaults().getBool("Ad_Gravity_Bottom", true));
    }
}

TEST_F(UserDefaultsTest, AnEarlierCorruptFileIsNeverOverwritten) {
    writeFile(storePath() + ".corrupt", "first broken store");
    writeFile(storePath() + ".corrupt.1", "second broken store");
    writeFile(storePath(), "third broken store");
    // This read triggers the move. The plain suffix and .1 are taken, so the third file goes to .2
    // and the first two keep their bytes.
    EXPECT_EQ(defaults().getInt("MyMultiLanguageID", 9), 9);
    EXPECT_EQ(readFile(storePath() + ".corrupt"), "first broken store");
    EXPECT_EQ(readFile(storePath() + ".corrupt.1"), "second broken store");
    EXPECT_EQ(readFile(storePath() + ".corrupt.2"), "third broken store");
}

TEST_F(UserDefaultsTest, AnUnreadableStoreIsKeptAsideToo) {
    // Something made a folder where the store should be.
    std::filesystem::create_directory(storePath());
    writeFile(storePath() + "/inside", "kept");
    LogCapture log;
    EXPECT_FALSE(defaults().getBool("Ad_Gravity_Bottom"));
    EXPECT_TRUE(log.contains("kept aside"));
    // The folder was moved with its contents, which frees the store's path for a real file.
    EXPECT_EQ(readFile(storePath() + ".corrupt/inside"), "kept");
    defaults().setBool("Ad_Gravity_Bottom", true);
    EXPECT_TRUE(defaults().flush());
    kestrel::testing::reset(defaults());
    EXPECT_TRUE(defaults().getBool("Ad_Gravity_Bottom"));
}

TEST_F(UserDefaultsTest, AFlushThatCannotWriteFailsAndKeepsTheValues) {
    // A folder that cannot hold files, whoever runs the test: its path goes
    // through a plain file.
    writeFile(folder_ / "blocker", "x");
    Paths::setWritableFolder(folder_ / "blocker/defaults");
    // Makes the store start over in the new folder, where it finds nothing to load.
    kestrel::testing::reset(defaults());

    defaults().setBool("isAdColonyAdAvailable", true);
    defaults().setFloat("Scale_Ratio", 0.91f);
    {
        LogCapture log;
        EXPECT_FALSE(defaults().flush());
        EXPECT_TRUE(log.contains("not flushed"));
    }
    // The failed flush took nothing from memory, and the values still count as unwritten: the
    // flush further down stores them without another set.
    EXPECT_TRUE(defaults().getBool("isAdColonyAdAvailable"));
    EXPECT_EQ(defaults().getFloat("Scale_Ratio"), 0.91f);

    // Once the folder can be written, the next flush stores everything.
    std::filesystem::remove(folder_ / "blocker");
    // The plain file is gone, so this flush can create the missing folders blocker and defaults on
    // its way.
    EXPECT_TRUE(defaults().flush());
    kestrel::testing::reset(defaults());
    EXPECT_TRUE(defaults().getBool("isAdColonyAdAvailable"));
    EXPECT_EQ(defaults().getFloat("Scale_Ratio"), 0.91f);
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"blocker"});
}

TEST_F(UserDefaultsTest, EveryWriteIsReportedWithItsType) {
    std::vector<std::string> lines;
    defaults().setWriteListener([&](const std::string& key, const Value& value) {
        // The type is added to the line because the text alone is ambiguous: the real 1.0 prints
        // as 1, just like an integer.
        lines.push_back(runner::EventFormat::defaultsWrite(key, value) + " (" +
                        Value::typeName(value.type()) + ")");
    });
    defaults().setFloat("Scale_Ratio", 1.0f);
    defaults().setBool("Ad_Gravity_Bottom", true);
    defaults().setFloat("Scale_Ratio", 1.01f);
    defaults().setBool("isAdColonyAdAvailable", false);
    defaults().setInt("MyMultiLanguageID", 4);
    // Setting the same value again is still a write.
    defaults().setInt("MyMultiLanguageID", 4);
    const std::vector<std::string> expected = {
        "defaults Scale_Ratio=1 (a real)",
        "defaults Ad_Gravity_Bottom=true (a boolean)",
        "defaults Scale_Ratio=1.01 (a real)",
        "defaults isAdColonyAdAvailable=false (a boolean)",
        "defaults MyMultiLanguageID=4 (an integer)",
        "defaults MyMultiLanguageID=4 (an integer)",
    };
    // There is no flush in this test, so the reports come from the setters themselves, in order
    // and without merging repeats.
    EXPECT_EQ(lines, expected);
}

TEST_F(UserDefaultsTest, ACorruptStoreThatCannotBeMovedIsNeverWrittenOver) {
    // Permission bits do not hold the superuser back, so the move would succeed and the test would
    // prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into any folder";
    writeFile(storePath(), "broken but precious");
    // Without the write bit, files in the folder can be read, but none can be created, renamed or
    // removed there.
    std::filesystem::permissions(
        folder_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        LogCapture log;
        EXPECT_EQ(defaults().getInt("MyMultiLanguageID", 2), 2);
        EXPECT_TRUE(log.contains("nor kept aside"));
        defaults().setInt("MyMultiLanguageID", 6);
        EXPECT_FALSE(defaults().flush());
        EXPECT_TRUE(log.contains("not flushed"));
    }
    EXPECT_EQ(readFile(storePath()), "broken but precious");

    // The checks above are EXPECTs, so this line runs even when one fails; an ASSERT there would
    // leave the folder locked.
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all);
    // The pending 6 is still in memory. This flush moves the broken file aside before it puts the
    // new store in its place.
    EXPECT_TRUE(defaults().flush());
    EXPECT_EQ(readFile(storePath() + ".corrupt"), "broken but precious");
    kestrel::testing::reset(defaults());
    EXPECT_EQ(defaults().getInt("MyMultiLanguageID"), 6);
}

namespace {
// Built on the engine fixture, which supplies the writable folder and the captured log used below.
class UserDefaultsBadInputTest : public EngineFixture {};
}  // namespace

TEST_F(UserDefaultsBadInputTest, AStoreHoldingANulIsKeptAsideWholeAndTheGameStartsAfresh) {
    // Joined without a separator, so the folder string has to end with one.
    const std::string path = writableFolder() + UserDefaults::kFileName;
    // Only the string is bad; the Scale_Ratio entry before it is well formed.
    const std::string stored = withNuls(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>Scale_Ratio</key>\n\t<real>0.91</real>\n\t<key>name</key>\n"
        "\t<string>Ad~~~~</string>\n</dict>\n</plist>\n");
    {
        // The inner scope closes the stream, so all bytes are on disk before the store reads them.
        std::ofstream out(path, std::ios::binary);
        out << stored;
    }
    UserDefaults& defaults = UserDefaults::shared();
    // The caller's 1 and not the 0.91 in the file: a broken store is set aside whole, with no key
    // rescued from it.
    EXPECT_FLOAT_EQ(defaults.getFloat("Scale_Ratio", 1), 1);
    EXPECT_TRUE(
        log().contains("user defaults: '" + path +
                       "' cannot be used (a string holds a NUL character); kept aside as '" + path +
                       ".corrupt', starting with an empty store"));
    EXPECT_EQ(readBytes(path + ".corrupt"), stored);

    defaults.setFloat("Scale_Ratio", 0.5f);
    EXPECT_TRUE(defaults.flush());
    kestrel::testing::reset(defaults);
    EXPECT_FLOAT_EQ(defaults.getFloat("Scale_Ratio", 1), 0.5f);
    EXPECT_EQ(readBytes(path + ".corrupt"), stored);
}
