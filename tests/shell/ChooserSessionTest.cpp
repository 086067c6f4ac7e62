#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunnerFixture.h"

namespace {

class ChooserSessionTest : public RunnerFixture {};

TEST_F(ChooserSessionTest, FromTheSplashThroughTheTitleIntoTheChooserAndBackLineByLine) {
    const std::vector<std::string> lines = play(
        "frames 1\n"
        "tap 398 177              # the splash's play button\n"
        "wait 3.5\n"
        "tap 300 458              # the title's play button, in since 3 s\n"
        "wait 3.5\n"
        "drag 600 537 300 537 0.2 # one page to the left\n"
        "wait 1\n"
        "back\n"
        "wait 2\n");
    const std::vector<std::string> expected = {
        "0.000 defaults Scale_Ratio=1",
        "0.000 file UserDefault.plist",
        "0.000 defaults Ad_Gravity_Bottom=true",
        "0.000 file UserDefault.plist",
        "0.000 host com/quillmoss/velvetine/velvetine.call_multilang(\"10\")",
        "0.000 host com/quillmoss/velvetine/velvetine.hideMore()",
        "0.000 scene enter SplashActivity",
        "0.017 audio music play Background_Sound.m4a loop",
        "0.017 audio music volume 0.1",
        "0.017 log Analytics hit VelvetineMainScreen not sent: no analytics host is set",
        "0.017 audio music play MUSIC.mp3 loop",
        "0.017 audio effect play sewing machine tap.mp3 loop #1",
        "0.017 log method called",
        "0.017 log ccp(POSX*398,POSY*177)",
        "0.033 scene exit SplashActivity",
        "0.033 scene enter Main_Screen",
        "0.733 host com/quillmoss/velvetine/velvetine.mainScreenTrue()",
        "0.733 host com/quillmoss/velvetine/velvetine.showMore()",
        "3.517 audio effect stop-all",
        "3.517 audio effect play particle.mp3 once #2",
        // 0.9 s after play the chooser is built and the round fade starts.
        "4.417 log Analytics hit VelvetineLevelScreen not sent: no analytics host is set",
        "4.417 host com/quillmoss/velvetine/velvetine.mainScreenFalse()",
        "4.417 scene enter LevelScreen",
        // 1.5 s after it came on: the ad and the more-button; the fade ends.
        "5.917 host org/kestrel/lib/KestrelActivity.showInterstitialAd()",
        "5.917 host com/quillmoss/velvetine/velvetine.showMore()",
        "5.917 scene exit Main_Screen",
        // On the spa page the page check waits 2 s.
        "6.417 log Layer Position POSX*0.000000,POSY*0.000000",
        // 300 units to the left: a page turn.
        "7.217 audio effect play play button.mp3 once #3",
        "7.217 log POSX*300.000000,POSY*537.000000",
        "7.517 log Layer Position POSX*-384.000000,POSY*0.000000",
        // The back key: sounds stop and the title comes in through the fade.
        "8.217 audio effect stop-all",
        "8.217 log Analytics hit VelvetineMainScreen not sent: no analytics host is set",
        "8.217 audio music play MUSIC.mp3 loop",
        "8.217 audio effect play sewing machine tap.mp3 loop #4",
        "8.233 scene enter Main_Screen",
        "8.933 host com/quillmoss/velvetine/velvetine.mainScreenTrue()",
        "8.933 host com/quillmoss/velvetine/velvetine.showMore()",
        // The chooser still runs under the fade: the resnap's page check.
        "9.617 log Layer Position POSX*-384.000000,POSY*0.000000",
        "9.733 scene exit LevelScreen",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(notices.empty()) << testing::PrintToString(notices);
}

}  // namespace
