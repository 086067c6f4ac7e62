/*
 * Reads the runner's command line into an Options value. parseOptions() goes through the arguments
 * once; small readers check the frame size, the stored defaults and the host methods, and the
 * first mistake leaves its message in the result and ends the loop. Whether the script and the
 * tour fit together is judged after the loop, because they may come in either order. Options that
 * are not given keep the initial values of the struct, which usage() repeats by hand.
 */
#include "Options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Script.h"

namespace runner {
namespace {

// Writes width and height only when both are good, so a refused text leaves the earlier size
// alone.
bool frameSize(const std::string& text, int* width, int* height) {
    // Split at the first 'x': in 1x2x3 the second half is 2x3, which is no whole number and is
    // refused. A missing half, as in x1024, is an empty text and fails the same way.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    uint64_t w = 0, h = 0;
    if (!parseWholeNumber(text.substr(0, x), &w) || !parseWholeNumber(text.substr(x + 1), &h))
        return false;
    // Checked while the numbers still have 64 bits, so the casts to int below cannot lose
    // anything.
    if (w == 0 || h == 0 || w > 8192 || h > 8192) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// true, false, an integer or a decimal.
bool defaultValue(const std::string& text, kestrel::Value* out) {
    if (text == "true" || text == "false") {
        *out = kestrel::Value(text == "true");
        return true;
    }
    if (text.empty()) return false;
    // Only the characters of plain decimals get through; strtod() alone would also take inf, nan,
    // hexadecimal and leading blanks.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return false;
    // The conversions set errno on a range error but never clear it, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    const long long integer = std::strtoll(text.c_str(), &end, 10);
    // The whole text was an integer. One that does not fit an int is refused, not stored as a
    // decimal: 3000000000 fails here, while 3000000000.0 stops at the point and goes on to
    // strtod().
    if (*end == '\0') {
        if (errno == ERANGE || integer < INT_MIN || integer > INT_MAX) return false;
        *out = kestrel::Value(static_cast<int>(integer));
        return true;
    }
    // Cleared once more, since strtoll() may have set it for a decimal with a very long whole
    // part.
    errno = 0;
    const double real = std::strtod(text.c_str(), &end);
    // 1e3 arrives here because strtoll() stopped at the 'e', and becomes the decimal 1000, not the
    // integer. A lone '-' converts nothing, leaves end at the start and is refused.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(real)) return false;
    *out = kestrel::Value(static_cast<float>(real));
    return true;
}

// CLASS.METHOD, the class as a path with '/' or with '.'.
bool hostMethod(const std::string& text, std::string* classPath, std::string* method) {
    // The last dot parts class and method, so a/b/C.run and a.b.C.run both give the class path
    // a/b/C and the method run. Neither part may be empty.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    *classPath = text.substr(0, dot);
    for (char& c : *classPath)
        if (c == '.') c = '/';
    *method = text.substr(dot + 1);
    return true;
}

}  // namespace

std::string usage() {
    // Written by hand: a new option, another initial value in Options or a new script command has
    // to be entered here as well.
    return "usage: velvetine-run [OPTIONS] [SCRIPT | -]\n"
           "Starts the game headless as the host does, plays the session script (a file, or\n"
           "standard input for -) and prints every event as \"T KIND TEXT\".\n"
           "\n"
           "  --frame WxH              surface size in pixels (768x1024)\n"
           "  --content DIR            content folder (the build's)\n"
           "  --writable DIR           writable folder (a new temporary folder)\n"
           "  --seed N                 random seed (one from the system, shown on stderr)\n"
           "  --language CODE          the device language the host reports (en)\n"
           "  --default KEY=VALUE      a user default before launch: true, false, an integer\n"
           "                           or a decimal (repeatable)\n"
           "  --missing-host CLASS.METHOD  that host method cannot be found (repeatable)\n"
           "  --analytics-host HOST[:PORT] where analytics hits go (none: no hit is sent)\n"
           "  --shots DIR              folder for the pictures of 'shot' (shots)\n"
           "  --tour                   the built-in session: every scene, a picture of each\n"
           "  --help                   this text\n"
           "\n"
           "Script, one command a line, '#' starts a comment; points are design units, origin\n"
           "bottom left:\n"
           "  wait S | frames N | tap X Y | down X Y [ID] | move X Y [ID] | up X Y [ID]\n"
           "  cancel X Y [ID] | drag X1 Y1 X2 Y2 S [ID] | back | background | foreground\n"
           "  reinit | call ScaleMyView TEXT | call saveShareCallback\n"
           "  call isAdColonyAdAvailable | call AdColonyVideoShown | shot NAME | seed N\n"
           "\n"
           "Exit status: 0 the session was played; 1 it could not be set up (no content or\n"
           "writable folder, no output) or a picture could not be saved; 2 the command line\n"
           "or the script is wrong (nothing was played).\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
    // Options read before a mistake stay in the result; ok() has to be asked before they are used.
    ParsedOptions parsed;
    Options& o = parsed.options;
    bool haveScript = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Takes the next argument as the value, whatever it looks like, and moves i on so that the
        // loop does not read it again. On false the message is set already and the caller just
        // leaves the loop. The reference a still names the option afterwards, which the messages
        // below rely on.
        auto value = [&](std::string* out) {
            if (i + 1 >= arguments.size()) {
                parsed.error = a + " needs a value";
                return false;
            }
            *out = arguments[++i];
            return true;
        };
        std::string v;
        // Does not end the loop: a mistake further on is still reported, so help and an error can
        // both be set.
        if (a == "--help" || a == "-h") {
            parsed.help = true;
        } else if (a == "--tour") {
            o.tour = true;
        } else if (a == "--frame") {
            if (!value(&v)) break;
            if (!frameSize(v, &o.frameWidth, &o.frameHeight)) {
                parsed.error = "--frame wants WxH in pixels, such as 768x1024, not '" + v + "'";
                break;
            }
        } else if (a == "--content" || a == "--writable" || a == "--shots" || a == "--language") {
            if (!value(&v)) break;
            // Four options with the same handling; the reference picks the field. When another one
            // is added, it needs its own arm here, as the last one catches whatever is left.
            std::string& target = a == "--content"    ? o.content
                                  : a == "--writable" ? o.writable
                                  : a == "--shots"    ? o.shots
                                                      : o.language;
            target = v;
            // An empty folder name is refused because in content and writable an empty string
            // stands for "not given". The language may be empty.
            if (target.empty() && a != "--language") {
                parsed.error = a + " needs a folder";
                break;
            }
        } else if (a == "--seed") {
            if (!value(&v)) break;
            if (!parseWholeNumber(v, &o.seed)) {
                parsed.error = "--seed wants a whole number, not '" + v + "'";
                break;
            }
            // Tells '--seed 0' from no seed at all, as both leave 0 in seed.
            o.seedGiven = true;
        } else if (a == "--default") {
            if (!value(&v)) break;
            // Split at the first '='. The key must not be empty; an empty value is turned down by
            // defaultValue().
            const std::size_t equals = v.find('=');
            kestrel::Value stored;
            if (equals == std::string::npos || equals == 0 ||
                !defaultValue(v.substr(equals + 1), &stored)) {
                parsed.error =
                    "--default wants KEY=VALUE with true, false, an integer or a "
                    "decimal, not '" +
                    v + "'";
                break;
            }
            o.defaults.emplace_back(v.substr(0, equals), stored);
        } else if (a == "--missing-host") {
            if (!value(&v)) break;
            std::string classPath, method;
            if (!hostMethod(v, &classPath, &method)) {
                parsed.error = "--missing-host wants CLASS.METHOD, not '" + v + "'";
                break;
            }
            o.missingHost.emplace_back(classPath, method);
        } else if (a == "--analytics-host") {
            if (!value(&v)) break;
            // The flag keeps an empty host that was given apart from an option that was left out.
            o.analyticsHostGiven = true;
            o.analyticsHost = v;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            parsed.error = "unknown option " + a;
            break;
        } else if (haveScript) {
            parsed.error = "one script only ('" + o.script + "' and '" + a + "')";
            break;
        } else {
            o.script = a;
            haveScript = true;
        }
    }
    // Left out after an error, so as not to cover the first message, and for --help, which needs
    // no script.
    if (parsed.ok() && !parsed.help) {
        if (o.tour && haveScript)
            parsed.error = "--tour plays its own session; give no script with it";
        else if (!o.tour && !haveScript)
            parsed.error = "no script: give a file, - for standard input, or --tour";
    }
    return parsed;
}

}  // namespace runner
