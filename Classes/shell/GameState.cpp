/*
 * Defines the globals that outlive the scenes, together with two resets of different reach:
 * resetLook() puts back the look values only, restoreInitialGameState() everything. Each starting
 * value stands both at its definition and in a reset, so a change to one must be made in the other
 * as well.
 */
#include "shell/GameState.h"

int RunningPhase = 1;
int sound_flag = 1;
int LanguageID = 13;
float ScalePixels = 100.0f;
int phase4_hint = 1;
int isOpenMultiLanguage = 0;
bool ValueForButtonTOuch = true;
float ScaleY = 0.9f;
int I5_Height = 0;

int Which_Page = 1;
kestrel::Size s(0, 0);

int hair_value = 0;
int back_hair_value = 100;
int Eyecolor_value = 0;
int Eyeani_value = 0;
int Eyebrow_value = 0;
int Lipstic_value = 1;
int Cheek_value = 0;
bool isCheekOpen = false;
int dressValue = 0;
int NecklaceValue = 0;
int hairBandValue = 0;
int shoesValue = 1;
bool isHairChange[10] = {};
bool isEyebrowChange[10] = {};
bool isEyeaniChange[10] = {};
bool isEyecolorChange[10] = {};
bool isLipstickChange[10] = {};
bool isCheekChange[10] = {};

int makeup_tag = 0;
int DressupTag = 0;
SettingPanel* setting_pane = nullptr;

void resetLook() {
    hair_value = 0;
    back_hair_value = 100;
    Eyecolor_value = 0;
    Eyeani_value = 0;
    Eyebrow_value = 0;
    Lipstic_value = 1;
    Cheek_value = 0;
    isCheekOpen = false;
    hairBandValue = 0;
    shoesValue = 1;
    dressValue = 0;
    NecklaceValue = 0;
}

void restoreInitialGameState() {
    RunningPhase = 1;
    sound_flag = 1;
    LanguageID = 13;
    ScalePixels = 100.0f;
    phase4_hint = 1;
    isOpenMultiLanguage = 0;
    ValueForButtonTOuch = true;
    ScaleY = 0.9f;
    I5_Height = 0;
    Which_Page = 1;
    s = kestrel::Size(0, 0);
    // Covers the twelve look values but not the change arrays, which the loop below clears.
    resetLook();
    for (int k = 0; k < 10; ++k) {
        isHairChange[k] = isEyebrowChange[k] = isEyeaniChange[k] = false;
        isEyecolorChange[k] = isLipstickChange[k] = isCheekChange[k] = false;
    }
    makeup_tag = 0;
    DressupTag = 0;
    // Only forgets the pointer; the overlay itself is not deleted here.
    setting_pane = nullptr;
}
