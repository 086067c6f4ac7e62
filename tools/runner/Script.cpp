/*
 * Turns session scripts into commands and commands back into script text. parseScript() cuts the
 * source into lines and removes comments; parseLine() then picks the command by its first word and
 * takes typed arguments from a LineReader, which keeps the first error of its line. writeCommand()
 * goes the other way, with numbers in a short form that reads back to the same value. A new
 * command needs a branch in parseLine() and an overload in writeCommand().
 */
#include "Script.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace runner {
namespace {

// The carriage return counts as blank, so scripts with CRLF line ends read the same.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line without its comment; a '#' inside double quotes is text.
std::string withoutComment(const std::string& line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Skips the character after a backslash, so that \" inside a text does not end it. In call
        // ScaleMyView "a\"#b" the '#' is still text.
        if (quoted && c == '\\' && i + 1 < line.size()) {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Runs of blanks count as one separator, and blanks at the ends give no empty words.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        std::size_t j = i;
        while (j < text.size() && !isBlank(text[j])) ++j;
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// What is left of the line after the first `count` words.
std::string restAfterWords(const std::string& text, int count) {
    // Works on the text, not on the list of words, so blanks inside the rest survive: after two
    // words of 'call ScaleMyView a  b' there remains 'a  b' with both blanks.
    std::size_t i = 0;
    for (int n = 0; n < count; ++n) {
        while (i < text.size() && isBlank(text[i])) ++i;
        while (i < text.size() && !isBlank(text[i])) ++i;
    }
    return trimmed(text.substr(i));
}

bool readDecimal(const std::string& word, double* out) {
    if (word.empty()) return false;
    // strtod() reports a range error through errno and does not clear it on success.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // Text after the number, as in 12px, leaves *end on the 'p' and is refused; a number too large
    // for a double is refused by errno.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return false;
    // strtod also takes hexadecimal and "inf"; a script only has plain decimals.
    for (char c : word)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    *out = value;
    return true;
}

// The words of one line with typed access to the arguments. Errors do not stop the caller: a
// failed read gives a stand-by value, mostly 0, and parsing goes on, so failed() has to be asked
// before the command is used.
class LineReader {
  public:
    LineReader(const std::string& sourceName, int line, std::vector<std::string> words)
        : sourceName_(sourceName), line_(line), words_(std::move(words)) {}

    // Needs at least one word; parseScript() sees to that by passing over empty lines.
    const std::string& command() const { return words_[0]; }
    std::size_t argumentCount() const { return words_.size() - 1; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    void fail(const std::string& what) {
        // Only the first error is kept. As the arguments are read from left to right, the message
        // names the leftmost mistake, and later failures that follow from it do not replace it.
        if (error_.empty()) error_ = sourceName_ + ":" + std::to_string(line_) + ": " + what;
    }

    // Argument i (1-based) as a decimal; `what` names it in the message.
    double decimal(std::size_t i, const char* what) {
        double value = 0;
        if (i > argumentCount())
            fail("'" + command() + "' is missing a number for " + what);
        else if (!readDecimal(words_[i], &value))
            fail("'" + command() + "' needs a number for " + what + ", not '" + words_[i] + "'");
        return value;
    }
    uint64_t whole(std::size_t i, const char* what) {
        uint64_t value = 0;
        if (i > argumentCount())
            fail("'" + command() + "' is missing a number for " + what);
        else if (!parseWholeNumber(words_[i], &value))
            fail("'" + command() + "' needs a whole number for " + what + ", not '" + words_[i] +
                 "'");
        return value;
    }
    double seconds(std::size_t i) {
        const double value = decimal(i, "S (seconds)");
        // Zero is allowed; only negative times are refused.
        if (!failed() && value < 0)
            fail("'" + command() + "' cannot go back in time (" + words_[i] + ")");
        return value;
    }
    int touchId(std::size_t i) {
        // The id may be left out and is 0 then; leaving it out is no error, unlike a missing
        // coordinate.
        if (i > argumentCount()) return 0;
        const uint64_t value = whole(i, "ID (the touch id)");
        // The value was read with 64 bits and has to fit an int; 2147483647 is the largest id
        // where int has 32 bits.
        if (!failed() && value > static_cast<uint64_t>(INT_MAX))
            fail("'" + command() + "' touch id " + words_[i] + " is too large");
        return static_cast<int>(value);
    }
    void noMoreThan(std::size_t count, const std::string& usage) {
        // Word 0 is the command itself, so words_[count + 1] is the first argument too many, and
        // it exists whenever this condition holds.
        if (argumentCount() > count)
            fail("'" + command() + "' has too much after it ('" + words_[count + 1] +
                 "'); usage: " + usage);
    }

  private:
    std::string sourceName_;
    int line_;
    std::vector<std::string> words_;
    std::string error_;
};

bool readHostText(const std::string& rest, cmd::ScaleMyView* call, LineReader* reader) {
    if (rest.empty()) {
        reader->fail(
            "'call ScaleMyView' needs the host's text (\"\" for an empty one, null for none)");
        return false;
    }
    // Without quotes the word null means no text at all; "null" in quotes is a text of four
    // letters.
    if (rest == "null") {
        call->null = true;
        return true;
    }
    // Text that does not start with a quote is taken as it stands, with its inner blanks and
    // backslashes.
    if (rest.front() != '"') {
        call->text = rest;
        return true;
    }
    std::string text;
    std::size_t i = 1;
    for (; i < rest.size() && rest[i] != '"'; ++i) {
        if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
        text += rest[i];
    }
    // The loop ran off the end without meeting a quote that was not escaped.
    if (i >= rest.size()) {
        reader->fail("'call ScaleMyView' text has no closing '\"'");
        return false;
    }
    if (!trimmed(rest.substr(i + 1)).empty()) {
        reader->fail("'call ScaleMyView' has something after its quoted text");
        return false;
    }
    call->text = text;
    return true;
}

float coordinate(LineReader& r, std::size_t i, const char* what) {
    return static_cast<float>(r.decimal(i, what));
}

CommandBody parseLine(LineReader& r, const std::string& body) {
    // From here on each branch reads its arguments in order and then calls noMoreThan(), so a bad
    // number is reported ahead of a surplus word. A command returned after a failure is a mere
    // placeholder, and parseScript() drops it.
    const std::string& name = r.command();
    static const std::map<std::string, CommandBody> simple = {
        {"back", cmd::Back{}},
        {"background", cmd::Background{}},
        {"foreground", cmd::Foreground{}},
        {"reinit", cmd::Reinit{}},
    };
    using Phase = cmd::Touch::Phase;
    static const std::map<std::string, Phase> touches = {
        {"down", Phase::Down}, {"move", Phase::Move}, {"up", Phase::Up}, {"cancel", Phase::Cancel}};
    using Which = cmd::HostCallback::Which;
    static const std::map<std::string, Which> calls = {
        {"saveShareCallback", Which::SaveShare},
        {"isAdColonyAdAvailable", Which::IsAdColonyAdAvailable},
        {"AdColonyVideoShown", Which::AdColonyVideoShown},
    };

    if (auto it = simple.find(name); it != simple.end()) {
        r.noMoreThan(0, name);
        return it->second;
    }
    if (name == "wait") {
        cmd::Wait wait{r.seconds(1)};
        r.noMoreThan(1, "wait S");
        return wait;
    }
    if (name == "frames") {
        cmd::Frames frames{r.whole(1, "N (frames)")};
        r.noMoreThan(1, "frames N");
        return frames;
    }
    if (name == "tap") {
        cmd::Tap tap;
        tap.x = coordinate(r, 1, "X");
        tap.y = coordinate(r, 2, "Y");
        r.noMoreThan(2, "tap X Y");
        return tap;
    }
    if (auto t = touches.find(name); t != touches.end()) {
        cmd::Touch touch;
        touch.phase = t->second;
        touch.x = coordinate(r, 1, "X");
        touch.y = coordinate(r, 2, "Y");
        touch.id = r.touchId(3);
        r.noMoreThan(3, name + " X Y [ID]");
        return touch;
    }
    if (name == "drag") {
        cmd::Drag drag;
        drag.x1 = coordinate(r, 1, "X1");
        drag.y1 = coordinate(r, 2, "Y1");
        drag.x2 = coordinate(r, 3, "X2");
        drag.y2 = coordinate(r, 4, "Y2");
        drag.seconds = r.seconds(5);
        drag.id = r.touchId(6);
        r.noMoreThan(6, "drag X1 Y1 X2 Y2 S [ID]");
        return drag;
    }
    if (name == "seed") {
        cmd::Seed seed{r.whole(1, "N (the seed)")};
        r.noMoreThan(1, "seed N");
        return seed;
    }
    if (name == "shot") {
        cmd::Shot shot;
        if (r.argumentCount() == 0) {
            r.fail("'shot' needs a NAME");
            return shot;
        }
        // Takes the rest of the line, so a name may contain blanks: 'shot main menu' names the
        // picture 'main menu'.
        shot.name = restAfterWords(body, 1);
        if (shot.name.find('/') != std::string::npos || shot.name == "." || shot.name == "..")
            r.fail("'shot' NAME must be a plain file name, not '" + shot.name + "'");
        return shot;
    }
    if (name == "call") {
        if (r.argumentCount() == 0) {
            r.fail(
                "'call' needs a callback: ScaleMyView, saveShareCallback, isAdColonyAdAvailable "
                "or AdColonyVideoShown");
            return cmd::Back{};
        }
        // The same split as the reader's own words; the check above makes sure that a second word
        // is there.
        const std::string callback = words(body)[1];
        if (callback == "ScaleMyView") {
            cmd::ScaleMyView call;
            // The result can be ignored, because a failure is also stored in the reader.
            readHostText(restAfterWords(body, 2), &call, &r);
            return call;
        }
        if (auto k = calls.find(callback); k != calls.end()) {
            r.noMoreThan(1, "call " + callback);
            return cmd::HostCallback{k->second};
        }
        r.fail("unknown callback '" + callback +
               "' (ScaleMyView, saveShareCallback, isAdColonyAdAvailable, AdColonyVideoShown)");
        return cmd::Back{};
    }
    r.fail("unknown command '" + name + "'");
    return cmd::Back{};
}

// The shortest text that reads back as the same number: plain decimals
// where they are short, else the fewest significant digits.
template <class Number>
std::string shortest(Number value) {
    char text[48];
    // Compares in the type of the value: for the float 0.1 the text 0.1 is enough, while compared
    // as a double it would need 0.10000000149011612.
    auto readsBack = [&] { return static_cast<Number>(std::strtod(text, nullptr)) == value; };
    const double magnitude = std::fabs(static_cast<double>(value));
    // Tries 0, 1, 2 and more decimals until one reads back: 0.25 fails as 0 and as 0.2 and is
    // written as 0.25. Twenty decimals are enough, since from 0.0001 upwards they hold the 17
    // significant digits that identify a double.
    if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15)) {
        for (int decimals = 0; decimals <= 20; ++decimals) {
            std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
            if (readsBack()) return text;
        }
    }
    // Very small and very large numbers come here, where %g can use an exponent: 0.00005 becomes
    // 5e-05, which readDecimal() accepts.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (readsBack()) break;
    }
    return text;
}

std::string point(float x, float y) { return shortest(x) + " " + shortest(y); }

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // A line break would split the command in two when the script is read, so a blank takes
        // its place.
        out += c == '\n' ? ' ' : c;
    }
    return out + "\"";
}

}  // namespace

std::string writeCommand(const CommandBody& body) {
    // Indexed by the number of the enumerator, here and in the next table, so the order of the
    // names has to follow the order in which the enumerators are declared.
    static const char* const kPhases[] = {"down", "move", "up", "cancel"};
    static const char* const kCallbacks[] = {"saveShareCallback", "isAdColonyAdAvailable",
                                             "AdColonyVideoShown"};
    // std::visit needs an overload for each kind of command; a new kind without one does not
    // compile.
    struct Writer {
        std::string operator()(const cmd::Wait& w) const { return "wait " + shortest(w.seconds); }
        std::string operator()(const cmd::Frames& f) const {
            return "frames " + std::to_string(f.count);
        }
        std::string operator()(const cmd::Tap& t) const { return "tap " + point(t.x, t.y); }
        std::string operator()(const cmd::Touch& t) const {
            // The id is written even when it is 0, which reads back the same as leaving it out.
            return std::string(kPhases[static_cast<int>(t.phase)]) + " " + point(t.x, t.y) + " " +
                   std::to_string(t.id);
        }
        std::string operator()(const cmd::Drag& d) const {
            return "drag " + point(d.x1, d.y1) + " " + point(d.x2, d.y2) + " " +
                   shortest(d.seconds) + " " + std::to_string(d.id);
        }
        std::string operator()(const cmd::Back&) const { return "back"; }
        std::string operator()(const cmd::Background&) const { return "background"; }
        std::string operator()(const cmd::Foreground&) const { return "foreground"; }
        std::string operator()(const cmd::Reinit&) const { return "reinit"; }
        std::string operator()(const cmd::ScaleMyView& c) const {
            // The text is always put in quotes, so a text that happens to be null is not mistaken
            // for no text.
            return "call ScaleMyView " + (c.null ? std::string("null") : quoted(c.text));
        }
        std::string operator()(const cmd::HostCallback& c) const {
            return std::string("call ") + kCallbacks[static_cast<int>(c.which)];
        }
        std::string operator()(const cmd::Shot& s) const { return "shot " + s.name; }
        std::string operator()(const cmd::Seed& s) const {
            return "seed " + std::to_string(s.seed);
        }
    };
    return std::visit(Writer{}, body);
}

uint64_t framesFor(double seconds) {
    // Sixty frames make a second, rounded to the nearest: 1.5 s gives 90 frames, 0.01 s gives 0.6
    // and so 1, and 0.005 s gives 0.3 and so none.
    const double n = std::nearbyint(seconds * 60.0);
    // Put as a negation so that NaN, which fails every comparison, ends here as well as zero and
    // negative times.
    if (!(n > 0)) return 0;
    // 2^64 and beyond do not fit; such a wait never ends anyway.
    if (n >= 18446744073709551616.0) return UINT64_MAX;
    return static_cast<uint64_t>(n);
}

bool parseWholeNumber(const std::string& text, uint64_t* out) {
    // The largest number of 19 digits, 9999999999999999999, still fits 64 bits, so the sum below
    // cannot overflow. Leading zeros count as digits, and numbers of 20 digits are refused even
    // where they would fit. *out is left alone on failure.
    if (text.empty() || text.size() > 19) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    *out = value;
    return true;
}

Script parseScript(const std::string& source, const std::string& sourceName) {
    Script script;
    std::size_t begin = 0;
    int lineNumber = 0;
    // With '<=' the text after the last line break is read as well, even when it is empty: for
    // "a\nb" begin goes 0, 2, 4 and the loop ends at 4.
    while (begin <= source.size()) {
        std::size_t end = source.find('\n', begin);
        if (end == std::string::npos) end = source.size();
        // Counted before empty lines are passed over, so messages and Command::line give the line
        // as an editor shows it.
        ++lineNumber;
        const std::string body = trimmed(withoutComment(source.substr(begin, end - begin)));
        begin = end + 1;
        if (body.empty()) continue;
        LineReader reader(sourceName, lineNumber, words(body));
        Command command;
        command.line = lineNumber;
        command.body = parseLine(reader, body);
        if (reader.failed()) {
            // A script is taken whole or not at all: the commands read so far are dropped, so that
            // a caller cannot play half of it.
            script.commands.clear();
            script.error = reader.error();
            return script;
        }
        script.commands.push_back(command);
    }
    return script;
}

}  // namespace runner
