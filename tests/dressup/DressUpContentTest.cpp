/*
 * Checks the dress-up scene's content files without running the scene. Each family of
 * interchangeable pictures is loaded through the texture cache and measured against the picture
 * its sprite is created with, and the sounds and particle files are looked up on disk. New artwork
 * has to keep the size of its family, and a new item number must be added to the family's range to
 * be covered.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"

using namespace kestrel;

namespace {

// A picture swapped in place keeps its sprite's rectangle, so every variant
// must have the size of the picture the sprite was made with.
struct Family {
    // Sets the size that the rest of the family must match. It need not fit the pattern: the
    // necklace starts from a differently named file.
    const char* created;
    // A printf format that takes exactly one int.
    const char* pattern;
    // Lists just the numbers in use, which may have gaps: back hair has 0, 2, 3 and 5.
    std::vector<int> numbers;
};

// Both ends are included: range(0, 10) gives eleven numbers and range(2, 10) nine. It is empty
// when `from` is above `to`.
std::vector<int> range(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n) numbers.push_back(n);
    return numbers;
}

// \"dressup lips_%d.png\" with 3 gives \"dressup lips_3.png\". A name longer than 127 characters
// would be cut off, so the patterns have to stay short.
std::string numbered(const char* pattern, int n) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

class DressUpContentTest : public EngineFixture {};

TEST_F(DressUpContentTest, EveryPictureOfAFamilyHasTheSizeOfItsFirst) {
    const Family families[] = {
        {"dressup glowes5.png", "dressup glowes%d.png", range(0, 10)},
        {"dressup eye-shedow_9.png", "dressup eye-shedow_%d.png", range(0, 10)},
        {"dressup eye-less-_1.png", "dressup eye-less-_%d.png", range(0, 10)},
        {"dressup lips_1.png", "dressup lips_%d.png", range(1, 10)},
        {"dressup_eye-ball_0.jpg", "dressup_eye-ball_%d.jpg", range(0, 10)},
        {"Dressup_back_hair_0.png", "Dressup_back_hair_%d.png", {0, 2, 3, 5}},
        {"Dressup_Front_hair_0.png", "Dressup_Front_hair_%d.png", range(0, 10)},
        {"Hair_band_inuse1.png", "Hair_band_inuse%d.png", range(0, 10)},
        {"dressup Shoes in use1.png", "dressup Shoes in use%d.png", range(1, 10)},
        {"dressup dress in use0.png", "dressup dress in use%d.png", range(0, 10)},
        {"dress up neckless in use1.png", "dressup_necklace_inuse%d.png", range(0, 10)},
        // The thumbnails of a list stack evenly.
        {"dressup_dressthumb1.png", "dressup_dressthumb%d.png", range(1, 10)},
        {"dressup_hairthumb1.png", "dressup_hairthumb%d.png", range(1, 10)},
        {"thumb_dressup_necklace1.png", "thumb_dressup_necklace%d.png", range(1, 10)},
        {"thumb_dressup_hairband1.png", "thumb_dressup_hairband%d.png", range(1, 10)},
        {"thumb_dressup_shoes2.png", "thumb_dressup_shoes%d.png", range(2, 10)},
    };
    TextureCache& cache = TextureCache::shared();
    for (const Family& f : families) {
        SCOPED_TRACE(f.created);
        const Texture* first = cache.addImage(f.created);
        for (int n : f.numbers) {
            const std::string name = numbered(f.pattern, n);
            const Texture* variant = cache.addImage(name);
            // These expectations do not stop the test, so one run reports every picture of the
            // wrong size, each by name.
            EXPECT_EQ(variant->pixelWidth(), first->pixelWidth()) << name;
            EXPECT_EQ(variant->pixelHeight(), first->pixelHeight()) << name;
        }
    }
    // The bar buttons, too, so that each spins inside its own 150 units.
    for (const char* bar : {"dresup_dress.png", "dresup_hair.png", "dresup_neackless.png",
                            "dresup_hair--band.png", "dresup_shoes.png"}) {
        const Texture* button = cache.addImage(bar);
        // A square of 104 has a diagonal of about 147, which is why a turning button stays within
        // 150.
        EXPECT_EQ(button->pixelWidth(), 104) << bar;
        EXPECT_EQ(button->pixelHeight(), 104) << bar;
    }
    EXPECT_FALSE(log().contains("placeholder"));
}

TEST_F(DressUpContentTest, TheSoundsAndParticlesOfTheSceneAreThere) {
    // Spaces before the dot and unusual spellings belong to the file names, and the lookup needs
    // them exactly so.
    const char* sounds[] = {"time to dress up now .mp3",
                            "select a nice dress.mp3",
                            "choose a nice hair style .mp3",
                            "select a matching neckless.mp3",
                            "let's pick some hair accesories .mp3",
                            "select matching foot wear .mp3",
                            "ah that's nice .mp3",
                            "fantastic .mp3",
                            "hey that's gorgeous .mp3",
                            "it's sparkling .mp3",
                            "loved your choice .mp3",
                            "that's superb .mp3",
                            "very beautiful.mp3",
                            "wonderful .mp3",
                            "wow i loved it .mp3",
                            "make up sparkle.mp3",
                            "Other button.mp3",
                            "Spa_Tap button.mp3"};
    for (const char* sound : sounds) {
        // The name is appended directly, so TEST_CONTENT_DIR has to end with a separator. Only
        // presence is checked; the sounds are not decoded.
        EXPECT_TRUE(std::filesystem::exists(std::string(TEST_CONTENT_DIR) + sound)) << sound;
    }
    for (const char* plist : {"shineOnChandelier.plist", "Tool_Completion_Particle.plist",
                              "PhaseCompleteParticle.plist"}) {
        EXPECT_TRUE(std::filesystem::exists(std::string(TEST_CONTENT_DIR) + plist)) << plist;
    }
}

}  // namespace
