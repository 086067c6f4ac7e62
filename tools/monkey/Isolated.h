#pragma once

#include <cstdint>
#include <functional>

namespace monkey {

// Runs work in a child process, so that a crash of the game ends the child
// and not the monkey. The child hands back one number.
class Isolated {
  public:
    struct Outcome {
        bool exited = false;  // else it died of `signal`
        int code = 0;
        int signal = 0;
        uint64_t value = 0;  // what the child sent, 0 when nothing
        bool crashed() const { return !exited; }
    };
    // The work returns the child's exit code and may send a number on.
    using Work = std::function<int(uint64_t* value)>;
    // With `quiet`, the child's standard error goes nowhere (the sanitizers'
    // reports of the crashes being shrunk).
    static Outcome run(const Work& work, bool quiet);
};

}  // namespace monkey
