/*
 * Builds the salon layer and joins its three helpers: strands_ holds the hair, panel_ handles the
 * choosing of tools and work_ the using of them. init makes the sprites first and only then resets
 * the panel, selects a tool and starts the timers, because those steps reach the sprites through
 * plain pointers. A touch that begins or moves goes to work_, one that ends or is cancelled goes
 * to panel_, which works directly on the salon's flags and in-hand sprites. Two repeating timers
 * run beside the touches, one for the face and one for the hint.
 */
#include "hairsalon/HairSalon.h"

#include "kestrel/Actions.h"
#include "kestrel/Animation.h"
#include "kestrel/Arc4Random.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "kestrel/SpriteBatchNode.h"
#include "kestrel/TextureCache.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/MiniGameFrame.h"
#include "shell/SceneChange.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {
constexpr float kBackKeyDelay = 1.3f;
constexpr float kExpressionPeriod = 3;
constexpr float kHintPeriod = 6;
constexpr float kExpressionSeconds = 1;
constexpr int kSalonPhase = 3;
constexpr unsigned kBatchCapacity = 500;
constexpr int kFaceZ = 1;
constexpr int kBatchZ = 6008;
constexpr int kHintHandZ = 1011;
constexpr int kTapSparkleZ = 6011;
// Lower than the background's z of 0, so the probe is drawn behind it.
constexpr int kProbeZ = -1000;
constexpr int kInHandZ = 6010;
constexpr int kShowerHeadZ = 6009;
constexpr int kShowerSprayZ = 6008;
constexpr Point kEntryDryerAt(283, 1003);
constexpr Point kProbeAt(650, 100);

// Ties a picture and a place to the salon field that is to hold the sprite. The pointer to member
// lets addFace fill all these fields from one loop.
struct FacePart {
    Sprite* HairSalon::*member;
    const char* picture;
    Point position;
};

constexpr const char* kEyelidLeftRest = "eye_ani_1_L.png";
constexpr const char* kEyelidRightRest = "eye_ani_1_R.png";

struct Expression {
    const char* eyebrow;
    const char* lips;
};
constexpr Expression kNormal{"Eyebrow_Normal.png", "Lips_Normal.png"};
constexpr Expression kHappy{"Eyebrow_Happy.png", "Lips_Happy.png"};
constexpr Expression kAngry{"Eyebrow_Angry.png", "Lips_Angry.png"};
// There is no sad mouth; the sad face borrows the angry one.
constexpr Expression kSad{"Eyebrow_Sad.png", "Lips_Angry.png"};

constexpr float kBlinkFrameSeconds = 0.15f;
// The last frame is the picture the eyelid rests on, so a finished blink leaves the eyes as they
// were and nothing has to restore them. Four frames of 0.15 seconds make a blink of 0.6 seconds.
const std::vector<std::string> kBlinkLeft = {"eye_ani_2_L.png", "eye_ani_3_L.png",
                                             "eye_ani_4_L.png", "eye_ani_1_L.png"};
const std::vector<std::string> kBlinkRight = {"eye_ani_2_R.png", "eye_ani_3_R.png",
                                              "eye_ani_4_R.png", "eye_ani_1_R.png"};

constexpr Point kHintFrom(152, 499);
constexpr Point kHintTo(639, 672);
constexpr float kHintAppearSeconds = 0.001f;
constexpr float kHintBlinkSeconds = 0.8f;
constexpr unsigned kHintBlinks = 3;
constexpr float kHintDragSeconds = 1;
constexpr float kTapSparkleAbove = 50;
constexpr Point kHintHandAt(380, 387);
constexpr float kHintHandScale = 0.7f;
constexpr float kHintHandRotation = 20;
constexpr float kShowerSprayRotation = -20;
}  // namespace

// The helpers receive the salon while it is still being built. They are declared before the sprite
// pointers, so their constructors must not read those; the sprites exist only once init has run.
HairSalon::HairSalon() : panel_(*this), work_(*this) {}

Scene* HairSalon::scene() { return sceneWith<HairSalon>(); }

HairSalon* HairSalon::create() { return createAutoreleased<HairSalon>(); }

bool HairSalon::init() {
    if (!Layer::init()) return false;

    GoogleAnalytics* analytics = GoogleAnalytics::create();
    addChild(analytics, 0);
    analytics->call_google_analytics("VelvetineHairSalon");
    RunningPhase = kSalonPhase;

    SettingsOverlay = MiniGameFrame::addSettingsOverlay(this, kSettingsZ);
    if (!SettingsOverlay) return false;

    // Bubbles count up from 5000 and drops from 2000. Each kind is looked up in its own batch, so
    // the two ranges may overlap without one kind being taken for the other.
    NextBubbleTag = kFirstBubbleTag;
    NextDropTag = kFirstDropTag;
    setTouchEnabled(true);
    ToolSoundReady = true;
    HintArmed = true;

    Background = Sprite::create("Hairsalon_bg.png");
    Background->setPosition(384, 512);
    addChild(Background, 0);
    panel_.addBar();
    addFace();
    DropBatch = SpriteBatchNode::create("sprywater.png", kBatchCapacity);
    addChild(DropBatch, kBatchZ);
    BubbleBatch = SpriteBatchNode::create("ShampooBubble.png", kBatchCapacity);
    addChild(BubbleBatch, kBatchZ);
    panel_.addPageButtons();
    panel_.addToolsAndShadows();
    HintHand = Sprite::create("HairSalonHand.png");
    HintHand->setPosition(kHintHandAt);
    HintHand->setScale(kHintHandScale);
    HintHand->setRotation(kHintHandRotation);
    HintHand->setVisible(false);
    addChild(HintHand, kHintHandZ);
    panel_.addBottles();
    addHandsAndParticles();
    strands_.create(this);

    schedule(timerSelector(&HairSalon::Random_Animation), kExpressionPeriod);
    // Needs the tools, bottles, hint hand and in-hand sprites in place, since it moves them all.
    // It also clears the active tool, so autoSelectTool has to come later.
    ResetAllFlag();
    BlowerMethod(kEntryDryerAt);
    panel_.autoSelectTool(static_cast<int>(SalonTool::Shampoo));
    panel_.toolShadow(static_cast<int>(SalonTool::Shampoo))->setVisible(false);
    schedule(timerSelector(&HairSalon::ShowHint), kHintPeriod);
    // Shows the hint at once instead of waiting 6 seconds for the timer. ResetAllFlag above has
    // armed it.
    ShowHint(0);
    // Comes after BlowerMethod, so the style, rotation and length of the table's rows are what the
    // visit starts with.
    SetDefaultHait();
    scheduleOnce(timerSelector(&HairSalon::delay), kBackKeyDelay);
    // Has to follow autoSelectTool: the shampoo already wobbles and so gets no shadow, while the
    // towel and the shower, visible and at rest, get theirs.
    Check_Shadow();
    return true;
}

void HairSalon::addFace() {
    // In drawing order; the girl enters smiling.
    const FacePart parts[] = {
        {&HairSalon::EyeWhite, "Character_EyeWhitePart.png", {385.03f, 542.91f}},
        {&HairSalon::EyeballLeft, "Character_eyeball_L.png", {275.24f, 543.99f}},
        {&HairSalon::EyeballRight, "Character_eyeball_R.png", {491.9f, 543.99f}},
        {&HairSalon::CharacterBody, "Character_Body.png", {383.08f, 15.78f}},
        {&HairSalon::Face, "Character_face.png", {382.08f, 561.92f}},
        {&HairSalon::Eyebrow, kNormal.eyebrow, {385.03f, 636.7f}},
        {&HairSalon::Lips, kHappy.lips, {389.02f, 387.3f}},
        {&HairSalon::EyelidLeft, kEyelidLeftRest, {266.27f, 542.04f}},
        {&HairSalon::EyelidRight, kEyelidRightRest, {500.87f, 542.04f}},
    };
    // All parts share one z, so a part covers those listed before it. Moving a row changes what
    // hides what: the eyeballs have to stay before the face and the eyelids after it.
    for (const FacePart& part : parts) {
        Sprite* sprite = Sprite::create(part.picture);
        sprite->setPosition(part.position);
        addChild(sprite, kFaceZ);
        this->*part.member = sprite;
    }
}

void HairSalon::addHandsAndParticles() {
    HitProbe = Sprite::create("Black_Dot.png");
    HitProbe->setPosition(kProbeAt);
    addChild(HitProbe, kProbeZ);

    ShampooHand = Sprite::create("ShampooHand.png");
    ShampooHand->setPosition(ToolPanel::kShampooHandPark);
    addChild(ShampooHand, kInHandZ);
    TowelOnFace = Sprite::create("Towel_On_Face.png");
    TowelOnFace->setPosition(ToolPanel::kTowelPark);
    addChild(TowelOnFace, kInHandZ);
    ShowerHead = Sprite::create("Panel_Shower.png");
    ShowerHead->setPosition(ToolPanel::kShowerHeadPark);
    ShowerHead->setAnchorPoint(Point(0.7f, 0.85f));
    addChild(ShowerHead, kShowerHeadZ);

    ShowerParticle = ParticleSystem::create("shower2.plist");
    ShowerParticle->setPosition(ToolPanel::kShowerParticlePark);
    ShowerParticle->setRotation(kShowerSprayRotation);
    addChild(ShowerParticle, kShowerSprayZ);
    DryerParticle = ParticleSystem::create("drier.plist");
    DryerParticle->setPosition(ToolPanel::kDryerParticlePark);
    addChild(DryerParticle, kInHandZ);
    OilParticle = ParticleSystem::create("magic.plist");
    OilParticle->setPosition(ToolPanel::kOilParticlePark);
    addChild(OilParticle, kInHandZ);
}

void HairSalon::onExit() {
    // The tool loop never outlives the salon, whichever way it was left.
    if (toolSound_) AudioEngine::shared().stopEffect(toolSound_);
    // Zero stands for no running loop, so a later exit does not stop the same id again.
    toolSound_ = 0;
    Layer::onExit();
}

void HairSalon::delay(float) { setBackKeyEnabled(true); }

void HairSalon::backKeyPressed() { MiniGameFrame::backToChooser(this); }

// Forgets the loop's id as well, because the loop ends with the other effects and onExit would
// otherwise pass on an id that is no longer playing.
void HairSalon::stopAllEffects() {
    AudioEngine::shared().stopAllEffects();
    toolSound_ = 0;
}

// Only the first touch of the set counts. The result is in the layer's own space, where the
// strands and the panel items are placed. The set must not be empty, which the four callers check.
Point HairSalon::touchPoint(const TouchSet& touches) const {
    return convertTouchToNodeSpace(*touches.front());
}

void HairSalon::touchesBegan(const TouchSet& touches) {
    if (!touches.empty()) work_.touchBegan(touchPoint(touches));
}

void HairSalon::touchesMoved(const TouchSet& touches) {
    if (!touches.empty()) work_.touchMoved(touchPoint(touches));
}

// The end of a touch belongs to the panel: it may be a tap on a button, tool or bottle, and if it
// is not, the panel puts away what is in the hand.
void HairSalon::touchesEnded(const TouchSet& touches) {
    if (!touches.empty()) panel_.touchEnded(touchPoint(touches));
}

void HairSalon::touchesCancelled(const TouchSet& touches) {
    if (!touches.empty()) panel_.touchCancelled();
}

// --- expressions ---

void HairSalon::Random_Animation(float) {
    // Of the ten values, 0, 1 and 2 give one expression each and the other seven a blink. The
    // timer's 3 seconds outlast both an expression and a blink, so one is over before the next
    // roll.
    const unsigned r = arc4random() % 10u;
    if (r == 0)
        Happy_Animation();
    else if (r == 1)
        Angry_Animation();
    else if (r == 2)
        Sad_Animation();
    else
        EyeAnimation();
}

// Swaps the textures on the two existing sprites, which keep their places and their order among
// the face parts.
void HairSalon::showExpression(const char* eyebrow, const char* lips) {
    TextureCache& cache = TextureCache::shared();
    Eyebrow->setTexture(cache.addImage(eyebrow));
    Lips->setTexture(cache.addImage(lips));
}

void HairSalon::showBriefly(const char* eyebrow, const char* lips) {
    showExpression(eyebrow, lips);
    // Only the layer's own actions: a pending return of an earlier face.
    stopAllActions();
    // Each new face gets its full second. If an angry face follows a happy one after 0.5 seconds,
    // the normal face returns at 1.5 seconds; with the earlier action still pending it would
    // return at 1.0 and cut the angry one short.
    runAction(Sequence::create(DelayTime::create(kExpressionSeconds),
                               CallFunc::create(this, callSelector(&HairSalon::Normal_Animation))));
}

void HairSalon::Happy_Animation() { showBriefly(kHappy.eyebrow, kHappy.lips); }
void HairSalon::Angry_Animation() { showBriefly(kAngry.eyebrow, kAngry.lips); }
void HairSalon::Sad_Animation() { showBriefly(kSad.eyebrow, kSad.lips); }

// Uses showExpression and not showBriefly, which would queue another return to normal every second
// without end.
void HairSalon::Normal_Animation() { showExpression(kNormal.eyebrow, kNormal.lips); }

// The blinks run on the eyelids themselves, so stopAllActions on the layer in showBriefly does not
// break them off.
void HairSalon::EyeAnimation() {
    EyelidLeft->runAction(Animate::create(Animation::create(kBlinkLeft, kBlinkFrameSeconds)));
    EyelidRight->runAction(Animate::create(Animation::create(kBlinkRight, kBlinkFrameSeconds)));
}

// --- the hint ---

void HairSalon::ShowHint(float) {
    if (!HintArmed) return;
    // The first move happens while the hand is still hidden, so its jump to the start is not seen.
    // The whole sequence takes about 1.8 seconds (0.001 + 0.8 + 1), well inside the 6 seconds
    // between hints, so two runs do not fight over the hand.
    HintHand->runAction(Sequence::create(
        MoveTo::create(kHintAppearSeconds, kHintFrom), Show::create(),
        Blink::create(kHintBlinkSeconds, kHintBlinks),
        CallFunc::create(this, callSelector(&HairSalon::ParticleOnHint)),
        MoveTo::create(kHintDragSeconds, kHintTo),
        CallFunc::create(this, callSelector(&HairSalon::ParticleOnHint)), Hide::create()));
}

// Reads the hand's place at the moment of the call, so one method serves both ends of the drag:
// from (152, 499) the sparkle appears at (152, 549), from (639, 672) at (639, 722).
void HairSalon::ParticleOnHint() {
    ParticleSystem* sparkle = ParticleSystem::create("TapPartical.plist");
    const Point at = HintHand->getPosition();
    sparkle->setPosition(at.x, at.y + kTapSparkleAbove);
    sparkle->setScale(1, 1);
    addChild(sparkle, kTapSparkleZ);
}

// --- effect sprites ---

// Called from the node's own last action. Without the clean-up the node's
// other actions are not stopped one by one: the layer lets the node go here,
// and its actions end with it.
void HairSalon::RemoveChildSeq(Node* node) {
    if (node && node->getParent() == this) removeChild(node, false);
}

// The parent test makes the call do nothing for null or for a node that has already left the
// batch, as can happen when an action and removeBubbles both want it gone.
void HairSalon::RemoveChildBubble(Node* node) {
    if (node && node->getParent() == BubbleBatch) BubbleBatch->removeChild(node, true);
}

void HairSalon::RemoveChildDrop(Node* node) {
    if (node && node->getParent() == DropBatch) DropBatch->removeChild(node, true);
}

namespace {
// One child lookup per tag issued, as the tags are never reused.
template <class Remove>
void removeTagged(SpriteBatchNode* batch, int first, int next, const Rect* area, Remove remove) {
    // The end is exclusive: with first 5000 and next 5003 the tags 5000 to 5002 are tried, and
    // those already gone are skipped. Looking up by tag, not walking the child list, lets remove
    // take a node out in mid-loop.
    for (int tag = first; tag < next; ++tag) {
        Node* node = batch->getChildByTag(tag);
        if (node && (!area || node->boundingBox().intersectsRect(*area))) remove(node);
    }
}
}  // namespace

// A null area removes every bubble, as a page change does.
void HairSalon::removeBubbles(const Rect* area) {
    removeTagged(BubbleBatch, kFirstBubbleTag, NextBubbleTag, area,
                 [this](Node* node) { RemoveChildBubble(node); });
}

void HairSalon::removeDrops(const Rect* area) {
    removeTagged(DropBatch, kFirstDropTag, NextDropTag, area,
                 [this](Node* node) { RemoveChildDrop(node); });
}
