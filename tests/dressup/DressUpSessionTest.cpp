#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/RunnerFixture.h"
#include "kestrel/Image.h"

using namespace kestrel;

namespace {

class DressUpSessionTest : public RunnerFixture {
  protected:
    static std::vector<std::string> scenesEntered(const std::vector<std::string>& lines) {
        std::vector<std::string> scenes;
        for (const std::string& line : lines) {
            const auto at = line.find(" scene enter ");
            if (at != std::string::npos) scenes.push_back(line.substr(at + 13));
        }
        return scenes;
    }
    Image shot(const std::string& name) const {
        Image image;
        EXPECT_TRUE(image.load(writableFolder() + "shots/" + name + ".png")) << image.error();
        return image;
    }
};

// Pixels that differ over the girl's face (screen x 280 to 520, y 600 to
// 800), clear of the lists, the bar and the chandelier's sparkle.
int differingFacePixels(const Image& a, const Image& b) {
    if (a.width() != 768 || b.width() != 768 || a.height() != 1024 || b.height() != 1024) return -1;
    int n = 0;
    for (int y = 600; y < 800; ++y)
        for (int x = 280; x < 520; ++x) {
            const std::size_t at = (std::size_t(1023 - y) * 768 + std::size_t(x)) * 4;
            for (int c = 0; c < 4; ++c)
                if (a.rgba()[at + c] != b.rgba()[at + c]) {
                    ++n;
                    break;
                }
        }
    return n;
}

const char* const kToTheChooser =
    "tap 398 177\n"
    "wait 4\n"
    "tap 300 458\n"
    "wait 3\n";

// The girl made up in the studio, then straight to the dress-up page: she
// comes in with the studio's hair and lips, which a new look does not show.
TEST_F(DressUpSessionTest, TheGirlMadeUpInTheStudioComesToTheDressUpWithHerLook) {
    const std::vector<std::string> madeUp =
        play(std::string(kToTheChooser) +
                 "# the studio on page 2: hair style 9, then lipstick 9\n"
                 "drag 600 537 200 537 0.2\n"
                 "wait 1\n"
                 "tap 384 537\n"
                 "wait 6.2\n"
                 "tap 700 519\n"
                 "wait 1\n"
                 "drag 700 30 300 30 0.3\n"
                 "wait 1\n"
                 "tap 180 190\n"
                 "wait 2\n"
                 "tap 710 505\n"
                 "wait 3\n"
                 "back\n"
                 "wait 3\n"
                 "# the chooser opens on page 2: two pages on\n"
                 "drag 600 537 200 537 0.2\n"
                 "wait 1\n"
                 "drag 600 537 200 537 0.2\n"
                 "wait 1\n"
                 "tap 384 537\n"
                 "wait 4\n"
                 "shot studio-look\n",
             {"--shots", writableFolder() + "shots"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(scenesEntered(madeUp),
              (std::vector<std::string>{"SplashActivity", "Main_Screen", "LevelScreen",
                                        "MakeUp_View", "LevelScreen", "DressUp"}));
    // The studio wrote the look; the dress-up took it as it was.
    EXPECT_EQ(hair_value, 9);
    EXPECT_EQ(Lipstic_value, 9);
    const Image studioLook = shot("studio-look");

    // A new game, straight to the dress-up page: a new process's state, and
    // the title starts a new look anyway.
    restoreInitialGameState();
    const std::vector<std::string> fresh = play(std::string(kToTheChooser) +
                                                    "drag 600 537 200 537 0.2\n"
                                                    "wait 1\n"
                                                    "drag 600 537 200 537 0.2\n"
                                                    "wait 1\n"
                                                    "drag 600 537 200 537 0.2\n"
                                                    "wait 1\n"
                                                    "tap 384 537\n"
                                                    "wait 4\n"
                                                    "shot new-look\n",
                                                {"--shots", writableFolder() + "shots"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(scenesEntered(fresh), (std::vector<std::string>{"SplashActivity", "Main_Screen",
                                                              "LevelScreen", "DressUp"}));
    EXPECT_EQ(Lipstic_value, 1);
    const Image newLook = shot("new-look");
    EXPECT_GT(differingFacePixels(studioLook, newLook), 2000);
}

}  // namespace
