/*
 * Runs one round of a hidden-objects game, from building the room to the return to the chooser.
 * init builds the icons before drawSet picks which of them to show, and timers then let in touches
 * and start the girl's glances. A touch is matched to an object whose icon is showing and goes to
 * find or, failing that, perhaps to wrongTap. find starts a chain of actions that flies the object
 * to its icon, brings up the next icon and gives touch back at the end. Counting watches the
 * number of finds each frame and starts the closing sequence once, while findable_, icon
 * visibility and nextIcon_ carry the state of the search.
 */
#include "hiddenobjects/HiddenObj.h"

#include <cstdio>

#include "kestrel/Actions.h"
#include "kestrel/Arc4Random.h"
#include "kestrel/Director.h"
#include "kestrel/Log.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "kestrel/TextureCache.h"
#include "kestrel/Touch.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/MiniGameFrame.h"
#include "shell/SceneChange.h"
#include "shell/SettingPanel.h"
#include "shell/demoClass.h"

using namespace kestrel;
using namespace hiddenobj;

namespace {
constexpr int kPhase = 6;

constexpr float kTouchOnDelay = 2.9f;
constexpr float kBackKeyDelay = 1.3f;
constexpr float kFirstGlanceDelay = 5.0f;
constexpr float kGlancePeriod = 5.0f;
constexpr float kIconRiseDelay = 0.5f;
constexpr float kIconRise = 0.5f;

// A find's flight.
constexpr float kToIcon = 0.5f;
constexpr float kOffScreen = 0.25f;
constexpr float kAfterFlight = 0.5f;
constexpr float kTickFade = 0.75f;
// With the rise below this makes 1.25 seconds, the same as the object's flight of 0.5 + 0.25 +
// 0.5, so the new icon arrives just as touch comes back.
constexpr float kNextIconWait = 1.0f;
constexpr float kNextIconRise = 0.25f;
constexpr float kSmile = 2.0f;
// How long a praise keeps the next one from starting, however many finds fall within it.
constexpr float kPraiseLock = 3.0f;
constexpr float kCrossFade = 1.0f;

// The round's end, counted from the frame after the tenth find.
constexpr float kBurstDelay = 1.5f;
constexpr float kRedirectDelay = 1.5f;

const Point kRoomCentre(384, 512);
const Point kPanel(381, 170);
const Point kFlippedPanel(382, -48);
const Point kOffScreenSign(6456, 5646);
const Point kChandelier(205, 695);
const Point kBurst(512, 384);
constexpr float kGirlScaleY = 0.8f;
// Only taps above the panel's top can be wrong (in a 1024 high window).
constexpr float kWrongTapFloor = 275.0f;

// The eyes, in the face's space.
const Point kLeftEyeRest(83, 103);
const Point kRightEyeRest(184, 104);
const Point kEyeCentre(384, 542);  // the touch point that leaves the eyes at rest
constexpr float kEyeFollow = 0.015f;
// Where the two eyeballs move for one look, in the face's space.
struct Glance {
    Point left, right;
};
constexpr float kGlanceScale = 1.0f;
constexpr float kGlanceTurn = 0.1f;
constexpr float kGlanceMove = 0.2f;
constexpr float kGlanceHold = 1.5f;

constexpr float kBlinkFrame = 0.1f;

const char* const kPraise[] = {"so intelligent .mp3", "that's smart .mp3", "wow very clever .mp3"};
const char* const kLipsNormal = "hidden objt lip normal.png";
const char* const kLipsSmile = "hidden objt lip smile.png";

// Id 0 stands for no sound: nothing to stop, and nothing to record.
void stopSound(AudioEngine::EffectId id) {
    if (id != 0) AudioEngine::shared().stopEffect(id);
}

// Ids count from 1. The same picture serves the object in the room and its icon.
std::string objectPicture(int k) {
    char name[32];
    std::snprintf(name, sizeof name, "hidden_object%d.png", k);
    return name;
}

// The position is in the parent's space, so parts of the face are placed relative to the face and
// not to the room.
Sprite* addSprite(Node* parent, const char* picture, Point at, int z = 0) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}
}  // namespace

Scene* HiddenObj::scene() { return sceneWith<HiddenObj>(); }

HiddenObj* HiddenObj::create() { return createAutoreleased<HiddenObj>(); }

HiddenObj::~HiddenObj() = default;

bool HiddenObj::init() {
    if (!Layer::init()) return false;

    for (bool& f : findable_) f = true;
    GoogleAnalytics* analytics = GoogleAnalytics::create();
    if (!analytics) return false;
    addChild(analytics);
    analytics->call_google_analytics("VelvetineHiddenObject");
    demoClass::ZULPromotion_ShowHomeScreenPopup(false);
    RunningPhase = kPhase;
    demoClass::ZULPromotion_HideMoreButton();
    setTouchEnabled(true);

    buildRoom();
    buildIcons();
    // Needs the icons from buildIcons, because it runs actions on them straight away.
    drawSet();
    buildObjects();
    if (!buildGirl()) return false;

    foundCount_ = 0;
    // Without an interval it runs every frame, so the end of the round is noticed wherever the
    // count was raised.
    schedule(timerSelector(&HiddenObj::Counting));

    sparkle_ = ParticleSystem::create("hiddenobj.plist");
    addChild(sparkle_);
    // Kept stopped until a find: ParticleResume starts it and StopParticles ends it, so one system
    // serves the whole round.
    sparkle_->stopSystem();

    wrongSign_ = addSprite(this, "wrong.png", kOffScreenSign, kSignZ);
    rightSign_ = addSprite(this, "right-sign.png", kOffScreenSign, kSignZ);
    rightSign_->setOpacity(0);

    // Touch stays off for 2.9 seconds. The first icons finish rising after 0.5 + 0.5 = 1 second,
    // so nothing can be found while they move.
    setTouchEnabled(false);
    scheduleOnce(timerSelector(&HiddenObj::setTouch), kTouchOnDelay);
    scheduleOnce(timerSelector(&HiddenObj::RandomExpression), kFirstGlanceDelay);

    chandelier_ = ParticleSystem::create("shineOnChandelier.plist");
    chandelier_->setPosition(kChandelier);
    addChild(chandelier_, kChandelierZ);

    settingsOverlay_ = MiniGameFrame::addSettingsOverlay(this, kSettingsZ);
    if (!settingsOverlay_) return false;

    // One period for the whole visit.
    blinkPeriod_ = 4.0f + 2.0f * float(double(arc4random()) / 4294967296.0);
    // The period is drawn between 4 and 6 seconds.
    schedule(timerSelector(&HiddenObj::EyeBlink), blinkPeriod_);

    scheduleOnce(timerSelector(&HiddenObj::delay), kBackKeyDelay);
    return true;
}

void HiddenObj::buildRoom() {
    background_ = addSprite(this, "hidden_bkgrd.png", kRoomCentre);
    panel_ = addSprite(this, "hidden_pannel.png", kPanel);
    flippedPanel_ = addSprite(this, "hidden_pannel.png", kFlippedPanel);
    flippedPanel_->setFlipY(true);
}

void HiddenObj::buildIcons() {
    for (int k = 1; k <= kObjectCount; ++k) {
        const Slot& slot = kSlots[waitingSlotOf(k)];
        Sprite* icon = addSprite(this, objectPicture(k).c_str(), Point(slot.x, slot.waitingY));
        icon->setScale(object(k).iconScale);
        // Hidden icons also keep their objects from being found, since objectAtTouch asks for a
        // visible icon.
        icon->setVisible(false);
        icons_[k - 1] = icon;
    }
}

void HiddenObj::drawSet() {
    setDraw_ = int(arc4random() % 10) + 1;
    // The draw is 1 to 10, and odd or even decides between two sets with equal chance: 7 starts at
    // object 6, while 4 starts at object 1.
    first_ = (setDraw_ & 1) ? 6 : 1;
    for (int s = 0; s < kSlotCount; ++s) {
        // Ids start at 1 and the array at 0, so a set starting at 6 takes its first icon from
        // index 5.
        Sprite* icon = icons_[first_ + s - 1];
        icon->runAction(
            Sequence::create(Show::create(), DelayTime::create(kIconRiseDelay),
                             MoveTo::create(kIconRise, Point(kSlots[s].x, restY(s, first_)))));
    }
    // The first id of the set that has no slot yet. Finds hand out the rest in order from here.
    nextIcon_ = first_ + kSlotCount;
}

// Puts every object in the room, including those outside the drawn set; the missing icon is what
// makes those untouchable.
void HiddenObj::buildObjects() {
    for (int k = 1; k <= kObjectCount; ++k) {
        const RoomObject& o = object(k);
        Sprite* sprite = addSprite(this, objectPicture(k).c_str(), Point(o.x, o.y));
        sprite->setScale(o.scale);
        objects_[k - 1] = sprite;
    }
}

// The girl is a layer of her own, squeezed vertically to 0.8. Eyes, lips and eyelid hang on the
// face, and dress, hand and shoes on the body, so each group moves with its parent.
bool HiddenObj::buildGirl() {
    girl_ = Layer::create();
    if (!girl_) return false;
    girl_->setScaleY(kGirlScaleY);
    addChild(girl_);

    backHair_ = addSprite(girl_, "Dressup_back_hair_0.png", Point(398, 620));
    body_ = addSprite(girl_, "dressup_character-body.png", Point(386, 502));
    face_ = addSprite(girl_, "dressup_face.png", Point(406, 844));
    frontHair_ = addSprite(girl_, "hiddenobj  frount-side-hair.png", Point(409, 805));

    lips_ = addSprite(face_, kLipsNormal, Point(133, 44));
    // The -1 sorts the eye parts below the lips and the eyelid, which use 0, so the lid covers
    // them in a blink.
    leftEyeWhite_ = addSprite(face_, "dressup_eye-white-part.png", Point(85, 106), -1);
    leftEyeWhite_->setScale(1.2f);
    rightEyeWhite_ =
        addSprite(face_, "dressup_right-side-eye-whirte-part.png", Point(184, 106), -1);
    rightEyeWhite_->setScale(1.2f);
    rightEyeBall_ = addSprite(face_, "dressup_eye-ball_0.jpg", kRightEyeRest, -1);
    leftEyeBall_ = addSprite(face_, "dressup_eye-ball_0.jpg", kLeftEyeRest, -1);

    dress_ = addSprite(body_, "Cloth.png", Point(165, 220));
    hand_ = addSprite(body_, "dressup_dressup_hand.png", Point(248, 323));
    shoes_ = addSprite(body_, "dressup Shoes in use1.png", Point(174, 32));

    eyelid_ = addSprite(face_, "dressup eyeblink.png", Point(134, 105));
    // Ends on the picture the eyelid was created with, so a finished blink leaves it as it was. It
    // is kept for reuse by EyeBlink.
    blink_ = Animation::create({"dressup eyeblink1.png", "dressup eyeblink.png"}, kBlinkFrame);
    return true;
}

// Takes ids from 1 and returns null outside the range, as getIcon does.
Sprite* HiddenObj::getObject(int k) const {
    return k >= 1 && k <= kObjectCount ? objects_[k - 1] : nullptr;
}

Sprite* HiddenObj::getIcon(int k) const {
    return k >= 1 && k <= kObjectCount ? icons_[k - 1] : nullptr;
}

bool HiddenObj::isFindable(int k) const { return k >= 1 && k <= kObjectCount && findable_[k - 1]; }

// --- entry ---

void HiddenObj::setTouch(float) { setTouchEnabled(true); }

// Until this has run, 1.3 seconds after init, the scene has not turned the back key on.
void HiddenObj::delay(float) {
    setBackKeyEnabled(true);
    AudioEngine::shared().playEffect("time to search the hidden objects.mp3", false);
}

// Plays one look to a side and arranges the next. An odd draw moves the left eyeball from x 83 to
// 91, an even one to 71, and the right eyeball goes the same way.
void HiddenObj::RandomExpression(float) {
    const uint32_t r = arc4random();
    const Glance glance =
        (r & 1) ? Glance{Point(91, 104), Point(193, 105)} : Glance{Point(71, 104), Point(175, 105)};
    // A finger lifted while another glance chain runs must not start a second one.
    for (Sprite* eye : {leftEyeBall_, rightEyeBall_}) eye->stopAllActions();
    // The hand does not move here; it only carries the wait for the next look, so stopping its
    // actions ends the chain.
    hand_->stopAllActions();
    const auto look = [](Sprite* eye, Point target, Point rest) {
        eye->runAction(Sequence::create(
            ScaleTo::create(kGlanceTurn, kGlanceScale), MoveTo::create(kGlanceMove, target),
            DelayTime::create(kGlanceHold), MoveTo::create(kGlanceMove, rest),
            ScaleTo::create(kGlanceTurn, kGlanceScale)));
    };
    // A look takes 0.1 + 0.2 + 1.5 + 0.2 + 0.1 = 2.1 seconds, so the eyes are at rest again well
    // before the next one starts after 5.
    look(leftEyeBall_, glance.left, kLeftEyeRest);
    look(rightEyeBall_, glance.right, kRightEyeRest);
    hand_->runAction(
        Sequence::create(DelayTime::create(kGlancePeriod),
                         CallFunc::create(this, callSelector(&HiddenObj::glanceAgain))));
}

// CallFunc wants a method without arguments, while the timer needs the one that takes a float.
void HiddenObj::glanceAgain() { RandomExpression(0); }

void HiddenObj::EyeBlink(float) {
    eyelid_->stopAllActions();
    if (Animate* animate = Animate::create(blink_.get())) eyelid_->runAction(animate);
}

void HiddenObj::DoEyeRotation() {
    // Scales the distance down so the eyeballs shift only slightly: a touch 200 right of and 100
    // below the centre moves them by (3, -1.5).
    const Point offset = (touchPoint_ - kEyeCentre) * kEyeFollow;
    leftEyeBall_->setPosition(kLeftEyeRest + offset);
    rightEyeBall_->setPosition(kRightEyeRest + offset);
}

void HiddenObj::StopEyeRotation() {
    leftEyeBall_->setPosition(kLeftEyeRest);
    rightEyeBall_->setPosition(kRightEyeRest);
}

// --- the search ---

void HiddenObj::recordTouch(const TouchSet& touches) {
    // Uses the first touch only and needs a set that is not empty, which the handlers check
    // beforehand. The result is in this layer's space, like the boxes of the objects.
    touchPoint_ = convertTouchToNodeSpace(*touches.front());
}

void HiddenObj::touchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    // A glance still running would fight touchesMoved over the eyeballs. Stopping the hand as well
    // cancels the look that is waiting on it.
    for (Sprite* node : {leftEyeBall_, rightEyeBall_, hand_}) node->stopAllActions();
    // Also drops a glance still pending from scene entry or from the last lifted finger.
    unschedule(timerSelector(&HiddenObj::RandomExpression));
    // A cross still fading from an earlier tap would otherwise come back.
    wrongSign_->stopAllActions();
    wrongSign_->setOpacity(0);

    recordTouch(touches);
    // An id of 0 means that nothing was found, but the tap need not be wrong then: it may be too
    // low or on an excluded part of the girl.
    if (const int k = objectAtTouch())
        find(k);
    else if (isWrongTap())
        wrongTap();
}

void HiddenObj::touchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    recordTouch(touches);
    DoEyeRotation();
}

void HiddenObj::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    recordTouch(touches);
    StopEyeRotation();
    // Glances resume five seconds after the finger is lifted.
    scheduleOnce(timerSelector(&HiddenObj::RandomExpression), kFirstGlanceDelay);
    KLOG("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint_.x, touchPoint_.y);
}

// A touch the system takes away ends like a lifted finger, so that the eyes
// do not stay turned and the glances come back; only the log line is the
// lifted finger's own.
void HiddenObj::touchesCancelled(const TouchSet& touches) {
    if (touches.empty()) return;
    recordTouch(touches);
    StopEyeRotation();
    scheduleOnce(timerSelector(&HiddenObj::RandomExpression), kFirstGlanceDelay);
}

// Where boxes overlap, the lowest id wins. The test uses the whole bounding box, so clear corners
// of a picture count as hits.
int HiddenObj::objectAtTouch() const {
    for (int k = 1; k <= kObjectCount; ++k) {
        // Visibility alone would not rule out an object already found, because its icon is shrunk
        // to nothing and not hidden.
        if (findable_[k - 1] && objects_[k - 1]->boundingBox().containsPoint(touchPoint_) &&
            icons_[k - 1]->isVisible())
            return k;
    }
    return 0;
}

void HiddenObj::find(int k) {
    AudioEngine& audio = AudioEngine::shared();
    findable_[k - 1] = false;
    // CallForAterTouch reads this, so it must be set before the call.
    lastFound_ = k;
    ++foundCount_;
    CallForAterTouch();
    // Touch is back after 1.25 seconds but a smile lasts 2, so an earlier find's timer may still
    // be running and would cut the new smile short.
    unschedule(timerSelector(&HiddenObj::NormalLips));
    lips_->setTexture(TextureCache::shared().addImage(kLipsSmile));
    scheduleOnce(timerSelector(&HiddenObj::NormalLips), kSmile);
    audio.playEffect("object tap sparkle.mp3", false);
    // After the last find no praise starts, which leaves room for the closing sound from Counting.
    if (foundCount_ == kFinds) return;

    stopSound(wrongTapSoundId_);
    // A nonzero id is also the lock: until RightSoundEnable clears it, further finds get the
    // sparkle sound but no new praise.
    if (praiseId_ == 0) {
        scheduleOnce(timerSelector(&HiddenObj::RightSoundEnable), kPraiseLock);
        praiseId_ = audio.playEffect(kPraise[arc4random() % 3], false);
    }
}

// The girl's boxes are in her layer's space while the point is the scene
// layer's: the excluded zone sits offset from the drawn girl, and it is kept
// that way on purpose.
bool HiddenObj::isWrongTap() const {
    // Scales the limit with the window: 768 high gives 768 * 275 / 1024 = 206.25.
    const float floor = Director::shared().getWinSize().height * kWrongTapFloor / 1024.0f;
    if (touchPoint_.y <= floor || foundCount_ > kFinds - 1) return false;
    for (const Sprite* part : {body_, face_, frontHair_})
        if (part->boundingBox().containsPoint(touchPoint_)) return false;
    return true;
}

void HiddenObj::wrongTap() {
    AudioEngine& audio = AudioEngine::shared();
    // The praise is cut but stays locked until its time is up.
    stopSound(praiseId_);
    // The id is kept so that the next find, or the end of the round, can cut this sound off.
    wrongTapSoundId_ = audio.playEffect("wrong tap.mp3", false);
    wrongSign_->setOpacity(255);
    wrongSign_->setPosition(touchPoint_);
    wrongSign_->runAction(FadeOut::create(kCrossFade));
}

void HiddenObj::CallForAterTouch() {
    const int i = lastFound_;
    Sprite* object = objects_[i - 1];
    Sprite* icon = icons_[i - 1];
    // Taken before anything moves, because the object, the tick, the sparkle and the next icon all
    // head for this point.
    const Point slot = icon->getPosition();

    // The next icon of the set, when there is one left, takes over the slot.
    Sprite* next = nullptr;
    // Both the set and the list of objects can run out. next then stays null and the slot is left
    // empty.
    if (nextIcon_ <= first_ + kSetSize - 1 && nextIcon_ <= kObjectCount) {
        next = icons_[nextIcon_ - 1];
        ++nextIcon_;
    }

    reorderChild(object, kFlyingObjectZ);
    // Touch goes off as the first step and comes back as the last, so a second find cannot start
    // while this one is in flight. The object takes full size at once, shrinks to the icon's scale
    // on reaching the slot, and then drops off the screen: from a slot at y 170 it goes to -370.
    object->runAction(Sequence::create(
        CallFunc::create(this, callSelector(&HiddenObj::setTouchOff)), ScaleTo::create(0, 1.0f),
        CallFunc::create(this, callSelector(&HiddenObj::ParticleResume)),
        MoveTo::create(kToIcon, slot), ScaleTo::create(0, icon->getScale()),
        MoveTo::create(kOffScreen, Point(slot.x, -(slot.y + 200))), DelayTime::create(kAfterFlight),
        CallFunc::create([this, next, slot] {
            // The icon is settled before touch returns, so the next find reads a finished
            // position.
            if (next) settleIcon(next, slot);
            setTouchOnn();
        })));

    rightSign_->stopAllActions();
    rightSign_->setPosition(slot);
    rightSign_->setOpacity(255);
    rightSign_->runAction(FadeOut::create(kTickFade));

    sparkle_->stopAllActions();
    // Starts where the object stands and takes the same half second to the slot, so the sparkle
    // travels with it.
    sparkle_->setPosition(object->getPosition());
    sparkle_->runAction(
        Sequence::create(MoveTo::create(kToIcon, slot),
                         CallFunc::create(this, callSelector(&HiddenObj::StopParticles))));

    // Vanishes as the object arrives. The icon's scale was already read for the flight above, so
    // shrinking it here does not affect the object.
    icon->runAction(Sequence::create(DelayTime::create(kToIcon), ScaleTo::create(0, 0.0f)));

    if (next) {
        next->setVisible(true);
        // Starts mirrored below the bottom edge, at -170 for a slot at 170, and rises from there.
        next->setPosition(Point(slot.x, -slot.y));
        next->runAction(Sequence::create(DelayTime::create(kNextIconWait),
                                         MoveTo::create(kNextIconRise, slot)));
    }
}

// The rise is due to end at the very moment the flight does, and the two may not finish in the
// same frame. Stopping it and setting the slot outright keeps a half-risen position from being
// passed on to later icons by CallForAterTouch.
void HiddenObj::settleIcon(Sprite* icon, Point slot) {
    icon->stopAllActions();
    icon->setPosition(slot);
}

void HiddenObj::Counting(float) {
    if (foundCount_ != kFinds) return;
    // Unscheduled first, since the count stays at kFinds and the ending would otherwise start
    // again every frame.
    unschedule(timerSelector(&HiddenObj::Counting));
    stopSound(praiseId_);
    stopSound(wrongTapSoundId_);
    AudioEngine::shared().playEffect("wow you found all objects .mp3", false);
    setTouchEnabled(false);
    scheduleOnce(timerSelector(&HiddenObj::fullScreenParticle), kBurstDelay);
    settingsOverlay_->SettingHide();
}

void HiddenObj::fullScreenParticle(float) {
    burst_ = ParticleSystem::create("PhaseCompleteParticle.plist");
    burst_->setScale(1);
    burst_->setPosition(kBurst);
    addChild(burst_, kBurstZ);
    AudioEngine::shared().playEffect("make up sparkle.mp3", false);
    // The scene asks to leave 1.5 seconds after the burst, about 3 after Counting saw the last
    // find.
    scheduleOnce(timerSelector(&HiddenObj::Redirect), kRedirectDelay);
}

void HiddenObj::Redirect(float) { leaveToChooser(); }

// These wrappers take no arguments so that CallFunc can use them; setTouch is the timer's version.
void HiddenObj::setTouchOff() { setTouchEnabled(false); }

void HiddenObj::setTouchOnn() { setTouchEnabled(true); }

void HiddenObj::ParticleResume() { sparkle_->resetSystem(); }

void HiddenObj::StopParticles() { sparkle_->stopSystem(); }

void HiddenObj::NormalLips(float) {
    lips_->setTexture(TextureCache::shared().addImage(kLipsNormal));
}

// Frees the praise lock. The old id is gone after this, so a wrong tap no longer has a praise to
// stop.
void HiddenObj::RightSoundEnable(float) { praiseId_ = 0; }

void HiddenObj::backKeyPressed() { leaveToChooser(); }

// The back key, the end of the round and the overlay's home can all ask for
// the chooser within the same few seconds. Only the first is taken; a later
// one must not even stop the sounds of the way out already under way.
void HiddenObj::leaveToChooser() {
    const Director& director = Director::shared();
    // leaving_ catches a second request made through this method, and the director's two checks
    // catch a scene change that was begun elsewhere.
    if (leaving_ || director.isSceneChangePending() || director.isInTransition()) return;
    leaving_ = true;
    MiniGameFrame::backToChooser(this);
}
