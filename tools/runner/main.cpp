// velvetine-run: the game headless, as a host would run it, playing a session
// script and printing every event.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Options.h"
#include "Script.h"
#include "Session.h"

// Exit status 2 means bad options or a script that can't be read or parsed, 1 that the output
// could not be set up; otherwise it is whatever the session's run returned.
int main(int argc, char** argv) {
    const runner::ParsedOptions parsed =
        runner::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // Tested before the errors, so a help request wins over a bad option beside it and exits with
    // 0.
    if (parsed.help) {
        std::fputs(runner::usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.ok()) {
        std::fprintf(stderr, "velvetine-run: %s\n\n%s", parsed.error.c_str(),
                     runner::usage().c_str());
        return 2;
    }
    const runner::Options& options = parsed.options;

    runner::Script script;
    if (options.tour) {
        script = runner::tourScript();
    } else {
        std::stringstream text;
        if (options.script == "-") {
            text << std::cin.rdbuf();
        } else {
            std::ifstream file(options.script, std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "velvetine-run: cannot read %s\n", options.script.c_str());
                return 2;
            }
            text << file.rdbuf();
        }
        script = runner::parseScript(text.str(), options.script == "-" ? "stdin" : options.script);
    }
    if (!script.ok()) {
        std::fprintf(stderr, "velvetine-run: %s\n", script.error.c_str());
        return 2;
    }

    // The events own standard output; whatever the game prints there itself
    // goes to standard error instead, so every output line stays an event.
    std::fflush(stdout);
    // The copy must be taken before dup2 below points descriptor 1 at standard error, or the way
    // to the real output would be lost.
    const int events = dup(STDOUT_FILENO);
    FILE* out = events >= 0 ? fdopen(events, "w") : nullptr;
    // A null stream covers a failed dup as well as a failed fdopen, and dup2 is then not tried.
    if (!out || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fprintf(stderr, "velvetine-run: cannot set up the output\n");
        return 1;
    }
    int status = 0;
    {
        // The output callback holds the bare stream pointer, so this block ends the session before
        // the stream is closed.
        runner::Session session(
            options,
            [out](const std::string& line) {
                std::fputs(line.c_str(), out);
                std::fputc('\n', out);
            },
            [](const std::string& message) {
                std::fprintf(stderr, "velvetine-run: %s\n", message.c_str());
            });
        status = session.run(script);
    }
    // Writes out any events still buffered.
    std::fclose(out);
    return status;
}
