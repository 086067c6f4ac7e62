#include <gtest/gtest.h>

#include "shell/GameState.h"

namespace {

// CTest runs every case in a process of its own, so this sees the values the
// library starts with.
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

    EXPECT_EQ(hair_value, 0);
    EXPECT_EQ(back_hair_value, 100);
    EXPECT_EQ(Eyecolor_value, 0);
    EXPECT_EQ(Eyeani_value, 0);
    EXPECT_EQ(Eyebrow_value, 0);
    EXPECT_EQ(Lipstic_value, 1);
    EXPECT_EQ(Cheek_value, 0);
    EXPECT_FALSE(isCheekOpen);
    EXPECT_EQ(dressValue, 0);
    EXPECT_EQ(NecklaceValue, 0);
    EXPECT_EQ(hairBandValue, 0);
    EXPECT_EQ(shoesValue, 1);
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
    hair_value = 10;
    back_hair_value = 0;
    Eyecolor_value = 3;
    Eyeani_value = 4;
    Eyebrow_value = 5;
    Lipstic_value = 6;
    Cheek_value = 7;
    isCheekOpen = true;
    dressValue = 8;
    NecklaceValue = 9;
    hairBandValue = 2;
    shoesValue = 10;
    isLipstickChange[5] = true;
    isHairChange[9] = true;
    RunningPhase = 3;

    resetLook();

    EXPECT_EQ(hair_value, 0);
    EXPECT_EQ(back_hair_value, 100);
    EXPECT_EQ(Eyecolor_value, 0);
    EXPECT_EQ(Eyeani_value, 0);
    EXPECT_EQ(Eyebrow_value, 0);
    EXPECT_EQ(Lipstic_value, 1);
    EXPECT_EQ(Cheek_value, 0);
    EXPECT_FALSE(isCheekOpen);
    EXPECT_EQ(dressValue, 0);
    EXPECT_EQ(NecklaceValue, 0);
    EXPECT_EQ(hairBandValue, 0);
    EXPECT_EQ(shoesValue, 1);
    EXPECT_TRUE(isLipstickChange[5]);
    EXPECT_TRUE(isHairChange[9]);
    EXPECT_EQ(RunningPhase, 3);

    isLipstickChange[5] = false;
    isHairChange[9] = false;
    RunningPhase = 1;
}

}  // namespace
