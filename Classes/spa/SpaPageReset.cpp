/*
 * Puts the tray pages that are not on show back to rest, then checks whether the finale is due.
 * run takes the two mask pages through one table, then the steam page's drops, then the cucumber
 * page. Which_Page alone selects the resets, which clear passing progress but leave the fourteen
 * step flags alone. A hidden page is reset again on every pass, so each reset must bear repeating.
 */
#include "spa/SpaPageReset.h"

#include "kestrel/MenuItemImage.h"
#include "kestrel/Repeat.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Sequence.h"
#include "kestrel/Sprite.h"
#include "shell/GameState.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingPanel.h"
#include "spa/Spa_View.h"

using namespace kestrel;
using namespace SpaData;

namespace {

constexpr int kMaskBehindZ = -1;
constexpr float kPulseSeconds = 0.2f;
constexpr float kPulseScale = 1.1f;

struct MaskPage {
    int page;
    Sprite* SpaNodes::*mask;
    int SpaState::*present;
    int SpaState::*strokes;
    int SpaState::*full;
    int SpaState::*showerCount;
    DropSet drops;
};
constexpr MaskPage kMaskPages[] = {
    {GreenMask, &SpaNodes::GreenMask, &SpaState::GreenMaskPresent, &SpaState::GreenStrokes,
     &SpaState::GreenMaskFull, &SpaState::GreenShowerCount, DropsPage1},
    {BlueMask, &SpaNodes::BlueMask, &SpaState::BlueMaskPresent, &SpaState::BlueStrokes,
     &SpaState::BlueMaskFull, &SpaState::BlueShowerCount, DropsPage2},
};

void dryPage(Spa_View& view, DropSet drops) {
    view.hideDrops(drops);
    view.napkinOf(drops)->setOpacity(kDimmed);
}

void resetMaskPage(Spa_View& view, const MaskPage& page) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    // Z -1 lies below the backdrop's 0, so the mask goes out of sight while its opacity stays as
    // it is.
    n.FaceLayer->reorderChild(n.*page.mask, kMaskBehindZ);
    // Must come before present is cleared: the test then holds only on the first pass after
    // leaving, and blinking is not restarted every frame.
    if (st.*page.present == 1) view.blinkRestart();
    st.*page.strokes = 0;
    st.*page.full = 0;
    st.*page.present = 0;
    st.*page.showerCount = 0;
    dryPage(view, page.drops);
}

void resetCucumberPage(Spa_View& view) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    n.held(HeldCucumberA)->setPosition(Point(1500000, 150000));
    n.held(HeldCucumberB)->setPosition(Point(1500000, 150000));
    n.tray(TrayCucumberA)->setVisible(true);
    n.tray(TrayCucumberB)->setVisible(true);
    // laySlice stops the blinking, so slices still lying on the eyes mean it has to be started
    // again before the count is zeroed.
    if (st.CucumbersPlaced > 0) view.blinkRestart();
    st.CucumberAEye = 0;
    st.CucumberBEye = 0;
    st.LeftEyeCovered = 0;
    st.RightEyeCovered = 0;
    st.CucumbersPlaced = 0;
    dryPage(view, DropsPage4);
}

}  // namespace

void SpaPageReset::run(Spa_View& view) {
    for (const MaskPage& page : kMaskPages)
        if (Which_Page != page.page) resetMaskPage(view, page);
    if (Which_Page != Steam) dryPage(view, DropsPage5);
    if (Which_Page != Cucumber) resetCucumberPage(view);
    // allStepsDone still holds after the finale, since it accepts 2 for DarkCirclesRemoved; the
    // test for 1 keeps startFinale from running twice.
    if (allStepsDone(view) && view.state().DarkCirclesRemoved == 1) startFinale(view);
}

bool SpaPageReset::allStepsDone(const Spa_View& view) {
    const SpaState& st = view.state();
    return st.GreenMaskOn == 1 && st.GreenMaskWashed == 1 && st.BlueMaskOn == 1 &&
           st.BlueMaskWashed == 1 && st.GreenFaceDried == 1 && st.PimplesRemoved == 1 &&
           st.BrowsPlucked == 1 && st.SteamDone == 1 && st.CucumbersOn == 1 &&
           st.CucumbersWashedOff == 1 && st.DarkCirclesRemoved != 0 && st.BlueFaceDried != 0 &&
           st.CucumberFaceDried != 0 && st.SteamFaceDried != 0;
}

void SpaPageReset::startFinale(Spa_View& view) {
    SpaNodes& n = view.nodes();
    n.FinaleBurst->ResetParticle(true, n.Face->getPosition(), kFinaleDelay);
    view.state().DarkCirclesRemoved = 2;
    n.SettingsOverlay->SettingShow();
    n.SettingsOverlay->OpenSettingPannel();
    // One beat lasts 0.4 s and repeats without end, so a second call would add a second pulse.
    n.SettingsOverlay->getHomeButton()->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(kPulseSeconds, kPulseScale, kPulseScale),
                         ScaleTo::create(kPulseSeconds, 1.0f, 1.0f))));
}
