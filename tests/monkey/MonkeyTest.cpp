/*
 * Tests the monkey end to end: sessions repeat for a seed, failures shrink to short scripts, and
 * the CI seeds reach every scene in the table. Commands recorded by run() are written out as a
 * script, then played again either in-process through replay() or by the velvetine-run program,
 * whose output is read from a pipe. In-process replays keep the checker's added rules; the
 * separate program does not have them, so its printed lines are compared instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Monkey.h"
#include "SceneTable.h"
#include "Session.h"
#include "kestrel/Director.h"

namespace {

// No seed is set here, because run() and replay() take it as an argument.
runner::Options contentOptions() {
    runner::Options options;
    options.content = TEST_CONTENT_DIR;
    return options;
}

// Turns commands into script text, so that two sessions can be compared as plain strings and a
// mismatch prints readably.
std::vector<std::string> lines(const std::vector<runner::Command>& commands) {
    std::vector<std::string> out;
    for (const runner::Command& command : commands)
        out.push_back(runner::writeCommand(command.body));
    return out;
}

// velvetine-run on a script file, as a person replaying it would; its lines.
std::vector<std::string> runnerLines(uint64_t seed, const std::string& script) {
    // The seed's arguments must match the session that recorded the script. The command goes
    // through a shell unquoted, so the paths must not contain spaces; stderr is discarded.
    const std::string command = std::string(VELVETINE_RUN) + " " +
                                monkey::Monkey::runnerArguments(seed) + " --content " +
                                TEST_CONTENT_DIR + " " + script + " 2>/dev/null";
    std::vector<std::string> out;
    FILE* pipe = popen(command.c_str(), "r");
    // A pipe that cannot be opened gives an empty list, which the callers' expectations then
    // report as a mismatch.
    if (!pipe) return out;
    std::string line;
    // The character is held in an int so that EOF stays distinct from every byte value.
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        // A line is added when its newline arrives, so an unfinished last line is left out.
        out.push_back(line);
        line.clear();
    }
    pclose(pipe);
    return out;
}

class MonkeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests running side by side out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("monkey-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path folder_;
};

TEST_F(MonkeyTest, ASeedAlwaysPlaysTheSameSessionAndTheRunnerPlaysItsScriptAlike) {
    monkey::Monkey monkey(contentOptions());
    std::vector<std::string> events;
    monkey.setOutput([&](const std::string& line) { events.push_back(line); });
    std::vector<runner::Command> first, second;
    const monkey::MonkeyResult a = monkey.run(7, 3000, &first);
    // The callback holds events by reference, so the first run is copied before the list is
    // emptied for the second.
    const std::vector<std::string> firstEvents = events;
    events.clear();
    const monkey::MonkeyResult b = monkey.run(7, 3000, &second);
    ASSERT_FALSE(a.failed()) << a.breach.text();
    EXPECT_EQ(a.events, 3000u);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(lines(first), lines(second));
    EXPECT_EQ(firstEvents, events);
    // Another seed, another session.
    std::vector<runner::Command> other;
    monkey.run(8, 3000, &other);
    // Guards the comparisons above: they would also pass if the seed had no influence at all.
    EXPECT_NE(lines(first), lines(other));

    // What the monkey played, written out, is what velvetine-run plays.
    const std::string script = write("seed-7.script", monkey::Monkey::script(7, "none", first));
    EXPECT_EQ(runnerLines(7, script), firstEvents);
}

TEST_F(MonkeyTest, AFailureIsShrunkToAScriptThatReplaysIt) {
    monkey::Monkey monkey(contentOptions());
    // Planted: the chooser must never show.
    monkey.checker().addRule("planted", [] {
        for (const kestrel::Scene* scene : runner::Session::scenesOnStage())
            if (runner::Session::layerClass(scene) == "LevelScreen")
                return std::string("the chooser shows");
        return std::string();
    });
    const monkey::MonkeyResult found = monkey.run(4, 20000);
    ASSERT_TRUE(found.failed()) << "the seed never reached the chooser";
    EXPECT_EQ(found.breach.rule, "planted");

    std::vector<runner::Command> prefix;
    const monkey::MonkeyResult again = monkey.run(found.seed, found.failingEvent, &prefix);
    EXPECT_EQ(again.failingEvent, found.failingEvent);
    // failingEvent counts from 1, so a breach at event 50 needs the first 50 commands, including
    // the one that triggered it.
    ASSERT_EQ(prefix.size(), found.failingEvent);
    const std::vector<runner::Command> shortest =
        monkey.shrink(found.seed, prefix, "planted", std::chrono::seconds(120));
    EXPECT_LT(shortest.size(), prefix.size());
    // A splash tap, a wait, a title tap and a wait are enough.
    EXPECT_LE(shortest.size(), 8u) << "of " << prefix.size() << ":\n"
                                   << monkey::Monkey::script(found.seed, "", shortest);

    const std::string text = monkey::Monkey::script(found.seed, found.breach.text(), shortest);
    const std::string path = write("planted.script", text);
    // Replayed with the checks, it fails as the session did ...
    const runner::Script script = runner::parseScript(text, "planted.script");
    ASSERT_TRUE(script.ok()) << script.error;
    const monkey::MonkeyResult replayed = monkey.replay(found.seed, script.commands);
    EXPECT_EQ(replayed.breach.rule, "planted");
    // The breach must come at the last command: a script of 6 fails at event 6, with nothing left
    // over after it.
    EXPECT_EQ(replayed.failingEvent, shortest.size());
    // ... and velvetine-run brings the chooser on.
    bool chooser = false;
    // velvetine-run knows nothing of the planted rule, so the sign to look for is the chooser's
    // entry in its output.
    for (const std::string& line : runnerLines(found.seed, path))
        chooser = chooser || line.find("scene enter LevelScreen") != std::string::npos;
    EXPECT_TRUE(chooser) << text;
}

// The seeds CI plays, 20,000 events each (8 on the runner's own surface and
// language, the others on other devices): together they reach every scene.
TEST(MonkeySeeds, EverySceneIsReachedAndEverythingHolds) {
    monkey::Monkey monkey(contentOptions());
    std::set<std::string> reached;
    for (uint64_t seed : {1, 2, 8}) {
        const monkey::MonkeyResult result = monkey.run(seed, 20000);
        EXPECT_FALSE(result.failed())
            << "seed " << seed << ", event " << result.failingEvent << ": " << result.breach.text();
        EXPECT_EQ(result.events, 20000u) << "seed " << seed;
        // Scenes are pooled over the seeds, so no single seed has to reach them all.
        reached.insert(result.scenesEntered.begin(), result.scenesEntered.end());
    }
    for (const monkey::SceneEntry& entry : monkey::SceneTable::entries())
        EXPECT_EQ(reached.count(entry.layerClass), 1u) << entry.layerClass;
}

}  // namespace
