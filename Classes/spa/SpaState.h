#pragma once

#include "kestrel/Geometry.h"
#include "spa/SpaTables.h"

// The play state of one spa visit; every member starts at 0 with the visit.
struct SpaState {
    // The tool in the hand, a SpaData::SpaToolNo; 0 when none.
    int SpaTool = 0;

    // The fourteen steps: 0 until done, then 1 for the rest of the visit
    // (DarkCirclesRemoved becomes 2 once the finale has started).
    int GreenMaskOn = 0;
    int GreenMaskWashed = 0;
    int GreenFaceDried = 0;
    int BlueMaskOn = 0;
    int BlueMaskWashed = 0;
    int BlueFaceDried = 0;
    int PimplesRemoved = 0;
    int BrowsPlucked = 0;
    int DarkCirclesRemoved = 0;
    int SteamDone = 0;
    int SteamFaceDried = 0;
    int CucumbersOn = 0;
    int CucumbersWashedOff = 0;
    int CucumberFaceDried = 0;

    // Pages 1 and 2, cleared while their page is not shown.
    int GreenMaskPresent = 0, BlueMaskPresent = 0;
    int GreenShowerCount = 0, BlueShowerCount = 0;
    int GreenStrokes = 0, BlueStrokes = 0;
    int GreenMaskFull = 0, BlueMaskFull = 0;
    // Drops wiped since drops were last shown, one count for all pages.
    int DropsWiped = 0;

    // Page 3, never cleared.
    int PimplesPopped = 0;
    int HairsPlucked = 0;
    int LeftHairPlucked[SpaData::kHairsPerBrow] = {};
    int RightHairPlucked[SpaData::kHairsPerBrow] = {};
    int LeftCircleRubs = 0, RightCircleRubs = 0;
    int CirclesCleared = 0;

    // Page 5: moves over the face since the last completed steaming.
    int SteamCount = 0;

    // Page 4, cleared while it is not shown.
    int LeftEyeCovered = 0, RightEyeCovered = 0;
    int CucumberAEye = 0, CucumberBEye = 0;  // 0 nowhere, 1 left eye, 2 right eye
    int CucumbersPlaced = 0;
    bool CucumberAWashed = false, CucumberBWashed = false;

    // Once-guards of sparkles and the steam praise.
    int SteamPraised = 0;
    int GreenDrySparkle = 0, BlueDrySparkle = 0, CucumberDrySparkle = 0, SteamDrySparkle = 0;

    // Touch and sound.
    kestrel::Point TouchPoint;
    int ToolSoundBusy = 0;
    unsigned ToolSoundId = 0;
    unsigned ShowerLoopId = 0;
    unsigned OpeningVoice = 0;
    int PromptPlayed[SpaData::kPromptCount] = {};

    int* hairPlucked(int side) { return side == 0 ? LeftHairPlucked : RightHairPlucked; }
    int& circleRubs(int side) { return side == 0 ? LeftCircleRubs : RightCircleRubs; }
};
