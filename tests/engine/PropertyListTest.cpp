/*
 * Takes value trees through the XML and binary forms of property lists, in memory and through
 * files, and checks that they come back equal. The other half feeds in broken, missing, oversized
 * or cyclic input: parse and readPath report a status, while the load functions log one line and
 * return an empty dictionary. Further tests cover conversions between values, atomic saving and
 * the lifetime of autoreleased dictionaries. The content folder, the autorelease pool and the file
 * listener are shared by the whole process, so tests that touch them reset them or start from a
 * drained pool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "EngineFixture.h"
#include "FileBytes.h"
#include "ServicesTestSupport.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Dictionary.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/PropertyList.h"
#include "kestrel/Scene.h"
#include "kestrel/Value.h"

using kestrel::AutoreleasePool;
using kestrel::Dictionary;
using kestrel::LogCapture;
using kestrel::Node;
using kestrel::PropertyList;
using kestrel::Scene;
using kestrel::timerSelector;
using kestrel::Value;
using services_test::readFile;
using services_test::TempFolder;
using services_test::writeFile;

namespace {

// One of every kind, nested, with the awkward cases: negative and 64-bit
// integers, a float that must come back bit for bit, markup characters and
// non-ASCII text, empty containers.
Value sampleTree() {
    // Equality of whole trees is what the round trips compare, so a kind added here is covered by
    // both forms at once.
    Value root = Value::emptyDictionary();
    root.set("yes", true);
    root.set("no", false);
    root.set("negative", -5);
    // The cast comes before the shift, since 1 << 40 would overflow an int; the result needs more
    // than 32 bits.
    root.set("large", static_cast<long long>(1) << 40);
    root.set("scale", 1.01f);
    root.set("tiny", 1e-7);
    root.set("text", "x & y < z > \"q\" 'é' 日本");
    root.set("empty text", "");
    // The zero in front shows that bytes are kept by their length and do not end at a terminator.
    root.set("bytes", Value::Bytes{0, 1, 2, 255, 10});
    Value columns = Value::emptyArray();
    // A list of 55 also takes the longer count form of the binary format, whose marker byte by
    // itself holds counts up to 14.
    for (int i = 0; i < 55; ++i) columns.append("column " + std::to_string(i));
    root.set("Words", columns);
    Value inner = Value::emptyDictionary();
    inner.set("list", Value(Value::Array{Value(1), Value(2.5), Value("three")}));
    inner.set("nothing here", Value::emptyArray());
    root.set("inner", inner);
    root.set("empty", Value::emptyDictionary());
    return root;
}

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
    // rfind with position 0 looks at the very start alone, so this is a test for a prefix.
    ASSERT_EQ(xml.rfind("<?xml", 0), 0u);
    ASSERT_EQ(binary.rfind("bplist00", 0), 0u);

    // Both forms go through the same parse call, which has to tell them apart by their content.
    for (const std::string* bytes : {&xml, &binary}) {
        PropertyList::Result r = PropertyList::parse(bytes->data(), bytes->size());
        ASSERT_TRUE(r.ok()) << r.reason;
        EXPECT_EQ(r.value, tree);
        EXPECT_EQ(r.value.get("scale").toFloat(), 1.01f);
        EXPECT_EQ(r.value.get("negative").toInt(), -5);
        // Index 54 is the last of the 55 columns, so a list cut short would show here.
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
        // A fresh capture for each file, so that silence is proved for the plain one and the one
        // with the mark separately.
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
    const std::string previous = kestrel::Paths::contentFolder();
    kestrel::Paths::setContentFolder(content.path());
    Value words = Value::emptyDictionary();
    Value columns = Value::emptyArray();
    for (int i = 0; i < 55; ++i) columns.append("text " + std::to_string(i));
    words.set("Well done!", columns);
    writeFile(content / "MultiLanguage.plist", PropertyList::toXml(words));

    // The pool is emptied first, so that the single pending object counted below must be the new
    // dictionary.
    kestrel::AutoreleasePool::drain();
    Dictionary* d = Dictionary::createFromFile("MultiLanguage.plist");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(kestrel::AutoreleasePool::pendingCount(), 1u);
    // This one reference belongs to the pool; a caller that wants to keep the dictionary has to
    // retain it.
    EXPECT_EQ(d->referenceCount(), 1u);
    EXPECT_EQ(d->get("Well done!").get(41).asString(), "text 41");
    // A key or column the file lacks gives an empty text, not a crash.
    EXPECT_EQ(d->get("Not there").get(13).asString(), "");
    // The columns run from 0 to 54, so 55 is the first index past the end.
    EXPECT_EQ(d->get("Well done!").get(55).asString(), "");
    EXPECT_TRUE(d->get("Well done!").get(55).isNull());

    // Retaining makes two references, the drain takes the pool's away and leaves one, and the
    // release then frees the object. After that d must not be used.
    d->retain();
    kestrel::AutoreleasePool::drain();
    EXPECT_EQ(d->referenceCount(), 1u);
    d->release();
    kestrel::Paths::setContentFolder(previous);
}

TEST(PropertyListTest, BrokenFilesGiveAnEmptyDictionaryAndOneLogLine) {
    // The damaged cases are cut from these two good forms, so the cut is the one thing wrong with
    // them.
    const std::string good = PropertyList::toXml(sampleTree());
    const std::string binary = PropertyList::toBinary(sampleTree());
    // A broken input under a name that also serves as its file name, with a fragment the log line
    // must contain.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Cutting at the last closing dict removes the outermost one, while the inner ones stay
    // intact. The last 32 bytes of a binary list say where everything lies, so losing 7 of them
    // leaves it without a usable index. The random bytes start with a zero and need an explicit
    // length, or the string would be empty. The three cases with another root are well formed and
    // fail just because a dictionary is wanted.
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
            // The inner block ends this capture before the next one begins, so each load is held
            // to its own single line.
            LogCapture log;
            const Value v = PropertyList::loadPath(path);
            EXPECT_TRUE(v.isDictionary());
            EXPECT_EQ(v.size(), 0u);
            ASSERT_EQ(log.lines().size(), 1u);
            // The line has to name the file, as the caller gets the same empty dictionary for each
            // kind of failure.
            EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
        }
        {
            LogCapture log;
            // The same bytes without a file: the name is passed along for the message, and the
            // outcome must match that of loadPath.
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
    // A folder with a fitting name does exist, which is why it is expected as unreadable and not
    // as missing.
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
        // Called before the capture starts, so the one line counted below comes from loadPath
        // alone.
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
    // The listener holds a reference to the local vector and is shared by the process, so it is
    // removed right after the save, before the vector goes out of scope.
    kestrel::Paths::setFileWrittenListener(
        [&](const std::string& name) { reported.push_back(name); });
    ASSERT_TRUE(PropertyList::saveXml(sampleTree(), path));
    kestrel::Paths::setFileWrittenListener(nullptr);
    EXPECT_EQ(PropertyList::loadPath(path), sampleTree());
    // The folder holds the saved file and nothing else, so no temporary file was left beside it.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"saved.plist"});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("saved.plist"), std::string::npos);

    // Into a folder that cannot hold files: false, a log line, nothing left.
    writeFile(folder / "plain file", "x");
    LogCapture log;
    // The parent in this path is an ordinary file, so nothing can be created below it.
    EXPECT_FALSE(PropertyList::saveXml(sampleTree(), folder / "plain file/inside.plist"));
    EXPECT_TRUE(log.contains("cannot save"));
    EXPECT_EQ(readFile(folder / "plain file"), "x");
}

TEST(ValueTest, ConversionsAndMismatchedLookups) {
    // Fractions are cut towards zero, not rounded or floored: 2.9 gives 2 and -2.9 gives -2.
    EXPECT_EQ(Value(2.9).toInt(), 2);
    EXPECT_EQ(Value(-2.9).toInt(), -2);
    // Values out of range stop at the nearest limit; a bare cast from 1e30 to an int would be
    // undefined. NaN has no nearest limit, so the caller's fallback of 7 is returned.
    EXPECT_EQ(Value(1e30).toInt(), INT32_MAX);
    EXPECT_EQ(Value(std::nan("")).toInt(7), 7);
    EXPECT_EQ(Value(3).toFloat(), 3.0f);
    EXPECT_TRUE(Value(3).toBool());
    // The fallback of true is ignored because 0.0 is a number and converts to false. For text the
    // fallback decides, as the two checks with "true" show.
    EXPECT_FALSE(Value(0.0).toBool(true));
    EXPECT_EQ(Value(true).toInt(), 1);
    // Text is not a number or a flag.
    EXPECT_EQ(Value("12").toInt(5), 5);
    EXPECT_TRUE(Value("true").toBool(true));
    EXPECT_FALSE(Value("true").toBool(false));
    EXPECT_EQ(Value(12).asString(), "");

    const Value list(Value::Array{Value(1)});
    // A key asked of an array, an index past the end and an index into a string all give null, so
    // lookups can be chained without checking each step.
    EXPECT_TRUE(list.get("key").isNull());
    EXPECT_TRUE(list.get(1).isNull());
    EXPECT_TRUE(Value("s").get(0).isNull());
    EXPECT_EQ(Value().size(), 0u);
    // Integer and real are different kinds, and equality does not convert between them; a round
    // trip that changed one into the other would therefore be noticed.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_EQ(Value(std::size_t{3}).toInt(), 3);
    // The largest unsigned value does not fit a signed 64-bit integer and is held at the maximum,
    // not wrapped to -1.
    EXPECT_EQ(Value(UINT64_MAX).toInteger(), INT64_MAX);

    // Copies are deep.
    Value a = sampleTree();
    Value b = a;
    // The change is made deep inside the copy, where a shared subtree would let it show through in
    // a.
    b.mutableMap()["inner"].set("added", 1);
    EXPECT_FALSE(a.get("inner").has("added"));
    EXPECT_TRUE(b.get("inner").has("added"));
    // Assigning a value its own part.
    a = a.get("inner");
    // The source of the assignment lay inside a itself, so the old tree has to last until its part
    // has been taken over.
    EXPECT_EQ(a.get("list").get(2).asString(), "three");
}

TEST(PropertyListTest, ReadsTheShippedLocalisationTable) {
    const std::string previous = kestrel::Paths::contentFolder();
    kestrel::Paths::setContentFolder(TEST_CONTENT_DIR);
    LogCapture log;
    Dictionary* table = Dictionary::createFromFile("MultiLanguage.plist");
    // The folder can go back at once, because the file has been read by the time createFromFile
    // returns.
    kestrel::Paths::setContentFolder(previous);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(table->count(), 5u);
    // Each row must have all 55 columns, and column 13 repeats the key itself. A translation left
    // out or slipped by one place would break one of the two.
    for (const auto& [key, columns] : table->value().asMap()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(columns.size(), 55u);
        EXPECT_EQ(columns.get(13).asString(), key);
    }
    EXPECT_EQ(table->get("Well done!").get(10).asString(), "Gut gemacht!");
    EXPECT_EQ(table->get("Well done!").get(41).asString(), "Молодец!");
    // The pool gives up its reference to the table, so the pointer must not be used after this.
    kestrel::AutoreleasePool::drain();
}

namespace {

class PropertyListBadInputTest : public EngineFixture {};

// A binary property list holding {"aé": "bé"}: both strings are written in
// UTF-16, so one code unit can be turned into U+0000.
std::string binaryWithNulIn(const char* which) {
    // The é is outside ASCII, which keeps the strings out of the one-byte text form; in UTF-16 the
    // letter a is then stored as the bytes 00 61.
    Value root = Value::emptyDictionary();
    root.set("a\xc3\xa9", "b\xc3\xa9");
    std::string bytes = PropertyList::toBinary(root);
    const std::string unit = std::string("\0", 1) + which + "\0\xe9";
    const std::size_t at = bytes.find(unit);
    EXPECT_NE(at, std::string::npos) << which;
    // The byte at the found place is the high half of the unit, already zero. Clearing the low
    // half behind it turns 00 61 into 00 00 and leaves all lengths and offsets as they were.
    if (at != std::string::npos) bytes[at + 1] = '\0';
    return bytes;
}

// A binary property list of `depth` arrays, each holding the next; the last
// holds the first again when `cycle` is set.
std::string nestedBinary(int depth, bool cycle = false) {
    // Writes the binary format by hand; depth must be at least 1, since the root is object 0. For
    // a depth of 2 the first array lies at offset 8 and takes 5 bytes (a marker and a 4-byte
    // reference to object 1), the empty one lies at 13, and the offset table starts at 14.
    std::string bytes = "bplist00";
    // Appends n with its highest byte first, the order the format uses, in exactly size bytes.
    auto put = [&bytes](std::uint64_t n, int size) {
        for (int i = size - 1; i >= 0; --i) bytes += char((n >> (8 * i)) & 0xff);
    };
    std::vector<std::uint64_t> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.push_back(bytes.size());
        const bool last = i + 1 == depth;
        if (last && !cycle) {
            // The high half of the marker means an array and the low half is its count: a0 is
            // empty, a1 holds one object, whose number follows.
            bytes += '\xa0';
        } else {
            bytes += '\xa1';
            // Object numbers count from 0 in the order written, so i + 1 is the next array; for a
            // cycle the last one points back to 0.
            put(last ? 0 : std::uint64_t(i + 1), 4);
        }
    }
    const std::uint64_t table = bytes.size();
    for (std::uint64_t offset : offsets) put(offset, 4);
    // The closing part has a fixed length of 32 bytes: six filler bytes, two sizes of one byte
    // each and three numbers of eight bytes. A reader finds it by counting back from the end, so
    // nothing may follow it.
    bytes += std::string(6, '\0');
    bytes += '\x04';  // offset size
    bytes += '\x04';  // reference size
    put(offsets.size(), 8);
    put(0, 8);  // the root
    put(table, 8);
    return bytes;
}

}  // namespace

// libplist keeps a NUL inside a string, and its own getters for strings and
// keys then abort the process (an assertion). Raw NUL bytes are what a file
// cut short and padded with zeros holds.
TEST_F(PropertyListBadInputTest, TextHoldingANulMakesAPropertyListMalformedNotACrash) {
    // The inputs are held as std::string and passed with their size, because a plain C string
    // would end at the very byte under test.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"XML string with a raw NUL byte",
         withNuls("<plist><dict><key>Sound</key><string>o~n</string></dict></plist>")},
        {"XML root string with a NUL byte", withNuls("<string>~~</string>")},
        {"binary key holding U+0000", binaryWithNulIn("a")},
        {"binary string holding U+0000", binaryWithNulIn("b")},
    };
    for (const auto& c : cases) {
        const PropertyList::Result any = PropertyList::parse(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(any.status, PropertyList::Status::Malformed) << c.what;
        EXPECT_EQ(any.reason, "a string holds a NUL character") << c.what;

        // Anything logged by parse or by the case before is dropped, as the whole log is compared
        // below.
        log().clear();
        // No name is given here, and the log line then says "memory" in its place.
        const Value dictionary = PropertyList::loadFromMemory(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(dictionary.isDictionary()) << c.what;
        EXPECT_EQ(dictionary.size(), 0u) << c.what;
        EXPECT_EQ(log().lines(), std::vector<std::string>{"plist: memory: a string holds a NUL "
                                                          "character; using an empty dictionary"})
            << c.what;
    }
    // The same file without the NUL reads as before.
    const std::string clean = "<plist><dict><key>Sound</key><string>on</string></dict></plist>";
    EXPECT_EQ(PropertyList::parse(clean.data(), clean.size(), true).value.get("Sound").asString(),
              "on");
}

// libplist's binary writer turns text into UTF-16 and, given bytes that are
// not UTF-8, wrote files it could not read back (or dropped characters).
TEST_F(PropertyListBadInputTest, TheBinaryFormReadsBackWhenTextIsNotUtf8) {
    // The expected bytes ef bf bd are U+FFFD. A lone continuation byte and a lead byte with
    // nothing after it give one each; an encoded surrogate half is replaced byte by byte, giving
    // three. The last row is valid, with a four-byte character, and must come back unchanged.
    const struct {
        const char* bytes;
        const char* readBack;
    } cases[] = {
        {"\xaf", "\xef\xbf\xbd"},
        {"a\xc3", "a\xef\xbf\xbd"},
        {"\xed\xa0\x80 x", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd x"},
        {"caf\xc3\xa9 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) {
        log().clear();
        Value root = Value::emptyDictionary();
        root.set("text", c.bytes);
        // The same bytes serve as a key as well, since keys and values both have to be repaired
        // when written.
        root.set(c.bytes, 1);
        const std::string binary = PropertyList::toBinary(root);
        const PropertyList::Result back = PropertyList::parse(binary.data(), binary.size(), true);
        ASSERT_TRUE(back.ok()) << c.bytes << ": " << back.reason;
        EXPECT_EQ(back.value.get("text").asString(), c.readBack);
        // The key has changed too, so it is found under its repaired form.
        EXPECT_EQ(back.value.get(c.readBack).toInt(), 1);
        // One line is expected for each write, although both a key and a value were repaired; for
        // the valid row there must be none.
        const bool replaced = std::string(c.bytes) != c.readBack;
        EXPECT_EQ(log().count("plist: text that is not UTF-8 is written in binary form with "
                              "U+FFFD for each broken sequence"),
                  replaced ? 1u : 0u)
            << c.bytes;
        // The XML form keeps the bytes as they are.
        const std::string xml = PropertyList::toXml(root);
        EXPECT_EQ(PropertyList::parse(xml.data(), xml.size()).value.get("text").asString(),
                  c.bytes);
    }
}

// libplist's binary reader and the destructor of its trees recurse once per
// level, and so did the reading into values: these crashed with a stack
// overflow (the XML one in the destructor, after a successful parse).
TEST_F(PropertyListBadInputTest, PropertyListsNestedBeyondAnyUseAreMalformedNotAStackOverflow) {
    // The dictionary around the arrays is a level of its own, so a depth of 512 arrays nests 513
    // deep, and 511 arrays just reach the limit of 512.
    auto xmlArrays = [](int depth) {
        std::string text = "<plist><dict><key>k</key>";
        for (int i = 0; i < depth; ++i) text += "<array>";
        for (int i = 0; i < depth; ++i) text += "</array>";
        return text + "</dict></plist>";
    };
    // The table below keeps pointers into this string, so it has to outlive the loop.
    const std::string tooDeep = "its arrays and dictionaries nest more than 512 deep";
    // The cases just past the limit pin down its exact place, the huge ones show that the refusal
    // comes before any deep recursion. In the cyclic case the third array refers back to the
    // first, so following the references would not end.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } refused[] = {
        {"XML, 200,000 deep", xmlArrays(200000), tooDeep.c_str()},
        {"XML, 513 deep", xmlArrays(512), tooDeep.c_str()},
        {"binary, 200,000 deep", nestedBinary(200000), tooDeep.c_str()},
        {"binary, 513 deep", nestedBinary(513), tooDeep.c_str()},
        {"binary, holding itself", nestedBinary(3, true), "a container holds itself"},
    };
    for (const auto& c : refused) {
        log().clear();
        const PropertyList::Result r = PropertyList::parse(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(r.status, PropertyList::Status::Malformed) << c.what;
        EXPECT_EQ(r.reason, c.reason) << c.what;
        const Value fallback = PropertyList::loadFromMemory(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(fallback.isDictionary() && fallback.size() == 0) << c.what;
        // The reason is logged once, by loadFromMemory after the fallback is chosen or before, but
        // not a second time.
        EXPECT_EQ(log().count(std::string("plist: memory: ") + c.reason), 1u) << c.what;
    }
    // Up to the limit they read.
    for (const std::string& bytes : {xmlArrays(511), nestedBinary(512)}) {
        // The binary lists have no dictionary around them, so here the depth passed in is the full
        // nesting: 512 reads and 513 above does not.
        const PropertyList::Result r = PropertyList::parse(bytes.data(), bytes.size());
        EXPECT_TRUE(r.ok()) << r.reason;
    }
    // A self-closing or shared container adds no depth.
    const std::string selfClosing =
        "<plist><dict><key>a</key><array/><key>b</key><dict/></dict>"
        "</plist>";
    EXPECT_TRUE(PropertyList::parse(selfClosing.data(), selfClosing.size()).ok());
}

namespace {
class DictionaryTest : public EngineFixture {};
}  // namespace

// The dictionary of texts is made autoreleased wherever it is asked for; its
// text stays readable until the end of that frame.
TEST_F(DictionaryTest, AnAutoreleasedDictionaryLivesToTheEndOfTheFrame) {
    Value words = Value::emptyDictionary();
    Value columns = Value::emptyArray();
    for (int i = 0; i < 55; ++i) columns.append("text " + std::to_string(i));
    words.set("Hello", columns);
    writeContentFile("MultiLanguage.plist", PropertyList::toXml(words));

    // Keeps a bare pointer into the dictionary's text between two timers, without holding the
    // dictionary itself, so it depends on the pool to keep that text alive.
    struct Reader : Node {
        const char* text = nullptr;
        std::string seen;
        std::size_t pending = 0;
        void look(float) {
            // The pointer leads into the dictionary's own storage and is valid as long as the
            // dictionary is; nothing here retains it.
            text = Dictionary::createFromFile("MultiLanguage.plist")
                       ->get("Hello")
                       .get(13)
                       .asString()
                       .c_str();
        }
        void use(float) {
            seen = text;
            // Counted inside the callback, because by the time advanceSeconds returns the pool has
            // been drained.
            pending = AutoreleasePool::pendingCount();
        }
    };
    // The pool takes over the reference from new, and the scene then holds the node as a child.
    Reader* reader = new Reader();
    reader->autorelease();
    Scene* scene = Scene::create();
    scene->addChild(reader);
    runScene(scene);
    // Both timers have the same delay and so fall due in the same frame; look is scheduled first
    // because use needs the pointer it stores.
    reader->scheduleOnce(timerSelector(&Reader::look), 0.1f);
    reader->scheduleOnce(timerSelector(&Reader::use), 0.1f);
    advanceSeconds(0.2);
    EXPECT_EQ(reader->seen, "text 13");
    // At least the dictionary was still pending when the text was read; by the end of the frame,
    // checked next, it is gone.
    EXPECT_GE(reader->pending, 1u);
    EXPECT_EQ(AutoreleasePool::pendingCount(), 0u);

    // Asked for between frames (in a touch handler), it lives through the next one.
    reader->look(0);
    EXPECT_GE(AutoreleasePool::pendingCount(), 1u);
    // A delay of 0 makes the timer fire in the next frame, before the pool is drained at that
    // frame's end.
    reader->scheduleOnce(timerSelector(&Reader::use), 0);
    // Cleared so that the text left from the first half cannot pass for a new reading.
    reader->seen.clear();
    advanceFrames(1);
    EXPECT_EQ(reader->seen, "text 13");
    EXPECT_EQ(AutoreleasePool::pendingCount(), 0u);
}
