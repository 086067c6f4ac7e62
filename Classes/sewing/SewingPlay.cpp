/*
 * Turns touches and timers into the player's half of the sewing game and carries it to one of
 * three endings. A press sets playerSewing_ and starts a runner that fills the top bar; a release
 * clears the flag and lets the bar drain. The check for caught or won reads that flag beside
 * teacherPresent_, which the teacher's cycle maintains, while a separate clock counts down. An
 * ending goes through endGame first, then schedules its poses, which in turn schedule the popup;
 * this order matters because endGame clears the layer's timers.
 */
#include "sewing/SewingPlay.h"

#include <string>

#include "kestrel/Arc4Random.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/InstantActions.h"
#include "kestrel/Label.h"
#include "kestrel/Log.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/ProgressFromTo.h"
#include "kestrel/ProgressTimer.h"
#include "kestrel/Repeat.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Scheduler.h"
#include "kestrel/SkeletonAnimation.h"
#include "kestrel/Sprite.h"
#include "sewing/sewingView.h"
#include "shell/GameState.h"
#include "shell/SceneChange.h"

using namespace kestrel;

namespace {

// From empty to full takes 100 / 0.4 = 250 frames and draining takes 500, so a short release costs
// less than the same time spent sewing gains.
constexpr float kFillStep = 0.4f;   // a frame while she sews
constexpr float kEmptyStep = 0.2f;  // a frame after a release
constexpr float kDressFillSeconds = 15;
constexpr float kEyeBlinkDelay = 3;
constexpr float kClockStartDelay = 1;  // after time_mange, itself 1.5 s after the start
constexpr int kRedFrom = 20;
constexpr int kClockSoundsAt[] = {10, 8, 6, 4, 2, 1};
constexpr Point kTeacherAtTheEnd(521, 100);
constexpr int kTeacherEndZ = 10;
constexpr Point kSparkleAt(512, 384);
constexpr int kSparkleZ = 30;
constexpr float kPopupEvery = 2;

// An ending's poses: the first is queued looping, then the second; the
// "_EB" variants come with the draw r = 2.
struct EndPoses {
    const char* teacherFirst;
    const char* teacherFirstWhenTwo;
    const char* teacherThen;
    const char* girlFirst;
    const char* girlFirstWhenTwo;
    const char* girlThen;
};

// The girl's two first poses are the same here, so the draw changes only how the teacher starts.
constexpr EndPoses kCaughtPoses{"Ideal_Angry",  "Ideal_Angry_EB", "Ideal_Angry",
                                "Ideal_Sad_EB", "Ideal_Sad_EB",   "Ideal_Sad"};
constexpr EndPoses kTimeUpPoses{"Ideal_Happy_EB", "Ideal_Happy_EB", "Ideal_Happy",
                                "Ideal_Sad_EB",   "Ideal_Sad_EB",   "Ideal_Sad"};
constexpr EndPoses kWinPoses{"Ideal_Angry", "Ideal_Angry_EB", "Ideal_Angry",
                             "Ideal_Happy", "Ideal_Happy_EB", "Ideal_Happy"};

const char* const kCheers[SewingPlay::kCheerCount] = {
    "amazing.mp3",       "awesome.mp3",         "keep going.mp3",      "",
    "keep it up.mp3",    "lovely.mp3",          "o great.mp3",         "super fast.mp3",
    "thats awesome.mp3", "very inteligent.mp3", "you going great.mp3",
};

const EndPoses& posesOf(SewingPlay::Result result) {
    switch (result) {
        case SewingPlay::Result::Caught:
            return kCaughtPoses;
        case SewingPlay::Result::TimeUp:
            return kTimeUpPoses;
        case SewingPlay::Result::Win:
            break;
    }
    return kWinPoses;
}

// A null node counts as not hit.
bool inside(const Node* node, const Point& point) {
    return node && node->boundingBox().containsPoint(point);
}

}  // namespace

const char* SewingPlay::cheerName(int draw) {
    if (draw < 0 || draw >= kCheerCount) return "";
    return kCheers[draw];
}

// Being caught outranks the clock: if time runs out while the teacher is present and the girl
// sews, the answer is Caught. Win is the fallback, so the result means something only once an
// ending has begun. It is worked out for the poses and again for the popup, so the flags it reads
// may not change in between.
SewingPlay::Result SewingPlay::decideResult() const {
    if (teacherPresent_ && playerSewing_) return Result::Caught;
    if (timeUp_ == 2) return Result::TimeUp;
    return Result::Win;
}

Sprite* SewingPlay::popupOf(Result result) const {
    switch (result) {
        case Result::Caught:
            return w_.caughtPopup;
        case Result::TimeUp:
            return w_.timeUpPopup;
        case Result::Win:
            break;
    }
    return w_.winPopup;
}

bool SewingPlay::takeTouchPoint(const TouchSet& touches) {
    if (touches.empty() || !touches.front()) return false;
    touchPoint_ = convertTouchToNodeSpace(*touches.front());
    return true;
}

void SewingPlay::replayOrPress() {
    // The button has no area until the ending scales it up.
    if (inside(w_.replayButton, touchPoint_)) {
        AudioEngine::shared().playEffect("Other button.mp3", false);
        SceneChange::cutTo<sewingView>();
        return;
    }
    if (gameState_ == kRunning && inside(w_.sewButton, touchPoint_)) press();
}

// Only the stored point follows the finger; sliding off the sew button does not stop her.
void SewingPlay::touchesMoved(const TouchSet& touches) { takeTouchPoint(touches); }

// A touch that began elsewhere and ends on the button counts as a release
// too; a release off the button, or a cancelled touch, leaves her sewing.
void SewingPlay::touchesEnded(const TouchSet& touches) {
    if (!takeTouchPoint(touches)) return;
    // The state test matters after a caught ending: lifting the finger would otherwise clear
    // playerSewing_, and decideResult would no longer say Caught when the popup is chosen.
    if (gameState_ == kRunning && inside(w_.sewButton, touchPoint_)) release();
    KLOG("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint_.x, touchPoint_.y);
}

void SewingPlay::press() {
    AudioEngine::shared().playEffect("play button.mp3", false);

    schedule(timerSelector(&SewingPlay::machine_animatioin), kBeatSeconds);
    barDirection_ = kBarFilling;
    scheduleOnce(timerSelector(&SewingPlay::dress_proess), 0.1f);
    playerSewing_ = true;

    w_.dressFill->stopAllActions();
    w_.dressFill->setPercentage(0);
    w_.sewIcon->setVisible(false);
    w_.sewingIcon->setVisible(true);
    // This fill starts from 0 with each press, while topBar, on which the win is judged, carries
    // on from where it stood.
    w_.dressFill->runAction(ProgressFromTo::create(kDressFillSeconds, 0, 100));

    restartProgressRunner();

    w_.idleGirl->setVisible(false);
    w_.sewingGirl->setVisible(true);
    showHands(true);

    scheduleOnce(timerSelector(&SewingPlay::girl5_EyeBlink), kEyeBlinkDelay);
    KLOG("start the progressbar");
}

void SewingPlay::release() {
    stopMachine();
    barDirection_ = kBarEmptying;
    playerSewing_ = false;

    w_.sewingGirl->setVisible(false);
    w_.idleGirl->setVisible(true);

    w_.dressFill->setPercentage(0);
    w_.dressFill->stopAllActions();
    w_.sewIcon->setVisible(true);
    w_.sewingIcon->setVisible(false);

    restartProgressRunner();
    KLOG("stop the progressbar");
}

// The layer runs no other action, so stopping them all leaves exactly one
// runner.
void SewingPlay::restartProgressRunner() {
    stopAllActions();
    runAction(
        RepeatForever::create(CallFunc::create(this, callSelector(&SewingPlay::funProgress_1))));
}

// The runner is an action, and endGame clears timers, not actions, so this can still be called
// after the game. The state test keeps it from moving the bar off the 0 or 100 that the ending
// set.
void SewingPlay::funProgress_1() {
    if (gameState_ != kRunning) return;
    // One call takes 50 to 50.4 while filling or to 49.8 while emptying.
    const float now = w_.topBar->getPercentage();
    if (barDirection_ == kBarFilling) w_.topBar->setPercentage(now + kFillStep);
    if (barDirection_ == kBarEmptying) w_.topBar->setPercentage(now - kEmptyStep);
}

void SewingPlay::girl5_EyeBlink(float) { w_.sewingGirl->addAnimation(0, "Sew_EB", true); }

void SewingPlay::time_mange(float) {
    schedule(timerSelector(&SewingPlay::time_fun), kClockStartDelay);
}

void SewingPlay::time_fun(float) {
    --secondsLeft_;
    if (secondsLeft_ == kRedFrom) w_.clock->setColor(Color3(255, 0, 0));
    for (int at : kClockSoundsAt)
        if (secondsLeft_ == at) AudioEngine::shared().playEffect("clock.mp3", false);
    w_.clock->setString(std::to_string(secondsLeft_));
    if (secondsLeft_ > 0) return;

    endGame();
    w_.topBar->setPercentage(0);
    // decideResult looks for this exact value, so it has to be set before the poses are chosen one
    // second later.
    timeUp_ = 2;
    scheduleOnce(timerSelector(&SewingPlay::level_complet_animtion), 1);
}

void SewingPlay::start_key(float) { setBackKeyEnabled(true); }

// What every ending does first: everything scheduled stops, the cycle
// included, and the girl stands up again. The back key's wait is no part of
// the game: an ending in the first 1.3 s (a replay pressed at once) would
// otherwise leave the back key off for good, so it keeps its due time.
void SewingPlay::endGame() {
    const TimerSelector startKey = timerSelector(&SewingPlay::start_key);
    // Asked before the timers are cleared, as the answer is lost afterwards. A negative answer is
    // taken to mean that no call is pending; with 0.9 s still to wait, start_key is scheduled
    // again for 0.9 s.
    const double keyDueIn = Scheduler::shared().timeUntilCall(this, startKey);
    unscheduleAllSelectors();
    if (keyDueIn >= 0) scheduleOnce(startKey, float(keyDueIn));
    w_.sewingGirl->setVisible(false);
    w_.idleGirl->setVisible(true);
    gameState_ = kOver;
}

// Caught is tested before the full bar, so filling it while the teacher is present still loses.
void SewingPlay::level_fail_and_level_complet(float) {
    if (teacherPresent_ && playerSewing_) {
        endGame();
        w_.topBar->setPercentage(0);
        scheduleOnce(timerSelector(&SewingPlay::level_complet_animtion), 0.01f);
        w_.effect->setVisible(false);
        return;
    }
    if (w_.topBar->getPercentage() != 100) return;
    endGame();
    // She may be away when the bar fills, so she is swapped back in before the poses start 0.2 s
    // later. The sparkle follows after 1 s.
    w_.teacher->setVisible(true);
    w_.awayFigure->setVisible(false);
    w_.teacher->setPosition(kTeacherAtTheEnd);
    reorderChild(w_.teacher, kTeacherEndZ);
    w_.topBar->setPercentage(100);
    scheduleOnce(timerSelector(&SewingPlay::work_done_partical), 1);
    scheduleOnce(timerSelector(&SewingPlay::level_complet_animtion), 0.2f);
    w_.effect->setVisible(false);
    sound();
}

void SewingPlay::work_done_partical(float) {
    AudioEngine::shared().playEffect("particle 1.mp3", false);
    ParticleSystem* sparkle = ParticleSystem::create("PhaseCompleteParticle.plist");
    if (!sparkle) return;
    sparkle->setScale(1);
    sparkle->setPosition(kSparkleAt);
    addChild(sparkle, kSparkleZ);
}

void SewingPlay::sound() {
    const char* cheer = cheerName(int(arc4random() % kCheerCount));
    if (*cheer) AudioEngine::shared().playEffect(cheer, false);
}

void SewingPlay::level_complet_animtion(float) {
    w_.dress->stopAllActions();
    w_.dressFill->stopAllActions();
    w_.warningShape->setVisible(false);
    w_.thinkingBubble1->setVisible(false);
    w_.thinkingBubble2->setVisible(false);
    w_.awayFigure->setVisible(false);
    w_.machineBubble->setVisible(false);

    // Clearing track 0 drops the looping animations left from play, so the poses queued below
    // don't wait behind them.
    for (SkeletonAnimation* figure : {w_.teacher, w_.idleGirl}) {
        figure->setToSetupPose();
        figure->clearTrack(0);
    }
    showHands(false);

    const Result result = decideResult();
    // The low bit plus one is 1 or 2, so an odd draw such as 7 picks the WhenTwo poses.
    const bool two = (arc4random() & 1) + 1 == 2;
    reorderChild(w_.teacher, kTeacherEndZ);
    w_.teacher->setPosition(kTeacherAtTheEnd);
    // Time can run out while she is away and hidden. A win has shown her already, and Caught needs
    // her present.
    if (result == Result::TimeUp) w_.teacher->setVisible(true);

    const EndPoses& poses = posesOf(result);
    w_.teacher->addAnimation(0, two ? poses.teacherFirstWhenTwo : poses.teacherFirst, true);
    w_.teacher->addAnimation(0, poses.teacherThen, true);
    w_.idleGirl->addAnimation(0, two ? poses.girlFirstWhenTwo : poses.girlFirst, true);
    w_.idleGirl->addAnimation(0, poses.girlThen, true);

    schedule(timerSelector(&SewingPlay::fail_popu_work), kPopupEvery);
}

// Repeats every 2 s, but the scales are fixed targets, so later runs leave the sizes as they are.
void SewingPlay::fail_popu_work(float) {
    w_.replayButton->runAction(ScaleTo::create(0.5f, 1, ScaleY));
    w_.dressFill->setPercentage(0);
    w_.dressFill->stopAllActions();
    popupOf(decideResult())->runAction(ScaleTo::create(0.5f, 1));
    w_.backdrop->runAction(ScaleTo::create(0.1f, 5));
    unschedule(timerSelector(&SewingPlay::animtion_partical));
    w_.effect->setVisible(false);
}
