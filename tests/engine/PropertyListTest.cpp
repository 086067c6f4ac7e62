/*
 * Checks that property lists survive a trip through XML and binary, that designer files are read,
 * and that bad or absent input yields an empty dictionary with one log line. Trees of Value are
 * turned into bytes by toXml or toBinary and read back from memory, by path, or through
 * Dictionary, which looks in the content folder. That folder, the autorelease pool and the
 * file-written listener outlive a single test, so tests that change the folder or the listener set
 * them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "ServicesTestSupport.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Dictionary.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/PropertyList.h"
#include "kestrel/Value.h"

using kestrel::Dictionary;
using kestrel::LogCapture;
using kestrel::PropertyList;
using kestrel::Value;
using services_test::readFile;
using services_test::TempFolder;
using services_test::writeFile;

namespace {

// One of every kind, nested, with the awkward cases: negative and 64-bit
// integers, a float that must come back bit for bit, markup characters and
// non-ASCII text, empty containers.
Value sampleTree() {
    Value root = Value::emptyDictionary();
    root.set("yes", true);
    root.set("no", false);
    root.set("negative", -5);
    // The cast comes before the shift because 1 << 40 would overflow a 32-bit int; the result
    // needs more than 32 bits to store.
    root.set("large", static_cast<long long>(1) << 40);
    root.set("scale", 1.01f);
    root.set("tiny", 1e-7);
    root.set("text", "x & y < z > \"q\" 'é' 日本");
    root.set("empty text", "");
    // 0, 10 and 255 could be lost or altered if the bytes were handled as text.
    root.set("bytes", Value::Bytes{0, 1, 2, 255, 10});
    Value columns = Value::emptyArray();
    for (int i = 0; i < 55; ++i) columns.append("column " + std::to_string(i));
    root.set("Words", columns);
    Value inner = Value::emptyDictionary();
    inner.set("list", Value(Value::Array{Value(1), Value(2.5), Value("three")}));
    inner.set("nothing here", Value::emptyArray());
    root.set("inner", inner);
    root.set("empty", Value::emptyDictionary());
    return root;
}

// The literal opens right before the XML declaration, which must be the first thing in the
// document. It ends at the first closing bracket followed by a quote, so the brackets in spark
// (1).png do not cut it short. duration and emitterType are whole numbers written as real, for the
// conversions tested below.
const char* kParticleXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- written by a particle designer -->
<dict>
	<key>maxParticles</key>
	<integer>120</integer>
	<key>duration</key>
	<real>-1</real>
	<key>angleVariance</key>
	<real>360.5</real>
	<key>textureFileName</key>
	<string>spark (1).png</string>
	<key>emitterType</key>
	<real>0</real>
</dict>
</plist>
)";

}  // namespace

TEST(PropertyListTest, XmlAndBinaryRoundTripsKeepEveryValue) {
    const Value tree = sampleTree();
    const std::string xml = PropertyList::toXml(tree);
    const std::string binary = PropertyList::toBinary(tree);
    // rfind with position 0 looks at the start alone, so this tests for a prefix.
    ASSERT_EQ(xml.rfind("<?xml", 0), 0u);
    ASSERT_EQ(binary.rfind("bplist00", 0), 0u);

    // parse is given no format: it must tell XML from binary by the bytes themselves.
    for (const std::string* bytes : {&xml, &binary}) {
        PropertyList::Result r = PropertyList::parse(bytes->data(), bytes->size());
        ASSERT_TRUE(r.ok()) << r.reason;
        // Value(1) and Value(1.0) compare unequal, so this also catches an integer that comes back
        // as a real.
        EXPECT_EQ(r.value, tree);
        EXPECT_EQ(r.value.get("scale").toFloat(), 1.01f);
        EXPECT_EQ(r.value.get("negative").toInt(), -5);
        EXPECT_EQ(r.value.get("Words").get(54).asString(), "column 54");
    }

    // Through files, both forms.
    TempFolder folder;
    writeFile(folder / "tree.plist", xml);
    writeFile(folder / "tree.bplist", binary);
    EXPECT_EQ(PropertyList::loadPath(folder / "tree.plist"), tree);
    EXPECT_EQ(PropertyList::loadPath(folder / "tree.bplist"), tree);
}

TEST(PropertyListTest, ReadsDesignerFilesWithNumbersAndStrings) {
    TempFolder folder;
    writeFile(folder / "spark.plist", kParticleXml);
    // A byte-order mark in front is accepted too.
    writeFile(folder / "bom.plist", "\xEF\xBB\xBF" + std::string(kParticleXml));
    for (const char* name : {"spark.plist", "bom.plist"}) {
        // A fresh capture for each file, so a line from the first cannot count against the second.
        LogCapture log;
        const Value v = PropertyList::loadPath(folder / name);
        EXPECT_TRUE(log.lines().empty()) << name;
        EXPECT_EQ(v.get("maxParticles").toInt(), 120);
        // Numbers read whichever way the designer wrote them.
        EXPECT_EQ(v.get("maxParticles").toFloat(), 120.0f);
        EXPECT_EQ(v.get("duration").toFloat(), -1.0f);
        EXPECT_EQ(v.get("angleVariance").toDouble(), 360.5);
        EXPECT_EQ(v.get("emitterType").toInt(), 0);
        EXPECT_EQ(v.get("textureFileName").asString(), "spark (1).png");
    }
}

TEST(PropertyListTest, ContentDictionaryIsAutoreleasedAndLookupsAreSafe) {
    TempFolder content;
    // The content folder is global; the earlier one is kept and set again at the end.
    const std::string previous = kestrel::Paths::contentFolder();
    kestrel::Paths::setContentFolder(content.path());
    Value words = Value::emptyDictionary();
    Value columns = Value::emptyArray();
    for (int i = 0; i < 55; ++i) columns.append("text " + std::to_string(i));
    words.set("Well done!", columns);
    writeFile(content / "MultiLanguage.plist", PropertyList::toXml(words));

    // Emptied first so that the count of 1 below can come from the dictionary alone.
    kestrel::AutoreleasePool::drain();
    Dictionary* d = Dictionary::createFromFile("MultiLanguage.plist");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(kestrel::AutoreleasePool::pendingCount(), 1u);
    EXPECT_EQ(d->referenceCount(), 1u);
    EXPECT_EQ(d->get("Well done!").get(41).asString(), "text 41");
    // A key or column the file lacks gives an empty text, not a crash.
    EXPECT_EQ(d->get("Not there").get(13).asString(), "");
    EXPECT_EQ(d->get("Well done!").get(55).asString(), "");
    EXPECT_TRUE(d->get("Well done!").get(55).isNull());

    // The count goes to 2, draining takes the pool's share and leaves 1, and release gives up the
    // last one, so d must not be used after that.
    d->retain();
    kestrel::AutoreleasePool::drain();
    EXPECT_EQ(d->referenceCount(), 1u);
    d->release();
    kestrel::Paths::setContentFolder(previous);
}

TEST(PropertyListTest, BrokenFilesGiveAnEmptyDictionaryAndOneLogLine) {
    const std::string good = PropertyList::toXml(sampleTree());
    const std::string binary = PropertyList::toBinary(sampleTree());
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Some cases fail to parse; the array, string and integer roots parse but are refused, and the
    // reason names what was found instead of a dictionary. Cutting 7 bytes damages the trailer
    // that ends a binary list. The random bytes need an explicit length, as their leading zero
    // would otherwise make an empty string and repeat the first case.
    const Case cases[] = {
        {"empty file", "", "empty"},
        {"truncated xml", good.substr(0, good.size() / 2), "not a property list"},
        {"xml cut before its closing dict", good.substr(0, good.rfind("</dict>")),
         "not a property list"},
        {"truncated binary", binary.substr(0, binary.size() - 7), "not a property list"},
        {"binary header only", "bplist00", "not a property list"},
        {"plain text", "Hello, this is not a plist\n", "not a property list"},
        {"other xml", "<?xml version=\"1.0\"?><html><body/></html>", "not a property list"},
        {"mismatched tags", "<plist><dict><key>a</key><string>x</dict></plist>",
         "not a property list"},
        {"unterminated string", "<plist><dict><key>a</key><string>x", "not a property list"},
        {"empty plist", "<plist></plist>", "not a property list"},
        {"array root", PropertyList::toXml(Value(Value::Array{Value("a")})),
         "holds an array, not a dictionary"},
        {"string root", "<plist><string>just text</string></plist>",
         "holds a string, not a dictionary"},
        {"binary integer root", PropertyList::toBinary(Value(7)),
         "holds an integer, not a dictionary"},
        {"random bytes", std::string("\x00\xff\x13\x37\x00\x01", 6), "not a property list"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / (std::string(c.name) + ".plist");
        writeFile(path, c.bytes);
        {
            // The block ends this capture before the next one begins, so each load is counted
            // separately.
            LogCapture log;
            const Value v = PropertyList::loadPath(path);
            EXPECT_TRUE(v.isDictionary());
            EXPECT_EQ(v.size(), 0u);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
        }
        {
            LogCapture log;
            const Value v = PropertyList::loadFromMemory(c.bytes.data(), c.bytes.size(), c.name);
            EXPECT_TRUE(v.isDictionary());
            EXPECT_EQ(v.size(), 0u);
            EXPECT_EQ(log.lines().size(), 1u);
        }
        // The file itself is left as it was.
        EXPECT_EQ(readFile(path), c.bytes);
    }
}

TEST(PropertyListTest, MissingAndUnreadableFilesAreLoggedByName) {
    TempFolder folder;
    // The path exists but is no regular file, which is what sets Unreadable apart from Missing.
    std::filesystem::create_directory(folder / "a folder.plist");
    const struct {
        std::string path;
        PropertyList::Status status;
        const char* fragment;
    } cases[] = {
        {folder / "absent.plist", PropertyList::Status::Missing, "No such file"},
        {folder / "no/such/folder/x.plist", PropertyList::Status::Missing, "No such file"},
        {folder / "a folder.plist", PropertyList::Status::Unreadable, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Called before the capture starts, so anything it logs stays out of the count for
        // loadPath.
        EXPECT_EQ(PropertyList::readPath(c.path).status, c.status);
        LogCapture log;
        const Value v = PropertyList::loadPath(c.path);
        EXPECT_TRUE(v.isDictionary());
        EXPECT_EQ(v.size(), 0u);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.path), std::string::npos);
        EXPECT_NE(log.lines()[0].find(c.fragment), std::string::npos) << log.lines()[0];
    }
}

TEST(PropertyListTest, SaveReplacesTheFileAtomically) {
    TempFolder folder;
    const std::string path = folder / "saved.plist";
    writeFile(path, "old contents");
    std::vector<std::string> reported;
    // The listener holds a reference to reported, so it is cleared straight after the save, before
    // that vector goes away.
    kestrel::Paths::setFileWrittenListener(
        [&](const std::string& name) { reported.push_back(name); });
    ASSERT_TRUE(PropertyList::saveXml(sampleTree(), path));
    kestrel::Paths::setFileWrittenListener(nullptr);
    EXPECT_EQ(PropertyList::loadPath(path), sampleTree());
    // No temporary file may stay beside the saved one.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"saved.plist"});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("saved.plist"), std::string::npos);

    // Into a folder that cannot hold files: false, a log line, nothing left.
    writeFile(folder / "plain file", "x");
    LogCapture log;
    // A path below a regular file cannot be created, so the save has to fail.
    EXPECT_FALSE(PropertyList::saveXml(sampleTree(), folder / "plain file/inside.plist"));
    EXPECT_TRUE(log.contains("cannot save"));
    EXPECT_EQ(readFile(folder / "plain file"), "x");
}

TEST(ValueTest, ConversionsAndMismatchedLookups) {
    // Fractions are dropped towards zero, numbers out of range stop at the nearest limit, and NaN
    // gives the fallback.
    EXPECT_EQ(Value(2.9).toInt(), 2);
    EXPECT_EQ(Value(-2.9).toInt(), -2);
    EXPECT_EQ(Value(1e30).toInt(), INT32_MAX);
    EXPECT_EQ(Value(std::nan("")).toInt(7), 7);
    EXPECT_EQ(Value(3).toFloat(), 3.0f);
    EXPECT_TRUE(Value(3).toBool());
    EXPECT_FALSE(Value(0.0).toBool(true));
    EXPECT_EQ(Value(true).toInt(), 1);
    // Text is not a number or a flag.
    EXPECT_EQ(Value("12").toInt(5), 5);
    // Tried with both fallbacks: each comes back as passed, which shows that the text is not
    // interpreted.
    EXPECT_TRUE(Value("true").toBool(true));
    EXPECT_FALSE(Value("true").toBool(false));
    EXPECT_EQ(Value(12).asString(), "");

    const Value list(Value::Array{Value(1)});
    EXPECT_TRUE(list.get("key").isNull());
    EXPECT_TRUE(list.get(1).isNull());
    EXPECT_TRUE(Value("s").get(0).isNull());
    EXPECT_EQ(Value().size(), 0u);
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_EQ(Value(std::size_t{3}).toInt(), 3);
    // UINT64_MAX does not fit a signed 64-bit integer; it stops at the maximum instead of wrapping
    // to -1.
    EXPECT_EQ(Value(UINT64_MAX).toInteger(), INT64_MAX);

    // Copies are deep.
    Value a = sampleTree();
    Value b = a;
    // Edits the nested dictionary in b; a shared inner map would show the new key in a as well.
    b.mutableMap()["inner"].set("added", 1);
    EXPECT_FALSE(a.get("inner").has("added"));
    EXPECT_TRUE(b.get("inner").has("added"));
    // Assigning a value its own part.
    a = a.get("inner");
    EXPECT_EQ(a.get("list").get(2).asString(), "three");
}

TEST(PropertyListTest, ReadsTheShippedLocalisationTable) {
    const std::string previous = kestrel::Paths::contentFolder();
    kestrel::Paths::setContentFolder(TEST_CONTENT_DIR);
    LogCapture log;
    Dictionary* table = Dictionary::createFromFile("MultiLanguage.plist");
    // Restored before the assertions, because a failing ASSERT leaves the function at once.
    kestrel::Paths::setContentFolder(previous);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(table->count(), 5u);
    for (const auto& [key, columns] : table->value().asMap()) {
        SCOPED_TRACE(key);
        // Each row has 55 columns and column 13 repeats the row's key, so a short or shifted row
        // is reported under that key.
        EXPECT_EQ(columns.size(), 55u);
        EXPECT_EQ(columns.get(13).asString(), key);
    }
    EXPECT_EQ(table->get("Well done!").get(10).asString(), "Gut gemacht!");
    EXPECT_EQ(table->get("Well done!").get(41).asString(), "Молодец!");
    kestrel::AutoreleasePool::drain();
}
