/*
 * Turns engine events into the text of the runner's output. The functions named after an event
 * build its "KIND TEXT" and put names and messages in as they come, except for the arguments of
 * host calls, which are quoted and escaped. line() is the last step: it adds the time and escapes
 * control characters, and that is what keeps an event to a single line. No state is kept between
 * calls.
 */
#include "EventFormat.h"

#include <cstdio>

#include "kestrel/HttpClient.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Value.h"

namespace runner {
namespace {

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        // Plain char may be signed; without the cast the bytes of UTF-8 text, 0x80 and up, could
        // turn negative, pass as less than 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        // Quotes and backslashes are escaped so that the end of an argument can be told from a
        // quote inside it: a"b becomes "a\"b".
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Room for the four characters of a form such as \x1b and the closing zero.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string number(float value) {
    char text[32];
    // %g gives six significant digits at most and drops trailing zeros: 1 is written as 1 and 0.5
    // as 0.5.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

std::string EventFormat::line(double seconds, const std::string& event) {
    char time[48];
    // The blank after the number parts the time from the kind: 1.5 seconds gives "1.500 ".
    std::snprintf(time, sizeof time, "%.3f ", seconds);
    std::string out = time;
    // Some of the game's log lines start or end with a line break; written
    // out as they are they would split one event over two output lines.
    for (const char c : event) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            // A tab goes through unchanged here, unlike in appendQuoted(). Backslashes do too, so
            // what appendQuoted() has escaped is not escaped a second time.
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

std::string EventFormat::hostCall(const kestrel::HostCall& call) {
    // A failed lookup has no arguments to show; the signature is written instead, after a blank
    // and without quotes.
    if (call.kind == kestrel::HostCall::Kind::Missing)
        return "host-missing " + call.classPath + "." + call.method + " " + call.signature;
    std::string out = "host " + call.classPath + "." + call.method + "(";
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        if (i) out += ", ";
        appendQuoted(out, call.arguments[i]);
    }
    out += ")";
    return out;
}

std::string EventFormat::audio(const kestrel::AudioEngine::Event& event) {
    using Kind = kestrel::AudioEngine::Event::Kind;
    // There is no default branch, so a compiler can warn when a new kind is left out. The return
    // below the switch serves a value that matches no case.
    switch (event.kind) {
        case Kind::MusicPlay:
            return "audio music play " + event.file + (event.loop ? " loop" : " once");
        case Kind::MusicPause:
            return "audio music pause";
        case Kind::MusicResume:
            return "audio music resume";
        case Kind::MusicVolume:
            return "audio music volume " + number(event.volume);
        case Kind::EffectPlay:
            // The id ties a later "stop #3" to the "play" that started the effect.
            return "audio effect play " + event.file + (event.loop ? " loop" : " once") + " #" +
                   std::to_string(event.id);
        case Kind::EffectStop:
            return "audio effect stop #" + std::to_string(event.id);
        case Kind::EffectStopAll:
            return "audio effect stop-all";
        case Kind::EffectVolume:
            return "audio effect volume " + number(event.volume);
    }
    return std::string();
}

std::string EventFormat::httpSent(const kestrel::HttpRequest& request) {
    return std::string("http ") + kestrel::HttpRequest::typeName(request.getRequestType()) + " " +
           request.getUrl();
}

std::string EventFormat::defaultsWrite(const std::string& key, const kestrel::Value& value) {
    return "defaults " + key + "=" + value.toText();
}

std::string EventFormat::box(const std::string& message, const std::string& title) {
    // The title is written first, although it is the second parameter.
    return "box " + title + " | " + message;
}

std::string EventFormat::note(const std::string& name) { return "note " + name; }

std::string EventFormat::sceneEnter(const std::string& layerClass) {
    return "scene enter " + layerClass;
}

std::string EventFormat::sceneExit(const std::string& layerClass) {
    return "scene exit " + layerClass;
}

std::string EventFormat::file(const std::string& name) { return "file " + name; }

}  // namespace runner
