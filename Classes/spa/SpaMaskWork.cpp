/*
 * Runs the mask treatments and the drying of the face. A mask gains opacity by brush strokes,
 * loses it frame by frame under the shower, and leaves water drops that the napkin wipes away. The
 * green and blue masks share the same code through tables of member pointers, and the progress
 * lives in SpaState, so the methods hand over to each other through its counters and flags. The
 * present flag decides what a shower does: with a mask on it washes, without one it only wets the
 * face.
 */
#include "spa/SpaMaskWork.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Log.h"
#include "kestrel/Sprite.h"
#include "spa/Spa_View.h"

using namespace kestrel;
using namespace SpaData;

namespace {

// One mask treatment, in members of the scene's nodes and state.
struct MaskColour {
    // Member pointers name fields without binding them to one visit, so the table can be constant
    // and is applied to the view's nodes and state at each use.
    int page;
    int brushTool;
    int showerTool;
    Sprite* SpaNodes::*mask;
    Sprite* SpaNodes::*overlay;
    DropSet drops;
    HeldItem shower;
    const char* brushSound;
    // present is 1 from the first stroke until the mask is washed off; on and full are set
    // together at kFullStrokes, and wash() asks for both.
    int SpaState::*present;
    int SpaState::*showerCount;
    int SpaState::*strokes;
    int SpaState::*full;
    int SpaState::*on;
    int SpaState::*washed;
};

constexpr MaskColour kColours[] = {
    {GreenMask, GreenBrush, GreenShower, &SpaNodes::GreenMask, &SpaNodes::DirtOverlay, DropsPage1,
     HeldShower1, "Spa_green mask.mp3", &SpaState::GreenMaskPresent, &SpaState::GreenShowerCount,
     &SpaState::GreenStrokes, &SpaState::GreenMaskFull, &SpaState::GreenMaskOn,
     &SpaState::GreenMaskWashed},
    {BlueMask, BlueBrush, BlueShower, &SpaNodes::BlueMask, &SpaNodes::DotOverlay, DropsPage2,
     HeldShower2, "Spa_blue mask.mp3", &SpaState::BlueMaskPresent, &SpaState::BlueShowerCount,
     &SpaState::BlueStrokes, &SpaState::BlueMaskFull, &SpaState::BlueMaskOn,
     &SpaState::BlueMaskWashed},
};

// Tools other than the two green ones get the blue row, so callers must pass only a brush or
// shower of these two masks.
const MaskColour& colourOfTool(int tool) {
    return tool == GreenBrush || tool == GreenShower ? kColours[0] : kColours[1];
}

const MaskColour& colourOfPage(int page) { return page == GreenMask ? kColours[0] : kColours[1]; }

// What the ninth wipe of a page's drops completes.
struct DryStep {
    int tool;
    int SpaState::*needs;   // must be 1; nullptr: nothing needed
    int SpaState::*notYet;  // must still be 0; nullptr: no such rule
    int SpaState::*sparkled;
    int SpaState::*step;
};

constexpr DryStep kDrySteps[] = {
    {GreenNapkin, &SpaState::GreenMaskWashed, nullptr, &SpaState::GreenDrySparkle,
     &SpaState::GreenFaceDried},
    {BlueNapkin, &SpaState::BlueMaskWashed, nullptr, &SpaState::BlueDrySparkle,
     &SpaState::BlueFaceDried},
    {CucumberNapkin, nullptr, nullptr, &SpaState::CucumberDrySparkle, &SpaState::CucumberFaceDried},
    {SteamNapkin, &SpaState::SteamDone, &SpaState::SteamFaceDried, &SpaState::SteamDrySparkle,
     &SpaState::SteamFaceDried},
};

// Completes a drying step if its conditions hold. The steam napkin needs SteamDone at 1 and
// SteamFaceDried still at 0; otherwise nothing changes. The sparkled flag limits the sparkle to
// the first time, while the step may be set again. A tool without a row has no effect.
void faceDried(Spa_View& view, int tool) {
    SpaState& st = view.state();
    for (const DryStep& dry : kDrySteps) {
        if (dry.tool != tool) continue;
        if (dry.needs && st.*dry.needs != 1) return;
        if (dry.notYet && st.*dry.notYet != 0) return;
        if (st.*dry.sparkled == 0) view.sparkle();
        st.*dry.sparkled = 1;
        st.*dry.step = 1;
        return;
    }
}

bool meets(const Node* a, const Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

}  // namespace

void SpaMaskWork::takeBrush(Spa_View& view, int tool) {
    const MaskColour& colour = colourOfTool(tool);
    SpaState& st = view.state();
    Sprite* mask = view.nodes().*colour.mask;
    view.nodes().FaceLayer->reorderChild(mask, 3);
    // An untouched or partly showered mask starts from clear; one that was painted but not
    // showered keeps its opacity, so brushing goes on where it stopped.
    if (st.*colour.present == 0 || st.*colour.showerCount > 0) mask->setOpacity(0);
    st.*colour.showerCount = 0;
}

void SpaMaskWork::brush(Spa_View& view, int tool) {
    const MaskColour& colour = colourOfTool(tool);
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    Sprite* mask = n.*colour.mask;
    // Boxes alone decide, so a mask still at opacity 0 can be hit and painted.
    if (!meets(n.HitProbe, mask)) return;

    view.toolSound(colour.brushSound);
    view.shutEyes();
    st.*colour.present = 1;
    // Fresh paint covers a wet face: the drops go, their napkin is dimmed and the wipes made so
    // far no longer count.
    view.hideDrops(colour.drops);
    view.napkinOf(colour.drops)->setOpacity(kDimmed);
    st.DropsWiped = 0;

    const int strokes = ++(st.*colour.strokes);
    for (const OpacityStep& step : kBrushSteps)
        if (strokes == step.count) mask->setOpacity(step.opacity);
    if (strokes == kFullStrokes) {
        if (st.*colour.on == 0) view.sparkle();
        st.*colour.on = 1;
        st.*colour.full = 1;
    }
}

void SpaMaskWork::showerMove(Spa_View& view, int tool) {
    const MaskColour& colour = colourOfTool(tool);
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    // With a mask on the face, wetting is left to wash(), which does it when the mask is gone.
    if (st.*colour.present != 0) return;
    const Sprite* shower = n.held(colour.shower);
    for (Sprite* drop : n.WaterDrops[colour.drops])
        if (meets(drop, shower)) {
            drop->setVisible(true);
            view.napkinOf(colour.drops)->setOpacity(kLit);
            // Wetting restarts the count, so kDropsPerSet wipes must follow the last drop wetted.
            st.DropsWiped = 0;
        }
}

// The wash ends only for a mask on the face: a shower held over a bare face
// must not wet it again every frame.
void SpaMaskWork::wash(Spa_View& view, int page) {
    const MaskColour& colour = colourOfPage(page);
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    const bool green = page == GreenMask;
    if (green) KLOG("schedule");
    Sprite* mask = n.*colour.mask;
    if (!meets(n.HitProbe, mask) && !meets(n.HitProbe, n.Towel)) return;
    if (green) KLOG("check");
    if (st.*colour.present == 0) return;

    ++(st.*colour.showerCount);
    // One unit goes per call, so a mask at 200 needs 200 calls. The test above zero keeps the
    // 8-bit value from wrapping round to 255; paint still at 0 is finished in the first call.
    if (mask->getOpacity() > 0) mask->setOpacity(static_cast<uint8_t>(mask->getOpacity() - 1));
    if (mask->getOpacity() != 0) return;

    // Reached once per mask, because present falls to 0 here and stops the next call earlier. The
    // strokes restart too, so a new mask is built up from the first step.
    view.wetFace(colour.drops);
    mask->setOpacity(0);
    st.*colour.present = 0;
    st.*colour.strokes = 0;
    // Only a mask brushed on in full in this visit of the page counts.
    if (st.*colour.on == 1 && st.*colour.full == 1) {
        (n.*colour.overlay)->setOpacity(0);
        if (st.*colour.washed == 0) view.sparkle();
        st.*colour.washed = 1;
    }
}

void SpaMaskWork::napkin(Spa_View& view, int tool) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    const ToolRow& row = kTools[tool];
    const Sprite* napkin = n.held(row.held);
    // The green mask's box stands for the face with every napkin, whatever the page; off it, the
    // effect held in ToolSoundId is stopped.
    if (meets(napkin, n.GreenMask))
        view.toolSound("Spa_towel.mp3");
    else
        AudioEngine::shared().stopEffect(st.ToolSoundId);

    for (Sprite* drop : n.WaterDrops[dropSetOfPage(row.page)]) {
        // A hidden drop is skipped, so holding the napkin still does not count it again. After
        // eight wipes the ninth calls faceDried(), and the count restarts even if that step was
        // refused.
        if (!drop->isVisible() || !meets(drop, napkin)) continue;
        drop->setVisible(false);
        if (++st.DropsWiped == kDropsPerSet) {
            faceDried(view, tool);
            st.DropsWiped = 0;
        }
    }
}
