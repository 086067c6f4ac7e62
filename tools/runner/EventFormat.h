#pragma once

#include <string>
#include <vector>

namespace runner {

// The runner's output: one line per event, "T KIND TEXT", T the virtual time
// in seconds with three decimals. Numbers are in %g form.
class EventFormat {
  public:
    // "T KIND TEXT" from the time and an event's "KIND TEXT".
    static std::string line(double seconds, const std::string& event);

    static std::string number(double value);
    // In double quotes; a quote or backslash inside gets a backslash.
    static std::string quoted(const std::string& text);

    static std::string log(const std::string& text);
    // Arguments already in their printed form (quoted() for strings).
    static std::string hostCall(const std::string& classPath, const std::string& method,
                                const std::vector<std::string>& arguments);
    static std::string hostMissing(const std::string& classPath, const std::string& method,
                                   const std::string& signature);
    static std::string musicPlay(const std::string& file, bool loop);
    static std::string musicVolume(double volume);
    static std::string musicPause();
    static std::string musicResume();
    static std::string effectPlay(const std::string& file, bool loop, unsigned id);
    static std::string effectStop(unsigned id);
    static std::string effectStopAll();
    static std::string effectVolume(double volume);
    static std::string httpGet(const std::string& url);
    static std::string sceneEnter(const std::string& layerClass);
    static std::string sceneExit(const std::string& layerClass);
    static std::string defaultsBool(const std::string& key, bool value);
    static std::string defaultsInt(const std::string& key, long long value);
    static std::string defaultsFloat(const std::string& key, double value);
    static std::string box(const std::string& title, const std::string& message);
    static std::string file(const std::string& name);
    static std::string note(const std::string& name);
};

}  // namespace runner
