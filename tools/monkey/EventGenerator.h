#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "MonkeyRandom.h"
#include "SceneTable.h"
#include "Script.h"

namespace monkey {

// A long random session of the kind a phone sees, one command at a time:
// taps and drags anywhere and on the scene's hot spots and buttons, several
// fingers down at once, cancels, the back key, trips to the background, a
// recreated surface, the host's callbacks with junk, short waits. The same
// seed and the same scenes give the same commands.
class EventGenerator {
  public:
    static constexpr int kFingers = 5;
    // Of the commands planned in a mini-game, the share gesture's.
    static constexpr double kShareChance = 0.0005;

    explicit EventGenerator(uint64_t seed);

    // The next command for a game whose running scene has this layer class
    // (a transition's incoming scene while one runs).
    runner::Command next(const std::string& sceneClass);

  private:
    void plan(const std::string& sceneClass);
    void push(runner::CommandBody body) { queue_.push_back(std::move(body)); }
    void tapAt(float x, float y);
    void swipe(float x1, float y1, float x2, float y2, double seconds);
    void hotSpot(const std::string& sceneClass);
    void fingerDown();
    void fingerMove();
    void fingerUp(bool cancel);
    void liftAll(bool cancel);
    void trip();
    void hostCallback();
    void shortWait();
    int freeFinger();
    float jitter(float v, float by);

    MonkeyRandom random_;
    std::deque<runner::CommandBody> queue_;
    struct Finger {
        bool down = false;
        float x = 0, y = 0;
        // A finger that took a tool (a hot spot's drag or hold) heads for
        // the hot spot's end while other events come between its moves.
        bool aimed = false;
        float toX = 0, toY = 0;
        int movesLeft = 0;  // then it lifts
    };
    // A hot spot's drag begun now and finished by later moves and an up.
    bool beginDrag(const HotSpot& spot);
    // The next step of a finger that took a tool, if one is down.
    bool carryOn();
    Finger fingers_[kFingers];
};

}  // namespace monkey
