#pragma once

#include <cstdint>

#include "kestrel/Geometry.h"

// The spa's layout and its tools, as data. Positions of FaceLayer children are
// in FaceLayer units; those of the held tools, the probe and the spray in the
// scene layer's (the screen's); tray tools in their page's.

namespace SpaData {

using kestrel::Point;

// Tray pages, as Which_Page names them.
enum SpaPage : int { GreenMask = 1, BlueMask = 2, Blemish = 3, Cucumber = 4, Steam = 5 };
constexpr int kPageCount = 5;

// The tools, as SpaTool holds them; 0 is no tool.
enum SpaToolNo : int {
    NoTool = 0,
    GreenBrush = 1,
    GreenShower = 2,
    GreenNapkin = 3,
    BlueBrush = 4,
    BlueShower = 5,
    BlueNapkin = 6,
    PimpleRemover = 7,
    Plucker = 8,
    Steamer = 9,
    CucumberA = 10,
    CucumberB = 11,
    CucumberShower = 12,
    CucumberNapkin = 13,
    DarkCircleRemover = 14,
    SteamNapkin = 15,
};
constexpr int kToolCount = 15;

// Tray sprites, in the order they are added.
enum TrayItem : int {
    NoTray = -1,
    TrayGreenMask,
    TrayGreenBrush,
    TrayShower1,
    TrayNapkin1,
    TrayBlueMask,
    TrayBlueBrush,
    TrayShower2,
    TrayNapkin2,
    TrayPimpleRemover,
    TrayPlucker,
    TrayDarkCircleRemover,
    TrayCucumberPlate,
    TrayCucumberA,
    TrayCucumberB,
    TrayShower4,
    TrayNapkin4,
    TraySteamer,
    TrayNapkin5,
    kTrayCount
};

// The tools as they look in the hand, in the order they are added (the probe
// goes in before the first shower).
enum HeldItem : int {
    HeldGreenBrush,
    HeldDarkCircleRemover,
    HeldBlueBrush,
    HeldPimpleRemover,
    HeldSteamer,
    HeldPlucker,
    HeldShower1,
    HeldShower2,
    HeldShower4,
    HeldNapkin1,
    HeldNapkin2,
    HeldNapkin4,
    HeldCucumberA,
    HeldCucumberB,
    kHeldCount
};

// The four sets of water drops, one per page whose tools wet the face.
enum DropSet : int { DropsPage1, DropsPage2, DropsPage4, DropsPage5, kDropSetCount, NoDrops = -1 };
constexpr int kDropsPerSet = 9;

constexpr uint8_t kDimmed = 150;
constexpr uint8_t kLit = 255;
constexpr float kSoundLockSeconds = 0.8f;
constexpr float kOpeningVoiceDelay = 1.3f;
constexpr float kSparkleDelay = 0.2f;
constexpr float kFinaleDelay = 1.0f;
constexpr int kNoZ = -100000;

struct TrayRow {
    int page;
    const char* picture;
    Point position;
    uint8_t opacity;
};

constexpr TrayRow kTray[kTrayCount] = {
    {1, "Spa_Green_mask.png", {100, 165}, kLit},
    {1, "Spa_Green_brush.png", {140, 125}, kLit},
    {1, "Spa_shower.png", {370, 165}, kLit},
    {1, "Spa_napkin.png", {620, 165}, kDimmed},
    {2, "Spa_Blue_Mask.png", {100, 165}, kLit},
    {2, "Spa_Blue_brush.png", {140, 125}, kLit},
    {2, "Spa_shower.png", {370, 165}, kLit},
    {2, "Spa_napkin.png", {620, 165}, kDimmed},
    {3, "Spa_pimple-removel.png", {110, 165}, kLit},
    {3, "Spa_Use_plucker.png", {380, 145}, kLit},
    {3, "Spa_eye-black-part--remover.png", {630, 145}, kLit},
    {4, "Spa_Cucumber Plate.png", {120, 225}, kLit},
    {4, "Spa_cocumber.png", {75, 160}, kLit},
    {4, "Spa_cocumber.png", {165, 160}, kLit},
    {4, "Spa_shower.png", {380, 165}, kLit},
    {4, "Spa_napkin.png", {630, 165}, kDimmed},
    {5, "Spa_Streamer.png", {250, 195}, kLit},
    {5, "Spa_napkin.png", {530, 165}, kDimmed},
};

struct HeldRow {
    const char* picture;
    Point position;
    int z;
};

constexpr HeldRow kHeld[kHeldCount] = {
    {"Spa_Use_Green_brush.png", {50002, 556}, 2},
    {"Spa_Use_eye-black-part-remover.png", {50002, 556}, 2},
    {"Spa_Use_brush_Blue_1.png", {50000, 556}, 2},
    {"Spa_Use_pimple-removel.png", {50000, 556}, 2},
    {"Spa_Use_Steamer.png", {50000, 556}, 2},
    {"Spa_Plucker_Open.png", {50000, 556}, 2},
    {"Spa_Use_shower.png", {-1502, 556}, 80},
    {"Spa_Use_shower.png", {-1502, 556}, 80},
    {"Spa_Use_shower.png", {-1502, 556}, 80},
    {"Spa_Use_napkin.png", {-1502, 556}, 35},
    {"Spa_Use_napkin.png", {-1502, 556}, 35},
    {"Spa_Use_napkin.png", {-1502, 556}, 35},
    {"Spa_Use_Cucumber.png", {-1502, 556}, 35},
    {"Spa_Use_Cucumber.png", {-1502, 556}, 35},
};

constexpr const char* kProbePicture = "Spa_pimple-remover.png";
constexpr Point kProbeStart{502, 556};
constexpr int kProbeZ = -1;
constexpr Point kParticleStart{-1502, 556};

// How each kind of tool is handled in the hand.
enum class ToolFamily {
    Brush,
    Shower,
    CucumberShower,
    Napkin,
    PimpleRemover,
    Plucker,
    Steamer,
    Slice,
    DarkCircleRemover
};

// Who may be taken from the tray.
enum class TakeRule { Always, NotDimmed, WhileShown };

struct ToolRow {
    ToolFamily family;
    int page;
    TrayItem tray;      // touched to take it
    TrayItem trayAlso;  // a second sprite that takes the same tool
    TrayItem handTray;  // hidden while the tool is in the hand, shown at the put-back
    HeldItem held;
    TakeRule rule;
    int prompt;  // its once-per-visit voice prompt flag, -1 for none
    // On every move:
    Point heldOffset;
    bool turns;
    float rotation;
    int z;  // kNoZ: left as it is
    bool probe;
    float probeScale;
    Point probeOffset;
    // The put-back's parking point (for showers: from the touch point).
    Point park;
};

constexpr Point kShowerHeld{410, -410};
constexpr Point kShowerProbe{-120, 120};
constexpr Point kSprayOffset{-110, 155};
constexpr Point kShowerParkFromTouch{-44410, -410};
constexpr Point kSprayParkFromTouch{99990, 160};
constexpr Point kSteamOffset{0, 160};
constexpr Point kFar{150000, 150000};
constexpr Point kFarther{1500000, 1500000};

// clang-format off
constexpr ToolRow kTools[kToolCount + 1] = {
    {},
    // family                  page tray                  also            hand tray              held                   take rule             prompt
    //   held offset  turns rotation z  probe scale offset     park
    {ToolFamily::Brush,             1, TrayGreenMask,         TrayGreenBrush, TrayGreenBrush,        HeldGreenBrush,        TakeRule::Always,      0,
       {60, 70},    true,  -35,   34,   true,  1,    {110, 123}, kFarther},             // 1
    {ToolFamily::Shower,            1, TrayShower1,           NoTray,         TrayShower1,           HeldShower1,           TakeRule::Always,      1,
       kShowerHeld, false,   0, kNoZ,   true,  1,    kShowerProbe, kShowerParkFromTouch}, // 2
    {ToolFamily::Napkin,            1, TrayNapkin1,           NoTray,         TrayNapkin1,           HeldNapkin1,           TakeRule::NotDimmed,   2,
       {0, 0},      false,   0, kNoZ,   false, 1,    {0, 0},     kFar},                 // 3
    {ToolFamily::Brush,             2, TrayBlueMask,          TrayBlueBrush,  TrayBlueBrush,         HeldBlueBrush,         TakeRule::Always,      3,
       {60, 70},    true,  -35,   34,   true,  1,    {110, 123}, kFarther},             // 4
    {ToolFamily::Shower,            2, TrayShower2,           NoTray,         TrayShower2,           HeldShower2,           TakeRule::Always,      4,
       kShowerHeld, false,   0, kNoZ,   true,  1,    kShowerProbe, kShowerParkFromTouch}, // 5
    {ToolFamily::Napkin,            2, TrayNapkin2,           NoTray,         TrayNapkin2,           HeldNapkin2,           TakeRule::NotDimmed,   5,
       {0, 0},      false,   0, kNoZ,   false, 1,    {0, 0},     kFar},                 // 6
    {ToolFamily::PimpleRemover,     3, TrayPimpleRemover,     NoTray,         TrayPimpleRemover,     HeldPimpleRemover,     TakeRule::NotDimmed,   6,
       {-40, 80},   true,   25,   35,   true,  0.5f, {-105, 165}, kFarther},            // 7
    {ToolFamily::Plucker,           3, TrayPlucker,           NoTray,         TrayPlucker,           HeldPlucker,           TakeRule::NotDimmed,   7,
       {-80, 80},   true,   45,   35,   true,  0.3f, {-165, 165}, kFar},                // 8
    {ToolFamily::Steamer,           5, TraySteamer,           NoTray,         TraySteamer,           HeldSteamer,           TakeRule::NotDimmed,  -1,
       {0, 80},     false,   0,   35,   false, 1,    {0, 0},     kFar},                 // 9
    {ToolFamily::Slice,             4, TrayCucumberA,         NoTray,         TrayCucumberA,         HeldCucumberA,         TakeRule::WhileShown,  8,
       {0, 70},     false,   0,   35,   false, 1,    {0, 0},     kFar},                 // 10
    {ToolFamily::Slice,             4, TrayCucumberB,         NoTray,         TrayCucumberB,         HeldCucumberB,         TakeRule::WhileShown,  8,
       {0, 70},     false,   0,   35,   false, 1,    {0, 0},     kFar},                 // 11
    {ToolFamily::CucumberShower,    4, TrayShower4,           NoTray,         TrayShower4,           HeldShower4,           TakeRule::Always,      9,
       kShowerHeld, false,   0,  500,   true,  1,    kShowerProbe, kShowerParkFromTouch}, // 12
    {ToolFamily::Napkin,            4, TrayNapkin4,           NoTray,         TrayNapkin4,           HeldNapkin4,           TakeRule::NotDimmed,  10,
       {0, 0},      false,   0, kNoZ,   false, 1,    {0, 0},     kFar},                 // 13
    {ToolFamily::DarkCircleRemover, 3, TrayDarkCircleRemover, NoTray,         TrayDarkCircleRemover, HeldDarkCircleRemover, TakeRule::NotDimmed,  11,
       {40, 80},    true,  -45,   35,   true,  1,    {85, 140},  {150000, 1500000}},    // 14
    // 15: in the hand it is the page-2 napkin
    {ToolFamily::Napkin,            5, TrayNapkin5,           NoTray,         TrayNapkin5,           HeldNapkin2,           TakeRule::NotDimmed,  12,
       {0, 0},      false,   0, kNoZ,   false, 1,    {0, 0},     kFar},                 // 15
};
// clang-format on

constexpr int kPromptCount = 13;
constexpr const char* kPrompts[kPromptCount] = {
    "Spa_put on some face mask .mp3",       // 1
    "Spa_wash it off.mp3",                  // 2
    "Spa_wipe off the face .mp3",           // 3
    "Spa_time to apply another mask .mp3",  // 4
    "Spa_shower please.mp3",                // 5
    "Spa_wipe off the face .mp3",           // 6
    "Spa_remove all the pimples .mp3",      // 7
    "Spa_remove the unanted hair .mp3",     // 8
    "Spa_put on the eye mask .mp3",         // 10 and 11
    "Spa_shower please.mp3",                // 12
    "Spa_wipe off the face .mp3",           // 13
    "Spa_remove the dark circles .mp3",     // 14
    "Spa_wipe off the face .mp3",           // 15
};

// The drops and the napkin of each page that has them.
struct WetPage {
    int page;
    DropSet drops;
    TrayItem napkin;
};
constexpr WetPage kWetPages[kDropSetCount] = {
    {1, DropsPage1, TrayNapkin1},
    {2, DropsPage2, TrayNapkin2},
    {4, DropsPage4, TrayNapkin4},
    {5, DropsPage5, TrayNapkin5},
};
constexpr DropSet dropSetOfPage(int page) {
    for (const WetPage& wet : kWetPages)
        if (wet.page == page) return wet.drops;
    return NoDrops;
}

constexpr Point kDropPoints[kDropsPerSet] = {{381, 754}, {383, 651}, {203, 510},
                                             {254, 493}, {307, 449}, {419, 413},
                                             {479, 463}, {524, 495}, {608, 590}};
constexpr float kDropSlide = 40;
constexpr float kDropSlideSeconds = 1.5f;

constexpr int kPimpleCount = 9;
constexpr Point kPimplePoints[kPimpleCount] = {{184, 534}, {277, 428}, {380, 394},
                                               {461, 419}, {455, 494}, {570, 512},
                                               {386, 574}, {366, 694}, {431, 762}};

constexpr int kHairsPerBrow = 13;
constexpr int kUpperHairs = 7;
struct BrowRow {
    const char* upper;
    const char* lower;
    Point points[kHairsPerBrow];
    Point marker;
    Point circle;  // its dark circle
    Point circleMarker;
    const char* circlePicture;
};
constexpr BrowRow kBrows[2] = {
    {"Spa_Left_Up_EyeBrow Hair_ (1).png",
     "Spa_Left_Down_eyeBrow Hair_ (1).png",
     {{321, 696},
      {307, 706},
      {289, 713},
      {272, 715},
      {252, 712},
      {233, 701},
      {218, 691},
      {309, 675},
      {290, 679},
      {271, 682},
      {250, 685},
      {231, 683},
      {210, 673}},
     {289, 693},
     {263, 556},
     {263, 526},
     "Spa_left.png"},
    {"Spa_Right_Up_EyeBrowHair_ (1).png",
     "Spa_Right_Down_EyeBrow Hair_ (1).png",
     {{448, 701},
      {464, 709},
      {485, 716},
      {501, 716},
      {519, 712},
      {535, 704},
      {550, 693},
      {460, 675},
      {479, 678},
      {499, 682},
      {521, 684},
      {546, 680},
      {563, 673}},
     {485, 696},
     {502, 554},
     {502, 524},
     "Spa_right.png"},
};
constexpr int kHairCount = 2 * kHairsPerBrow;

constexpr const char* kMarkerPicture = "Indication2.png";

// Where a cucumber slice is laid: left and right eye, scene-layer units.
constexpr Point kEyeSpots[2] = {{270, 588}, {497, 585}};

// Brush strokes at which the mask's opacity steps up.
struct OpacityStep {
    int count;
    uint8_t opacity;
};
constexpr OpacityStep kBrushSteps[] = {{60, 50},   {80, 100},  {150, 130},
                                       {180, 180}, {200, 200}, {260, 255}};
constexpr int kFullStrokes = 260;
// Remover moves at which a dark circle fades.
constexpr OpacityStep kCircleSteps[] = {{20, 180}, {40, 120}, {60, 70}, {80, 0}};
constexpr int kCircleRubsToClear = 80;
constexpr int kSteamMoves = 500;

}  // namespace SpaData
