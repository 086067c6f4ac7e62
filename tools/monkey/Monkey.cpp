#include "Monkey.h"

#include <utility>

#include "CrashNote.h"
#include "EventGenerator.h"
#include "Isolated.h"
#include "Session.h"
#include "Shrinker.h"
#include "StageWalk.h"
#include "shell/GameState.h"

namespace monkey {
namespace {

// The child's exit codes while shrinking; anything else is a crash (the
// sanitizers exit with 1).
constexpr int kHolds = 40;
constexpr int kSameBreach = 41;
constexpr int kOtherBreach = 42;

}  // namespace

Monkey::Monkey(runner::Options options) : options_(std::move(options)) {
    options_.seedGiven = true;
    CrashNote::install();
}

template <class Next>
MonkeyResult Monkey::play(uint64_t seed, uint64_t count, const Next& next) {
    MonkeyResult result;
    result.seed = seed;
    restoreInitialGameState();
    checker_.reset();
    runner::Options options = options_;
    options.seed = seed;
    uint64_t event = 0;
    {
        runner::Session session(
            options, [](const std::string&) {}, [](const std::string&) {});
        session.setFrameHook([&] {
            ++result.frames;
            if (result.breach) return;
            result.breach = checker_.check();
            if (result.breach) result.failingEvent = event;
        });
        CrashNote::at(seed, 0);
        if (!session.start()) {
            result.started = false;
            return result;
        }
        runner::Command command;
        while (event < count && !result.breach && next(event, &command)) {
            ++event;
            CrashNote::at(seed, event);
            session.play(command);
            result.events = event;
        }
        session.finish();
        result.scenesEntered = checker_.scenesEntered();
    }
    restoreInitialGameState();
    return result;
}

MonkeyResult Monkey::run(uint64_t seed, uint64_t events, std::vector<runner::Command>* record,
                         bool playLast) {
    EventGenerator generator(seed);
    return play(seed, events, [&](uint64_t played, runner::Command* command) {
        *command = generator.next(StageWalk::sceneClass());
        if (record) record->push_back(*command);
        return playLast || played + 1 < events;
    });
}

MonkeyResult Monkey::replay(uint64_t seed, const std::vector<runner::Command>& commands) {
    return play(seed, commands.size(), [&](uint64_t played, runner::Command* command) {
        *command = commands[played];
        return true;
    });
}

std::string Monkey::script(uint64_t seed, const std::string& failure,
                           const std::vector<runner::Command>& commands) {
    std::string out = "# velvetine-monkey, seed " + std::to_string(seed) + ": " + failure + "\n";
    out += "# Plays with: velvetine-run --seed " + std::to_string(seed) +
           " FILE; with the checks: velvetine-monkey --seed " + std::to_string(seed) +
           " --replay FILE\n";
    for (const runner::Command& command : commands)
        out += runner::writeCommand(command.body) + "\n";
    return out;
}

std::vector<runner::Command> Monkey::shrink(uint64_t seed,
                                            const std::vector<runner::Command>& commands,
                                            const std::string& rule,
                                            std::chrono::steady_clock::duration budget) {
    const bool crash = rule == kCrash;
    CrashNote::shareWithChildren();
    auto trial = [&](const std::vector<runner::Command>& candidate) -> uint64_t {
        const Isolated::Outcome outcome = Isolated::run(
            [&](uint64_t* failingEvent) {
                const MonkeyResult result = replay(seed, candidate);
                if (!result.breach) return kHolds;
                *failingEvent = result.failingEvent;
                return result.breach.rule == rule ? kSameBreach : kOtherBreach;
            },
            true);
        if (crash) {
            if (!outcome.crashed() && outcome.code >= kHolds && outcome.code <= kOtherBreach)
                return 0;
            // The child's note says where it crashed.
            const uint64_t at = CrashNote::event();
            return at > 0 && at <= candidate.size() ? at : candidate.size();
        }
        if (outcome.exited && outcome.code == kSameBreach && outcome.value > 0)
            return outcome.value;
        return 0;
    };
    return Shrinker::shrink(commands, trial, budget);
}

}  // namespace monkey
