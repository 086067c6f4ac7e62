/*
 * Makes up the monkey's input as a queue of commands, handed out one at a time by next(). When the
 * queue is empty, plan() draws the next gesture, which may be several commands long. fingers_
 * records which fingers are held down between plans, and is updated when a command is queued, not
 * when it is carried out. All chance comes from random_, so a seed repeats its sequence only as
 * long as the scene classes and the stage's buttons and nodes come out the same.
 */
#include "EventGenerator.h"

#include <utility>

#include "StageWalk.h"

using kestrel::Point;

namespace monkey {
namespace {

namespace cmd = runner::cmd;
using Phase = cmd::Touch::Phase;

// The screen in design units, and a margin beyond it that real fingers reach
// on the edges of a wider device.
constexpr float kWidth = 768, kHeight = 1024, kMargin = 40;

// The host's banner text: empty, missing, huge, negative, not a number.
const char* const kJunkTexts[] = {"",
                                  "50",
                                  "0",
                                  "-1",
                                  "-99999999999",
                                  "99999999999999999999999",
                                  "1e309",
                                  "abc",
                                  "12abc",
                                  " 7 ",
                                  "3.5",
                                  "-0",
                                  "nan",
                                  "inf",
                                  "0x20",
                                  "+5",
                                  "\xff\xfe",
                                  "2147483648",
                                  "-2147483649",
                                  "\"quoted\"",
                                  "1,5",
                                  "100000"};

}  // namespace

EventGenerator::EventGenerator(uint64_t seed) : random_(seed) {}

// sceneClass counts only when a new plan is made; the rest of a queued gesture is handed out even
// if the scene has changed meanwhile. plan() leaves at least one command, which front() relies on.
runner::Command EventGenerator::next(const std::string& sceneClass) {
    if (queue_.empty()) plan(sceneClass);
    runner::Command command;
    command.body = std::move(queue_.front());
    queue_.pop_front();
    return command;
}

float EventGenerator::jitter(float v, float by) { return v + random_.uniform(-by, by); }

// The lowest finger that is up, or -1 when all are down; callers then give up or do something
// else.
int EventGenerator::freeFinger() {
    for (int i = 0; i < kFingers; ++i)
        if (!fingers_[i].down) return i;
    return -1;
}

void EventGenerator::tapAt(float x, float y) {
    // A tap is finger 0's; while it is down another free finger taps.
    if (!fingers_[0].down) {
        push(cmd::Tap{x, y});
        return;
    }
    const int id = freeFinger();
    if (id < 0) return;
    // Down and up are queued together, so fingers_ need not change: the finger is up again before
    // the next plan is made.
    push(cmd::Touch{Phase::Down, x, y, id});
    push(cmd::Touch{Phase::Up, x, y, id});
}

// The whole stroke is one command, so the finger is not marked as down. With no finger free,
// nothing is queued.
void EventGenerator::swipe(float x1, float y1, float x2, float y2, double seconds) {
    const int id = freeFinger();
    if (id < 0) return;
    push(cmd::Drag{x1, y1, x2, y2, seconds, id});
}

// Picks one of the scene's spots in proportion to its weight and plays it. A scene without an
// entry or spots queues nothing.
void EventGenerator::hotSpot(const std::string& sceneClass) {
    const SceneEntry* entry = SceneTable::find(sceneClass);
    if (!entry || entry->spots.empty()) return;
    int total = 0;
    for (const HotSpot& spot : entry->spots) total += spot.weight;
    int pick = static_cast<int>(random_.below(static_cast<uint64_t>(total)));
    const HotSpot* chosen = &entry->spots.front();
    // Example with weights 3, 1 and 2: a pick of 4 drops to 1 after the first spot and to 0 after
    // the second, and 0 is below 2, so the third is chosen.
    for (const HotSpot& spot : entry->spots) {
        if (pick < spot.weight) {
            chosen = &spot;
            break;
        }
        pick -= spot.weight;
    }
    const HotSpot& s = *chosen;
    // Four times in ten a swipe or hold becomes a drag spread over later plans, so that other
    // events can fall in the middle of it.
    if (s.kind != HotSpot::Kind::Tap && random_.chance(0.4) && beginDrag(s)) return;
    switch (s.kind) {
        case HotSpot::Kind::Tap:
            tapAt(jitter(s.x, 6), jitter(s.y, 6));
            break;
        case HotSpot::Kind::Swipe:
            swipe(jitter(s.x, 10), jitter(s.y, 10), jitter(s.x2, 30), jitter(s.y2, 30),
                  s.seconds * random_.uniform(0.2f, 0.6f));
            break;
        // The press, the wait and the release are all queued in one plan, so this finger is not
        // marked in fingers_ either.
        case HotSpot::Kind::Hold: {
            const int id = freeFinger();
            if (id < 0) return;
            const float x = jitter(s.x, 6), y = jitter(s.y, 6);
            push(cmd::Touch{Phase::Down, x, y, id});
            push(cmd::Wait{s.seconds * random_.uniform(0.2f, 1.2f)});
            push(cmd::Touch{Phase::Move, s.x2, s.y2, id});
            push(cmd::Touch{Phase::Up, s.x2, s.y2, id});
            break;
        }
    }
}

// Queues only the press. The finger stays down and aimed, and carryOn() moves and finally lifts it
// in later plans.
bool EventGenerator::beginDrag(const HotSpot& spot) {
    const int id = freeFinger();
    if (id < 0) return false;
    Finger& f = fingers_[id];
    f.down = true;
    f.aimed = true;
    f.x = jitter(spot.x, 6);
    f.y = jitter(spot.y, 6);
    f.toX = jitter(spot.x2, 20);
    f.toY = jitter(spot.y2, 20);
    f.movesLeft = random_.between(2, 8);
    push(cmd::Touch{Phase::Down, f.x, f.y, id});
    return true;
}

// Takes the lowest aimed finger one step further and returns true if it queued something. Fingers
// put down by fingerDown() are not aimed and are left alone.
bool EventGenerator::carryOn() {
    for (int id = 0; id < kFingers; ++id) {
        Finger& f = fingers_[id];
        if (!f.down || !f.aimed) continue;
        // With movesLeft at 2, two calls move the finger and the third lifts it.
        if (f.movesLeft-- > 0) {
            // Each move covers a third of what is left. Apart from the jitter, a drag from 0 to 90
            // goes to 30, 50 and about 63, so the finger is lifted near the target and not exactly
            // on it.
            f.x = jitter(f.x + (f.toX - f.x) / 3, 8);
            f.y = jitter(f.y + (f.toY - f.y) / 3, 8);
            push(cmd::Touch{Phase::Move, f.x, f.y, id});
        } else {
            f.down = false;
            f.aimed = false;
            push(cmd::Touch{Phase::Up, f.x, f.y, id});
        }
        return true;
    }
    return false;
}

void EventGenerator::fingerDown() {
    const int id = freeFinger();
    // With every finger down one is moved instead, and fingerMove() presses one when none is down.
    // The two conditions exclude each other, so the calls do not go back and forth.
    if (id < 0) return fingerMove();
    Finger& f = fingers_[id];
    f.down = true;
    f.aimed = false;
    f.x = random_.uniform(-kMargin, kWidth + kMargin);
    f.y = random_.uniform(-kMargin, kHeight + kMargin);
    push(cmd::Touch{Phase::Down, f.x, f.y, id});
}

// Moves any held finger, aimed or not; an aimed one goes on to its target from the new place. The
// position is not clamped, so repeated moves can leave the screen.
void EventGenerator::fingerMove() {
    std::vector<int> down;
    for (int i = 0; i < kFingers; ++i)
        if (fingers_[i].down) down.push_back(i);
    if (down.empty()) return fingerDown();
    const int id = down[random_.below(down.size())];
    Finger& f = fingers_[id];
    f.x = jitter(f.x, 120);
    f.y = jitter(f.y, 120);
    push(cmd::Touch{Phase::Move, f.x, f.y, id});
}

// Lifting an aimed finger also ends its drag, since carryOn() skips fingers that are up.
void EventGenerator::fingerUp(bool cancel) {
    std::vector<int> down;
    for (int i = 0; i < kFingers; ++i)
        if (fingers_[i].down) down.push_back(i);
    if (down.empty()) return;
    const int id = down[random_.below(down.size())];
    Finger& f = fingers_[id];
    f.down = false;
    f.aimed = false;
    push(cmd::Touch{cancel ? Phase::Cancel : Phase::Up, f.x, f.y, id});
}

void EventGenerator::liftAll(bool cancel) {
    for (int id = 0; id < kFingers; ++id) {
        Finger& f = fingers_[id];
        if (!f.down) continue;
        f.down = false;
        f.aimed = false;
        push(cmd::Touch{cancel ? Phase::Cancel : Phase::Up, f.x, f.y, id});
    }
}

// The system takes the touches away when the game leaves the screen.
void EventGenerator::trip() {
    // The cancels have to be queued ahead of the move to the background, and they leave every
    // finger free for the plans that follow.
    liftAll(true);
    push(cmd::Background{});
    if (random_.chance(0.5)) push(cmd::Frames{static_cast<uint64_t>(random_.between(1, 30))});
    if (random_.chance(0.2)) push(cmd::Reinit{});
    push(cmd::Foreground{});
}

void EventGenerator::hostCallback() {
    using Which = cmd::HostCallback::Which;
    switch (random_.below(5)) {
        case 0:
        case 1: {
            cmd::ScaleMyView call;
            const uint64_t n = sizeof kJunkTexts / sizeof kJunkTexts[0];
            // Two picks lie beyond the table: with its 22 texts, 0 to 21 choose a text, 22 a null
            // and 23 a long run of nines.
            const uint64_t pick = random_.below(n + 2);
            if (pick == n)
                call.null = true;
            else if (pick == n + 1)
                call.text = std::string(static_cast<std::size_t>(random_.between(20, 400)), '9');
            else
                call.text = kJunkTexts[pick];
            push(call);
            break;
        }
        case 2:
            push(cmd::HostCallback{Which::SaveShare});
            break;
        case 3:
            push(cmd::HostCallback{Which::IsAdColonyAdAvailable});
            break;
        default:
            push(cmd::HostCallback{Which::AdColonyVideoShown});
            break;
    }
}

// Mostly a frame or two, as between a phone's touch events; now and then
// long enough for an animation or a fade to end.
void EventGenerator::shortWait() {
    // Works out at 70 percent for one frame, 24 for two or three, and 6 for a wait in tenths of a
    // second.
    if (random_.chance(0.7))
        push(cmd::Frames{1});
    else if (random_.chance(0.8))
        push(cmd::Frames{static_cast<uint64_t>(random_.between(2, 3))});
    else
        push(cmd::Wait{random_.between(1, 8) / 10.0});
}

// Decides in three stages: a rare share, then the next step of a drag under way, and otherwise a
// weighted roll.
void EventGenerator::plan(const std::string& sceneClass) {
    // A share now and then: each takes a picture of the screen and empties
    // the texture cache, so that everything is read again, and a player
    // shares a look rather than every few seconds.
    if (SceneTable::hasSettings(sceneClass) && random_.chance(kShareChance)) {
        tapAt(SceneTable::kGearX, SceneTable::kSettingsY);
        // The second tap has to wait until the buttons have fanned out.
        push(cmd::Wait{SceneTable::kFanSeconds});
        tapAt(SceneTable::kShareX, SceneTable::kSettingsY);
        return;
    }
    // A finger on a tool goes on with it about every other event, whatever
    // else happens in between.
    if (random_.chance(0.5) && carryOn()) return;
    // Weights out of 100.
    const int roll = static_cast<int>(random_.below(100));
    // The limits add up, so each branch's share is the distance from the limit before it: 30 for
    // hot spots, 8 for buttons, and 31 for the final wait.
    if (roll < 30) {
        hotSpot(sceneClass);
    } else if (roll < 38) {
        const std::vector<Point> buttons = StageWalk::buttonCentres();
        if (!buttons.empty()) {
            const Point p = buttons[random_.below(buttons.size())];
            tapAt(jitter(p.x, 4), jitter(p.y, 4));
        }
    } else if (roll < 41) {
        const std::vector<Point> nodes = StageWalk::nodeCentres();
        if (!nodes.empty()) {
            const Point p = nodes[random_.below(nodes.size())];
            tapAt(jitter(p.x, 4), jitter(p.y, 4));
        }
    } else if (roll < 47) {
        tapAt(random_.uniform(-kMargin, kWidth + kMargin),
              random_.uniform(-kMargin, kHeight + kMargin));
    } else if (roll < 51) {
        swipe(random_.uniform(0, kWidth), random_.uniform(0, kHeight), random_.uniform(0, kWidth),
              random_.uniform(0, kHeight), random_.between(0, 5) / 10.0);
    } else if (roll < 55) {
        fingerDown();
    } else if (roll < 60) {
        fingerMove();
    } else if (roll < 64) {
        fingerUp(false);
    } else if (roll < 65) {
        fingerUp(true);
    } else if (roll < 67) {
        push(cmd::Back{});
    } else if (roll < 68) {
        trip();
    } else if (roll < 69) {
        if (random_.chance(0.3))
            push(cmd::Reinit{});
        else
            hostCallback();
    } else {
        shortWait();
    }
    // Several branches may queue nothing, for example a lift with no finger down or a scene
    // without buttons. next() needs a command, so a wait fills in.
    if (queue_.empty()) shortWait();
}

}  // namespace monkey
