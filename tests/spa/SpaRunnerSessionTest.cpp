#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../shell/RunnerFixture.h"

namespace {

class SpaRunnerSessionTest : public RunnerFixture {};

// From the chooser into the spa, a brush stroke, a shower taken away by the
// system mid-wash, and the back key home.
TEST_F(SpaRunnerSessionTest, AShortVisitLineByLine) {
    const std::vector<std::string> lines = play(
        "frames 1\n"
        "tap 398 177      # play\n"
        "wait 4\n"
        "tap 300 458      # the title's play button\n"
        "wait 3\n"
        "tap 384 537      # the spa, the chooser's centred page\n"
        "wait 4\n"
        "down 100 165     # the green mask's jar\n"
        "move 270 480\n"
        "move 271 480\n"
        "up 271 480\n"
        "down 370 165     # the shower\n"
        "move 500 520\n"
        "frames 2\n"
        "cancel 500 520\n"
        "back\n"
        "wait 3\n");
    const auto chosen =
        std::find(lines.begin(), lines.end(), "7.017 log value of currenrt scren is=1");
    ASSERT_NE(chosen, lines.end());
    const auto home = std::find(chosen, lines.end(), "11.067 scene enter LevelScreen");
    ASSERT_NE(home, lines.end());
    const std::vector<std::string> visit(chosen + 1, home + 1);
    const std::vector<std::string> expected = {
        "7.017 audio effect play particle.mp3 once #3",
        "7.517 host com/quillmoss/velvetine/velvetine.hideMore()",
        // The spa's build: no popup, no more button, no analytics hit.
        "7.517 host com/quillmoss/velvetine/velvetine.mainScreenFalse()",
        "7.517 host com/quillmoss/velvetine/velvetine.hideMore()",
        "7.517 scene enter Spa_View",
        "8.817 audio effect play Spa_time to take up this spa treatment.mp3 once #4",
        "9.017 log Layer Position POSX*0.000000,POSY*0.000000",
        "9.017 scene exit LevelScreen",
        // The brush: taken, its prompt cuts the opening voice, one sound for two strokes.
        "11.017 audio effect play Spa_Tap button.mp3 once #5",
        "11.017 audio effect stop #4",
        "11.017 audio effect play Spa_put on some face mask .mp3 once #6",
        "11.017 audio effect play Spa_green mask.mp3 once #7",
        "11.017 log POSX*270,POSY*480",
        "11.017 log POSX*271,POSY*480",
        "11.017 audio effect stop #0",
        "11.017 audio effect stop #7",
        "11.017 log ccp(POSX*271,POSY*480)",
        // The shower: its loop and prompt, two frames of washing.
        "11.017 audio effect play Spa_Tap button.mp3 once #8",
        "11.017 audio effect play Spa_shower.mp3 loop #9",
        "11.017 audio effect stop #4",
        "11.017 audio effect play Spa_wash it off.mp3 once #10",
        "11.017 log POSX*500,POSY*520",
        "11.033 log schedule",
        "11.033 log check",
        "11.050 log schedule",
        "11.050 log check",
        // Cancelled: put back as a lifted touch, the loop stopped.
        "11.050 audio effect stop #9",
        "11.050 audio effect stop #7",
        "11.050 log ccp(POSX*500,POSY*520)",
        // The back key.
        "11.050 audio effect stop-all",
        "11.050 log Analytics hit VelvetineLevelScreen not sent: no analytics host is set",
        "11.050 host com/quillmoss/velvetine/velvetine.mainScreenFalse()",
        "11.067 scene enter LevelScreen",
    };
    EXPECT_EQ(visit, expected);
    EXPECT_EQ(status, 0);
}

}  // namespace
