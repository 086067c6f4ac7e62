#include "Isolated.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace monkey {

Isolated::Outcome Isolated::run(const Work& work, bool quiet) {
    Outcome outcome;
    int channel[2];
    if (pipe(channel) != 0) {
        outcome.signal = -1;
        return outcome;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        outcome.signal = -1;
        return outcome;
    }
    if (child == 0) {
        close(channel[0]);
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO);
        }
        uint64_t value = 0;
        const int code = work(&value);
        if (write(channel[1], &value, sizeof value) != static_cast<ssize_t>(sizeof value))
            _exit(code);
        std::fflush(nullptr);
        // No destructors and no leak check: the parent goes on with the work.
        _exit(code);
    }
    close(channel[1]);
    uint64_t value = 0;
    if (read(channel[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        outcome.value = value;
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) {
        outcome.exited = true;
        outcome.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

}  // namespace monkey
