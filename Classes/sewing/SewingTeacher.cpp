/*
 * Drives the teacher's coming and going, the machine's beat and the figures' expressions. The
 * cycle is a chain of one-shot timers: a length of n seconds is drawn, she thinks, leaves, a
 * warning shows shortly before another n seconds are over, and her return schedules the next draw.
 * The game learns of this through teacherPresent_, which work_in_rend clears and set_proper_poss
 * sets again. What differs between her two errands sits mostly in two AwayKind tables, and
 * cutsCloth() picks the one in use.
 */
#include "sewing/SewingTeacher.h"

#include <cstdio>
#include <string>

#include "kestrel/Animate.h"
#include "kestrel/Animation.h"
#include "kestrel/Arc4Random.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/DelayTime.h"
#include "kestrel/FadeActions.h"
#include "kestrel/InstantActions.h"
#include "kestrel/MoveActions.h"
#include "kestrel/Repeat.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Sequence.h"
#include "kestrel/SkeletonAnimation.h"
#include "kestrel/Sprite.h"

using namespace kestrel;

namespace {

// What the teacher does while she is away, by kind of cycle.
struct AwayKind {
    const char* thinking;  // queued on the teacher while she thinks
    int bubble;            // which thinking bubble shows, 1 or 2
    Point awayAt;
    float awayScale;
    const char* awayAnimation;
    Point warningAt;
    Point effectAt;
    Point secondEffectAt;
    Point machineBubbleAt;
};

constexpr AwayKind kCuttingCloth{"Thinking_EB",  2,
                                 Point(78, 399), 0.7f,
                                 "Cloth_1",      Point(48, 899),
                                 Point(91, 731), Point(74, 534),
                                 Point(78, 899)};
constexpr AwayKind kMeasuring{"Thinking",      1,
                              Point(401, 484), 0.5f,
                              "Measurement_1", Point(371, 884),
                              Point(405, 736), Point(514, 700),
                              Point(401, 884)};

// Equal to the shortest cycle, 5 s, where the thinking starts at once; a larger value would make
// that delay negative.
constexpr float kThinkingLead = 5;  // she stops this long before she leaves
constexpr float kWarningLead = 2;   // the warning comes this long before she is back
constexpr float kNextCycleDelay = 2;
constexpr float kClothEvery = 1;
constexpr float kMeasureEvery = 1.5f;
constexpr float kEffectEvery = 2;
constexpr float kEyeblinkDelay = 0.5f;
constexpr float kDressProcessDelay = 0.1f;

constexpr float kMeasureLeftX = 401;
constexpr float kMeasureRightX = 455;
constexpr float kMeasureY = 484;

constexpr Point kClothFrom(112, 590);
constexpr Point kClothTo(352, 406);
constexpr Point kClothParked(196191, 590);
constexpr Point kDressUp(376, 320);
constexpr Point kDressDown(376, 308);

const char* const kExpressions[SewingTeacher::kExpressionCount] = {
    "Eye_Animation_EB",
    "Eye_Animation",
    "Eye_Animation_Happy",
    "Eye_Animation_Happy_EB",
    "Ideal_Happy",
    "Ideal_Happy_EB",
    "Eye_Animation_Fold_Hand",
    "Eye_Animation_Fold_Hand_EB",
    "Eye_Animation_Happy_Fold_Hand",
    "Eye_Animation_Happy_Fold_Hand_EB",
    "Ideal_Happy_Fold_Hand",
    "Ideal_Happy_Fold_Hand_EB",
    "Ideal",
};

// The pattern must hold a single %d, which takes 1 to 4: "machine%d.png" gives machine1.png to
// machine4.png. A name over 31 characters would be cut to fit the buffer. At a delay of 0.1 one
// run lasts 0.4 s.
Animation* framesOf(const char* pattern, float delay) {
    std::vector<std::string> names;
    for (int i = 1; i <= 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, pattern, i);
        names.push_back(name);
    }
    return Animation::create(names, delay);
}

}  // namespace

// The first leg starts from wherever the node stands; after that, one swing from b to a and back
// takes 2 s.
RepeatForever* SewingTeacher::swingBetween(const Point& a, const Point& b) {
    return RepeatForever::create(Sequence::create(MoveTo::create(1, a), MoveTo::create(1, b)));
}

// A draw outside the table gives the last entry, "Ideal", so that entry has to stay at the end.
const char* SewingTeacher::expressionName(int draw) {
    if (draw < 0 || draw >= kExpressionCount) return kExpressions[kExpressionCount - 1];
    return kExpressions[draw];
}

void SewingTeacher::showHands(bool shown) {
    w_.machineHand->setVisible(shown);
    w_.frontHand->setVisible(shown);
    w_.backHand->setVisible(shown);
}

// Stops the beat timer and the dress's swing; needle frames already running go on unless the
// caller stops them, as hint_work_dress does.
void SewingTeacher::stopMachine() {
    unschedule(timerSelector(&SewingTeacher::machine_animatioin));
    w_.dress->stopAllActions();
    showHands(false);
}

void SewingTeacher::rend_mange(float) {
    // The remainder 0 to 5 plus 5 gives 5 to 10 s. A draw of 13 gives 1 + 5 = 6: she starts
    // thinking after 1 s and leaves after 6.
    cycleLength_ = int(arc4random() % 6) + 5;
    const float n = float(cycleLength_);
    scheduleOnce(timerSelector(&SewingTeacher::work_in_rend), n);
    scheduleOnce(timerSelector(&SewingTeacher::hint_work_dress), n - kThinkingLead);
}

void SewingTeacher::hint_work_dress(float) {
    stopMachine();
    w_.needle->stopAllActions();
    // cutsCloth() is asked afresh at each step instead of being kept, so its answer has to hold
    // from here until she is back.
    const AwayKind& kind = cutsCloth() ? kCuttingCloth : kMeasuring;
    w_.teacher->addAnimation(0, kind.thinking, true);
    (kind.bubble == 1 ? w_.thinkingBubble1 : w_.thinkingBubble2)->setVisible(true);
}

void SewingTeacher::work_in_rend(float) {
    stopMachine();
    // From here the girl can sew without being caught, as that check needs this flag.
    teacherPresent_ = false;
    w_.thinkingBubble1->setVisible(false);
    w_.thinkingBubble2->setVisible(false);
    w_.awayFigure->setVisible(true);
    AudioEngine::shared().playEffect("LET ME TRY TO LEARN STITCHING WHILE SHE IS AWAY.mp3", false);

    const AwayKind& kind = cutsCloth() ? kCuttingCloth : kMeasuring;
    w_.awayFigure->setPosition(kind.awayAt);
    w_.awayFigure->addAnimation(0, kind.awayAnimation, true);
    if (cutsCloth()) {
        schedule(timerSelector(&SewingTeacher::move_dress), kClothEvery);
        w_.effect->setVisible(false);
        w_.effect->stopAllActions();
    } else {
        schedule(timerSelector(&SewingTeacher::move_to_measurement_girl), kMeasureEvery);
    }
    // Called directly because the timer first fires after 2 s. It has to follow the branch above,
    // which hides the effect for the cloth errand.
    animtion_partical();
    schedule(timerSelector(&SewingTeacher::animtion_partical), kEffectEvery);
    w_.awayFigure->setScale(kind.awayScale);

    w_.teacher->setVisible(false);
    // The same length now measures her absence. With n = 6 the warning comes after 4 s and the
    // return after 6.
    const float n = float(cycleLength_);
    scheduleOnce(timerSelector(&SewingTeacher::set_proper_poss), n);
    scheduleOnce(timerSelector(&SewingTeacher::hint_mange), n - kWarningLead);
}

void SewingTeacher::move_dress(float) {
    char name[32];
    // The low three bits plus one pick picture 1 to 8; a draw of 13 gives 5 + 1, "phase_4_6_.png".
    std::snprintf(name, sizeof name, "phase_4_%d_.png", int(arc4random() & 7) + 1);
    Sprite* piece = Sprite::create(name);
    w_.lastMovingDress = piece;
    piece->setPosition(kClothFrom);
    piece->setScale(0.6f, 0.5f);
    addChild(piece, 0);
    // Keeps the piece unseen during its half-second wait. It then fades in over the first 1.5 s of
    // the 2 s move and is parked 2.5 s after its start.
    piece->setOpacity(0);
    // Parked rather than removed: the pieces stay on the layer.
    piece->runAction(
        Sequence::create(DelayTime::create(0.5f),
                         Spawn::create(FadeTo::create(1.5f, 255), MoveTo::create(2, kClothTo)),
                         MoveTo::create(0, kClothParked)));
}

void SewingTeacher::move_to_measurement_girl(float) {
    // Each draw is independent, so she may stay on one side for several steps. An odd draw puts
    // her at x 455 with both shapes flipped to match.
    const bool right = (arc4random() & 1) != 0;
    w_.warningShape->setFlipX(right);
    w_.machineBubble->setFlipX(right);
    w_.awayFigure->setPosition(right ? kMeasureRightX : kMeasureLeftX, kMeasureY);
}

// The second effect is placed with the first but stays hidden, as the
// machine bubble does: one effect over the away figure reads better.
void SewingTeacher::animtion_partical(float) {
    const AwayKind& kind = cutsCloth() ? kCuttingCloth : kMeasuring;
    w_.effect->setVisible(true);
    w_.effect->setPosition(kind.effectAt);
    w_.secondEffect->setPosition(kind.secondEffectAt);
    w_.effect->runAction(Animate::create(framesOf("phase_1_%d.png", 0.1f)));
}

void SewingTeacher::hint_mange(float) {
    AudioEngine::shared().playEffect("need to have stitches .mp3", false);
    const AwayKind& kind = cutsCloth() ? kCuttingCloth : kMeasuring;
    w_.warningShape->setFlipX(false);
    w_.machineBubble->setFlipX(false);
    // One pulse at a time: the last warning's pulse would fight this one.
    w_.warningShape->stopAllActions();
    w_.warningShape->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1.0f))));
    w_.warningShape->setVisible(true);
    w_.warningShape->setPosition(kind.warningAt);
    w_.machineBubble->setPosition(kind.machineBubbleAt);
}

void SewingTeacher::set_proper_poss(float) {
    unschedule(timerSelector(&SewingTeacher::animtion_partical));
    w_.effect->setVisible(false);
    w_.effect->stopAllActions();
    w_.awayFigure->setVisible(false);

    scheduleOnce(timerSelector(&SewingTeacher::dress_proess), kDressProcessDelay);
    unschedule(timerSelector(&SewingTeacher::move_to_measurement_girl));
    unschedule(timerSelector(&SewingTeacher::move_dress));
    if (cutsCloth() && w_.lastMovingDress) w_.lastMovingDress->setVisible(false);

    w_.teacher->setVisible(true);
    // If the girl is still sewing now, the next check in SewingPlay ends the game as Caught.
    teacherPresent_ = true;
    w_.warningShape->setVisible(false);

    schedule(timerSelector(&SewingTeacher::machine_animatioin), kBeatSeconds);
    showHands(true);
    // Closes the cycle: with the n seconds before she leaves again, she is present for 2 + n
    // seconds, so 7 to 12.
    scheduleOnce(timerSelector(&SewingTeacher::rend_mange), kNextCycleDelay);
}

void SewingTeacher::dress_proess(float) {
    // A second start (a press while she is back) would run two swings at once.
    w_.dress->stopAllActions();
    w_.dress->runAction(swingBetween(kDressUp, kDressDown));
}

void SewingTeacher::machine_animatioin(float) {
    AudioEngine::shared().playEffect("sewing machine tap.mp3", false);
    // Each jump lasts one beat and ends where it began, so the parts don't drift from beat to
    // beat.
    w_.jumpingObject->runAction(JumpBy::create(kBeatSeconds, Point(0, 0), 2, 5));
    w_.machineHand->runAction(JumpBy::create(kBeatSeconds, Point(0, 0), 1, 5));
    w_.needle->runAction(Animate::create(framesOf("machine%d.png", 0.1f)));
}

void SewingTeacher::girl2_Expression(float) {
    w_.idleGirl->addAnimation(0, expressionName(int(arc4random() % kExpressionCount)), false);
    w_.idleGirl->addAnimation(0, "Ideal_Happy", true);
    scheduleOnce(timerSelector(&SewingTeacher::girl1_Eyeblink), kEyeblinkDelay);
}

// Despite the name it queues a loop of "Sew" on the teacher; girl2_Expression schedules it half a
// second after giving the idle girl a new expression.
void SewingTeacher::girl1_Eyeblink(float) { w_.teacher->addAnimation(0, "Sew", true); }
