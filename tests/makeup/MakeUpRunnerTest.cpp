#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../shell/RunnerFixture.h"
#include "kestrel/Image.h"

using namespace kestrel;

namespace {

class MakeUpRunnerTest : public RunnerFixture {};

// Pixels that differ over the girl's face and hair (screen x 150 to 600, y
// 300 to 800), clear of the trays, the bar, the overlay and the shines.
int differingPixels(const Image& a, const Image& b) {
    if (a.width() != 768 || b.width() != 768 || a.height() != 1024 || b.height() != 1024) return -1;
    int n = 0;
    for (int y = 300; y < 800; ++y) {
        const int row = 1023 - y;
        for (int x = 150; x < 600; ++x) {
            const std::size_t at = (std::size_t(row) * 768 + x) * 4;
            for (int c = 0; c < 4; ++c)
                if (a.rgba()[at + c] != b.rgba()[at + c]) {
                    ++n;
                    break;
                }
        }
    }
    return n;
}

// From the title to the chooser's make-up page, a made-up girl, back to the
// chooser and into the studio again, as the runner's script plays it.
TEST_F(MakeUpRunnerTest, MakeUpTheGirlGoBackAndComeAgain) {
    const std::vector<std::string> lines = play(
        "tap 398 177\n"
        "wait 4\n"
        "tap 300 458\n"
        "wait 3\n"
        "# the chooser's page 2\n"
        "drag 600 537 200 537 0.2\n"
        "wait 1\n"
        "tap 384 537\n"
        "wait 6.2\n"
        "shot entry\n"
        "# hair style 9 from the tray that opened by itself\n"
        "tap 700 519\n"
        "wait 1\n"
        "# page 2 of the category bar, the lipstick icon, lipstick 9\n"
        "drag 700 30 300 30 0.3\n"
        "wait 1\n"
        "tap 180 190\n"
        "wait 2\n"
        "tap 710 505\n"
        "wait 3\n"
        "shot made-up\n"
        "back\n"
        "wait 3\n"
        "# the chooser opens on the studio's page\n"
        "tap 384 537\n"
        "wait 6.2\n"
        "shot again\n",
        {"--shots", writableFolder() + "shots"});
    EXPECT_EQ(status, 0);
    std::vector<std::string> scenes;
    for (const std::string& line : lines) {
        const auto at = line.find(" scene enter ");
        if (at != std::string::npos) scenes.push_back(line.substr(at + 13));
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SplashActivity", "Main_Screen", "LevelScreen",
                                                "MakeUp_View", "LevelScreen", "MakeUp_View"}));
    auto has = [&](const std::string& fragment) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("log Lipstick_thumb"));
    EXPECT_TRUE(has("audio effect play Tap button.mp3"));
    EXPECT_TRUE(has("audio effect play particle.mp3"));

    // The girl as the second visit shows her is the girl made up in the first,
    // and not the one of the first entry.
    Image entry, madeUp, again;
    ASSERT_TRUE(entry.load(writableFolder() + "shots/entry.png")) << entry.error();
    ASSERT_TRUE(madeUp.load(writableFolder() + "shots/made-up.png")) << madeUp.error();
    ASSERT_TRUE(again.load(writableFolder() + "shots/again.png")) << again.error();
    EXPECT_EQ(differingPixels(madeUp, again), 0);
    EXPECT_GT(differingPixels(entry, madeUp), 1000);
    EXPECT_EQ(hair_value, 9);
    EXPECT_EQ(Lipstic_value, 9);
}

}  // namespace
