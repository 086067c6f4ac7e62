#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

// One command of a session script. Points are design units, origin bottom left.
struct Command {
    enum class Kind {
        Wait,                   // wait S
        Frames,                 // frames N
        Tap,                    // tap X Y
        Down,                   // down X Y [ID]
        Move,                   // move X Y [ID]
        Up,                     // up X Y [ID]
        Cancel,                 // cancel X Y [ID]
        Drag,                   // drag X1 Y1 X2 Y2 S [ID]
        Back,                   // back
        Background,             // background
        Foreground,             // foreground
        Reinit,                 // reinit
        ScaleMyView,            // call ScaleMyView TEXT
        SaveShareCallback,      // call saveShareCallback
        IsAdColonyAdAvailable,  // call isAdColonyAdAvailable
        AdColonyVideoShown,     // call AdColonyVideoShown
        Shot,                   // shot NAME
        Seed,                   // seed N
    };

    Kind kind = Kind::Frames;
    int line = 0;        // 1-based line of the script
    double seconds = 0;  // wait, drag
    uint64_t count = 0;  // frames, seed
    float x = 0, y = 0, x2 = 0, y2 = 0;
    int touchId = 0;
    std::string text;       // the host's text for ScaleMyView, the name of a shot
    bool nullText = false;  // ScaleMyView: the host passed no string at all

    // Whole frames at 60 a second for a wait or a drag, the nearest count.
    uint64_t frames() const;
};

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

// A whole number as scripts and options write it: decimal digits only, at
// most 19 of them, so that it always fits.
bool parseWholeNumber(const std::string& text, uint64_t* out);

}  // namespace runner
