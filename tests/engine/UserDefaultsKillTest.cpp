#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "EngineFixture.h"
#include "kestrel/Paths.h"
#include "kestrel/PropertyList.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {

constexpr int kPadding = 1500;  // keys beside the counter: a store of about 60 kB

// Writes and flushes the store for ever, telling the parent the counter of
// every flush that has returned. Never returns.
[[noreturn]] void writeForever(int ackFd, int start) {
    UserDefaults& store = UserDefaults::shared();
    for (int k = start;; ++k) {
        store.setInt("counter", k);
        for (int i = 0; i < kPadding; ++i) store.setInt("pad" + std::to_string(i), k + i);
        if (!store.flush()) _exit(3);
        if (write(ackFd, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) _exit(4);
    }
}

class UserDefaultsKillTest : public EngineFixture {};

// A phone kills the game whenever it likes. Whatever the moment, the store
// reads back whole: the last flush that completed, or at worst the one
// before it; never empty, never broken, never set aside as corrupt.
TEST_F(UserDefaultsKillTest, TheStoreSurvivesAKillAtAnyMoment) {
    const std::string path = UserDefaults::shared().path();
    std::mt19937 random(20261230);
    int lastCompleted = 0;
    for (int round = 0; round < 300; ++round) {
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(acks[0]);
            // Read the store as a new process would.
            kestrel::testing::reset(UserDefaults::shared());
            writeForever(acks[1], lastCompleted + 1);
        }
        close(acks[1]);
        // Let a few flushes complete, then kill somewhere inside the next.
        const int waitFor = 1 + static_cast<int>(random() % 3);
        int seen = lastCompleted;
        for (int i = 0; i < waitFor; ++i)
            if (read(acks[0], &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen)) break;
        for (volatile unsigned spin = random() % 400000; spin > 0; --spin) {
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        // Acks written before the kill but not read yet count as completed.
        int more = 0;
        while (read(acks[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) seen = more;
        close(acks[0]);

        const PropertyList::Result read = PropertyList::readPath(path, true);
        ASSERT_TRUE(read.ok()) << "round " << round << ": " << read.reason;
        const int counter = read.value.get("counter").toInt(-1);
        // The flush in progress may have reached its rename before the kill.
        EXPECT_TRUE(counter == seen || counter == seen + 1)
            << "round " << round << ": store holds " << counter << ", last completed " << seen;
        EXPECT_EQ(read.value.size(), static_cast<std::size_t>(kPadding + 1)) << round;
        EXPECT_EQ(read.value.get("pad7").toInt(-1), counter + 7) << round;
        lastCompleted = counter;
    }
    for (const auto& entry : std::filesystem::directory_iterator(writableFolder()))
        EXPECT_EQ(entry.path().filename().string().find(UserDefaults::kCorruptSuffix),
                  std::string::npos)
            << entry.path();
    // What a new process reads: the last store, through the engine itself.
    kestrel::testing::reset(UserDefaults::shared());
    EXPECT_EQ(UserDefaults::shared().getInt("counter"), lastCompleted);
}

}  // namespace
