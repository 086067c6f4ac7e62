#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Canvas.h"
#include "kestrel/Label.h"
#include "kestrel/Layer.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/PropertyList.h"
#include "kestrel/SkeletonAnimation.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"

using namespace kestrel;

namespace {

std::string realBytes(const std::string& name) {
    std::ifstream file(std::string(TEST_CONTENT_DIR) + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string bigEndian32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The ways a content file arrives broken on a phone.
enum class Damage { Missing, Empty, Truncated, WrongMagic, HugeHeader };
const Damage kDamages[] = {Damage::Missing, Damage::Empty, Damage::Truncated, Damage::WrongMagic,
                           Damage::HugeHeader};
const char* name(Damage d) {
    switch (d) {
        case Damage::Missing:
            return "missing";
        case Damage::Empty:
            return "empty";
        case Damage::Truncated:
            return "truncated";
        case Damage::WrongMagic:
            return "wrong magic";
        case Damage::HugeHeader:
            return "huge header";
    }
    return "?";
}

// A kind of content: a good file to damage, how to claim a huge size in its
// header, and what loading it looks like in a scene.
struct Kind {
    const char* what;
    std::string file;  // as the scene names it
    std::string good;
    std::function<std::string(const std::string& good)> huge;
    // Builds what loads the file into the layer; checks the fallback when
    // the file is broken, and that the file serves when it is not.
    std::function<void(Layer* layer, const std::string& file, bool broken)> loadAndCheck;
    // Damage the reader copes with without a fallback: the file serves as
    // far as it goes, and nothing is logged.
    std::vector<Damage> harmless = {};
};

// The skeleton made from the two files plays on the layer (loaded or not, as
// the case expects, when it expects either).
void playSkeleton(Layer* layer, const std::string& json, const std::string& atlas,
                  std::optional<bool> loaded) {
    SkeletonAnimation* skeleton = SkeletonAnimation::createWithFile(json, atlas);
    ASSERT_NE(skeleton, nullptr);
    if (loaded) {
        EXPECT_EQ(skeleton->isLoaded(), *loaded);
    }
    skeleton->setAnimation(0, "Sew", true);
    layer->addChild(skeleton);
}

std::string damaged(const Kind& kind, Damage damage) {
    switch (damage) {
        case Damage::Missing:
            return {};
        case Damage::Empty:
            return "";
        case Damage::Truncated:
            return kind.good.substr(0, kind.good.size() / 2);
        case Damage::WrongMagic: {
            std::string bytes = kind.good;
            for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i) bytes[i] = 'X';
            return bytes;
        }
        case Damage::HugeHeader:
            return kind.huge(kind.good);
    }
    return {};
}

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = [] {
        std::vector<Kind> kinds;
        kinds.push_back({"PNG", "picture.png", realBytes("round_fade.png"),
                         [](const std::string& good) {
                             // IHDR claims 100000 x 100000 pixels.
                             std::string bytes = good;
                             bytes.replace(16, 8, bigEndian32(100000) + bigEndian32(100000));
                             return bytes;
                         },
                         [](Layer* layer, const std::string& file, bool broken) {
                             Sprite* sprite = Sprite::create(file);
                             ASSERT_NE(sprite, nullptr);
                             EXPECT_EQ(sprite->getTexture()->isPlaceholder(), broken);
                             layer->addChild(sprite);
                         }});
        kinds.push_back(
            {"JPEG", "picture.jpg", realBytes("dressup_eye-ball_0.jpg"),
             [](const std::string& good) {
                 // Every start-of-frame claims 65500 x 65500 pixels.
                 std::string bytes = good;
                 for (std::size_t i = 0; i + 9 < bytes.size(); ++i)
                     if (uint8_t(bytes[i]) == 0xff && (uint8_t(bytes[i + 1]) & 0xf0) == 0xc0 &&
                         uint8_t(bytes[i + 1]) != 0xc4 && uint8_t(bytes[i + 1]) != 0xc8 &&
                         uint8_t(bytes[i + 1]) != 0xcc) {
                         bytes[i + 5] = bytes[i + 7] = char(0xff);
                         bytes[i + 6] = bytes[i + 8] = char(0xdc);
                     }
                 return bytes;
             },
             [](Layer* layer, const std::string& file, bool broken) {
                 Sprite* sprite = Sprite::create(file);
                 ASSERT_NE(sprite, nullptr);
                 EXPECT_EQ(sprite->getTexture()->isPlaceholder(), broken);
                 layer->addChild(sprite);
             }});
        kinds.push_back({"property list", "table.plist", realBytes("MultiLanguage.plist"),
                         [](const std::string&) {
                             // A binary list whose trailer claims 2^62 objects.
                             std::string bytes = "bplist00";
                             bytes += std::string(1, '\x08');
                             std::string trailer(32, '\0');
                             trailer[6] = 1;  // offset size
                             trailer[7] = 1;  // reference size
                             for (int i = 8; i < 16; ++i) trailer[i] = char(0x3f);
                             trailer[31] = 9;  // offset table at byte 9
                             return bytes + std::string(1, '\x08') + trailer;
                         },
                         [](Layer*, const std::string& file, bool broken) {
                             const Value table = PropertyList::loadFile(file);
                             EXPECT_TRUE(table.isDictionary());
                             EXPECT_EQ(table.size() == 0, broken);
                         }});
        kinds.push_back(
            {"particle description", "burst.plist", realBytes("Tool_Completion_Particle.plist"),
             [](const std::string& good) {
                 // Two billion particles at once.
                 std::string bytes = good;
                 const std::size_t at = bytes.find("<key>maxParticles</key>");
                 const std::size_t open = bytes.find('>', bytes.find('<', at + 23)) + 1;
                 const std::size_t close = bytes.find('<', open);
                 return bytes.replace(open, close - open, "2000000000");
             },
             [](Layer* layer, const std::string& file, bool broken) {
                 ParticleSystem* system = ParticleSystem::create(file);
                 ASSERT_NE(system, nullptr);
                 // Too many particles are cut down to a number that can be drawn.
                 EXPECT_LE(system->maxParticles(), 20000u);
                 EXPECT_EQ(!system->isLoaded(), broken && system->maxParticles() != 20000u);
                 layer->addChild(system);
             }});
        kinds.push_back({"skeleton",
                         "Girl 2.json",
                         realBytes("Girl 2.json"),
                         [](const std::string& good) {
                             // An animation ten million seconds long at the start.
                             return "{\"skeleton\":{\"width\":1e30,\"height\":1e30}," +
                                    good.substr(1);
                         },
                         [](Layer* layer, const std::string& file, bool broken) {
                             // The atlas is the good one; only the skeleton is damaged.
                             playSkeleton(layer, file, "Girl 2.atlas", !broken);
                         },
                         {Damage::HugeHeader}});
        kinds.push_back({"atlas",
                         "Girl 2.atlas",
                         realBytes("Girl 2.atlas"),
                         [](const std::string& good) {
                             // The page claims to be 10^6 pixels a side.
                             std::string bytes = good;
                             const std::size_t at = bytes.find("size:");
                             const std::size_t end = bytes.find('\n', at);
                             return bytes.replace(at, end - at, "size: 1000000,1000000");
                         },
                         [](Layer* layer, const std::string& file, bool) {
                             // A cut atlas gives the skeleton with fewer parts, a
                             // missing one none.
                             playSkeleton(layer, "Girl 2.json", file, std::nullopt);
                         },
                         // The page's size is the picture's; the line is not needed.
                         {Damage::HugeHeader}});
        kinds.push_back({"font",
                         "GROBOLD.ttf",
                         realBytes("GROBOLD.ttf"),
                         [](const std::string& good) {
                             // The table directory claims 65535 tables.
                             std::string bytes = good;
                             bytes[4] = bytes[5] = char(0xff);
                             return bytes;
                         },
                         [](Layer* layer, const std::string&, bool broken) {
                             Label* label = Label::create("60", "GROBOLD", 40);
                             ASSERT_NE(label, nullptr);
                             EXPECT_EQ(label->getMetrics().usedFallback, broken);
                             layer->addChild(label);
                         },
                         // FreeType reads only the tables that are there.
                         {Damage::HugeHeader}});
        kinds.push_back({"sound",
                         "voice.mp3",
                         realBytes("particle.mp3"),
                         [](const std::string& good) {
                             // The data chunk claims four gigabytes.
                             std::string bytes = good;
                             const std::size_t at = bytes.find("data");
                             for (int i = 4; i < 8; ++i) bytes[at + i] = char(0xff);
                             return bytes;
                         },
                         [](Layer*, const std::string& file, bool broken) {
                             // A sound that cannot be read counts as the default length;
                             // one whose header claims more than the file holds plays
                             // what is there.
                             const float length = AudioEngine::shared().soundLength(file);
                             if (broken)
                                 EXPECT_EQ(length, AudioEngine::kDefaultLength);
                             else
                                 EXPECT_LE(length, 0.8f + 1e-4f);  // particle.mp3 is 0.8 s
                             AudioEngine::shared().playEffect(file, false);
                         },
                         {Damage::Truncated, Damage::HugeHeader}});

        return kinds;
    }();
    return table;
}

// One kind of content with one kind of damage, in a content folder of its own
// that holds only what the case needs.
class BadContentTest : public EngineFixture,
                       public ::testing::WithParamInterface<std::tuple<std::size_t, Damage>> {};

TEST_P(BadContentTest, FallsBackSafelyWithOneLogLine) {
    const Kind& kind = kinds()[std::get<0>(GetParam())];
    const Damage damage = std::get<1>(GetParam());
    ASSERT_FALSE(kind.good.empty()) << kind.what << ": no good file to damage";
    if (kind.file != "Girl 2.json") writeContentFile("Girl 2.json", realBytes("Girl 2.json"));
    if (kind.file != "Girl 2.atlas") writeContentFile("Girl 2.atlas", realBytes("Girl 2.atlas"));
    writeContentFile("Girl 2.png", realBytes("Girl 2.png"));
    writeContentFile("particle_dot.png", realBytes("particle_dot.png"));
    if (damage != Damage::Missing) writeContentFile(kind.file, damaged(kind, damage));
    log().clear();

    Layer* layer = Layer::create();
    runLayer(layer);
    const bool harmless =
        std::find(kind.harmless.begin(), kind.harmless.end(), damage) != kind.harmless.end();
    kind.loadAndCheck(layer, kind.file, !harmless);
    // The scene that loads it runs and draws on.
    advanceFrames(30);
    ASSERT_NE(renderFrame(), nullptr);
    EXPECT_EQ(log().lines().size(), harmless ? 0u : 1u) << [&] {
        std::string all;
        for (const auto& line : log().lines()) all += "\n  " + line;
        return all;
    }();
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndDamage, BadContentTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, kinds().size()),
                                            ::testing::ValuesIn(kDamages)),
                         [](const ::testing::TestParamInfo<BadContentTest::ParamType>& info) {
                             std::string label =
                                 std::string(kinds()[std::get<0>(info.param)].what) + "_" +
                                 name(std::get<1>(info.param));
                             for (char& c : label)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return label;
                         });

}  // namespace
