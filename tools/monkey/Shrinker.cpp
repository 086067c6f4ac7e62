/*
 * Shortens a failing list of commands by trying smaller candidates and keeping those that still
 * fail. Waits are merged and whole kinds dropped first, as one trial there can remove many
 * commands; then chunks go, from half the list down to single commands. Each success also cuts the
 * list after the command it failed at. The deadline is looked at between trials, so a trial under
 * way runs to its end, and the merging of waits does not look at it.
 */
#include "Shrinker.h"

#include <algorithm>

namespace monkey {

std::vector<runner::Command> Shrinker::shrink(std::vector<runner::Command> commands,
                                              const Trial& trial,
                                              std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    auto tidy = [&] {
        std::vector<runner::Command> merged = mergeWaits(commands);
        // An equal length means that no waits were joined, so a trial would gain nothing.
        if (merged.size() == commands.size()) return;
        if (const uint64_t failsAt = trial(merged)) {
            merged.resize(static_cast<std::size_t>(failsAt));
            commands = std::move(merged);
        }
    };
    tidy();
    dropKinds(commands, trial, deadline);
    std::size_t chunk = commands.size() / 2;
    while (chunk >= 1 && std::chrono::steady_clock::now() < deadline) {
        bool dropped = false;
        // From the end: the commands near the failure matter most, and what
        // goes there does not shift the earlier ones.
        std::size_t end = commands.size();
        while (end > 0 && std::chrono::steady_clock::now() < deadline) {
            const std::size_t begin = end > chunk ? end - chunk : 0;
            std::vector<runner::Command> candidate(commands.begin(),
                                                   commands.begin() + static_cast<long>(begin));
            candidate.insert(candidate.end(), commands.begin() + static_cast<long>(end),
                             commands.end());
            // An empty list counts as not failing without a trial, so at least one command stays.
            const uint64_t failsAt = candidate.empty() ? 0 : trial(candidate);
            if (failsAt > 0) {
                candidate.resize(static_cast<std::size_t>(failsAt));
                commands = std::move(candidate);
                dropped = true;
                // The part from begin on has been dealt with at this size, so the pass goes on
                // below it. The cut may have gone deeper: of 20 commands with chunk 10, a
                // candidate that fails at 7 leaves 7, and end becomes 7, not 10.
                end = std::min(begin, commands.size());
            } else {
                end = begin;
            }
        }
        // After a drop the same size gets another pass, since commands that were needed before may
        // now be free to go. At size 1 a pass without a drop makes the chunk 0, which ends the
        // loop.
        if (!dropped) chunk /= 2;
        // A chunk as long as the shortened list would give just an empty candidate: 7 commands
        // left bring a chunk of 10 down to 3.
        chunk = std::min(chunk, commands.size() / 2 > 0 ? commands.size() / 2 : 1);
        if (commands.size() <= 1 && !dropped) break;
    }
    // A drag that only lets time pass becomes that time.
    for (std::size_t i = commands.size(); i-- > 0 && std::chrono::steady_clock::now() < deadline;) {
        const auto* drag = std::get_if<runner::cmd::Drag>(&commands[i].body);
        if (!drag) continue;
        std::vector<runner::Command> candidate = commands;
        const uint64_t frames = runner::framesFor(drag->seconds);
        candidate[i].body = runner::cmd::Frames{frames == 0 ? 1 : frames};
        if (const uint64_t failsAt = trial(candidate)) {
            candidate.resize(std::min(candidate.size(), static_cast<std::size_t>(failsAt)));
            commands = std::move(candidate);
            // The cut can leave fewer commands than i; the clamp keeps the next index inside the
            // list.
            i = std::min(i, commands.size());
        }
    }
    // Dropped commands and replaced drags can leave waits side by side that were apart before.
    tidy();
    return commands;
}

void Shrinker::dropKinds(std::vector<runner::Command>& commands, const Trial& trial,
                         std::chrono::steady_clock::time_point deadline) {
    // A kind: a command type, or for touches one phase or one finger.
    using Kind = std::pair<int, int>;
    // The numbers 100 and 200 keep phases and fingers from being taken for each other. A touch and
    // a drag by finger 2 share {200, 2}, so dropping that finger removes both.
    auto kindsOf = [](const runner::Command& command) {
        std::vector<Kind> kinds = {{static_cast<int>(command.body.index()), -1}};
        if (const auto* touch = std::get_if<runner::cmd::Touch>(&command.body)) {
            kinds.push_back({100, static_cast<int>(touch->phase)});
            kinds.push_back({200, touch->id});
        } else if (const auto* drag = std::get_if<runner::cmd::Drag>(&command.body)) {
            kinds.push_back({200, drag->id});
        }
        return kinds;
    };
    std::vector<Kind> seen;
    for (const runner::Command& command : commands)
        for (const Kind& kind : kindsOf(command))
            if (std::find(seen.begin(), seen.end(), kind) == seen.end()) seen.push_back(kind);
    for (const Kind& kind : seen) {
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::vector<runner::Command> candidate;
        for (const runner::Command& command : commands) {
            const std::vector<Kind> kinds = kindsOf(command);
            if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                candidate.push_back(command);
        }
        // An earlier success may already have removed this kind, and a kind found in every command
        // would leave nothing; neither needs a trial.
        if (candidate.size() == commands.size() || candidate.empty()) continue;
        if (const uint64_t failsAt = trial(candidate)) {
            candidate.resize(std::min(candidate.size(), static_cast<std::size_t>(failsAt)));
            commands = std::move(candidate);
        }
    }
}

// Every wait is turned into frames before adding, so each is rounded as it would be alone. Frames
// 5, Frames 3, a touch, Frames 2 become Frames 8, the touch, Frames 2.
std::vector<runner::Command> Shrinker::mergeWaits(const std::vector<runner::Command>& commands) {
    std::vector<runner::Command> out;
    bool merging = false;
    for (const runner::Command& command : commands) {
        uint64_t frames = 0;
        bool wait = true;
        if (const auto* w = std::get_if<runner::cmd::Wait>(&command.body))
            frames = runner::framesFor(w->seconds);
        else if (const auto* f = std::get_if<runner::cmd::Frames>(&command.body))
            frames = f->count;
        else
            wait = false;
        if (!wait) {
            out.push_back(command);
            merging = false;
            continue;
        }
        if (merging) {
            // While merging is set, the last element is the Frames command pushed below, so the
            // get cannot throw.
            std::get<runner::cmd::Frames>(out.back().body).count += frames;
            continue;
        }
        runner::Command merged;
        merged.body = runner::cmd::Frames{frames};
        out.push_back(merged);
        merging = true;
    }
    return out;
}

}  // namespace monkey
