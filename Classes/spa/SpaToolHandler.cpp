/*
 * Carries one tool through one touch. pickUp picks a row of kTools by the touch point and stores
 * its number in SpaTool, drag moves that tool's sprites and hands the move to the work function of
 * its family, and putBack parks the sprites and clears SpaTool again. These steps keep no data of
 * their own: they read TouchPoint and share the rest through the view's nodes and state.
 * ToolSoundBusy is the lock that keeps the shower loop and the one-shot tool sounds apart.
 */
#include "spa/SpaToolHandler.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Log.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Sprite.h"
#include "shell/GameState.h"
#include "shell/SettingPanel.h"
#include "shell/TrayScrollLayer.h"
#include "spa/SpaBlemishWork.h"
#include "spa/SpaMaskWork.h"
#include "spa/SpaSteamWork.h"
#include "spa/Spa_View.h"

using namespace kestrel;
using namespace SpaData;

namespace {
constexpr const char* kTapSound = "Spa_Tap button.mp3";
constexpr const char* kShowerLoop = "Spa_shower.mp3";

// Tests for equal positions, not for overlap, so a slice counts only when it has been placed at
// one of the two spots, not when it merely lies near an eye.
bool onAnEyeSpot(const Sprite* slice) {
    return slice->getPosition() == kEyeSpots[0] || slice->getPosition() == kEyeSpots[1];
}

void startShower(Spa_View& view, const ToolRow& tool) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    n.tray(tool.handTray)->setVisible(false);
    n.held(tool.held)->setPosition(st.TouchPoint + kShowerHeld);
    n.ShowerSpray->setPosition(st.TouchPoint + kSprayOffset);
    // The loop starts only when the sound lock is free, and then takes it, so Spa_View::toolSound
    // stays silent until putBack clears the lock. The id is kept because putBack and onExit need
    // it to stop the loop.
    if (st.ToolSoundBusy == 0) {
        st.ShowerLoopId = AudioEngine::shared().playEffect(kShowerLoop, true);
        st.ToolSoundBusy = 1;
    }
}

// Both schedule and unschedule take the selector from here, so that putBack removes the very timer
// that pickUpActions started. Any tool other than GreenShower gets the blue wash.
TimerSelector washSchedule(int tool) {
    return tool == GreenShower ? timerSelector(&Spa_View::SCheduleForSHower)
                               : timerSelector(&Spa_View::SCheduleForSHowerForBlue);
}

void pickUpActions(Spa_View& view, int toolNo) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    const ToolRow& tool = kTools[toolNo];
    switch (tool.family) {
        case ToolFamily::Brush:
            SpaMaskWork::takeBrush(view, toolNo);
            break;
        case ToolFamily::Shower:
            // Washing hangs on a timer and not on moves alone, so it goes on while the finger
            // rests. The timer runs until putBack unschedules it.
            view.schedule(washSchedule(toolNo));
            startShower(view, tool);
            break;
        case ToolFamily::CucumberShower:
            startShower(view, tool);
            break;
        case ToolFamily::Napkin:
            n.held(tool.held)->setPosition(st.TouchPoint);
            n.tray(tool.handTray)->setVisible(false);
            break;
        case ToolFamily::PimpleRemover:
            for (Sprite* marker : n.PimpleMarkers) marker->setVisible(true);
            break;
        case ToolFamily::Plucker:
            for (int side = 0; side < 2; ++side) {
                n.BrowMarkers[side]->setVisible(true);
                const int* plucked = st.hairPlucked(side);
                bool all = true;
                // The brow's marker is shown first and hidden again if every hair of that brow is
                // already marked 1. A single hair with another value makes all false, and the
                // marker stays.
                for (int k = 0; k < kHairsPerBrow; ++k) all = all && plucked[k] == 1;
                if (all) n.BrowMarkers[side]->setVisible(false);
            }
            break;
        // Nothing happens at the touch itself: placeHeld hides the tray sprite and brings the
        // steam on the first move.
        case ToolFamily::Steamer:
            break;
        case ToolFamily::Slice:
            // A slice taken anew must be washed off anew; the other one keeps
            // its mark only while it lies on an eye.
            if (toolNo == CucumberA) {
                st.CucumberAWashed = false;
                if (!onAnEyeSpot(n.held(HeldCucumberB))) st.CucumberBWashed = false;
            } else {
                st.CucumberBWashed = false;
                if (!onAnEyeSpot(n.held(HeldCucumberA))) st.CucumberAWashed = false;
            }
            break;
        case ToolFamily::DarkCircleRemover:
            for (Sprite* marker : n.CircleMarkers) marker->setVisible(true);
            break;
    }
}

void playPrompt(Spa_View& view, const ToolRow& tool) {
    SpaState& st = view.state();
    // A negative prompt means the tool has none. It has to be tested first, because the number is
    // then used as an index.
    if (tool.prompt < 0 || st.PromptPlayed[tool.prompt] != 0) return;
    AudioEngine& audio = AudioEngine::shared();
    // The opening voice may still be speaking, so it is stopped before the prompt starts.
    audio.stopEffect(st.OpeningVoice);
    audio.playEffect(kPrompts[tool.prompt], false);
    st.PromptPlayed[tool.prompt] = 1;
}

void placeHeld(Spa_View& view, const ToolRow& tool) {
    SpaNodes& n = view.nodes();
    const SpaState& st = view.state();
    Sprite* held = n.held(tool.held);
    held->setPosition(st.TouchPoint + tool.heldOffset);
    if (tool.z != kNoZ) view.reorderChild(held, tool.z);
    if (tool.turns) held->setRotation(tool.rotation);
    // Every move starts with the plucker unflipped. In drag this comes before pluckHairs, so a
    // flip left from an earlier move does not carry over.
    if (tool.family == ToolFamily::Plucker) held->setFlipX(false);
    // For a tool without a probe, nothing here moves HitProbe from kFar, where pickUp put it. The
    // scale set here lasts until putBack returns it to 1.
    if (tool.probe) {
        n.HitProbe->setScale(tool.probeScale);
        n.HitProbe->setPosition(st.TouchPoint + tool.probeOffset);
    }
    switch (tool.family) {
        case ToolFamily::Shower:
        case ToolFamily::CucumberShower:
            n.ShowerSpray->setPosition(st.TouchPoint + kSprayOffset);
            break;
        // The napkin's tray sprite was hidden at pick-up, as were those of the showers, so nothing
        // is left to hide.
        case ToolFamily::Napkin:
            break;
        case ToolFamily::Steamer:
            n.tray(tool.handTray)->setVisible(false);
            n.Steam->setPosition(st.TouchPoint + kSteamOffset);
            break;
        default:
            n.tray(tool.handTray)->setVisible(false);
            break;
    }
}

}  // namespace

int SpaToolHandler::toolUnderTouch(const Spa_View& view) {
    const SpaNodes& n = view.nodes();
    const Point touch = view.state().TouchPoint;
    // Row 0 stands for no tool, so the search starts at 1. The first row that passes all tests
    // wins, so where tray sprites overlap, the order of kTools decides.
    for (int toolNo = 1; toolNo <= kToolCount; ++toolNo) {
        const ToolRow& tool = kTools[toolNo];
        const Sprite* tray = n.tray(tool.tray);
        // A second sprite can widen the area that takes the tool, but the opacity and visibility
        // tests below look at the main tray sprite alone.
        const bool under =
            tray->boundingBox().containsPoint(touch) ||
            (tool.trayAlso != NoTray && n.tray(tool.trayAlso)->boundingBox().containsPoint(touch));
        if (!under || Which_Page != tool.page) continue;
        if (tool.rule == TakeRule::NotDimmed && tray->getOpacity() == kDimmed) continue;
        if (tool.rule == TakeRule::WhileShown && !tray->isVisible()) continue;
        return toolNo;
    }
    return NoTool;
}

void SpaToolHandler::pickUp(Spa_View& view) {
    SpaNodes& n = view.nodes();
    // Runs even when the touch takes no tool, so a probe left on the face by the last tool is out
    // of the way before anything else happens.
    n.HitProbe->setPosition(kFar);
    const int toolNo = toolUnderTouch(view);
    if (toolNo == NoTool) return;

    n.SettingsOverlay->SettingHide();
    view.state().SpaTool = toolNo;
    n.ToolTray->SetTouchOff(true);
    AudioEngine::shared().playEffect(kTapSound, false);
    pickUpActions(view, toolNo);
    playPrompt(view, kTools[toolNo]);
}

void SpaToolHandler::drag(Spa_View& view) {
    const int toolNo = view.state().SpaTool;
    if (toolNo == NoTool) return;
    const ToolRow& tool = kTools[toolNo];
    // The sprites and the probe move first, so the work below starts from the positions of this
    // move and not of the one before.
    placeHeld(view, tool);
    switch (tool.family) {
        case ToolFamily::Brush:
            SpaMaskWork::brush(view, toolNo);
            break;
        case ToolFamily::Shower:
            SpaMaskWork::showerMove(view, toolNo);
            break;
        case ToolFamily::Napkin:
            SpaMaskWork::napkin(view, toolNo);
            break;
        case ToolFamily::PimpleRemover:
            SpaBlemishWork::popPimples(view);
            break;
        case ToolFamily::Plucker:
            SpaBlemishWork::pluckHairs(view);
            break;
        case ToolFamily::DarkCircleRemover:
            SpaBlemishWork::rubDarkCircles(view);
            break;
        case ToolFamily::Steamer:
            SpaSteamWork::steam(view);
            break;
        case ToolFamily::Slice:
            SpaSteamWork::laySlice(view, toolNo);
            break;
        case ToolFamily::CucumberShower:
            SpaSteamWork::washSlices(view);
            break;
    }
}

void SpaToolHandler::putBack(Spa_View& view) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    AudioEngine& audio = AudioEngine::shared();
    n.HitProbe->setScale(1);
    n.SettingsOverlay->SettingShow();
    st.ToolSoundBusy = 0;
    // A release still pending from an earlier sound must not free the lock
    // that a loop started after this touch will hold.
    view.unschedule(timerSelector(&Spa_View::Sound_Manage));
    audio.stopEffect(st.ShowerLoopId);
    audio.stopEffect(st.ToolSoundId);

    const int toolNo = st.SpaTool;
    // The steps above run for every tracked touch that ends. A tap that took no tool has SpaTool
    // at NoTool and skips the parking.
    if (toolNo != NoTool) {
        const ToolRow& tool = kTools[toolNo];
        Sprite* held = n.held(tool.held);
        Sprite* tray = n.tray(tool.handTray);
        const bool shower =
            tool.family == ToolFamily::Shower || tool.family == ToolFamily::CucumberShower;
        // The showers are parked relative to where the finger lifted, and the spray is moved along
        // with them. Other tools go back to the fixed place in their row.
        if (shower) {
            held->setPosition(st.TouchPoint + kShowerParkFromTouch);
            n.ShowerSpray->setPosition(st.TouchPoint + kSprayParkFromTouch);
        } else {
            held->setPosition(tool.park);
        }
        tray->setVisible(true);
        switch (tool.family) {
            case ToolFamily::Brush:
                // Replaces whatever action the eyelids are running with one blink, whose last
                // frame is the one with the eyes open.
                view.EyeBlink();
                break;
            case ToolFamily::Shower:
                view.unschedule(washSchedule(toolNo));
                break;
            case ToolFamily::CucumberShower:
                // This is the one family that moves the probe away on release. For the others that
                // waits for the next pickUp.
                n.HitProbe->setPosition(Point(5555555, 200));
                break;
            case ToolFamily::Napkin:
                // The sprite ends up dimmed unless a drop of the tool's page still shows. kDimmed
                // is also the value by which toolUnderTouch refuses a tool with the NotDimmed
                // rule.
                tray->setOpacity(kDimmed);
                if (view.anyDropShown(dropSetOfPage(tool.page))) tray->setOpacity(kLit);
                break;
            case ToolFamily::PimpleRemover:
                for (Sprite* marker : n.PimpleMarkers) marker->setVisible(false);
                break;
            case ToolFamily::Plucker:
                for (Sprite* marker : n.BrowMarkers) marker->setVisible(false);
                break;
            case ToolFamily::Steamer:
                n.Steam->setPosition(kFar);
                break;
            case ToolFamily::Slice:
                break;
            case ToolFamily::DarkCircleRemover:
                for (Sprite* marker : n.CircleMarkers) marker->setVisible(false);
                break;
        }
    }
    // Cleared last, since the parking above needs the number. From here on drag returns at once
    // until pickUp stores a new one.
    st.SpaTool = NoTool;
    // Logs the release point rounded to whole units: a touch at (123.4, 56.6) gives
    // ccp(POSX*123,POSY*57).
    KLOG("ccp(POSX*%2.0f,POSY*%2.0f)", st.TouchPoint.x, st.TouchPoint.y);
}
