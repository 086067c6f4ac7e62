#pragma once

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Checker.h"
#include "Options.h"
#include "Script.h"
#include "Session.h"

namespace monkey {

struct MonkeyResult {
    uint64_t seed = 0;
    uint64_t events = 0;  // commands played
    uint64_t frames = 0;
    bool started = true;  // false when the session could not even start
    // The first breach and the 1-based number of the command it came in.
    Checker::Breach breach;
    uint64_t failingEvent = 0;
    std::set<std::string> scenesEntered;
    bool failed() const { return !started || static_cast<bool>(breach); }
};

// Plays the game in this process through the runner's session, as
// velvetine-run would with the same seed, checking it after every frame.
// Every session starts from what a new process has, so that its script
// replays the same in velvetine-run.
class Monkey {
  public:
    // The session's options (content, frame size...); the seed is the run's.
    explicit Monkey(runner::Options options);

    // Extra rules go here (tests plant failures through them).
    Checker& checker() { return checker_; }
    // Where the session's event lines go (nowhere unless set).
    void setOutput(runner::Session::Output output) { output_ = std::move(output); }
    // velvetine-monkey itself, which replays the trials of a crash.
    void setProgram(std::string path) { program_ = std::move(path); }

    // `events` generated commands from the seed, to the first breach. With a
    // record, every command generated goes there; with `playLast` false the
    // last one is generated but not played (the one a crash came in).
    MonkeyResult run(uint64_t seed, uint64_t events, std::vector<runner::Command>* record = nullptr,
                     bool playLast = true);
    // The commands with the checks, the game seeded as the run was.
    MonkeyResult replay(uint64_t seed, const std::vector<runner::Command>& commands);

    // The device a seed plays on: its surface and its language, varied from
    // seed to seed (seeds that are multiples of the table's length get the
    // runner's defaults). The options of velvetine-run that give it too.
    struct Device {
        int width, height;
        const char* language;
    };
    static Device deviceFor(uint64_t seed);

    // The writable folder of the sessions of a process (in memory where the
    // system has a memory file system), and its removal once a child that
    // may have crashed is gone.
    static std::string scratchFolderOf(long pid);
    static void removeScratchFolderOf(long pid);
    static std::string runnerArguments(uint64_t seed);

    // The commands as a runner script whose comments say what failed and how
    // to play it again.
    static std::string script(uint64_t seed, const std::string& failure,
                              const std::vector<runner::Command>& commands);
    // The shortest script found within the budget that still fails as the
    // commands did: the breach's rule again, or a crash. A breach's trials
    // run here (the rules planted here count too); a crash's each run in a
    // velvetine-monkey of its own.
    std::vector<runner::Command> shrink(uint64_t seed, const std::vector<runner::Command>& commands,
                                        const std::string& rule,
                                        std::chrono::steady_clock::duration budget);

    // The rule name shrinking looks for when the game crashed.
    static constexpr const char* kCrash = "crash";
    // velvetine-monkey's exit status for a seed or a replay that failed (not
    // 1, which the sanitizers exit with).
    static constexpr int kReplayBreach = 3;

  private:
    template <class Next>
    MonkeyResult play(uint64_t seed, uint64_t count, const Next& next);

    uint64_t crashTrial(uint64_t seed, const std::vector<runner::Command>& commands);

    runner::Options options_;
    Checker checker_;
    std::string program_;
    runner::Session::Output output_;
};

}  // namespace monkey
