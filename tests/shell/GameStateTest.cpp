#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "shell/GameState.h"

namespace {

// CTest runs every case in a process of its own, so this sees the values the
// library starts with: the one place that writes them out again, to check
// them against the game's own table.
TEST(GameState, AFreshProcessStartsWithTheDefaultLook) {
    EXPECT_EQ(RunningPhase, 1);
    EXPECT_EQ(sound_flag, 1);
    EXPECT_EQ(LanguageID, 13);
    EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
    EXPECT_EQ(phase4_hint, 1);
    EXPECT_EQ(isOpenMultiLanguage, 0);
    EXPECT_TRUE(ValueForButtonTOuch);
    EXPECT_FLOAT_EQ(ScaleY, 0.9f);
    EXPECT_EQ(I5_Height, 0);
    EXPECT_EQ(Which_Page, 1);
    EXPECT_EQ(s, kestrel::Size(0, 0));

    expectANewLook();
    for (int k = 0; k < 10; ++k) {
        EXPECT_FALSE(isHairChange[k] || isEyebrowChange[k] || isEyeaniChange[k] ||
                     isEyecolorChange[k] || isLipstickChange[k] || isCheekChange[k])
            << k;
    }

    EXPECT_EQ(makeup_tag, 0);
    EXPECT_EQ(DressupTag, 0);
    EXPECT_EQ(setting_pane, nullptr);
}

TEST(GameState, LookResetStartsANewLookButKeepsTheChangeArrays) {
    wearAnOldLook();
    isLipstickChange[5] = true;
    isHairChange[9] = true;
    RunningPhase = 3;

    EXPECT_EQ(changedSharedVariables(SharedState::Look).size(), 12u);
    resetLook();

    expectANewLook();
    EXPECT_TRUE(isLipstickChange[5]);
    EXPECT_TRUE(isHairChange[9]);
    EXPECT_EQ(RunningPhase, 3);

    isLipstickChange[5] = false;
    isHairChange[9] = false;
    RunningPhase = 1;
}

}  // namespace
