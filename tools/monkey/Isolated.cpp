/*
 * Runs work in a forked child and hands back how that child ended, as an exit code or a signal.
 * One path calls a function in the child; the other executes a program and gathers its output
 * through a pipe. Once a child exists, both end in the same wait. Before that, a failure returns
 * early with signal -1 and pid 0.
 */
#include "Isolated.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace monkey {
namespace {

// Waits for the child and says how it ended.
Isolated::Outcome finished(pid_t child, Isolated::Outcome outcome) {
    outcome.pid = static_cast<long>(child);
    int status = 0;
    // A handled signal can interrupt the wait. Without the retry, status would keep its 0, which
    // reads as a normal exit with code 0.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.signal = 0;
    if (WIFEXITED(status)) {
        outcome.exited = true;
        outcome.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

}  // namespace

Isolated::Outcome Isolated::run(const Work& work, bool quiet) {
    Outcome outcome;
    outcome.signal = -1;
    // Output still buffered at the fork would be copied into the child and written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return outcome;
    if (child == 0) {
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO);
        }
        const int code = work();
        // _exit does not flush stdio, so what the work printed would be lost here.
        std::fflush(nullptr);
        // No destructors and no leak check: the parent goes on with the work.
        _exit(code);
    }
    return finished(child, outcome);
}

Isolated::Outcome Isolated::spawn(const std::vector<std::string>& arguments, std::string* output) {
    Outcome outcome;
    outcome.signal = -1;
    if (arguments.empty()) return outcome;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int channel[2];
    if (pipe(channel) != 0) return outcome;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return outcome;
    }
    if (child == 0) {
        // Nothing but what is safe between fork and exec in a threaded process.
        close(channel[0]);
        dup2(channel[1], STDOUT_FILENO);
        dup2(channel[1], STDERR_FILENO);
        close(channel[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The read loop sees the end of the output once no write end is open, so the parent must close
    // its own.
    close(channel[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(channel[0], buffer, sizeof buffer);
        // The pipe is drained even without an output string, or a child that writes much would
        // block on a full pipe.
        if (n > 0 && output) output->append(buffer, static_cast<std::size_t>(n));
        if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    close(channel[0]);
    return finished(child, outcome);
}

}  // namespace monkey
