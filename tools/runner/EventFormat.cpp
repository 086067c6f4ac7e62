#include "EventFormat.h"

#include <cstdio>

namespace runner {

std::string EventFormat::line(double seconds, const std::string& event) {
    char time[48];
    std::snprintf(time, sizeof time, "%.3f ", seconds);
    std::string out = time;
    // Some of the game's log lines start or end with a line break; written
    // out as they are they would split one event over two output lines.
    for (const char c : event) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string EventFormat::log(const std::string& text) { return "log " + text; }

std::string EventFormat::sceneEnter(const std::string& layerClass) {
    return "scene enter " + layerClass;
}

std::string EventFormat::sceneExit(const std::string& layerClass) {
    return "scene exit " + layerClass;
}

std::string EventFormat::file(const std::string& name) { return "file " + name; }

}  // namespace runner
