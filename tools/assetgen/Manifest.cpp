/*
 * Reads the placeholder manifest text into a flat list of entries, one for each file to make. Each
 * line is split into tokens, checked and parsed once into a base entry, which is then copied for
 * every name its range expands to. The helpers report failure by returning false, mostly with a
 * reason in a shared string, and parseManifest puts the file and line number in front of it.
 * Parsing stops at the first bad line. Names are compared for duplicates only after all manifests
 * are loaded, so a clash between two files is found as well.
 */
#include "Manifest.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace assetgen {
namespace {

// The carriage return counts as a blank, so files with Windows line ends parse the same way.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line into tokens at blanks outside double quotes and drops the
// comment. A '#' starts a comment at the line's start or before a blank, so
// colours such as #8a6fb0 stay tokens.
bool tokenize(const std::string& line, std::vector<std::string>& tokens, std::string& why) {
    std::string current;
    bool inQuote = false;
    bool inToken = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Only a '#' that begins a token can start a comment; one inside a token or inside quotes
        // is kept as text. As the first token of a line it needs no blank after it.
        if (!inQuote && c == '#' && !inToken) {
            bool next = i + 1 < line.size();
            if (tokens.empty() || !next || isBlank(line[i + 1])) break;
        }
        // The quotes stay in the token, so unquote can later tell a quoted name from a bare word.
        // Blanks between them do not split: label="Big hat" is one token.
        if (c == '"') {
            inQuote = !inQuote;
            current += c;
            inToken = true;
        } else if (!inQuote && isBlank(c)) {
            if (inToken) tokens.push_back(current);
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (inQuote) {
        why = "unterminated quote";
        return false;
    }
    if (inToken) tokens.push_back(current);
    return true;
}

// Accepts a whole decimal number from -1000000 to 1000000. The limit keeps the sums and
// differences that callers form from two such values well inside an int.
bool parseInt(const std::string& s, int& value) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old value would look like a failure
    // here.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < -1000000 || v > 1000000) return false;
    value = static_cast<int>(v);
    return true;
}

// Reads the two characters at the given position; the caller makes sure that they exist. For "8a"
// the value goes 8, then 8 * 16 + 10 = 138.
bool parseHexByte(const std::string& s, std::size_t at, std::uint8_t& out) {
    int v = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        char c = s[i];
        v *= 16;
        if (c >= '0' && c <= '9') {
            v += c - '0';
        } else if (c >= 'a' && c <= 'f') {
            v += c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            v += c - 'A' + 10;
        } else {
            return false;
        }
    }
    out = static_cast<std::uint8_t>(v);
    return true;
}

// The clear flag separates the word "clear" from a colour written with zero alpha, since both end
// up with alpha 0. The colour may be partly written when this returns false.
bool parseColour(const std::string& s, Colour& c, bool& clear) {
    clear = false;
    if (s == "clear") {
        c = Colour{};
        clear = true;
        return true;
    }
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Opaque unless the nine-character form supplies its own alpha below.
    c.a = 255;
    return parseHexByte(s, 1, c.r) && parseHexByte(s, 3, c.g) && parseHexByte(s, 5, c.b) &&
           (s.size() == 7 || parseHexByte(s, 7, c.a));
}

std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, ',')) parts.push_back(part);
    // getline yields no empty last field, so it is added here. "1,2," then gives three parts, and
    // the empty one fails as a number instead of passing unnoticed.
    if (!s.empty() && s.back() == ',') parts.push_back("");
    return parts;
}

// Converts to hue, saturation and value, turns the hue and converts back; alpha is kept. Pure red
// turned by 33 degrees gets h = 33 and x = 0.55, which gives 255, 140, 0.
Colour turnHue(Colour c, double degrees) {
    double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double d = mx - mn;
    if (d <= 0.0) return c;  // greys and white have no hue to turn
    double h;
    if (mx == r) {
        h = std::fmod((g - b) / d, 6.0);
    } else if (mx == g) {
        h = (b - r) / d + 2.0;
    } else {
        h = (r - g) / d + 4.0;
    }
    h = std::fmod(h * 60.0 + degrees, 360.0);
    // fmod keeps the sign of its first argument, and the hue is negative for reds that lean to
    // blue.
    if (h < 0) h += 360.0;
    double s = d / mx, v = mx;
    double x = v * s * (1.0 - std::fabs(std::fmod(h / 60.0, 2.0) - 1.0));
    double m = v - v * s;
    double rr = 0, gg = 0, bb = 0, cc = v * s;
    // A tiny negative hue plus 360 can round to exactly 360, which would be sector 6; the
    // remainder brings it back to 0.
    int sector = static_cast<int>(h / 60.0) % 6;
    switch (sector) {
        case 0:
            rr = cc, gg = x;
            break;
        case 1:
            rr = x, gg = cc;
            break;
        case 2:
            gg = cc, bb = x;
            break;
        case 3:
            gg = x, bb = cc;
            break;
        case 4:
            rr = x, bb = cc;
            break;
        default:
            rr = cc, bb = x;
            break;
    }
    // The clamp absorbs rounding errors that push a channel slightly outside 0 to 1 before the
    // conversion to a byte.
    auto to8 = [](double v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    return Colour{to8(rr + m), to8(gg + m), to8(bb + m), c.a};
}

// Expands "{A..B}" or "{a,b,c}" in a name; a name without braces gives itself
// with number -1.
bool expandRange(const std::string& name, std::vector<std::pair<std::string, int>>& out,
                 std::string& why) {
    std::size_t open = name.find('{');
    std::size_t close = name.find('}');
    if (open == std::string::npos && close == std::string::npos) {
        out.emplace_back(name, -1);
        return true;
    }
    // Catches a missing or reversed brace as well as a second range.
    if (open == std::string::npos || close == std::string::npos || close < open ||
        name.find('{', open + 1) != std::string::npos ||
        name.find('}', close + 1) != std::string::npos) {
        why = "a name holds at most one range {A..B} or {a,b,c}";
        return false;
    }
    std::string inner = name.substr(open + 1, close - open - 1);
    std::vector<int> numbers;
    std::size_t dots = inner.find("..");
    if (dots != std::string::npos) {
        // Both ends count, so {1..3} gives 1, 2 and 3, and the limit allows at most 1001 names.
        // The subtraction cannot overflow because parseInt bounds both ends.
        int from = 0, to = 0;
        if (!parseInt(inner.substr(0, dots), from) || !parseInt(inner.substr(dots + 2), to) ||
            from > to || to - from > 1000) {
            why = "bad range {" + inner + "}";
            return false;
        }
        for (int i = from; i <= to; ++i) numbers.push_back(i);
    } else {
        for (const std::string& p : splitCommas(inner)) {
            int v = 0;
            if (!parseInt(p, v)) {
                why = "bad range {" + inner + "}";
                return false;
            }
            numbers.push_back(v);
        }
    }
    // Numbers are printed without leading zeros: "hat{01..03}.png" gives hat1.png, hat2.png and
    // hat3.png. A number repeated in a list yields the same name twice, which loadManifests
    // rejects.
    for (int n : numbers) {
        out.emplace_back(name.substr(0, open) + std::to_string(n) + name.substr(close + 1), n);
    }
    return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs on names whose range is already expanded. Sub-folders are allowed, but no part may be
// empty, "." or "..", and the extension is compared with its case.
bool checkName(const std::string& name, bool picture, std::string& why) {
    // The trailing slash needs its own test, because the getline loop below never sees the empty
    // part after it.
    if (name.empty() || name.front() == '/' || name.back() == '/') {
        why = "bad file name \"" + name + "\"";
        return false;
    }
    std::istringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") {
            why = "bad file name \"" + name + "\"";
            return false;
        }
    }
    bool ok = picture
                  ? (endsWith(name, ".png") || endsWith(name, ".jpg"))
                  : (endsWith(name, ".mp3") || endsWith(name, ".m4a") || endsWith(name, ".wav"));
    if (!ok) {
        why = picture ? "a picture name ends in .png or .jpg: \"" + name + "\""
                      : "a sound name ends in .mp3, .m4a or .wav: \"" + name + "\"";
    }
    return ok;
}

// The folder is cut first, so a dot in a folder name is not taken for the extension:
// "v1.2/hat.png" gives "hat".
std::string stem(const std::string& name) {
    std::size_t slash = name.rfind('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

bool unquote(const std::string& token, std::string& out) {
    if (token.size() < 2 || token.front() != '"' || token.back() != '"') return false;
    out = token.substr(1, token.size() - 2);
    // A quote left inside means the token was pieced together from several quoted runs, such as
    // "a""b".
    return out.find('"') == std::string::npos;
}

// Parses one shape option and checks it against the picture's size, so width and height must be
// set in p before. Any key not named below is treated as a mark; parsePicture passes no others.
bool parseShape(const std::string& key, const std::string& value, const PictureSpec& p,
                Shape& shape, std::string& why) {
    std::vector<std::string> parts = splitCommas(value);
    std::size_t numbers = 4;
    if (key == "rect") {
        shape.kind = Shape::Kind::Rect;
    } else if (key == "ellipse") {
        shape.kind = Shape::Kind::Ellipse;
    } else if (key == "line") {
        shape.kind = Shape::Kind::Line;
        numbers = 5;
    } else if (key == "hole") {
        shape.kind = Shape::Kind::Hole;
    } else {
        shape.kind = Shape::Kind::Mark;
        numbers = 2;
    }
    bool colourAllowed = shape.kind != Shape::Kind::Hole && shape.kind != Shape::Kind::Mark;
    if (parts.size() != numbers && !(colourAllowed && parts.size() == numbers + 1)) {
        why = key + "= takes " + std::to_string(numbers) + " numbers" +
              (colourAllowed ? " and an optional colour" : "");
        return false;
    }
    for (std::size_t i = 0; i < numbers; ++i) {
        if (!parseInt(parts[i], shape.v[i])) {
            why = "bad number \"" + parts[i] + "\" in " + key + "=";
            return false;
        }
    }
    if (parts.size() == numbers + 1) {
        bool clear = false;
        if (!parseColour(parts[numbers], shape.colour, clear)) {
            why = "bad colour \"" + parts[numbers] + "\" in " + key + "=";
            return false;
        }
        // Without this flag the shape's colour is just its default and says nothing about what was
        // written.
        shape.hasColour = true;
    }
    const int* v = shape.v;
    bool inside;
    if (shape.kind == Shape::Kind::Line) {
        // End points may lie on the right or bottom edge itself. The stroke's width must be
        // positive but is not measured against the picture.
        inside = v[0] >= 0 && v[1] >= 0 && v[2] >= 0 && v[3] >= 0 && v[0] <= p.width &&
                 v[2] <= p.width && v[1] <= p.height && v[3] <= p.height && v[4] > 0;
    } else if (shape.kind == Shape::Kind::Mark) {
        // A mark names a single pixel, so unlike a line's end it must be below the width and
        // height.
        inside = v[0] >= 0 && v[1] >= 0 && v[0] < p.width && v[1] < p.height;
    } else {
        // In a picture 64 wide, rect=56,0,8,8 just fits (56 + 8 = 64), while rect=60,0,8,8 reaches
        // 68 and is refused.
        inside = v[0] >= 0 && v[1] >= 0 && v[2] > 0 && v[3] > 0 && v[0] + v[2] <= p.width &&
                 v[1] + v[3] <= p.height;
    }
    if (!inside) {
        why = key + "=" + value + " does not lie inside the " + std::to_string(p.width) + "x" +
              std::to_string(p.height) + " picture";
        return false;
    }
    return true;
}

// Expects parseManifest to have checked the first two tokens. Shapes pile up in the order written,
// while a repeated bg, ink, label or labelbox replaces the earlier one.
bool parsePicture(const std::vector<std::string>& t, PictureSpec& p, bool& vary, std::string& why) {
    if (t.size() < 4) {
        why = "a picture line is: picture \"NAME\" WxH COLOUR [options]";
        return false;
    }
    std::size_t x = t[2].find('x');
    // The size is settled before the options, since parseShape measures each shape against it.
    if (x == std::string::npos || !parseInt(t[2].substr(0, x), p.width) ||
        !parseInt(t[2].substr(x + 1), p.height) || p.width < 1 || p.height < 1 || p.width > 4096 ||
        p.height > 4096) {
        why = "bad size \"" + t[2] + "\" (WxH, 1 to 4096 each)";
        return false;
    }
    if (!parseColour(t[3], p.colour, p.clear)) {
        why = "bad colour \"" + t[3] + "\" (#rrggbb, #rrggbbaa or clear)";
        return false;
    }
    vary = false;
    for (std::size_t i = 4; i < t.size(); ++i) {
        const std::string& opt = t[i];
        // Only the first '=' splits, so a label text may contain more of them. Without one, npos
        // makes the key the whole option.
        std::size_t eq = opt.find('=');
        std::string key = opt.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : opt.substr(eq + 1);
        // Tells "rect" from "rect=": both have an empty value, but they get different messages.
        bool hasValue = eq != std::string::npos;
        if (key == "rect" || key == "ellipse" || key == "line" || key == "hole" || key == "mark") {
            Shape s;
            if (!hasValue || !parseShape(key, value, p, s, why)) {
                if (!hasValue) why = key + " needs =values";
                return false;
            }
            p.shapes.push_back(s);
        } else if (key == "labelbox" && hasValue) {
            Shape box;
            // Borrows the rect rules for the numbers and bounds, then replaces the message, which
            // would otherwise speak of rect.
            if (!parseShape("rect", value, p, box, why)) {
                why = "labelbox=X,Y,W,H must lie inside the picture";
                return false;
            }
            p.hasLabelBox = true;
            std::copy(box.v, box.v + 4, p.labelBox);
        } else if ((key == "bg" || key == "ink") && hasValue) {
            bool clear = false;
            // One branch serves both options; the matching has-flag is set only once the colour
            // has parsed.
            Colour& c = key == "bg" ? p.ground : p.ink;
            if (!parseColour(value, c, clear)) {
                why = "bad colour \"" + value + "\" in " + key + "=";
                return false;
            }
            (key == "bg" ? p.hasGround : p.hasInk) = true;
        } else if (key == "label" && hasValue) {
            if (!unquote(value, p.labelText)) {
                why = "label=\"TEXT\" needs its quotes";
                return false;
            }
        } else if (opt == "nolabel") {
            p.label = false;
        } else if (opt == "glow") {
            p.glow = true;
        } else if (opt == "vary") {
            vary = true;
        } else {
            why = "unknown option \"" + opt + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

bool parseManifest(const std::string& file, const std::string& text, std::vector<Entry>& out,
                   std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // file.
        ++number;
        std::string why;
        std::vector<std::string> t;
        // Reads why at the time of the call, so each caller sets the reason first and then returns
        // the result.
        auto fail = [&]() {
            error = file + ":" + std::to_string(number) + ": " + why;
            return false;
        };
        if (!tokenize(line, t, why)) return fail();
        if (t.empty()) continue;
        if (t[0] != "picture" && t[0] != "sound") {
            why = "unknown entry \"" + t[0] + "\" (picture or sound)";
            return fail();
        }
        bool picture = t[0] == "picture";
        std::string name;
        if (t.size() < 2 || !unquote(t[1], name)) {
            why = "the file name comes second, in double quotes";
            return fail();
        }
        // Holds what all names of the line share; only the name, the default label and the varied
        // colour differ between the copies.
        Entry base;
        base.kind = picture ? Entry::Kind::Picture : Entry::Kind::Sound;
        base.file = file;
        base.line = number;
        bool vary = false;
        if (picture) {
            if (!parsePicture(t, base.picture, vary, why)) return fail();
        } else {
            char* end = nullptr;
            if (t.size() != 3) {
                why = "a sound line is: sound \"NAME\" SECONDS";
                return fail();
            }
            base.seconds = std::strtod(t[2].c_str(), &end);
            // Written as a negated comparison so that NaN, which strtod accepts, is refused along
            // with zero and negative lengths. Infinity fails the upper limit.
            if (*end != '\0' || !(base.seconds > 0.0) || base.seconds > 600.0) {
                why = "bad length \"" + t[2] + "\" (seconds, above 0, at most 600)";
                return fail();
            }
        }
        std::vector<std::pair<std::string, int>> names;
        if (!expandRange(name, names, why)) return fail();
        for (const auto& [expanded, n] : names) {
            if (!checkName(expanded, picture, why)) return fail();
            Entry e = base;
            e.name = expanded;
            if (picture) {
                // An empty text means that no label was given, so label="" also falls back to the
                // stem.
                if (e.picture.labelText.empty()) e.picture.labelText = stem(expanded);
                // The turn follows the number itself, not its position: {0,2,5} turns by 0, 66 and
                // 165 degrees. Names without a range carry -1 and keep their colour, and colours
                // given to shapes, bg or ink are not turned.
                if (vary && n >= 0) {
                    e.picture.colour = turnHue(e.picture.colour, 33.0 * n);
                }
            }
            out.push_back(std::move(e));
        }
    }
    return true;
}

bool loadManifests(const std::vector<std::string>& files, std::vector<Entry>& out,
                   std::string& error) {
    for (const std::string& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            error = f + ": cannot read the manifest";
            return false;
        }
        std::ostringstream text;
        // An empty manifest leaves the text empty and so adds no entries.
        text << in.rdbuf();
        if (!parseManifest(f, text.str(), out, error)) return false;
    }
    // Points into out, which is safe from reallocation only because every manifest has been
    // appended by now. Entries that were in out before the call are compared too.
    std::map<std::string, const Entry*> seen;
    for (const Entry& e : out) {
        auto [it, fresh] = seen.emplace(e.name, &e);
        if (!fresh) {
            // Entries are visited in order, so the message is placed at the later line and refers
            // back to the first one.
            error = e.file + ":" + std::to_string(e.line) + ": \"" + e.name +
                    "\" is already made by " + it->second->file + ":" +
                    std::to_string(it->second->line);
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
