#pragma once

#include <string>

namespace runner {

// The runner's output: one line per event, "T KIND TEXT", T the virtual time
// in seconds with three decimals. The engine's recorders give the text of
// their own events (host calls, audio, HTTP, user defaults, boxes, notes);
// these are the rest.
class EventFormat {
  public:
    // "T KIND TEXT" from the time and an event's "KIND TEXT", always one line:
    // line breaks and other control characters in the text are written as
    // \n, \r and \xNN.
    static std::string line(double seconds, const std::string& event);

    static std::string log(const std::string& text);
    // The class of the scene's layer.
    static std::string sceneEnter(const std::string& layerClass);
    static std::string sceneExit(const std::string& layerClass);
    // A file written to the writable folder, by its name there.
    static std::string file(const std::string& name);
};

}  // namespace runner
