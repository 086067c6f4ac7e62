#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../shell/RunnerFixture.h"

namespace {

class SewingSessionTest : public RunnerFixture {};

double timeOf(const std::string& line) { return std::stod(line.substr(0, line.find(' '))); }

// From the chooser into the workshop, a won game, the replay, a game caught
// at once, and the back key to the chooser.
TEST_F(SewingSessionTest, AWonGameThenACaughtOneLineByLine) {
    const std::vector<std::string> lines = play(
        "frames 1\n"
        "tap 398 177\n"
        "wait 4\n"
        "tap 300 458\n"
        "wait 3\n"
        "# four pages on to the sewing page\n"
        "drag 600 537 200 537 0.2\nwait 1\n"
        "drag 600 537 200 537 0.2\nwait 1\n"
        "drag 600 537 200 537 0.2\nwait 1\n"
        "drag 600 537 200 537 0.2\nwait 1\n"
        "tap 384 537\n"
        "wait 4\n"
        "seed 14            # a first cycle of 8 s\n"
        "tap 718 971        # the instructions close\n"
        "wait 10\n"
        "down 65 177        # she has left: sew\n"
        "wait 4.5\n"
        "up 65 177\n"
        "wait 3\n"
        "tap 388 389        # replay\n"
        "wait 1\n"
        "down 65 177        # while she sews\n"
        "wait 3\n"
        "back\n"
        "wait 3\n");
    EXPECT_EQ(status, 0);

    std::vector<std::string> sewing;
    std::vector<double> beats;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line.find("scene enter sewingView") != std::string::npos) inside = true;
        if (!inside) continue;
        if (line.find("audio effect play sewing machine tap.mp3") != std::string::npos)
            beats.push_back(timeOf(line));
        else
            sewing.push_back(line);
    }
    const std::string langLookup = "33.317 host org/kestrel/lib/KestrelHelper.getCurrentLanguage()";
    const std::vector<std::string> expected = {
        "12.317 scene enter sewingView",
        "12.517 log Layer Position POSX*-1536.000000,POSY*0.000000",
        "13.217 log Layer Position POSX*-1536.000000,POSY*0.000000",
        "13.817 log Layer Position POSX*-1536.000000,POSY*0.000000",
        "13.817 scene exit LevelScreen",
        "15.817 audio effect play Other button.mp3 once #8",
        "15.817 log ccp(POSX*718,POSY*971)",
        // The game starts 0.5 s after the close; the welcome 1 s later.
        "17.317 audio effect play time to make a new dress.mp3 once #13",
        // She thinks at 20.3 and leaves at 25.3 (8 s after her first cycle).
        "25.317 audio effect play LET ME TRY TO LEARN STITCHING WHILE SHE IS AWAY.mp3 once #30",
        "25.817 audio effect play play button.mp3 once #31",
        "25.817 log start the progressbar",
        // Full after 250 frames: a cheer, and the sparkle a second later.
        "29.983 audio effect play lovely.mp3 once #52",
        "30.317 log ccp(POSX*65,POSY*177)",
        "30.983 audio effect play particle 1.mp3 once #53",
        // The popup is up from 32.7; the replay cuts to a new workshop.
        "33.317 audio effect play Other button.mp3 once #54",
        "33.317 log Analytics hit VelvetineSewingView not sent: no analytics host is set",
        "33.317 host com/quillmoss/velvetine/velvetine.mainScreenFalse()",
        langLookup,
        langLookup,
        langLookup,
        langLookup,
        langLookup,
        langLookup,
        "33.317 log ccp(POSX*388,POSY*389)",
        "33.333 scene exit sewingView",
        "33.333 scene enter sewingView",
        // No instructions this time; caught at the press, without a sound.
        "34.317 audio effect play play button.mp3 once #58",
        "34.317 log start the progressbar",
        "37.317 audio effect stop-all",
        "37.317 log Analytics hit VelvetineLevelScreen not sent: no analytics host is set",
        "37.317 host com/quillmoss/velvetine/velvetine.mainScreenFalse()",
        "37.333 scene enter LevelScreen",
        "37.633 log Layer Position POSX*-1536.000000,POSY*0.000000",
        "38.833 host org/kestrel/lib/KestrelActivity.showInterstitialAd()",
        "38.833 host com/quillmoss/velvetine/velvetine.showMore()",
        "38.833 scene exit sewingView",
    };
    ASSERT_EQ(sewing.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sewing[i], expected[i]) << i;

    // The machine beats every 0.2 s while someone sews, and only then: the
    // teacher from the start to her thinking, the girl from her press to the
    // win, the teacher of the second game until the girl is caught.
    struct Stretch {
        double first, last;
    };
    const Stretch stretches[] = {{16.517, 20.317}, {26.017, 29.817}, {33.733, 34.133}};
    std::size_t at = 0;
    for (const Stretch& s : stretches) {
        ASSERT_LT(at, beats.size());
        EXPECT_NEAR(beats[at], s.first, 0.001);
        double previous = beats[at++];
        while (at < beats.size() && beats[at] - previous < 0.25) {
            EXPECT_NEAR(beats[at] - previous, 0.2, 0.001);
            previous = beats[at++];
        }
        EXPECT_NEAR(previous, s.last, 0.001);
    }
    EXPECT_EQ(at, beats.size());
}

}  // namespace
