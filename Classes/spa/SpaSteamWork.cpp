/*
 * Handles the steamer on page 5 and the cucumber slices on page 4. steam counts calls made while
 * the steamer overlaps the face and, at the full count, puts the tool back and wets the face.
 * laySlice fixes a slice to a free eye and stops the blinking; washSlices finds a slice under the
 * probe and hands it to washOff, which frees the eye again. The eye flags, each slice's eye number
 * and CucumbersPlaced describe the same situation and must change together.
 */
#include "spa/SpaSteamWork.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/DelayTime.h"
#include "kestrel/InstantActions.h"
#include "kestrel/MoveActions.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Sequence.h"
#include "kestrel/Sprite.h"
#include "spa/Spa_View.h"

using namespace kestrel;
using namespace SpaData;

namespace {

constexpr float kSliceFallSeconds = 0.5f;
constexpr int kWashedSliceZ = 6;

struct Slice {
    int tool;
    HeldItem held;
    TrayItem tray;
    int SpaState::*eye;
    bool SpaState::*washed;
};
constexpr Slice kSlices[2] = {
    {CucumberA, HeldCucumberA, TrayCucumberA, &SpaState::CucumberAEye, &SpaState::CucumberAWashed},
    {CucumberB, HeldCucumberB, TrayCucumberB, &SpaState::CucumberBEye, &SpaState::CucumberBWashed},
};

// Treats every number but 1 as the right eye, so callers must rule out 0 first.
int& eyeCovered(SpaState& st, int eye) { return eye == 1 ? st.LeftEyeCovered : st.RightEyeCovered; }

bool eyesFree(const SpaState& st) { return st.LeftEyeCovered == 0 && st.RightEyeCovered == 0; }

void washOff(Spa_View& view, const Slice& slice) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    Sprite* held = n.held(slice.held);
    view.reorderChild(held, kWashedSliceZ);
    held->runAction(
        Sequence::create(MoveTo::create(kSliceFallSeconds, Point(held->getPositionX(), 0)),
                         Place::create(Point(15000, 15000))));
    // Waits as long as the fall takes, so the slice does not show in the tray while it is still
    // dropping.
    n.tray(slice.tray)
        ->runAction(Sequence::create(DelayTime::create(kSliceFallSeconds), Show::create()));
    AudioEngine::shared().playEffect("Spa_Cucumber pick out.mp3", false);
    int& eye = st.*slice.eye;
    if (eye == 1 || eye == 2) {
        eyeCovered(st, eye) = 0;
        eye = 0;
    }
    // Never below none, or two slices laid later would not count as both.
    if (st.CucumbersPlaced > 0) --st.CucumbersPlaced;
    st.*slice.washed = true;
    // With one slice still on, the eyes stay shut; blinking and drops come back only when the
    // second eye is free.
    if (eyesFree(st)) {
        view.blinkRestart();
        view.wetFace(DropsPage4);
    }
    if (st.CucumberAWashed && st.CucumberBWashed) {
        if (st.CucumbersWashedOff == 0) view.sparkle();
        st.CucumbersWashedOff = 1;
        view.wetFace(DropsPage4);
        view.blinkRestart();
    }
}

}  // namespace

void SpaSteamWork::steam(Spa_View& view) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    AudioEngine& audio = AudioEngine::shared();
    // The sound loops, so the flag lets it start once; otherwise each move would lay another loop
    // over it.
    if (st.ToolSoundBusy == 0) {
        st.ToolSoundId = audio.playEffect("Spa_steam machine.mp3", true);
        st.ToolSoundBusy = 1;
    }
    const Sprite* steamer = n.held(HeldSteamer);
    // The green mask's box stands for the face area; it works even while the mask itself is
    // hidden.
    if (!steamer->boundingBox().intersectsRect(n.GreenMask->boundingBox())) return;
    // Calls 1 to 499 over the face stop here and the 500th goes on; setting the count back to 0
    // lets the face be steamed again.
    if (++st.SteamCount != kSteamMoves) return;

    st.SteamCount = 0;
    n.held(HeldSteamer)->setPosition(kFar);
    n.tray(TraySteamer)->setVisible(true);
    st.SpaTool = NoTool;
    n.Steam->setPosition(kFar);
    audio.stopEffect(st.ToolSoundId);
    st.SteamDone = 1;
    // Praise is given once per visit, while the step and the wet face follow every completed
    // steaming.
    if (st.SteamPraised == 0) {
        view.sparkle();
        audio.stopEffect(st.OpeningVoice);
        st.OpeningVoice = audio.playEffect("Spa_hey this steam was nice .mp3", false);
        st.SteamPraised = 1;
    }
    view.wetFace(DropsPage5);
}

void SpaSteamWork::laySlice(Spa_View& view, int tool) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    const Slice& slice = kSlices[tool == CucumberA ? 0 : 1];
    Sprite* held = n.held(slice.held);
    const Rect box = held->boundingBox();
    int eye = 0;
    // A covered eye is passed over: if the box holds both spots and the left is taken, the slice
    // goes to the right. If neither fits, nothing changes and the slice stays in the hand.
    if (box.containsPoint(kEyeSpots[0]) && st.LeftEyeCovered == 0)
        eye = 1;
    else if (box.containsPoint(kEyeSpots[1]) && st.RightEyeCovered == 0)
        eye = 2;
    if (eye == 0) return;

    st.SpaTool = NoTool;
    eyeCovered(st, eye) = 1;
    st.*slice.eye = eye;
    ++st.CucumbersPlaced;
    held->setPosition(kEyeSpots[eye - 1]);
    AudioEngine::shared().playEffect("Spa_Cucumber put.mp3", false);
    // Without this the next blink could open the eyes beneath the slice.
    view.unschedule(timerSelector(&Spa_View::EyeBlink));
    view.shutEyes();
    view.hideDrops(DropsPage4);
    n.tray(TrayNapkin4)->setOpacity(kDimmed);
    if (st.CucumbersPlaced == 2 && st.CucumbersOn == 0) {
        view.sparkle();
        st.CucumbersOn = 1;
    }
}

void SpaSteamWork::washSlices(Spa_View& view) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    if (eyesFree(st)) {
        const Sprite* shower = n.held(HeldShower4);
        for (Sprite* drop : n.WaterDrops[DropsPage4])
            if (drop->boundingBox().intersectsRect(shower->boundingBox())) {
                drop->setVisible(true);
                n.tray(TrayNapkin4)->setOpacity(kLit);
                st.DropsWiped = 0;
            }
    }
    for (const Slice& slice : kSlices) {
        Sprite* held = n.held(slice.held);
        // A slice that is already falling still has a running action; skipping it keeps one wash
        // from lowering CucumbersPlaced twice. Only one slice is washed off per call.
        if (n.HitProbe->boundingBox().intersectsRect(held->boundingBox()) &&
            held->numberOfRunningActions() == 0) {
            washOff(view, slice);
            return;
        }
    }
}
