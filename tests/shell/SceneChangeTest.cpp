/*
 * Checks that only one scene change runs at a time, and that a refused one costs nothing because
 * its scene is never built. The first test calls SceneChange directly with a builder that counts
 * its calls; the others play scripts in which a button is hit twice and count the resulting lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunnerFixture.h"
#include "shell/SceneChange.h"

using namespace kestrel;

namespace {

int builds = 0;
// Handed over as a function, so the count rises only if the change is accepted and the scene is
// really made.
Scene* countedScene() {
    ++builds;
    return sceneWith<MiniGameLayer>();
}

class SceneChangeBuildTest : public ChooserFixture {
  protected:
    void SetUp() override {
        ChooserFixture::SetUp();
        // The counter is shared by the whole file, so each test has to start it at zero.
        builds = 0;
    }
};

class SceneChangeTest : public RunnerFixture {
  protected:
    // Counts the lines that contain the text anywhere, so the time in front need not be known.
    static int count(const std::vector<std::string>& lines, const std::string& text) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

TEST_F(SceneChangeBuildTest, ASceneTheDirectorWouldDropIsNeverBuilt) {
    runLayer(MiniGameLayer::create());
    // Pending: the second is refused before it is built.
    EXPECT_TRUE(SceneChange::cutTo(&countedScene));
    EXPECT_FALSE(SceneChange::fadeTo(&countedScene));
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(log().contains("scene change ignored: another change is pending"));
    advanceFrames(1);
    // Fading: nothing is built until the fade is over.
    EXPECT_TRUE(SceneChange::fadeTo(&countedScene));
    advanceFrames(2);
    EXPECT_FALSE(SceneChange::cutTo(&countedScene));
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(log().contains("scene change ignored: a transition is running"));
    // Outlasts the fade, after which a change is accepted again and the count reaches 3.
    advanceSeconds(1.6);
    EXPECT_TRUE(SceneChange::cutTo(&countedScene));
    EXPECT_EQ(builds, 3);
}

// Both fingers are down before either is lifted, so two touch ends reach the button with no frame
// between them.
TEST_F(SceneChangeTest, TwoFingersLiftedOnThePlayButtonStartOneTitle) {
    const auto lines = play(
        "wait 0.5\n"
        "down 398 177 0\n"
        "down 398 177 1\n"
        "up 398 177 0\n"
        "up 398 177 1\n"
        "wait 1\n");
    EXPECT_EQ(count(lines, "audio music play MUSIC.mp3 loop"), 1);
    EXPECT_EQ(count(lines, "sewing machine tap.mp3 loop"), 1);
    EXPECT_EQ(count(lines, "audio music play Background_Sound.m4a loop"), 1);
    EXPECT_EQ(count(lines, "Analytics hit VelvetineMainScreen"), 1);
    EXPECT_EQ(count(lines, "scene enter Main_Screen"), 1);
    // The title's music is the one that plays on.
    std::string lastMusic;
    for (const auto& line : lines)
        if (line.find("audio music play") != std::string::npos) lastMusic = line;
    EXPECT_NE(lastMusic.find("MUSIC.mp3"), std::string::npos) << lastMusic;
}

TEST_F(SceneChangeTest, TheChoosersBackButtonTappedTwiceClicksTwiceAndOpensOneTitle) {
    const auto lines = play(
        "wait 0.5\n"
        "tap 398 177\n"
        "wait 4\n"
        "tap 300 458\n"
        "wait 4\n"
        "tap 70 960\n"
        "wait 0.1\n"
        "tap 70 960\n"
        "wait 3\n");
    std::vector<std::string> afterChooser;
    bool inChooser = false;
    // Collects from the chooser's entry onwards, because the first visit to the title logs the
    // same music and scene lines.
    for (const auto& line : lines) {
        if (line.find("scene enter LevelScreen") != std::string::npos) inChooser = true;
        if (inChooser) afterChooser.push_back(line);
    }
    EXPECT_EQ(count(afterChooser, "audio effect stop-all"), 2);
    EXPECT_EQ(count(afterChooser, "Other button.mp3"), 2);
    EXPECT_EQ(count(afterChooser, "scene enter Main_Screen"), 1);
    EXPECT_EQ(count(afterChooser, "audio music play MUSIC.mp3 loop"), 1);
    // Zero refusals: the second tap still clicks but no longer asks for a scene.
    EXPECT_EQ(count(afterChooser, "scene change ignored"), 0);
}

}  // namespace
