#pragma once

#include <string>

#include "kestrel/AudioEngine.h"

namespace kestrel {
class HttpRequest;
class Value;
struct HostCall;
}  // namespace kestrel

namespace runner {

// The runner's output: one line per event, "T KIND TEXT", T the virtual time
// in seconds with three decimals. The engine reports its events as they are;
// every text of them is written here.
class EventFormat {
  public:
    // "T KIND TEXT" from the time and an event's "KIND TEXT", always one line:
    // line breaks and other control characters in the text are written as
    // \n, \r and \xNN.
    static std::string line(double seconds, const std::string& event);

    static std::string log(const std::string& text);
    // `host CLASS.METHOD("arg")` for a call, `host-missing CLASS.METHOD
    // SIGNATURE` for a lookup that failed. Quotes, backslashes and control
    // characters in arguments are escaped so that every call stays on one line.
    static std::string hostCall(const kestrel::HostCall& call);
    // E.g. "audio effect play FILE once #3"; volumes in %g form.
    static std::string audio(const kestrel::AudioEngine::Event& event);
    // "http GET <url>", for a request sent.
    static std::string httpSent(const kestrel::HttpRequest& request);
    // "defaults KEY=VALUE", booleans as true/false, numbers in %g form.
    static std::string defaultsWrite(const std::string& key, const kestrel::Value& value);
    // "box TITLE | MESSAGE".
    static std::string box(const std::string& message, const std::string& title);
    // "note NAME".
    static std::string note(const std::string& name);
    // The class of the scene's layer.
    static std::string sceneEnter(const std::string& layerClass);
    static std::string sceneExit(const std::string& layerClass);
    // A file written to the writable folder, by its name there.
    static std::string file(const std::string& name);
};

}  // namespace runner
