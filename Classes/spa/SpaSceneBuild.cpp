/*
 * Builds the spa screen from the tables in SpaData and stores each node in the view's SpaNodes,
 * where the play code finds it. Face parts go into FaceLayer, which is squeezed vertically; tray
 * tools go into their page layers, and held tools and the probe straight into the view. Order
 * matters twice over: later steps read nodes made earlier, and sprites of equal z depend on when
 * they were added. A required part that cannot be made ends the build at once with false.
 */
#include "spa/SpaSceneBuild.h"

#include "kestrel/Arc4Random.h"
#include "kestrel/DelayTime.h"
#include "kestrel/MoveActions.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Repeat.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Sequence.h"
#include "kestrel/Sprite.h"
#include "shell/GameState.h"
#include "shell/MiniGameFrame.h"
#include "shell/ParticleSetup.h"
#include "shell/TrayScrollLayer.h"
#include "shell/demoClass.h"
#include "spa/Spa_View.h"

using namespace kestrel;
using namespace SpaData;

namespace {

// One row of a sprite table; slot is a member pointer that tells addFaceSprites where to store the
// new sprite. A negative scaleX mirrors the picture, which is how both eyeballs share one file.
struct FaceSprite {
    Sprite* SpaNodes::*slot;
    const char* picture;
    Point position;
    int z;
    float scaleX, scaleY;
    uint8_t opacity;
};

// FaceLayer is scaled to 0.8 in height, so the backdrop's 1.25 cancels it: 0.8 * 1.25 = 1.
constexpr FaceSprite kBackdrop[] = {
    {&SpaNodes::Backdrop, "Spa_i-pad.png", {384, 512}, 0, 1, 1.25f, 255},
    {&SpaNodes::TrayBoard, "Spa_pannle.png", {384, 40}, 10, 1, 1.1f, 255},
};
constexpr FaceSprite kGirl[] = {
    {&SpaNodes::Body, "Spa_character--body.png", {384, 120}, 3, 1, 1, 255},
    {&SpaNodes::Face, "Spa_face.png", {384, 610}, 3, 1, 1, 255},
    {&SpaNodes::Towel, "Spa_towel.png", {360, 820}, 7, 1, 1, 255},
    {&SpaNodes::EyeWhites, "Spa_character--eye-white-part.png", {384, 594}, 2, 1, 1.05f, 255},
    {&SpaNodes::LeftEyeball, "Spa_eye-ball.png", {270, 592}, 5, -0.99f, 0.99f, 255},
    {&SpaNodes::RightEyeball, "Spa_eye-ball.png", {496, 591}, 5, 0.99f, 0.99f, 255},
    {&SpaNodes::Eyelids, "Spa_eye-less.png", {386.5f, 594}, 6, 1, 1, 255},
    {&SpaNodes::LeftBrow, "Spa_left-side-eye-broww.png", {270, 690}, 6, 1, 1, 255},
    {&SpaNodes::RightBrow, "Spa_right-side-c-eyebrow.png", {500, 690}, 6, 1, 1, 255},
};
// The two masks start out hidden twice, by opacity 0 and by a z below the backdrop's 0; both must
// change before one shows.
constexpr FaceSprite kMasks[] = {
    {&SpaNodes::GreenMask, "Spa_Mask_3.png", {386, 618}, -5, 1.01f, 1.01f, 0},
    {&SpaNodes::DirtOverlay, "Spa_mask-dirt-_1.png", {380, 620}, 4, 1, 1, 255},
    {&SpaNodes::DotOverlay, "Spa_dot-mask.png", {376, 626}, 4, 1, 1, 255},
    {&SpaNodes::BlueMask, "Spa_Mask_1.png", {383, 617}, -4, 1, 1, 0},
};

constexpr Rect kTrayTouchBand{0, 0, 768, 275};
constexpr int kTrayMargin = 1;
constexpr int kTrayZ = 20;
constexpr int kBurstZ = 110;
constexpr float kFaceScaleY = 0.8f;
constexpr int kPimpleZ = 3;
constexpr int kHairZ = 6;
constexpr int kCircleZ = 5;
constexpr int kParticleZ = 100;
constexpr int kDropZ = 5;
constexpr int kMarkerZ = 10;
constexpr Point kChandelier{703, 950};
constexpr Point kShinePoint{80, 855};

Sprite* addSprite(Node* parent, const char* picture, Point position, int z) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

template <std::size_t N>
void addFaceSprites(SpaNodes& nodes, const FaceSprite (&sprites)[N]) {
    for (const FaceSprite& row : sprites) {
        Sprite* sprite = addSprite(nodes.FaceLayer, row.picture, row.position, row.z);
        sprite->setScale(row.scaleX, row.scaleY);
        sprite->setOpacity(row.opacity);
        nodes.*row.slot = sprite;
    }
}

ParticleSystem* addParticle(Node* parent, const char* file, Point position, int z) {
    ParticleSystem* particle = ParticleSystem::create(file);
    particle->setPosition(position);
    parent->addChild(particle, z);
    return particle;
}

// The drop slides down the face, vanishes, waits its own while and starts again.
void runDropAnimation(Sprite* drop, Point point) {
    // Gives 0.5 to 1.2 s, drawn once per drop and then kept for all its rounds. A draw of half the
    // range waits about 0.85 s, making a round of about 2.35 s, so the drops fall out of step with
    // each other.
    const float wait = static_cast<float>(0.5 + 0.7 * arc4random() / 4294967295.0);
    // The drop vanishes by scale 0, not by setVisible, so the visible flag stays free to say
    // whether the page is wet. It moves back to the top while still at scale 0, which hides the
    // jump.
    drop->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(kDropSlideSeconds, Point(point.x, point.y - kDropSlide)),
                         ScaleTo::create(0, 0), DelayTime::create(wait),
                         MoveTo::create(0.00001f, point), ScaleTo::create(0, 1))));
}

// Makes a hidden marker that already pulses between scales 0.3 and 0.5, so showing it later takes
// no more than setVisible.
Sprite* addMarker(Node* faceLayer, Point position) {
    Sprite* marker = Sprite::create(kMarkerPicture);
    marker->setVisible(false);
    faceLayer->addChild(marker, kMarkerZ);
    marker->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 0.3f), DelayTime::create(0.01f),
                         ScaleTo::create(0.5f, 0.5f), DelayTime::create(0.01f))));
    marker->setPosition(position);
    return marker;
}

}  // namespace

// May be called once per view: it adds nodes and timers without removing earlier ones. After
// false, the nodes added so far remain in the view.
bool SpaSceneBuild::build(Spa_View& view) {
    SpaNodes& n = view.nodes_;

    demoClass::ZULPromotion_ShowHomeScreenPopup(false);
    resetLook();
    view.setTouchEnabled(true);
    demoClass::ZULPromotion_HideMoreButton();

    n.SparkleBurst = ParticleSetup::create();
    n.FinaleBurst = ParticleSetup::create();
    if (!n.SparkleBurst || !n.FinaleBurst) return false;
    view.addChild(n.SparkleBurst, kBurstZ);
    view.addChild(n.FinaleBurst, kBurstZ);

    n.FaceLayer = Layer::create();
    if (!n.FaceLayer) return false;
    view.addChild(n.FaceLayer, 0);
    n.FaceLayer->setScaleY(kFaceScaleY);
    addFaceSprites(n, kBackdrop);

    std::vector<Node*> pages;
    for (Layer*& page : n.TrayPages) {
        page = Layer::create();
        if (!page) return false;
        pages.push_back(page);
    }
    n.ToolTray = TrayScrollLayer::create(pages, kTrayMargin, kTrayTouchBand);
    if (!n.ToolTray) return false;
    view.addChild(n.ToolTray, kTrayZ);
    // The row order of kTray must match the TrayItem enum, and pages count from 1. TrayNapkin4,
    // for example, is item 15, whose row names page 4, so it goes into TrayPages[3].
    for (int item = 0; item < kTrayCount; ++item) {
        const TrayRow& row = kTray[item];
        n.Tray[item] = addSprite(n.TrayPages[row.page - 1], row.picture, row.position, 1);
        n.Tray[item]->setOpacity(row.opacity);
    }

    addFaceSprites(n, kGirl);
    // Picks an interval of 4 to 6 s once per build; dividing as a double keeps the fraction from
    // being cut to 0.
    view.blinkInterval_ = 4.0f + static_cast<float>(2.0 * arc4random() / 4294967296.0);
    view.schedule(timerSelector(&Spa_View::EyeBlink), view.blinkInterval_);
    addFaceSprites(n, kMasks);

    // Pimples share the face's z of 3, so they must be added after it to lie on top.
    for (int i = 0; i < kPimpleCount; ++i)
        n.Pimples[i] = addSprite(n.FaceLayer, kProbePicture, kPimplePoints[i], kPimpleZ);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < kHairsPerBrow; ++k) {
            const BrowRow& brow = kBrows[side];
            // Hairs 0 to 6 form the upper row and 7 to 12 the lower one, so each brow's points
            // must be listed in that order.
            n.BrowHairs[side][k] = addSprite(n.FaceLayer, k < kUpperHairs ? brow.upper : brow.lower,
                                             brow.points[k], kHairZ);
        }
    for (int side = 0; side < 2; ++side)
        n.DarkCircles[side] =
            addSprite(n.FaceLayer, kBrows[side].circlePicture, kBrows[side].circle, kCircleZ);

    for (int item = 0; item < kHeldCount; ++item) {
        // The probe's z of -1 puts it behind FaceLayer; it is there for its bounding box, which
        // washSlices tests against the slices.
        if (item == HeldShower1) n.HitProbe = addSprite(&view, kProbePicture, kProbeStart, kProbeZ);
        n.Held[item] = addSprite(&view, kHeld[item].picture, kHeld[item].position, kHeld[item].z);
    }

    n.ShowerSpray = addParticle(&view, "shower_view1_particle.plist", kParticleStart, kParticleZ);
    n.PimpleBurst = addParticle(n.FaceLayer, "eating1.plist", kParticleStart, kParticleZ);
    n.HairFall = addParticle(n.FaceLayer, "Eye_Bro_Fall.plist", kParticleStart, kParticleZ);
    n.Steam = addParticle(n.FaceLayer, "Smoke_New.plist", kParticleStart, kParticleZ);
    n.PimpleBurst->setScale(1);
    n.HairFall->setScale(1);

    for (auto& set : n.WaterDrops)
        for (Sprite*& drop : set) {
            drop = Sprite::create("Spa_water-drops.png");
            drop->setVisible(false);
            n.FaceLayer->addChild(drop, kDropZ);
        }
    // Positions have to be set before the animations start, because the first slide begins
    // wherever the drop stands at that moment.
    for (auto& set : n.WaterDrops)
        for (int k = 0; k < kDropsPerSet; ++k) set[k]->setPosition(kDropPoints[k]);
    for (auto& set : n.WaterDrops)
        for (int k = 0; k < kDropsPerSet; ++k) runDropAnimation(set[k], kDropPoints[k]);

    n.ChandelierShine = addParticle(n.FaceLayer, "shineOnChandelier.plist", kChandelier, 0);
    n.Shine = addParticle(n.FaceLayer, "shineparticles2.plist", kShinePoint, 0);

    n.SettingsOverlay = MiniGameFrame::addSettingsOverlay(&view, Spa_View::kSettingsZ);
    if (!n.SettingsOverlay) return false;

    // Reads the positions of the pimple sprites, so it has to follow their creation.
    for (int i = 0; i < kPimpleCount; ++i)
        n.PimpleMarkers[i] = addMarker(n.FaceLayer, n.Pimples[i]->getPosition());
    for (int side = 0; side < 2; ++side)
        n.BrowMarkers[side] = addMarker(n.FaceLayer, kBrows[side].marker);
    for (int side = 0; side < 2; ++side)
        n.CircleMarkers[side] = addMarker(n.FaceLayer, kBrows[side].circleMarker);

    view.scheduleOnce(timerSelector(&Spa_View::start_sound), kOpeningVoiceDelay);
    // Requested after the last early return, so a build that fails never asks for frame updates.
    view.scheduleUpdate();
    view.setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}
