#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"
#include "Script.h"
#include "Session.h"
#include "ShellFixture.h"

// The headless runner playing a script on the test's content and writable
// folders, seeded with 1, as the command line would start it.
class RunnerFixture : public ShellFixture {
  protected:
    // The lines the session writes; its notices and exit status are kept.
    std::vector<std::string> play(const std::string& script,
                                  std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.end(), {"--content", TEST_CONTENT_DIR, "--writable",
                                           writableFolder(), "--seed", "1", "-"});
        const runner::ParsedOptions parsed = runner::parseOptions(arguments);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        const runner::Script session = runner::parseScript(script, "session");
        EXPECT_TRUE(session.ok()) << session.error;
        if (!parsed.ok() || !session.ok()) return {};
        std::vector<std::string> lines;
        runner::Session runnerSession(
            parsed.options, [&](const std::string& line) { lines.push_back(line); },
            [&](const std::string& message) { notices.push_back(message); });
        status = runnerSession.run(session);
        return lines;
    }
    std::vector<std::string> notices;
    int status = -1;
};
