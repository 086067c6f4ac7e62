#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../shell/RunnerFixture.h"

namespace {

class HiddenObjSessionTest : public RunnerFixture {};

// From the title through the chooser to page 6, then a whole round: ten
// finds in order with a wrong tap, a tap on the girl and a tap during a
// flight among them; the round ends by itself and fades to the chooser.
TEST_F(HiddenObjSessionTest, AWholeRoundFromTheChooserBackToTheChooserLineByLine) {
    const std::vector<std::string> all = play(
        "frames 1\n"
        "tap 398 177\n"
        "wait 3.5\n"
        "tap 300 458\n"
        "wait 3.5\n"
        "drag 600 537 200 537 0.2\n"
        "wait 1\n"
        "drag 600 537 200 537 0.2\n"
        "wait 1\n"
        "drag 600 537 200 537 0.2\n"
        "wait 1\n"
        "drag 600 537 200 537 0.2\n"
        "wait 1\n"
        "drag 600 537 200 537 0.2\n"
        "wait 1\n"
        "seed 7                   # the draw: objects 1 to 10\n"
        "tap 384 537              # page 6\n"
        "wait 4.5\n"
        "tap 641 544              # 1: found and praised\n"
        "wait 0.5\n"
        "tap 547 665              # during the flight: nothing\n"
        "wait 1\n"
        "tap 700 800              # wrong: cuts the praise\n"
        "wait 0.2\n"
        "tap 384 600              # the girl: never wrong\n"
        "wait 0.3\n"
        "tap 547 665              # 2: cuts the buzz\n"
        "wait 1.5\n"
        "tap 665 946\n"
        "wait 1.5\n"
        "tap 97 757\n"
        "wait 1.5\n"
        "tap 99 410\n"
        "wait 1.5\n"
        "tap 219 465\n"
        "wait 1.5\n"
        "tap 64 882\n"
        "wait 1.5\n"
        "tap 735 507\n"
        "wait 1.5\n"
        "tap 99 612\n"
        "wait 1.5\n"
        "tap 727 912              # 10\n"
        "wait 7\n");
    // The lines from the tap that opens the page.
    const auto from =
        std::find(all.begin(), all.end(), "13.017 log POSX*384.000000,POSY*537.000000");
    const std::vector<std::string> lines(from, all.end());
    const std::vector<std::string> expected = {
        "13.017 log POSX*384.000000,POSY*537.000000",
        "13.017 log value of currenrt scren is=6",
        "13.017 audio effect play particle.mp3 once #8",
        "13.217 log Layer Position POSX*-1920.000000,POSY*0.000000",
        // The chooser hides the more button and builds the scene.
        "13.517 host com/quillmoss/velvetine/velvetine.hideMore()",
        "13.517 log Analytics hit VelvetineHiddenObject not sent: no analytics host is set",
        "13.517 host com/quillmoss/velvetine/velvetine.mainScreenFalse()",
        "13.517 host com/quillmoss/velvetine/velvetine.hideMore()",
        "13.517 scene enter HiddenObj",
        "13.717 log Layer Position POSX*-1920.000000,POSY*0.000000",
        "14.417 log Layer Position POSX*-1920.000000,POSY*0.000000",
        // The start voice at 1.3 s.
        "14.817 audio effect play time to search the hidden objects.mp3 once #9",
        "15.017 log Layer Position POSX*-1920.000000,POSY*0.000000",
        "15.017 scene exit LevelScreen",
        // Touch came on at 2.9 s. The first find praises.
        "17.517 audio effect play object tap sparkle.mp3 once #10",
        "17.517 audio effect play that's smart .mp3 once #11",
        "17.517 log ccp(POSX*641,POSY*544)",
        // The wrong tap cuts the praise; the girl gives only the log line.
        "19.017 audio effect stop #11",
        "19.017 audio effect play wrong tap.mp3 once #12",
        "19.017 log ccp(POSX*700,POSY*800)",
        "19.217 log ccp(POSX*384,POSY*600)",
        // Object 2 cuts the buzz; the praise is still locked.
        "19.517 audio effect play object tap sparkle.mp3 once #13",
        "19.517 audio effect stop #12",
        "19.517 log ccp(POSX*547,POSY*665)",
        // 3.5 s after the first praise the lock is over.
        "21.017 audio effect play object tap sparkle.mp3 once #14",
        "21.017 audio effect stop #12",
        "21.017 audio effect play wow very clever .mp3 once #15",
        "21.017 log ccp(POSX*665,POSY*946)",
        "22.517 audio effect play object tap sparkle.mp3 once #16",
        "22.517 audio effect stop #12",
        "22.517 log ccp(POSX*97,POSY*757)",
        "24.017 audio effect play object tap sparkle.mp3 once #17",
        "24.017 audio effect stop #12",
        "24.017 audio effect play that's smart .mp3 once #18",
        "24.017 log ccp(POSX*99,POSY*410)",
        "25.517 audio effect play object tap sparkle.mp3 once #19",
        "25.517 audio effect stop #12",
        "25.517 log ccp(POSX*219,POSY*465)",
        "27.017 audio effect play object tap sparkle.mp3 once #20",
        "27.017 audio effect stop #12",
        "27.017 audio effect play so intelligent .mp3 once #21",
        "27.017 log ccp(POSX*64,POSY*882)",
        "28.517 audio effect play object tap sparkle.mp3 once #22",
        "28.517 audio effect stop #12",
        "28.517 log ccp(POSX*735,POSY*507)",
        "30.017 audio effect play object tap sparkle.mp3 once #23",
        "30.017 audio effect stop #12",
        "30.017 audio effect play wow very clever .mp3 once #24",
        "30.017 log ccp(POSX*99,POSY*612)",
        // The tenth find: no praise, then the end on the next frame.
        "31.517 audio effect play object tap sparkle.mp3 once #25",
        "31.517 log ccp(POSX*727,POSY*912)",
        "31.533 audio effect stop #24",
        "31.533 audio effect stop #12",
        "31.533 audio effect play wow you found all objects .mp3 once #26",
        // The burst 1.5 s later and the chooser 1.5 s after it.
        "33.033 audio effect play make up sparkle.mp3 once #27",
        "34.533 audio effect stop-all",
        "34.533 log Analytics hit VelvetineLevelScreen not sent: no analytics host is set",
        "34.533 host com/quillmoss/velvetine/velvetine.mainScreenFalse()",
        "34.533 scene enter LevelScreen",
        "34.833 log Layer Position POSX*-1920.000000,POSY*0.000000",
        "36.033 host org/kestrel/lib/KestrelActivity.showInterstitialAd()",
        "36.033 host com/quillmoss/velvetine/velvetine.showMore()",
        "36.033 scene exit HiddenObj",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(notices.empty()) << testing::PrintToString(notices);
}

}  // namespace
