#pragma once

#include <string>
#include <vector>

#include "kestrel/Geometry.h"

// What must outlive a scene change lives here, as plain globals with process
// lifetime; scenes read and write them directly. Nothing of it is stored.

class SettingPanel;

// Game flow and settings.
extern int RunningPhase;   // 1 spa, 2 make-up, 3 hair salon, 4 dress-up, 5 sewing, 6 hidden objects
extern int sound_flag;     // 1 on, 0 off
extern int LanguageID;     // localisation column 0..54; 13 is English
extern float ScalePixels;  // the host's banner number plus one
extern int phase4_hint;    // 1 show the sewing instructions, 2 already closed
extern int isOpenMultiLanguage;   // the chooser is busy while not 0
extern bool ValueForButtonTOuch;  // once cleared it stays false
extern float ScaleY;
extern int I5_Height;

// Paging.
extern int Which_Page;
extern kestrel::Size s;

// The look.
extern int hair_value;
extern int back_hair_value;
extern int Eyecolor_value;
extern int Eyeani_value;
extern int Eyebrow_value;
extern int Lipstic_value;
extern int Cheek_value;
extern bool isCheekOpen;
extern int dressValue;
extern int NecklaceValue;
extern int hairBandValue;
extern int shoesValue;
extern bool isHairChange[10];
extern bool isEyebrowChange[10];
extern bool isEyeaniChange[10];
extern bool isEyecolorChange[10];
extern bool isLipstickChange[10];
extern bool isCheekChange[10];

// Scene handles and tags.
extern int makeup_tag;
extern int DressupTag;
extern SettingPanel* setting_pane;  // not owned: the sewing scene owns its overlay

// Starts a new look: the title and the spa do this on every entry. The
// make-up change arrays are left as they are.
void resetLook();
// Every shared variable back to the value a new process starts with (a
// process that loads the library again, and the tests, start from here).
void restoreInitialGameState();
// The names of the shared variables that no longer hold the value a new
// process starts with: those of the look that resetLook starts anew, or all.
enum class SharedState { Look, All };
std::vector<std::string> changedSharedVariables(SharedState part);
