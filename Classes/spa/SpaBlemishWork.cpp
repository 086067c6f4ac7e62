/*
 * Removes pimples, brow hairs and dark circles as the held tool's hit probe touches them. Each
 * pass compares bounding boxes, hides or fades what the probe meets and counts it in SpaState.
 * When a count is complete, endTool() lays the tool down and a flag in the state records the
 * finished step, so a pass must run while its own tool is held.
 */
#include "spa/SpaBlemishWork.h"

#include "kestrel/Animate.h"
#include "kestrel/Animation.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/DelayTime.h"
#include "kestrel/InstantActions.h"
#include "kestrel/Log.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Sequence.h"
#include "kestrel/Sprite.h"
#include "spa/Spa_View.h"

using namespace kestrel;
using namespace SpaData;

namespace {

constexpr const char* kSideHairLog[2] = {"LEFT", "Right"};
constexpr const char* kSideCircleLog[2] = {"Left", "Right"};

bool meets(const Node* a, const Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

// The held tool goes back to the tray by itself.
void endTool(Spa_View& view, Point park) {
    // The row must be read before SpaTool becomes NoTool, because SpaTool is the index that finds
    // the held and tray sprites of this tool.
    const ToolRow& tool = kTools[view.state().SpaTool];
    view.state().SpaTool = NoTool;
    view.nodes().held(tool.held)->setPosition(park);
    view.nodes().tray(tool.handTray)->setVisible(true);
}

void pluck(Spa_View& view, int side, int k) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    Sprite* hair = n.BrowHairs[side][k];
    KLOG("%s", kSideHairLog[side]);
    n.HairFall->setPosition(hair->getPosition());
    // One particle system serves all hairs. Stopping its actions drops the delayed move of the
    // hair before; otherwise a second hair plucked 0.3 s later would lose its effect after 0.2 s
    // instead of 0.5 s.
    n.HairFall->stopAllActions();
    n.HairFall->runAction(
        Sequence::create(DelayTime::create(0.5f), Place::create(Point(150000, 500000))));
    hair->setVisible(false);
    ++st.HairsPlucked;
    // The flag is kept per side and hair, beside the total that decides when the work is done.
    st.hairPlucked(side)[k] = 1;
    Sprite* plucker = n.held(HeldPlucker);
    plucker->stopAllActions();
    plucker->runAction(Animate::create(
        Animation::create({"Spa_Plucker_Close.png", "Spa_Plucker_Open.png"}, 0.1f)));
    AudioEngine::shared().playEffect("Spa_eyebrow hair pick.mp3", false);
    n.BrowMarkers[side]->setVisible(false);
}

void rub(Spa_View& view, int side) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    Sprite* circle = n.DarkCircles[side];
    KLOG("%s", kSideCircleLog[side]);
    view.toolSound("Spa_dark circle Remove.mp3");
    n.CircleMarkers[side]->setVisible(false);
    // Rubs are counted per side, and the opacity changes only when the count equals a step of the
    // table, so the count must rise by one at a time or a step would be passed over.
    const int rubs = ++st.circleRubs(side);
    for (const OpacityStep& step : kCircleSteps)
        if (rubs == step.count) circle->setOpacity(step.opacity);
    if (rubs != kCircleRubsToClear) return;
    ++st.CirclesCleared;
    n.CircleMarkers[side]->setPosition(kFar);
    // The first cleared circle stops here with the tool still in hand; the second lays it down.
    if (st.CirclesCleared != 2) return;
    endTool(view, kFar);
    if (st.DarkCirclesRemoved == 0) view.sparkle();
    st.DarkCirclesRemoved = 1;
}

}  // namespace

void SpaBlemishWork::popPimples(Spa_View& view) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    // One call can pop several pimples if the probe covers them. The visibility test keeps a
    // popped one from counting twice, so the total reaches kPimpleCount just once, with the last
    // pimple.
    for (int i = 0; i < kPimpleCount; ++i) {
        Sprite* pimple = n.Pimples[i];
        if (!meets(n.HitProbe, pimple) || !pimple->isVisible()) continue;
        n.PimpleBurst->setPosition(pimple->getPosition());
        pimple->setVisible(false);
        AudioEngine::shared().playEffect("Spa_pimple remove.mp3", false);
        n.PimpleMarkers[i]->setPosition(Point(1500000, 150000));
        n.PimpleBurst->resetSystem();
        ++st.PimplesPopped;
        KLOG("i %d", i + 1);
        KLOG("pimpler remove.....%d", st.PimplesPopped);
        if (st.PimplesPopped == kPimpleCount) {
            st.PimplesRemoved = 1;
            view.sparkle();
            endTool(view, kFar);
        }
    }
}

void SpaBlemishWork::pluckHairs(Spa_View& view) {
    SpaNodes& n = view.nodes();
    SpaState& st = view.state();
    for (int k = 0; k < kHairsPerBrow; ++k) {
        for (int side = 0; side < 2; ++side) {
            Sprite* hair = n.BrowHairs[side][k];
            if (meets(n.HitProbe, hair) && hair->isVisible()) {
                pluck(view, side, k);
                // This leaves only the loop over the sides: at most one hair of each index k goes
                // per call, the left one first, and the search goes on with the next k.
                break;
            }
        }
    }
    if (st.HairsPlucked != kHairCount) return;
    // Moving the count one past the total makes the ending run once: with 26 hairs it becomes 27,
    // and a later call returns at the test above.
    st.HairsPlucked = kHairCount + 1;
    endTool(view, Point(150000, 15000));
    st.BrowsPlucked = 1;
    view.sparkle();
    for (Sprite* marker : n.BrowMarkers) marker->setPosition(kFar);
}

void SpaBlemishWork::rubDarkCircles(Spa_View& view) {
    SpaNodes& n = view.nodes();
    for (int side = 0; side < 2; ++side) {
        // A circle already at opacity 0 is passed over, so it takes no more rubs. At most one
        // circle is rubbed per call, the left one when the probe meets both.
        if (meets(n.HitProbe, n.DarkCircles[side]) && n.DarkCircles[side]->getOpacity() > 0) {
            rub(view, side);
            return;
        }
    }
}
