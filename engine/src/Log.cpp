/*
 * Formats log lines and passes each to stderr, if echo is on, and to a single listener. LogCapture
 * takes over that listener slot for its lifetime, keeps the lines for searching and forwards them
 * to the listener it replaced.
 */
#include "kestrel/Log.h"

#include <cstdarg>
#include <cstdio>

namespace kestrel {
namespace {
struct LogState {
    Log::Listener listener;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::write(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        // One extra byte holds the terminator: "abc" is written into 4 and trimmed to 3.
        line.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        line.resize(static_cast<size_t>(length));
    }
    va_end(args);
    writeLine(line);
}

void Log::writeLine(const std::string& line) {
    LogState& s = state();
    if (s.echo) std::fprintf(stderr, "velvetine: %s\n", line.c_str());
    if (s.listener) s.listener(line);
}

void Log::setListener(Listener listener) { state().listener = std::move(listener); }

void Log::setEchoToStderr(bool echo) { state().echo = echo; }

LogCapture::LogCapture() : previous_(state().listener) {
    Log::setListener([this](const std::string& line) {
        lines_.push_back(line);
        if (previous_) previous_(line);
    });
}

// Puts the earlier listener back, so overlapping captures must end in reverse order of creation.
LogCapture::~LogCapture() { Log::setListener(previous_); }

bool LogCapture::contains(const std::string& fragment) const { return count(fragment) > 0; }

std::size_t LogCapture::count(const std::string& fragment) const {
    std::size_t n = 0;
    for (const std::string& line : lines_)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace kestrel
