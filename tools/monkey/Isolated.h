#pragma once

#include <functional>
#include <string>
#include <vector>

namespace monkey {

// Runs work in a child process, so that a crash of the game ends the child
// and not the monkey.
class Isolated {
  public:
    struct Outcome {
        bool exited = false;  // else it died of `signal`
        int code = 0;
        int signal = 0;
        long pid = 0;  // the child's, once it has gone
        bool crashed() const { return !exited; }
    };
    // The work returns the child's exit code.
    using Work = std::function<int()>;
    // With `quiet`, the child's standard error goes nowhere. Only before the
    // process has started threads of its own (the game's drawing starts
    // some): a forked child has none of them.
    static Outcome run(const Work& work, bool quiet);
    // Another program, with what it writes to standard output and standard
    // error in `output`.
    static Outcome spawn(const std::vector<std::string>& arguments, std::string* output);
};

}  // namespace monkey
