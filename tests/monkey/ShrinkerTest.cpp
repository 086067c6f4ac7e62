/*
 * Checks the script shrinker against a made-up failure, with no game running. Command bodies are
 * wrapped into commands and handed to the shrinker with a predicate that says where a list fails;
 * the result is turned back into one line of text to compare. The second test calls the merging of
 * waits on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script.h"
#include "Shrinker.h"

namespace {

namespace cmd = runner::cmd;

std::vector<runner::Command> commands(const std::vector<runner::CommandBody>& bodies) {
    std::vector<runner::Command> out;
    for (const auto& body : bodies) {
        runner::Command command;
        command.body = body;
        out.push_back(command);
    }
    return out;
}

std::string text(const std::vector<runner::Command>& list) {
    std::string out;
    for (const runner::Command& c : list) out += runner::writeCommand(c.body) + "; ";
    return out;
}

// Fails once a tap at x 1 came and, later, at least 30 frames had passed
// after a tap at x 2: the command it fails at, or 0.
uint64_t failsAfterBothTaps(const std::vector<runner::Command>& list) {
    // Order counts: a tap at x 2 before the one at x 1 is ignored, and time before the pair is
    // complete is not added up.
    bool first = false, second = false;
    uint64_t frames = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& body = list[i].body;
        if (const auto* tap = std::get_if<cmd::Tap>(&body)) {
            if (tap->x == 1) first = true;
            if (tap->x == 2 && first) second = true;
        } else if (const auto* f = std::get_if<cmd::Frames>(&body)) {
            if (second) frames += f->count;
        } else if (const auto* w = std::get_if<cmd::Wait>(&body)) {
            if (second) frames += runner::framesFor(w->seconds);
        } else if (const auto* d = std::get_if<cmd::Drag>(&body)) {
            if (second) frames += runner::framesFor(d->seconds);
        }
        // Counted from 1, so that 0 is free to mean no failure.
        if (second && frames >= 30) return i + 1;
    }
    return 0;
}

TEST(Shrinker, KeepsOnlyWhatTheFailureNeeds) {
    std::vector<runner::CommandBody> bodies;
    // These taps run from x 100 to 299 and never match the predicate's 1 or 2.
    for (int i = 0; i < 200; ++i) bodies.push_back(cmd::Tap{100.0f + i, 5});
    bodies.push_back(cmd::Tap{1, 1});
    for (int i = 0; i < 100; ++i) bodies.push_back(cmd::Back{});
    bodies.push_back(cmd::Tap{2, 2});
    // 10 frames, 0.25 s as 15 and 0.1 s as 6 make 31. Any two of them stay below 30, so dropping
    // one loses the failure.
    bodies.push_back(cmd::Frames{10});
    bodies.push_back(cmd::Wait{0.25});
    bodies.push_back(cmd::Drag{0, 0, 5, 5, 0.1, 1});
    for (int i = 0; i < 50; ++i) bodies.push_back(cmd::Reinit{});
    const std::vector<runner::Command> start = commands(bodies);
    ASSERT_GT(failsAfterBothTaps(start), 0u);

    const std::vector<runner::Command> shortest =
        monkey::Shrinker::shrink(start, failsAfterBothTaps, std::chrono::seconds(10));
    // The two taps and the time after them as one wait.
    EXPECT_EQ(text(shortest), "tap 1 1; tap 2 2; frames 31; ") << text(shortest);
}

TEST(Shrinker, WaitsInARowBecomeOne) {
    const auto merged = monkey::Shrinker::mergeWaits(
        commands({cmd::Frames{2}, cmd::Wait{0.5}, cmd::Back{}, cmd::Wait{0}, cmd::Frames{1}}));
    // 2 frames and 0.5 s as 30 make 32; the back key ends that run.
    EXPECT_EQ(text(merged), "frames 32; back; frames 1; ");
}

}  // namespace
