#pragma once

#include "kestrel/Geometry.h"
#include "kestrel/Layer.h"

namespace kestrel {
class Label;
class RepeatForever;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
}  // namespace kestrel

// The workshop of the sewing game and the teacher who works in it: she sews,
// stops to think, leaves to cut cloth or to measure, warns, comes back, and
// starts again. The idle girl's expressions and the machine's beat live here
// too. The nodes are built by the scene class; the play and its endings build
// on top of this class, so every timer runs on the one scene layer.
class SewingTeacher : public kestrel::Layer {
  public:
    // Every node of the workshop; all of them belong to the layer's tree.
    struct Workshop {
        kestrel::Sprite* background = nullptr;
        kestrel::SkeletonAnimation* awayFigure = nullptr;
        kestrel::Sprite* chair = nullptr;
        kestrel::SkeletonAnimation* teacher = nullptr;
        kestrel::SkeletonAnimation* sewingGirl = nullptr;
        kestrel::SkeletonAnimation* idleGirl = nullptr;
        kestrel::Sprite* frontHand = nullptr;
        kestrel::Sprite* backHand = nullptr;
        kestrel::Sprite* statusBar = nullptr;
        kestrel::Sprite* machineObject = nullptr;
        kestrel::Sprite* table = nullptr;
        kestrel::Label* clock = nullptr;
        kestrel::Sprite* sewButton = nullptr;
        kestrel::Sprite* sewIcon = nullptr;
        kestrel::Sprite* sewingIcon = nullptr;
        kestrel::Sprite* machine = nullptr;
        kestrel::Sprite* needle = nullptr;
        kestrel::Sprite* machineHand = nullptr;
        kestrel::ProgressTimer* topBar = nullptr;
        kestrel::Sprite* machineBubble = nullptr;
        kestrel::Sprite* thinkingBubble1 = nullptr;
        kestrel::Sprite* thinkingBubble2 = nullptr;
        kestrel::Sprite* dress = nullptr;
        kestrel::ProgressTimer* dressFill = nullptr;
        kestrel::Sprite* jumpingObject = nullptr;
        kestrel::Sprite* caughtPopup = nullptr;
        kestrel::Sprite* winPopup = nullptr;
        kestrel::Sprite* timeUpPopup = nullptr;
        kestrel::Sprite* backdrop = nullptr;
        kestrel::Sprite* effect = nullptr;
        kestrel::Sprite* secondEffect = nullptr;
        kestrel::Sprite* warningShape = nullptr;
        kestrel::Sprite* replayButton = nullptr;
        // The cloth piece started last while she cuts cloth; none before.
        kestrel::Sprite* lastMovingDress = nullptr;
    };

    // Game states.
    static constexpr int kBeforeStart = 0;
    static constexpr int kRunning = 1;
    static constexpr int kOver = 2;
    // Bar directions.
    static constexpr int kBarIdle = 0;
    static constexpr int kBarFilling = 1;
    static constexpr int kBarEmptying = 2;

    // The cycle (every callback is scheduled on the layer).
    void rend_mange(float dt = 0);
    void hint_work_dress(float dt = 0);
    void work_in_rend(float dt = 0);
    void move_dress(float dt = 0);
    void move_to_measurement_girl(float dt = 0);
    void animtion_partical(float dt = 0);
    void hint_mange(float dt = 0);
    void set_proper_poss(float dt = 0);
    void dress_proess(float dt = 0);
    void machine_animatioin(float dt = 0);
    void girl2_Expression(float dt = 0);
    void girl1_Eyeblink(float dt = 0);

    const Workshop& workshop() const { return w_; }
    int getGameState() const { return gameState_; }
    bool isTeacherPresent() const { return teacherPresent_; }
    bool isPlayerSewing() const { return playerSewing_; }
    int getBarDirection() const { return barDirection_; }
    int getSecondsLeft() const { return secondsLeft_; }
    int getTimeUpFlag() const { return timeUp_; }
    int getCycleLength() const { return cycleLength_; }
    kestrel::Point getTouchPoint() const { return touchPoint_; }

    // The machine's beat while someone sews.
    static constexpr float kBeatSeconds = 0.2f;

    // The idle girl's expressions, by the draw modulo 13.
    static constexpr int kExpressionCount = 13;
    static const char* expressionName(int draw);

  protected:
    SewingTeacher() = default;

    // Cutting cloth for N 5 or 6, measuring for longer cycles.
    bool cutsCloth() const { return cycleLength_ <= 6; }
    // Stops the machine and the cloth under the needle, hands hidden.
    void stopMachine();
    void showHands(bool shown);
    // Endless moves to a and back to b, a second each way.
    static kestrel::RepeatForever* swingBetween(const kestrel::Point& a, const kestrel::Point& b);

    Workshop w_;
    int gameState_ = kBeforeStart;
    bool teacherPresent_ = true;
    bool playerSewing_ = false;
    int barDirection_ = kBarIdle;
    int secondsLeft_ = 60;
    int timeUp_ = 0;
    int cycleLength_ = 0;
    kestrel::Point touchPoint_;
};
