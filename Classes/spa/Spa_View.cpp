/*
 * Turns the engine's touch, timer and frame calls into work on one set of nodes and state. A
 * gesture is followed by the id of one finger: touchesBegan stores it and calls pickUp, and later
 * touches pass through trackedTouch, which refreshes TouchPoint before drag or putBack reads it.
 * Building, page reset and washing are handed on to their own classes. The remaining methods are
 * shared helpers for the blink, the sound lock and the water drops.
 */
#include "spa/Spa_View.h"

#include "kestrel/Animate.h"
#include "kestrel/Animation.h"
#include "kestrel/Arc4Random.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "shell/MiniGameFrame.h"
#include "shell/ParticleSetup.h"
#include "shell/SceneChange.h"
#include "spa/SpaMaskWork.h"
#include "spa/SpaPageReset.h"
#include "spa/SpaSceneBuild.h"
#include "spa/SpaToolHandler.h"

using namespace kestrel;
using namespace SpaData;

namespace {
constexpr const char* kOpeningVoice = "Spa_time to take up this spa treatment.mp3";
constexpr const char* kEyesShut = "Spa_eye-blink.png";
constexpr const char* kEyesOpen = "Spa_eye-less.png";
constexpr float kBlinkFrameSeconds = 0.3f;
constexpr float kShutFrameSeconds = 0.1f;
}  // namespace

Scene* Spa_View::scene() { return sceneWith<Spa_View>(); }

Spa_View* Spa_View::create() { return createAutoreleased<Spa_View>(); }

bool Spa_View::init() {
    if (!Layer::init()) return false;
    return SpaSceneBuild::build(*this);
}

// The loops hold on only while a tool does; a scene that goes with one in the
// hand (home button, back key) must not leave it playing.
void Spa_View::onExit() {
    AudioEngine& audio = AudioEngine::shared();
    audio.stopEffect(state_.ShowerLoopId);
    audio.stopEffect(state_.ToolSoundId);
    Layer::onExit();
}

void Spa_View::update(float dt) { SpaPageReset::run(*this); }

Touch* Spa_View::trackedTouch(const TouchSet& touches) {
    // TouchPoint changes only when the tracked finger is in the set, so moves of other fingers
    // leave the held tool where it is.
    if (!tracking_) return nullptr;
    for (Touch* touch : touches)
        if (touch && touch->getID() == trackedId_) {
            state_.TouchPoint = convertTouchToNodeSpace(*touch);
            return touch;
        }
    return nullptr;
}

void Spa_View::touchesBegan(const TouchSet& touches) {
    if (tracking_) return;
    for (Touch* touch : touches) {
        if (!touch) continue;
        tracking_ = true;
        trackedId_ = touch->getID();
        state_.TouchPoint = convertTouchToNodeSpace(*touch);
        SpaToolHandler::pickUp(*this);
        // One touch is enough: any others that arrive in the same set are left untracked.
        return;
    }
}

void Spa_View::touchesMoved(const TouchSet& touches) {
    if (trackedTouch(touches)) SpaToolHandler::drag(*this);
}

void Spa_View::endTouch(const TouchSet& touches) {
    if (!trackedTouch(touches)) return;
    // Cleared only after trackedTouch has succeeded, because that call finds nothing once
    // tracking_ is false.
    tracking_ = false;
    SpaToolHandler::putBack(*this);
}

void Spa_View::touchesEnded(const TouchSet& touches) { endTouch(touches); }

void Spa_View::touchesCancelled(const TouchSet& touches) { endTouch(touches); }

void Spa_View::backKeyPressed() { MiniGameFrame::backToChooser(this); }

void Spa_View::start_sound(float) {
    setBackKeyEnabled(true);
    // The id is kept so that the first tool prompt can cut this voice off.
    state_.OpeningVoice = AudioEngine::shared().playEffect(kOpeningVoice, false);
}

void Spa_View::EyeBlink(float) {
    // Two frames of 0.3 s, shut and then open, so one blink takes 0.6 s.
    Animation* blink = Animation::create({kEyesShut, kEyesOpen}, kBlinkFrameSeconds);
    nodes_.Eyelids->stopAllActions();
    nodes_.Eyelids->runAction(Animate::create(blink));
}

void Spa_View::blinkRestart() {
    EyeBlink();
    // The quotient lies between 0 and 1, so the interval runs from 4 to about 6 s: a draw of
    // 2147483648 gives 4 + 1 = 5 s. Multiplying by 2.0 first makes the sum a double, so it cannot
    // overflow as an integer. The interval is drawn once and holds until the next restart.
    blinkInterval_ = 4.0f + static_cast<float>(2.0 * arc4random() / 4294967296.0);
    schedule(timerSelector(&Spa_View::EyeBlink), blinkInterval_);
}

void Spa_View::shutEyes() {
    Animation* shut = Animation::create({kEyesShut}, kShutFrameSeconds);
    nodes_.Eyelids->stopAllActions();
    nodes_.Eyelids->runAction(Animate::create(shut));
}

void Spa_View::Sound_Manage(float) { state_.ToolSoundBusy = 0; }

void Spa_View::SCheduleForSHower(float) { SpaMaskWork::wash(*this, GreenMask); }

void Spa_View::SCheduleForSHowerForBlue(float) { SpaMaskWork::wash(*this, BlueMask); }

void Spa_View::sparkle() {
    nodes_.SparkleBurst->ResetParticle(false, nodes_.Face->getPosition(), kSparkleDelay);
}

void Spa_View::toolSound(const char* file) {
    // A sound asked for while the lock is held is dropped, not queued. The shower loop holds the
    // same lock, so tool sounds stay silent under it.
    if (state_.ToolSoundBusy != 0) return;
    state_.ToolSoundId = AudioEngine::shared().playEffect(file, false);
    // Sound_Manage frees the lock when the time is up, unless putBack cancels this timer and frees
    // it sooner.
    scheduleOnce(timerSelector(&Spa_View::Sound_Manage), kSoundLockSeconds);
    state_.ToolSoundBusy = 1;
}

void Spa_View::showDrops(DropSet set) {
    for (Sprite* drop : nodes_.WaterDrops[set]) drop->setVisible(true);
}

void Spa_View::hideDrops(DropSet set) {
    for (Sprite* drop : nodes_.WaterDrops[set]) drop->setVisible(false);
}

bool Spa_View::anyDropShown(DropSet set) const {
    for (const Sprite* drop : nodes_.WaterDrops[set])
        if (drop->isVisible()) return true;
    return false;
}

Sprite* Spa_View::napkinOf(DropSet set) const { return nodes_.Tray[kWetPages[set].napkin]; }

void Spa_View::wetFace(DropSet set) {
    showDrops(set);
    napkinOf(set)->setOpacity(kLit);
    state_.DropsWiped = 0;
}
