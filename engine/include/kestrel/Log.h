#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestrel {

// The platform log: printf-style lines, written to standard error with the
// tag, and handed to whoever listens (the runner, the tests).
class Log {
  public:
    using Listener = std::function<void(const std::string& line)>;

    static void write(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void writeLine(const std::string& line);

    // Replaces the listener; an empty one stops listening.
    static void setListener(Listener listener);
    // Standard error can be quietened (tests keep their output readable).
    static void setEchoToStderr(bool echo);
};

// Collects every log line while it lives; restores the previous listener.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    std::size_t count(const std::string& fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    Log::Listener previous_;
};

}  // namespace kestrel

// The engine's printf-style log entry point.
#define KLOG(...) ::kestrel::Log::write(__VA_ARGS__)
