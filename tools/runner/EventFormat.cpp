#include "EventFormat.h"

#include <cstdio>

namespace runner {

std::string EventFormat::line(double seconds, const std::string& event) {
    char time[48];
    std::snprintf(time, sizeof time, "%.3f ", seconds);
    return time + event;
}

std::string EventFormat::number(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string EventFormat::quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string EventFormat::log(const std::string& text) { return "log " + text; }

std::string EventFormat::hostCall(const std::string& classPath, const std::string& method,
                                  const std::vector<std::string>& arguments) {
    std::string out = "host " + classPath + "." + method + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i) out += ", ";
        out += arguments[i];
    }
    return out + ")";
}

std::string EventFormat::hostMissing(const std::string& classPath, const std::string& method,
                                     const std::string& signature) {
    return "host-missing " + classPath + "." + method + " " + signature;
}

std::string EventFormat::musicPlay(const std::string& file, bool loop) {
    return "audio music play " + file + (loop ? " loop" : " once");
}
std::string EventFormat::musicVolume(double volume) {
    return "audio music volume " + number(volume);
}
std::string EventFormat::musicPause() { return "audio music pause"; }
std::string EventFormat::musicResume() { return "audio music resume"; }

std::string EventFormat::effectPlay(const std::string& file, bool loop, unsigned id) {
    return "audio effect play " + file + (loop ? " loop" : " once") + " #" + std::to_string(id);
}
std::string EventFormat::effectStop(unsigned id) {
    return "audio effect stop #" + std::to_string(id);
}
std::string EventFormat::effectStopAll() { return "audio effect stop-all"; }
std::string EventFormat::effectVolume(double volume) {
    return "audio effect volume " + number(volume);
}

std::string EventFormat::httpGet(const std::string& url) { return "http GET " + url; }

std::string EventFormat::sceneEnter(const std::string& layerClass) {
    return "scene enter " + layerClass;
}
std::string EventFormat::sceneExit(const std::string& layerClass) {
    return "scene exit " + layerClass;
}

std::string EventFormat::defaultsBool(const std::string& key, bool value) {
    return "defaults " + key + "=" + (value ? "true" : "false");
}
std::string EventFormat::defaultsInt(const std::string& key, long long value) {
    return "defaults " + key + "=" + std::to_string(value);
}
std::string EventFormat::defaultsFloat(const std::string& key, double value) {
    return "defaults " + key + "=" + number(value);
}

std::string EventFormat::box(const std::string& title, const std::string& message) {
    return "box " + title + " | " + message;
}
std::string EventFormat::file(const std::string& name) { return "file " + name; }
std::string EventFormat::note(const std::string& name) { return "note " + name; }

}  // namespace runner
