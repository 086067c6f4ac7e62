#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace runner {

// The commands of a session script, one type each, with what the line says.
// Points are design units, origin bottom left.
namespace cmd {
struct Wait {  // wait S
    double seconds = 0;
};
struct Frames {  // frames N
    uint64_t count = 0;
};
struct Tap {  // tap X Y
    float x = 0, y = 0;
};
struct Touch {  // down|move|up|cancel X Y [ID]
    enum class Phase { Down, Move, Up, Cancel };
    Phase phase = Phase::Down;
    float x = 0, y = 0;
    int id = 0;
};
struct Drag {  // drag X1 Y1 X2 Y2 S [ID]
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double seconds = 0;
    int id = 0;
};
struct Back {};        // back
struct Background {};  // background
struct Foreground {};  // foreground
struct Reinit {};      // reinit
struct ScaleMyView {   // call ScaleMyView TEXT
    std::string text;
    bool null = false;  // the host passed no string at all
};
struct HostCallback {  // call saveShareCallback|isAdColonyAdAvailable|AdColonyVideoShown
    enum class Which { SaveShare, IsAdColonyAdAvailable, AdColonyVideoShown };
    Which which = Which::SaveShare;
};
struct Shot {  // shot NAME
    std::string name;
};
struct Seed {  // seed N
    uint64_t seed = 0;
};
}  // namespace cmd

using CommandBody = std::variant<cmd::Wait, cmd::Frames, cmd::Tap, cmd::Touch, cmd::Drag, cmd::Back,
                                 cmd::Background, cmd::Foreground, cmd::Reinit, cmd::ScaleMyView,
                                 cmd::HostCallback, cmd::Shot, cmd::Seed>;

struct Command {
    int line = 0;  // 1-based line of the script
    CommandBody body;
};

// Whole frames at 60 a second for a wait or a drag, the nearest count.
uint64_t framesFor(double seconds);

struct Script {
    std::vector<Command> commands;
    std::string error;  // "NAME:LINE: what is wrong"; empty when the script is good
    bool ok() const { return error.empty(); }
};

// Reads a whole script before anything runs: either every command or the
// first error, never a part.
//
// One command a line; '#' starts a comment (except inside a quoted text);
// blank lines are skipped. The text of "call ScaleMyView" is the rest of the
// line, trimmed; written in double quotes it is taken as it stands between
// them (\" and \\ inside), so it may be empty or keep blanks; the bare word
// null stands for no string at all.
Script parseScript(const std::string& source, const std::string& sourceName);

// The script line of a command, which parseScript reads back as the same
// command: numbers in their shortest exact form, the banner text in quotes.
// A text with a line break cannot be written on one line; its breaks are
// written as blanks.
std::string writeCommand(const CommandBody& body);

// A whole number as scripts and options write it: decimal digits only, at
// most 19 of them, so that it always fits.
bool parseWholeNumber(const std::string& text, uint64_t* out);

}  // namespace runner
