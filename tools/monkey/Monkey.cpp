/*
 * Plays seeded sessions, from commands generated on the way or from a given list, until the first
 * breach or the end of the commands. Both ways share one routine that resets the game's global
 * state, derives the device from the seed and checks the rules through a frame hook. Shrinking
 * replays shorter lists: in this process for a breach, in a spawned copy of the program for a
 * crash, whose output names the event it died at.
 */
#include "Monkey.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "CrashNote.h"
#include "EventGenerator.h"
#include "Isolated.h"
#include "Session.h"
#include "Shrinker.h"
#include "StageWalk.h"
#include "kestrel/testing/Reset.h"
#include "shell/GameState.h"

namespace monkey {
namespace {

// A writable folder of the session's own, in memory where the system has
// a memory file system: the store's flushes wait for the disk otherwise,
// and they are not what the monkey measures.
// Named by the process, so that a parent can remove the folder of a child
// that crashed.
std::string scratchFolder() {
    const std::string folder = Monkey::scratchFolderOf(static_cast<long>(getpid()));
    std::error_code ec;
    // Process ids come round again, so an old folder may bear this name. It has to go first, as
    // create_directories returns false for a folder that exists and the result would then be
    // empty.
    std::filesystem::remove_all(folder, ec);
    if (!std::filesystem::create_directories(folder, ec)) return {};
    return folder;
}

// Phones and tablets of other shapes, and languages with their own texts
// (or none: the empty code and an unknown one).
const Monkey::Device kDevices[] = {
    {768, 1024, "en"}, {1080, 1920, "fr"}, {720, 1280, "ja"}, {1536, 2048, "ar"},
    {480, 800, "hi"},  {1200, 1920, "zh"}, {600, 1024, ""},   {1440, 2560, "zz"},
};

}  // namespace

std::string Monkey::scratchFolderOf(long pid) {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path(ec);
    return (base / ("velvetine-monkey-" + std::to_string(pid))).string();
}

void Monkey::removeScratchFolderOf(long pid) {
    std::error_code ec;
    std::filesystem::remove_all(scratchFolderOf(pid), ec);
}

Monkey::Device Monkey::deviceFor(uint64_t seed) {
    // With eight devices, seed 10 takes index 2: 720 by 1280 in "ja".
    return kDevices[seed % (sizeof kDevices / sizeof kDevices[0])];
}

std::string Monkey::runnerArguments(uint64_t seed) {
    const Device device = deviceFor(seed);
    std::string out = "--seed " + std::to_string(seed);
    if (device.width != 768 || device.height != 1024)
        out += " --frame " + std::to_string(device.width) + "x" + std::to_string(device.height);
    // An empty language is written as a pair of quotes, so that a shell still passes an argument.
    // Seed 6 gives: --seed 6 --frame 600x1024 --language "".
    if (std::string(device.language) != "en")
        out += std::string(" --language ") + (*device.language ? device.language : "\"\"");
    return out;
}

Monkey::Monkey(runner::Options options) : options_(std::move(options)) {
    options_.seedGiven = true;
    CrashNote::install();
}

template <class Next>
MonkeyResult Monkey::play(uint64_t seed, uint64_t count, const Next& next) {
    MonkeyResult result;
    result.seed = seed;
    // What an earlier session left in the game's globals or in the checker would make the same
    // commands behave differently, so all of it is reset before the session is built.
    kestrel::testing::resetAll();
    restoreInitialGameState();
    checker_.reset();
    runner::Options options = options_;
    options.seed = seed;
    const Device device = deviceFor(seed);
    options.frameWidth = device.width;
    options.frameHeight = device.height;
    options.language = device.language;
    // A folder is made, and removed at the end, just when the options name none; a folder given by
    // the caller is left in place.
    const std::string writable = options.writable.empty() ? scratchFolder() : std::string();
    if (!writable.empty()) options.writable = writable;
    uint64_t event = 0;
    {
        // The inner scope ends the session before the game state is restored and its writable
        // folder is deleted. The hook holds references to event and result, which therefore live
        // outside it.
        runner::Session session(
            options,
            [this](const std::string& line) {
                if (output_) output_(line);
            },
            [](const std::string&) {});
        // While a command plays, event already holds its 1-based number, so a breach found in one
        // of its frames is charged to it. Later frames are still counted but no longer checked,
        // which keeps the first breach.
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
        // The splash as the launch left it, before any frame.
        result.breach = checker_.check();
        runner::Command command;
        // The call to next comes last in the condition: after a breach or at the count no further
        // command is generated, so a record does not gain one that was never due.
        while (event < count && !result.breach && next(event, &command)) {
            ++event;
            // Noted before the command plays, so that a crash inside it is reported under its own
            // number.
            CrashNote::at(seed, event);
            session.play(command);
            result.events = event;
        }
        session.finish();
        result.scenesEntered = checker_.scenesEntered();
    }
    restoreInitialGameState();
    if (!writable.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(writable, ec);
    }
    return result;
}

MonkeyResult Monkey::run(uint64_t seed, uint64_t events, std::vector<runner::Command>* record,
                         bool playLast) {
    // Each command depends on the scene running at that moment, so generation has to go in step
    // with play and cannot be done ahead.
    EventGenerator generator(seed);
    return play(seed, events, [&](uint64_t played, runner::Command* command) {
        *command = generator.next(StageWalk::sceneClass());
        if (record) record->push_back(*command);
        // With 5 events and playLast false, the fifth call has played equal to 4: the command is
        // recorded, then false stops the session after four played commands.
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
    // The failure text must stay on one line, since a line break in it would leave the rest
    // outside the comment.
    std::string out = "# velvetine-monkey, seed " + std::to_string(seed) + ": " + failure + "\n";
    out += "# Plays with: velvetine-run " + runnerArguments(seed) +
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
    // A crash tried in this process would end the shrinking with it, so it takes the spawning
    // trial.
    if (rule == kCrash)
        return Shrinker::shrink(
            commands, [&](const std::vector<runner::Command>& c) { return crashTrial(seed, c); },
            budget);
    return Shrinker::shrink(
        commands,
        [&](const std::vector<runner::Command>& candidate) -> uint64_t {
            // A breach of another rule counts as no failure, which keeps the shrinking from
            // drifting to a different problem.
            const MonkeyResult result = replay(seed, candidate);
            return result.breach.rule == rule ? result.failingEvent : 0;
        },
        budget);
}

uint64_t Monkey::crashTrial(uint64_t seed, const std::vector<runner::Command>& commands) {
    // Without a program to spawn, each trial reports no failure and the shrinker keeps the
    // commands as they were.
    if (program_.empty()) return 0;
    char name[] = "/tmp/velvetine-monkey-trial-XXXXXX";
    // mkstemp fills in the X's and creates the file, which reserves the name; the stream below
    // then opens it again by that name.
    const int fd = mkstemp(name);
    if (fd < 0) return 0;
    close(fd);
    {
        // The stream's scope closes the file, so the whole script is on hand before the child
        // reads it.
        std::ofstream file(name, std::ios::binary);
        file << script(seed, "a trial", commands);
    }
    std::vector<std::string> arguments = {program_, "--seed", std::to_string(seed), "--replay",
                                          name};
    if (!options_.content.empty()) {
        arguments.push_back("--content");
        arguments.push_back(options_.content);
    }
    std::string output;
    const Isolated::Outcome outcome = Isolated::spawn(arguments, &output);
    std::remove(name);
    // A child that crashed did not reach its own cleanup, but its folder's name follows from its
    // pid.
    removeScratchFolderOf(outcome.pid);
    // A replay that holds exits with 0, one with a breach with kReplayBreach;
    // anything else is the game dying, at the event its note names.
    if (outcome.exited && (outcome.code == 0 || outcome.code == kReplayBreach)) return 0;
    const std::string mark = "the game crashed: seed " + std::to_string(seed) + ", event ";
    // The last mention counts, should the output hold the text more than once.
    const std::size_t at = output.rfind(mark);
    uint64_t event = 0;
    if (at != std::string::npos) {
        std::size_t i = at + mark.size();
        while (i < output.size() && output[i] >= '0' && output[i] <= '9')
            event = event * 10 + static_cast<uint64_t>(output[i++] - '0');
    }
    // A missing or out-of-range number falls back to the list's length, which still says "failed"
    // but cuts nothing. For 30 commands, event 12 gives 12, while 0 or 31 gives 30.
    return event > 0 && event <= commands.size() ? event : commands.size();
}

}  // namespace monkey
