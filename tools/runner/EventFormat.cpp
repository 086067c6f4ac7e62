#include "EventFormat.h"

#include <cstdio>

namespace runner {

std::string EventFormat::line(double seconds, const std::string& event) {
    char time[48];
    std::snprintf(time, sizeof time, "%.3f ", seconds);
    return time + event;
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
