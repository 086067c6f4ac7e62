#include "Shrinker.h"

#include <algorithm>

namespace monkey {

std::vector<runner::Command> Shrinker::shrink(std::vector<runner::Command> commands,
                                              const Trial& trial,
                                              std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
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
            const uint64_t failsAt = candidate.empty() ? 0 : trial(candidate);
            if (failsAt > 0) {
                candidate.resize(static_cast<std::size_t>(failsAt));
                commands = std::move(candidate);
                dropped = true;
                end = std::min(begin, commands.size());
            } else {
                end = begin;
            }
        }
        if (!dropped) chunk /= 2;
        chunk = std::min(chunk, commands.size() / 2 > 0 ? commands.size() / 2 : 1);
        if (commands.size() <= 1 && !dropped) break;
    }
    return commands;
}

}  // namespace monkey
