// Inputs that once crashed the engine or made it allocate without bound,
// each fed as it was found (or in its smallest form) to the reader that met
// it: the reader refuses or survives it with its usual log line and fallback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "EngineFixture.h"
#include "kestrel/Image.h"
#include "kestrel/Layer.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/PropertyList.h"
#include "kestrel/Ref.h"
#include "kestrel/Scene.h"
#include "kestrel/SkeletonAnimation.h"
#include "kestrel/TextRasterizer.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/Value.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {

// The text with every '~' turned into a NUL byte.
std::string withNuls(std::string text) {
    for (char& c : text)
        if (c == '~') c = '\0';
    return text;
}

class BadInputRegressionTest : public EngineFixture {
  protected:
    static std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// A 7 x 5 picture whose text chunk, before the pixel data, claims 553 MB
// in a file of 123 bytes. libpng only warns about such a length and
// allocated all of it before finding the file too short.
const char kPngWithHugeTextChunkBytes[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x07\x00\x00"
    "\x00\x05\x02\x00\x00\x00\x00\xe6\x41\xb1\xa5\x00\x00\x00\x04\x67\x41\x4d\x41\x00\x00\xb1"
    "\x8f\x0b\xfc\x61\x05\x00\x00\x00\x02\x74\x52\x4e\x53\x00\x01\x30\x94\xfd\xae\x21\x00\x00"
    "\x11\x74\x45\x58\x74\x43\x6f\x6d\x6d\x65\x6e\x74\x00\x66\x75\x7a\x7a\x20\x00\x00\x00\x00"
    "\xe6\x41\xb1\xa5\x00\x00\x00\x04\x67\x41\x4d\x41\x00\x00\xb1\x8f\x0b\xfc\x61\x05\x00\x00"
    "\x00\x02\x74\x52\x4e\x49\x45\x4e\x44\xae\x42\x60\x88";
const std::string kPngWithHugeTextChunk(kPngWithHugeTextChunkBytes,
                                        sizeof kPngWithHugeTextChunkBytes - 1);

TEST_F(BadInputRegressionTest, APngChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeAnyAllocation) {
    Image image;
    EXPECT_FALSE(
        image.loadFromMemory(reinterpret_cast<const uint8_t*>(kPngWithHugeTextChunk.data()),
                             kPngWithHugeTextChunk.size()));
    EXPECT_EQ(image.error(),
              "a chunk claims more bytes than the file holds (truncated or corrupt)");
    EXPECT_TRUE(image.empty());

    // Through the texture cache: the placeholder, with the reason.
    writeContentFile("huge-chunk.png", kPngWithHugeTextChunk);
    Texture* texture = TextureCache::shared().addImage("huge-chunk.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isPlaceholder());
    EXPECT_EQ(log().count("Cannot load the picture \"huge-chunk.png\" (a chunk claims more bytes "
                          "than the file holds (truncated or corrupt)); showing the placeholder "
                          "instead"),
              1u);
}

// A binary property list holding {"aé": "bé"}: both strings are written in
// UTF-16, so one code unit can be turned into U+0000.
std::string binaryWithNulIn(const char* which) {
    Value root = Value::emptyDictionary();
    root.set("a\xc3\xa9", "b\xc3\xa9");
    std::string bytes = PropertyList::toBinary(root);
    const std::string unit = std::string("\0", 1) + which + "\0\xe9";
    const std::size_t at = bytes.find(unit);
    EXPECT_NE(at, std::string::npos) << which;
    if (at != std::string::npos) bytes[at + 1] = '\0';
    return bytes;
}

// libplist keeps a NUL inside a string, and its own getters for strings and
// keys then abort the process (an assertion). Raw NUL bytes are what a file
// cut short and padded with zeros holds.
TEST_F(BadInputRegressionTest, TextHoldingANulMakesAPropertyListMalformedNotACrash) {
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

        log().clear();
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

TEST_F(BadInputRegressionTest, AStoreHoldingANulIsKeptAsideWholeAndTheGameStartsAfresh) {
    const std::string path = writableFolder() + UserDefaults::kFileName;
    const std::string stored = withNuls(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>Scale_Ratio</key>\n\t<real>0.91</real>\n\t<key>name</key>\n"
        "\t<string>Ad~~~~</string>\n</dict>\n</plist>\n");
    {
        std::ofstream out(path, std::ios::binary);
        out << stored;
    }
    UserDefaults& defaults = UserDefaults::shared();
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

TEST_F(BadInputRegressionTest, AParticleDescriptionHoldingANulGivesTheInertSystem) {
    writeContentFile("nul.plist", withNuls("<plist><dict><key>maxParticles</key><real>10</real>"
                                           "<key>textureFileName</key><string>a~b</string>"
                                           "</dict></plist>"));
    RefPtr<ParticleSystem> system(ParticleSystem::create("nul.plist"));
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->isLoaded());
    EXPECT_TRUE(log().contains(
        "ParticleSystem: cannot read \"nul.plist\": a string holds a NUL character"));
    system->update(0.5f);
    EXPECT_EQ(system->particleCount(), 0u);
}

// libplist's binary writer turns text into UTF-16 and, given bytes that are
// not UTF-8, wrote files it could not read back (or dropped characters).
TEST_F(BadInputRegressionTest, TheBinaryFormReadsBackWhenTextIsNotUtf8) {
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
        root.set(c.bytes, 1);
        const std::string binary = PropertyList::toBinary(root);
        const PropertyList::Result back = PropertyList::parse(binary.data(), binary.size(), true);
        ASSERT_TRUE(back.ok()) << c.bytes << ": " << back.reason;
        EXPECT_EQ(back.value.get("text").asString(), c.readBack);
        EXPECT_EQ(back.value.get(c.readBack).toInt(), 1);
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

// Every glyph's picture used to be kept until the texture was made, though
// the texture stops at 8192 pixels: 3,000 characters at 1,000 pixels took
// 2 GB, 30,000 more than most machines have.
TEST_F(BadInputRegressionTest, ALongTextAtALargeSizeKeepsOnlyTheGlyphsThatShow) {
    TextMetrics shortMetrics, longMetrics;
    RefPtr<Texture> shortText(TextRasterizer::render(std::string(40, 'W'), "Missing Font", 1000,
                                                     TextAlignment::Center, &shortMetrics));
    RefPtr<Texture> longText(TextRasterizer::render(std::string(30000, 'W'), "Missing Font", 1000,
                                                    TextAlignment::Center, &longMetrics));
    ASSERT_TRUE(shortText && longText);
    EXPECT_EQ(longText->pixelWidth(), Image::kMaxSide);
    EXPECT_EQ(longText->pixelHeight(), shortText->pixelHeight());
    // Every advance still counts.
    ASSERT_EQ(longMetrics.lineWidths.size(), 1u);
    EXPECT_NEAR(double(longMetrics.lineWidths[0]), shortMetrics.lineWidths[0] * 750.0,
                shortMetrics.lineWidths[0] * 750.0 * 0.01);
    EXPECT_EQ(longMetrics.glyphFaces.size(), 30000u);
    // What shows is the same picture.
    ASSERT_EQ(shortText->pixelWidth(), Image::kMaxSide);
    const std::size_t pixels = std::size_t(Image::kMaxSide) * longText->pixelHeight();
    EXPECT_TRUE(std::equal(longText->pixels(), longText->pixels() + pixels, shortText->pixels()));

    // Lines far below the texture's last row likewise.
    std::string manyLines;
    for (int i = 0; i < 3000; ++i) manyLines += "W\n";
    TextMetrics linesMetrics;
    RefPtr<Texture> lines(TextRasterizer::render(manyLines, "Missing Font", 1000,
                                                 TextAlignment::Left, &linesMetrics));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->pixelHeight(), Image::kMaxSide);
    EXPECT_EQ(linesMetrics.lineCount, 3001);
}

// A binary property list of `depth` arrays, each holding the next; the last
// holds the first again when `cycle` is set.
std::string nestedBinary(int depth, bool cycle = false) {
    std::string bytes = "bplist00";
    auto put = [&bytes](std::uint64_t n, int size) {
        for (int i = size - 1; i >= 0; --i) bytes += char((n >> (8 * i)) & 0xff);
    };
    std::vector<std::uint64_t> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.push_back(bytes.size());
        const bool last = i + 1 == depth;
        if (last && !cycle) {
            bytes += '\xa0';
        } else {
            bytes += '\xa1';
            put(last ? 0 : std::uint64_t(i + 1), 4);
        }
    }
    const std::uint64_t table = bytes.size();
    for (std::uint64_t offset : offsets) put(offset, 4);
    bytes += std::string(6, '\0');
    bytes += '\x04';  // offset size
    bytes += '\x04';  // reference size
    put(offsets.size(), 8);
    put(0, 8);  // the root
    put(table, 8);
    return bytes;
}

// libplist's binary reader and the destructor of its trees recurse once per
// level, and so did the reading into values: these crashed with a stack
// overflow (the XML one in the destructor, after a successful parse).
TEST_F(BadInputRegressionTest, PropertyListsNestedBeyondAnyUseAreMalformedNotAStackOverflow) {
    auto xmlArrays = [](int depth) {
        std::string text = "<plist><dict><key>k</key>";
        for (int i = 0; i < depth; ++i) text += "<array>";
        for (int i = 0; i < depth; ++i) text += "</array>";
        return text + "</dict></plist>";
    };
    const std::string tooDeep = "its arrays and dictionaries nest more than 512 deep";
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
        EXPECT_EQ(log().count(std::string("plist: memory: ") + c.reason), 1u) << c.what;
    }
    // Up to the limit they read.
    for (const std::string& bytes : {xmlArrays(511), nestedBinary(512)}) {
        const PropertyList::Result r = PropertyList::parse(bytes.data(), bytes.size());
        EXPECT_TRUE(r.ok()) << r.reason;
    }
    // A self-closing or shared container adds no depth.
    const std::string selfClosing =
        "<plist><dict><key>a</key><array/><key>b</key><dict/></dict>"
        "</plist>";
    EXPECT_TRUE(PropertyList::parse(selfClosing.data(), selfClosing.size()).ok());
}

// Finding an animation's length walked the JSON by recursion, and the JSON
// reader takes any depth: 200,000 nested lists overflowed the stack.
TEST_F(BadInputRegressionTest, ASkeletonAnimationNestedDeeplyReadsWithoutAStackOverflow) {
    const int depth = 200000;
    const std::string json =
        "{\"bones\":[{\"name\":\"root\"}],\"animations\":{\"deep\":{"
        "\"slots\":" +
        std::string(depth, '[') + "{\"time\":2.5}" + std::string(depth, ']') +
        ",\"bones\":{\"root\":{\"rotate\":[{\"time\":1,\"angle\":90}]}}}}}";
    writeContentFile("deep.json", json);
    writeContentFile("deep.atlas", "deep.png\nsize: 4, 4\n");
    RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithFile("deep.json", "deep.atlas"));
    ASSERT_TRUE(node);
    ASSERT_TRUE(node->isLoaded());
    // Every key time counts, however deep it lies.
    EXPECT_FLOAT_EQ(node->animationDuration("deep"), 2.5f);
    node->setAnimation(0, "deep", false);
    node->update(1.0f);
    EXPECT_FLOAT_EQ(node->boneWorldRotation("root"), 90.0f);
}

// A layer that takes touches both ways, targeted (claiming every touch) and
// standard, and writes down what it is told.
class TouchJournal : public Layer {
  public:
    static TouchJournal* create() {
        auto* layer = new TouchJournal();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void onEnter() override {
        Layer::onEnter();
        TouchDispatcher::shared().addTargetedDelegate(this, 0, false);
    }
    bool touchBegan(Touch* t) override { return note("began", t), true; }
    void touchMoved(Touch* t) override { note("moved", t); }
    void touchEnded(Touch* t) override { note("ended", t); }
    void touchCancelled(Touch* t) override { note("cancelled", t); }
    void touchesBegan(const TouchSet& s) override { notes("Began", s); }
    void touchesEnded(const TouchSet& s) override { notes("Ended", s); }
    std::vector<std::string> journal;

  private:
    void note(const char* what, Touch* t) {
        journal.push_back(what + std::to_string(t->getID()) + "@" +
                          std::to_string(int(t->getLocation().x)));
    }
    void notes(const char* what, const TouchSet& s) {
        std::string ids;
        for (Touch* t : s) ids += std::to_string(t->getID());
        journal.push_back(what + ids);
    }
};

// A host event naming one touch twice began it again while its first record
// was still in use (freed under the dispatcher), or ended one record twice.
TEST_F(BadInputRegressionTest, ATouchNamedTwiceInOneEventCountsOnce) {
    TouchJournal* layer = TouchJournal::create();
    runLayer(layer);
    const Point a = Director::shared().convertToUI(Point(100, 500));
    const Point b = Director::shared().convertToUI(Point(300, 500));
    using Phase = TouchPhase;
    Director::shared().handleTouches(Phase::Began, {{0, a}, {1, a}, {0, b}, {0, b}});
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 2u);
    Director::shared().handleTouches(Phase::Ended, {{1, b}, {0, b}, {1, a}});
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 0u);
    EXPECT_EQ(layer->journal, (std::vector<std::string>{"began0@100", "began1@100", "Began01",
                                                        "ended1@300", "ended0@300", "Ended10"}));
    EXPECT_EQ(log().count("Touch: touch 0 comes twice in one event; the repeat is ignored"), 2u);
    EXPECT_EQ(log().count("Touch: touch 1 comes twice in one event; the repeat is ignored"), 1u);
    // The ids are free again.
    Director::shared().handleTouches(Phase::Began, {{0, b}});
    EXPECT_EQ(layer->journal.back(), "Began0");
}

}  // namespace
