// velvetine-monkey: the game played at random from a seed, checked after
// every frame; a failure is written as the shortest runner script found that
// replays it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CrashNote.h"
#include "Isolated.h"
#include "Monkey.h"
#include "Script.h"

namespace {

// The values in parentheses repeat the initial values of Arguments by hand, so the two have to be
// changed together.
const char* const kUsage =
    "usage: velvetine-monkey [--seed N] [--seeds COUNT] [--events N] [--out DIR]\n"
    "                        [--shrink-seconds S] [--content DIR] [--in-process] [--print]\n"
    "                        [--record DIR]\n"
    "       velvetine-monkey --seed N --replay FILE [--content DIR]\n"
    "  --seed N            the first seed (1)\n"
    "  --seeds COUNT       seeds N, N+1, ... (1)\n"
    "  --events N          events a seed (20000)\n"
    "  --out DIR           where the scripts of failures go (.)\n"
    "  --shrink-seconds S  time to make a failing script shorter (60)\n"
    "  --content DIR       the content folder (the build's)\n"
    "  --in-process        no child process per seed: a crash ends the monkey\n"
    "  --print             the session's event lines too, as velvetine-run prints them\n"
    "  --record DIR        every seed's whole session as a script there\n"
    "  --replay FILE       plays a script with the checks\n";

// The answer of playSeed() for a seed that fails, and with it the exit code of the child that
// played it. main() takes any other code but 0 for a crash, so this one has to stay apart from the
// codes a crashing process ends with.
constexpr int kFailed = monkey::Monkey::kReplayBreach;

// An empty content, replay or record means that the option was not given; main() and playSeed()
// choose their way by that.
struct Arguments {
    uint64_t seed = 1;
    uint64_t seeds = 1;
    uint64_t events = 20000;
    std::string out = ".";
    double shrinkSeconds = 60;
    std::string content;
    bool inProcess = false;
    bool print = false;
    std::string replay;
    std::string record;
};

// Fills *a option by option and stops at the first bad one, with its message in *error. What was
// read before it stays in *a, so the result is of use only when this returns true. A repeated
// option overwrites the earlier value.
bool parse(int argc, char** argv, Arguments* a, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // The two switches are handled before the check for a value, since they take none and may
        // stand last.
        if (option == "--in-process" || option == "--print") {
            (option == "--print" ? a->print : a->inProcess) = true;
            continue;
        }
        if (i + 1 >= argc) {
            *error = "'" + option + "' needs a value";
            return false;
        }
        const std::string value = argv[++i];
        uint64_t number = 0;
        // Tried on every value, names and folders too; the outcome matters only to the options
        // that ask for it below. A number that does not parse matches no branch and ends in the
        // "bad option" message, as does '--seeds 0'.
        const bool whole = runner::parseWholeNumber(value, &number);
        if (option == "--seed" && whole) {
            a->seed = number;
        } else if (option == "--seeds" && whole && number > 0) {
            a->seeds = number;
        } else if (option == "--events" && whole) {
            a->events = number;
        } else if (option == "--out") {
            a->out = value;
        } else if (option == "--shrink-seconds" && whole) {
            // Whole seconds only: '1.5' is refused because of its point.
            a->shrinkSeconds = static_cast<double>(number);
        } else if (option == "--content") {
            a->content = value;
        } else if (option == "--replay") {
            a->replay = value;
        } else if (option == "--record") {
            a->record = value;
        } else {
            *error = "bad option '" + option + " " + value + "'";
            return false;
        }
    }
    return true;
}

// The set is sorted, so the same scenes are listed in the same order whatever order they were
// entered in.
std::string joined(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
    return out;
}

// Plays the seed again to the failing event, shrinks what it played and
// writes the script; its name, or empty when it cannot be written.
std::string writeFailure(monkey::Monkey& monkey, const Arguments& a, uint64_t seed, uint64_t event,
                         const std::string& rule, const std::string& failure) {
    // The commands were not kept the first time unless --record was given, and a crashed child
    // took its own with it. Playing the seed again up to the event brings them back.
    std::vector<runner::Command> prefix;
    monkey.run(seed, event, &prefix, rule != monkey::Monkey::kCrash);
    // A duration in floating-point seconds does not turn into the clock's own ticks by itself, so
    // the cast is needed.
    const auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(a.shrinkSeconds));
    const std::vector<runner::Command> shortest = monkey.shrink(seed, prefix, rule, budget);
    // With an error code the call does not throw. A folder that cannot be made shows up when the
    // file in it fails to open.
    std::error_code ec;
    std::filesystem::create_directories(a.out, ec);
    // The name depends on the seed alone: seed 7 with the default folder gives
    // ./monkey-seed-7.script, and a later failure of the same seed replaces it.
    const std::string path =
        (std::filesystem::path(a.out) / ("monkey-seed-" + std::to_string(seed) + ".script"))
            .string();
    std::ofstream file(path, std::ios::binary);
    file << monkey::Monkey::script(seed, "event " + std::to_string(event) + ": " + failure,
                                   shortest);
    if (!file) return {};
    std::printf("seed %llu: the script %s replays it in %zu commands (of %zu)\n",
                static_cast<unsigned long long>(seed), path.c_str(), shortest.size(),
                prefix.size());
    return path;
}

// 0 when the seed's session holds, kFailed when it fails.
int playSeed(monkey::Monkey& monkey, const Arguments& a, uint64_t seed) {
    const auto begin = std::chrono::steady_clock::now();
    std::vector<runner::Command> played;
    const monkey::MonkeyResult result =
        monkey.run(seed, a.events, a.record.empty() ? nullptr : &played);
    // Written before the result is judged, so that a session with a breach is recorded as well. A
    // crash inside run() never gets this far.
    if (!a.record.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(a.record, ec);
        std::ofstream file(
            std::filesystem::path(a.record) / ("session-seed-" + std::to_string(seed) + ".script"),
            std::ios::binary);
        file << monkey::Monkey::script(seed, "the whole session", played);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The casts match %llu, as uint64_t may be a different type of the same size. The rate is 0
    // when the clock has not moved, which avoids a division by zero.
    std::printf("seed %llu: %llu events, %llu frames in %.2f s (%.0f events/s); scenes: %s\n",
                static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(result.events),
                static_cast<unsigned long long>(result.frames), seconds,
                seconds > 0 ? static_cast<double>(result.events) / seconds : 0.0,
                joined(result.scenesEntered).c_str());
    // Counts as a failure of the seed, but there is no failing event to replay and so no script is
    // written.
    if (!result.started) {
        std::printf("seed %llu: the session could not start\n",
                    static_cast<unsigned long long>(seed));
        return kFailed;
    }
    if (!result.breach) return 0;
    std::printf("seed %llu, event %llu: %s\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(result.failingEvent), result.breach.text().c_str());
    // Shrinking may take as long as the time budget and plays the game again; the finding should
    // be out before that starts.
    std::fflush(stdout);
    writeFailure(monkey, a, seed, result.failingEvent, result.breach.rule, result.breach.text());
    return kFailed;
}

// Gives the exit status of the whole program: 0 when the checks hold, 1 for a breach, 2 when the
// file cannot be read or parsed. The seed comes from --seed, as the usage text asks.
int replay(monkey::Monkey& monkey, const Arguments& a) {
    std::ifstream file(a.replay, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "velvetine-monkey: cannot read %s\n", a.replay.c_str());
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    const runner::Script script = runner::parseScript(text.str(), a.replay);
    if (!script.ok()) {
        std::fprintf(stderr, "velvetine-monkey: %s\n", script.error.c_str());
        return 2;
    }
    const monkey::MonkeyResult result = monkey.replay(a.seed, script.commands);
    if (!result.breach) {
        std::printf("%s: %llu commands, everything holds\n", a.replay.c_str(),
                    static_cast<unsigned long long>(result.events));
        return 0;
    }
    std::printf("%s: command %llu: %s\n", a.replay.c_str(),
                static_cast<unsigned long long>(result.failingEvent), result.breach.text().c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments a;
    std::string error;
    // Looked for ahead of parse(), so that the help comes even when other options are wrong.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    if (!parse(argc, argv, &a, &error)) {
        std::fprintf(stderr, "velvetine-monkey: %s\n\n%s", error.c_str(), kUsage);
        return 2;
    }
    runner::Options options;
    options.content = a.content;
    monkey::Monkey monkey(options);
    if (a.print)
        monkey.setOutput([](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
        });
    char self[4096];
    // readlink() writes no terminating zero, so the string is built from the length it returns.
    // When the link cannot be read, the name the program was started with has to do.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    monkey.setProgram(length > 0 ? std::string(self, static_cast<std::size_t>(length)) : argv[0]);
    if (!a.replay.empty()) return replay(monkey, a);

    int status = 0;
    // Has to come before the first child: the event number is noted while a child plays and read
    // here after that child is gone.
    monkey::CrashNote::shareWithChildren();
    // The seeds run upwards from the first: --seed 5 --seeds 3 plays 5, 6 and 7. A failing seed
    // does not stop the loop.
    for (uint64_t seed = a.seed; seed < a.seed + a.seeds; ++seed) {
        if (a.inProcess) {
            if (playSeed(monkey, a, seed) != 0) status = 1;
            continue;
        }
        const monkey::Isolated::Outcome outcome =
            monkey::Isolated::run([&]() { return playSeed(monkey, a, seed); }, false);
        // Done from here by process id, however the child ended, since a crashed one had no chance
        // to tidy up.
        monkey::Monkey::removeScratchFolderOf(outcome.pid);
        // On kFailed the child has reported the breach and gone through writeFailure() itself, so
        // just the status is left to set.
        if (outcome.exited && (outcome.code == 0 || outcome.code == kFailed)) {
            if (outcome.code != 0) status = 1;
            continue;
        }
        // The game crashed (or a sanitizer stopped it): the note says where.
        status = 1;
        // Read before the next child starts, as that one plays the game again.
        const uint64_t event = monkey::CrashNote::event();
        std::printf("seed %llu, event %llu: the game crashed (%s %d)\n",
                    static_cast<unsigned long long>(seed), static_cast<unsigned long long>(event),
                    outcome.exited ? "exit status" : "signal",
                    outcome.exited ? outcome.code : outcome.signal);
        // Puts this line out ahead of whatever the next child prints.
        std::fflush(stdout);
        // Making the script means running into the same crash again, so it is done in a child of
        // its own and the loop survives it. The child's exit code is not looked at; status is 1
        // already.
        const monkey::Isolated::Outcome writer = monkey::Isolated::run(
            [&]() {
                writeFailure(monkey, a, seed, event, monkey::Monkey::kCrash, "the game crashed");
                return 0;
            },
            true);
        monkey::Monkey::removeScratchFolderOf(writer.pid);
    }
    return status;
}
