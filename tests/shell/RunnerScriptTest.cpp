/*
 * Pins down the text side of the headless runner without starting a session: scripts parsed into
 * commands and written back, events formatted as output lines, and command-line arguments turned
 * into options. parseScript and parseOptions report trouble through an error string beside their
 * result, so the tests check ok() before they read the fields of a good one. A command body is a
 * variant, which the tests open with std::get_if or compare whole through the operators defined
 * first. The tables hold exact texts, so a change of wording in the runner has to be made here
 * too.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "EventFormat.h"
#include "Options.h"
#include "Script.h"

namespace runner::cmd {
// Field by field, for the round trip of the writer.
bool operator==(const Wait& a, const Wait& b) { return a.seconds == b.seconds; }
// These operators have to stand in runner::cmd, the namespace of the commands. The variant's own
// == is called from namespace std and finds them by argument type; in the unnamed namespace below
// they would not be found and the round trip would not compile.
bool operator==(const Frames& a, const Frames& b) { return a.count == b.count; }
// Coordinates are compared exactly, with no tolerance: the round trip has to give back the same
// float, not a near one.
bool operator==(const Tap& a, const Tap& b) { return a.x == b.x && a.y == b.y; }
bool operator==(const Touch& a, const Touch& b) {
    return a.phase == b.phase && a.x == b.x && a.y == b.y && a.id == b.id;
}
bool operator==(const Drag& a, const Drag& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.seconds == b.seconds &&
           a.id == b.id;
}
// No fields to compare. The variant compares which type it holds before it calls one of these, so
// two different commands never get here.
bool operator==(const Back&, const Back&) { return true; }
bool operator==(const Background&, const Background&) { return true; }
bool operator==(const Foreground&, const Foreground&) { return true; }
bool operator==(const Reinit&, const Reinit&) { return true; }
// Both fields count: an empty text and no text at all have the same empty string and differ only
// in the null flag.
bool operator==(const ScaleMyView& a, const ScaleMyView& b) {
    return a.null == b.null && a.text == b.text;
}
bool operator==(const HostCallback& a, const HostCallback& b) { return a.which == b.which; }
bool operator==(const Shot& a, const Shot& b) { return a.name == b.name; }
bool operator==(const Seed& a, const Seed& b) { return a.seed == b.seed; }
}  // namespace runner::cmd

namespace {

namespace cmd = runner::cmd;

TEST(RunnerScript, ReadsEveryCommand) {
    const runner::Script script = runner::parseScript(
        "# a whole session\n"
        "wait 1.5\n"
        "frames 3   # three more\n"
        "tap 398 177\n"
        "down 10 20\n"
        "move 11.5 -2 3\n"
        "up 12 22 3\n"
        "cancel 1 2 4\n"
        "drag 100 200 300 400 0.5 2\n"
        "\n"
        "   back\n"
        "background\n"
        "foreground\n"
        "reinit\n"
        "call ScaleMyView 99\n"
        "call saveShareCallback\n"
        "call isAdColonyAdAvailable\n"
        "call AdColonyVideoShown\n"
        "shot splash\n"
        "seed 42\n",
        "session.txt");
    ASSERT_TRUE(script.ok()) << script.error;
    // The script has 20 lines, and the comment line and the blank one yield no command. The ASSERT
    // guards the fixed indexes up to 17 used below.
    ASSERT_EQ(script.commands.size(), 18u);
    const auto& c = script.commands;
    // The second argument serves only to name the wanted type; its value is not used. On a
    // mismatch the helper records a failure and returns a default T, so the remaining checks still
    // run instead of dereferencing null.
    auto as = [&](std::size_t i, auto type) {
        using T = decltype(type);
        const T* body = std::get_if<T>(&c[i].body);
        EXPECT_NE(body, nullptr) << "command " << i << " is of another type";
        return body ? *body : T{};
    };
    using Phase = cmd::Touch::Phase;
    using Which = cmd::HostCallback::Which;

    EXPECT_EQ(c[0].line, 2);
    EXPECT_DOUBLE_EQ(as(0, cmd::Wait{}).seconds, 1.5);
    // 1.5 s at 60 frames a second is 90 frames.
    EXPECT_EQ(runner::framesFor(as(0, cmd::Wait{}).seconds), 90u);
    EXPECT_EQ(as(1, cmd::Frames{}).count, 3u);
    EXPECT_FLOAT_EQ(as(2, cmd::Tap{}).x, 398);
    EXPECT_FLOAT_EQ(as(2, cmd::Tap{}).y, 177);
    const cmd::Touch down = as(3, cmd::Touch{}), move = as(4, cmd::Touch{}),
                     up = as(5, cmd::Touch{}), cancel = as(6, cmd::Touch{});
    EXPECT_EQ(down.phase, Phase::Down);
    // The script line gives no touch id, and 0 stands in for it.
    EXPECT_EQ(down.id, 0);
    EXPECT_EQ(move.phase, Phase::Move);
    EXPECT_FLOAT_EQ(move.x, 11.5f);
    EXPECT_FLOAT_EQ(move.y, -2);
    EXPECT_EQ(move.id, 3);
    EXPECT_EQ(up.phase, Phase::Up);
    EXPECT_EQ(cancel.phase, Phase::Cancel);
    EXPECT_EQ(cancel.id, 4);
    const cmd::Drag drag = as(7, cmd::Drag{});
    EXPECT_FLOAT_EQ(drag.x1, 100);
    EXPECT_FLOAT_EQ(drag.y1, 200);
    EXPECT_FLOAT_EQ(drag.x2, 300);
    EXPECT_FLOAT_EQ(drag.y2, 400);
    EXPECT_EQ(runner::framesFor(drag.seconds), 30u);
    EXPECT_EQ(drag.id, 2);
    // Back has no fields, so the call alone is the check: it fails if the command is of another
    // type. The same goes for the three bare calls below.
    as(8, cmd::Back{});
    EXPECT_EQ(c[8].line, 11);
    as(9, cmd::Background{});
    as(10, cmd::Foreground{});
    as(11, cmd::Reinit{});
    EXPECT_EQ(as(12, cmd::ScaleMyView{}).text, "99");
    EXPECT_FALSE(as(12, cmd::ScaleMyView{}).null);
    EXPECT_EQ(as(13, cmd::HostCallback{}).which, Which::SaveShare);
    EXPECT_EQ(as(14, cmd::HostCallback{}).which, Which::IsAdColonyAdAvailable);
    EXPECT_EQ(as(15, cmd::HostCallback{}).which, Which::AdColonyVideoShown);
    EXPECT_EQ(as(16, cmd::Shot{}).name, "splash");
    EXPECT_EQ(as(17, cmd::Seed{}).seed, 42u);
}

// Unquoted text loses the blanks around it but keeps those inside, and a # ends it as a comment.
// Quoted text keeps its blanks and its #, and \" in it becomes a plain quote. The bare word null
// sets the flag and leaves the text empty, while the quoted one is four ordinary letters.
TEST(RunnerScript, TheHostsTextForTheBannerCallback) {
    struct Case {
        const char* line;
        const char* text;
        bool null;
    };
    const Case cases[] = {
        {"call ScaleMyView 89", "89", false},
        {"call ScaleMyView   12 px  ", "12 px", false},
        {"call ScaleMyView abc # not a number", "abc", false},
        {"call ScaleMyView \"\"", "", false},
        {"call ScaleMyView \"  7\"", "  7", false},
        {"call ScaleMyView \"a # b\"", "a # b", false},
        {"call ScaleMyView \"say \\\"hi\\\"\"", "say \"hi\"", false},
        {"call ScaleMyView \"null\"", "null", false},
        {"call ScaleMyView null", "", true},
    };
    for (const Case& c : cases) {
        const runner::Script script = runner::parseScript(c.line, "s");
        ASSERT_TRUE(script.ok()) << c.line << ": " << script.error;
        ASSERT_EQ(script.commands.size(), 1u);
        const auto* call = std::get_if<cmd::ScaleMyView>(&script.commands[0].body);
        ASSERT_NE(call, nullptr) << c.line;
        EXPECT_EQ(call->text, c.text) << c.line;
        EXPECT_EQ(call->null, c.null) << c.line;
    }
}

TEST(RunnerScript, ErrorsNameTheLineAndNothingIsKept) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Fields are read in order, so the message names the first one at fault: a drag with three
    // numbers lacks Y2, one with four lacks S. Whole numbers take neither a sign, a fraction nor a
    // hex prefix. Command names are case-sensitive. A wait of 1e999 overflows a double and is
    // refused like a word, though 1e300 is accepted further down.
    const Case cases[] = {
        {"wait 1\njump 3\n", "s.txt:2: unknown command 'jump'"},
        {"wait\n", "s.txt:1: 'wait' is missing a number for S (seconds)"},
        {"wait soon\n", "s.txt:1: 'wait' needs a number for S (seconds), not 'soon'"},
        {"wait -1\n", "s.txt:1: 'wait' cannot go back in time (-1)"},
        {"wait 1 2\n", "s.txt:1: 'wait' has too much after it ('2'); usage: wait S"},
        {"frames\n", "s.txt:1: 'frames' is missing a number for N (frames)"},
        {"frames 2.5\n", "s.txt:1: 'frames' needs a whole number for N (frames), not '2.5'"},
        {"frames -3\n", "s.txt:1: 'frames' needs a whole number for N (frames), not '-3'"},
        {"\n\ntap 10\n", "s.txt:3: 'tap' is missing a number for Y"},
        {"tap x 10\n", "s.txt:1: 'tap' needs a number for X, not 'x'"},
        {"tap 1 2 3\n", "s.txt:1: 'tap' has too much after it ('3'); usage: tap X Y"},
        {"down 1 2 one\n", "s.txt:1: 'down' needs a whole number for ID (the touch id), not 'one'"},
        {"up 1 2 -1\n", "s.txt:1: 'up' needs a whole number for ID (the touch id), not '-1'"},
        {"move 1\n", "s.txt:1: 'move' is missing a number for Y"},
        {"cancel\n", "s.txt:1: 'cancel' is missing a number for X"},
        {"drag 1 2 3 4\n", "s.txt:1: 'drag' is missing a number for S (seconds)"},
        {"drag 1 2 3\n", "s.txt:1: 'drag' is missing a number for Y2"},
        {"back now\n", "s.txt:1: 'back' has too much after it ('now'); usage: back"},
        {"seed\n", "s.txt:1: 'seed' is missing a number for N (the seed)"},
        {"seed 0x10\n", "s.txt:1: 'seed' needs a whole number for N (the seed), not '0x10'"},
        {"shot\n", "s.txt:1: 'shot' needs a NAME"},
        {"shot ../x\n", "s.txt:1: 'shot' NAME must be a plain file name, not '../x'"},
        {"call\n",
         "s.txt:1: 'call' needs a callback: ScaleMyView, saveShareCallback, isAdColonyAdAvailable "
         "or AdColonyVideoShown"},
        {"call Foo\n",
         "s.txt:1: unknown callback 'Foo' (ScaleMyView, saveShareCallback, isAdColonyAdAvailable, "
         "AdColonyVideoShown)"},
        {"call ScaleMyView\n",
         "s.txt:1: 'call ScaleMyView' needs the host's text (\"\" for an empty one, null for "
         "none)"},
        {"call ScaleMyView \"12\n", "s.txt:1: 'call ScaleMyView' text has no closing '\"'"},
        {"call ScaleMyView \"12\" 3\n",
         "s.txt:1: 'call ScaleMyView' has something after its quoted text"},
        {"call saveShareCallback now\n",
         "s.txt:1: 'call' has too much after it ('now'); usage: call saveShareCallback"},
        {"Wait 1\n", "s.txt:1: unknown command 'Wait'"},
        {"wait inf\n", "s.txt:1: 'wait' needs a number for S (seconds), not 'inf'"},
        {"wait 1e999\n", "s.txt:1: 'wait' needs a number for S (seconds), not '1e999'"},
    };
    for (const Case& c : cases) {
        const runner::Script script = runner::parseScript(c.script, "s.txt");
        EXPECT_EQ(script.error, c.error) << c.script;
        EXPECT_TRUE(script.commands.empty()) << c.script;
    }
}

// An empty command list is therefore no sign of failure; only ok() and the error text tell the two
// apart.
TEST(RunnerScript, AnEmptyScriptIsGood) {
    for (const char* text : {"", "\n\n", "# only a comment\n   \n"}) {
        const runner::Script script = runner::parseScript(text, "s");
        EXPECT_TRUE(script.ok()) << script.error;
        EXPECT_TRUE(script.commands.empty());
    }
}

// Seconds are rounded to the nearest frame, not cut: 0.01 s is 0.6 of a frame and gives 1, while
// 0.008 s is 0.48 and gives 0. A count beyond the range has to be capped before the conversion, as
// turning too large a double into an integer is undefined in C++.
TEST(RunnerScript, WaitsAreWholeFramesAtSixtyASecond) {
    const runner::Script script = runner::parseScript(
        "wait 0\nwait 0.01\nwait 0.5\nwait 2\nwait 0.008\nwait 1e300\n"
        "drag 0 0 1 1 1e300\n",
        "s");
    ASSERT_TRUE(script.ok());
    // Anything that is not a Wait is taken for a Drag, and std::get throws if it is neither, so
    // the script above may hold only these two.
    auto frames = [&](std::size_t i) {
        const auto& body = script.commands[i].body;
        if (const auto* wait = std::get_if<cmd::Wait>(&body))
            return runner::framesFor(wait->seconds);
        return runner::framesFor(std::get<cmd::Drag>(body).seconds);
    };
    EXPECT_EQ(frames(0), 0u);
    EXPECT_EQ(frames(1), 1u);
    EXPECT_EQ(frames(2), 30u);
    EXPECT_EQ(frames(3), 120u);
    EXPECT_EQ(frames(4), 0u);
    // Far more frames than a count holds: as many as it can.
    EXPECT_EQ(frames(5), UINT64_MAX);
    EXPECT_EQ(frames(6), UINT64_MAX);
}

TEST(RunnerScript, EveryCommandIsWrittenAsALineThatReadsBackTheSame) {
    using Phase = cmd::Touch::Phase;
    using Which = cmd::HostCallback::Which;
    const std::vector<runner::CommandBody> commands = {
        cmd::Wait{0},
        cmd::Wait{0.1},
        cmd::Wait{1.0 / 3},
        cmd::Wait{1e300},
        cmd::Frames{0},
        cmd::Frames{UINT64_MAX / 2},
        cmd::Tap{398, 177},
        cmd::Tap{0.1f, -1e-7f},
        cmd::Tap{123456.789f, 3.4e38f},
        cmd::Touch{Phase::Down, 10.5f, 20.25f, 0},
        cmd::Touch{Phase::Move, -0.3f, 1.0f / 3, 4},
        cmd::Touch{Phase::Up, 700, 1024, 2147483647},
        cmd::Touch{Phase::Cancel, 1, 2, 3},
        cmd::Drag{600, 537, 200.7f, 537, 0.2, 2},
        cmd::Drag{0, 0, 0, 0, 0, 0},
        cmd::Back{},
        cmd::Background{},
        cmd::Foreground{},
        cmd::Reinit{},
        cmd::ScaleMyView{"89", false},
        cmd::ScaleMyView{"", false},
        cmd::ScaleMyView{"", true},
        cmd::ScaleMyView{"null", false},
        cmd::ScaleMyView{"  two  blanks ", false},
        cmd::ScaleMyView{"a \"quote\" and \\ # not a comment", false},
        cmd::ScaleMyView{std::string(500, '9'), false},
        cmd::HostCallback{Which::SaveShare},
        cmd::HostCallback{Which::IsAdColonyAdAvailable},
        cmd::HostCallback{Which::AdColonyVideoShown},
        cmd::Shot{"09-hiddenobjects"},
        cmd::Seed{18446744073709551615ULL / 10},
    };
    std::string text;
    for (const auto& body : commands) text += runner::writeCommand(body) + "\n";
    const runner::Script script = runner::parseScript(text, "written");
    ASSERT_TRUE(script.ok()) << script.error << "\n" << text;
    // The loop indexes both lists by the same i, so their sizes must agree first.
    ASSERT_EQ(script.commands.size(), commands.size()) << text;
    for (std::size_t i = 0; i < commands.size(); ++i)
        EXPECT_TRUE(script.commands[i].body == commands[i]) << runner::writeCommand(commands[i]);
    // Numbers in their shortest form, as a person would write them.
    EXPECT_EQ(runner::writeCommand(cmd::Drag{600, 537, 200.7f, 537, 0.2, 2}),
              "drag 600 537 200.7 537 0.2 2");
    // The bare word is kept for the missing text, so a text that happens to read null has to be
    // written in quotes.
    EXPECT_EQ(runner::writeCommand(cmd::ScaleMyView{"", true}), "call ScaleMyView null");
}

// The time is in seconds and is rounded, not cut: one frame is 0.01666 s and prints as 0.017.
// Zeros are kept, so 12.5 prints as 12.500.
TEST(RunnerOutput, TimeHasThreeDecimals) {
    using runner::EventFormat;
    EXPECT_EQ(EventFormat::line(0, EventFormat::log("method called")), "0.000 log method called");
    EXPECT_EQ(EventFormat::line(1.0 / 60, EventFormat::sceneEnter("X")), "0.017 scene enter X");
    EXPECT_EQ(EventFormat::line(12.5, EventFormat::file("Image_Save.png")),
              "12.500 file Image_Save.png");
}

TEST(RunnerOutput, EveryEventStaysOnOneLine) {
    using runner::EventFormat;
    struct Case {
        const char* text;
        const char* line;
    };
    // Newline and carriage return get their short escapes, other control characters \x and two hex
    // digits, so 7 becomes \x07. In the C++ literals the space after \x1b matters: a hex escape
    // takes in every hex digit that follows it.
    const Case cases[] = {
        {"\n384.000000*POSX,537.000000*POSY", "1.000 log \\n384.000000*POSX,537.000000*POSY"},
        {"two\r\nlines\n", "1.000 log two\\r\\nlines\\n"},
        {"bell\a and escape\x1b and delete\x7f",
         "1.000 log bell\\x07 and escape\\x1b and delete\\x7f"},
        // Tabs, backslashes and text beyond ASCII are left as they are.
        {"a\tb \\ \xC3\xA9", "1.000 log a\tb \\ \xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventFormat::line(1, EventFormat::log(c.text)), c.line) << c.text;
}

// Options that may be repeated pile up in the order given, which is why the entries are checked by
// index.
TEST(RunnerOptions, ReadsEveryOption) {
    const runner::ParsedOptions parsed = runner::parseOptions(
        {"--frame",          "1536x2048",
         "--content",        "/c",
         "--writable",       "/w",
         "--seed",           "7",
         "--language",       "de",
         "--default",        "sound=true",
         "--default",        "MyMultiLanguageID=4",
         "--default",        "Scale_Ratio=0.5",
         "--missing-host",   "com.quillmoss.velvetine.velvetine.hideMore",
         "--missing-host",   "org/kestrel/lib/KestrelHelper.getCurrentLanguage",
         "--analytics-host", "127.0.0.1:8080",
         "--shots",          "/s",
         "session.txt"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const runner::Options& o = parsed.options;
    EXPECT_EQ(o.frameWidth, 1536);
    EXPECT_EQ(o.frameHeight, 2048);
    EXPECT_EQ(o.content, "/c");
    EXPECT_EQ(o.writable, "/w");
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.language, "de");
    ASSERT_EQ(o.defaults.size(), 3u);
    // The kind of a default follows from how its value is spelled: true is a bool, 4 an integer
    // and 0.5 a real.
    EXPECT_TRUE(o.defaults[0].second.isBool());
    EXPECT_TRUE(o.defaults[1].second.isInteger());
    EXPECT_EQ(o.defaults[1].second.toInt(), 4);
    EXPECT_TRUE(o.defaults[2].second.isReal());
    ASSERT_EQ(o.missingHost.size(), 2u);
    // The part after the last dot is the method, and the rest is the class with its dots turned
    // into slashes. A class already written with slashes, as in the second entry, stays as it is.
    EXPECT_EQ(o.missingHost[0].first, "com/quillmoss/velvetine/velvetine");
    EXPECT_EQ(o.missingHost[0].second, "hideMore");
    EXPECT_EQ(o.missingHost[1].first, "org/kestrel/lib/KestrelHelper");
    EXPECT_EQ(o.analyticsHost, "127.0.0.1:8080");
    EXPECT_EQ(o.shots, "/s");
    EXPECT_FALSE(o.tour);
    EXPECT_EQ(o.script, "session.txt");

    // With --tour no script is needed, so this one argument is enough to show the defaults.
    const runner::ParsedOptions plain = runner::parseOptions({"--tour"});
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_EQ(plain.options.frameWidth, 768);
    EXPECT_EQ(plain.options.frameHeight, 1024);
    EXPECT_EQ(plain.options.language, "en");
    // The flag is needed beside the value because any number could be a seed the user typed.
    EXPECT_FALSE(plain.options.seedGiven);
    EXPECT_FALSE(plain.options.analyticsHostGiven);
}

// Most rows end in a script name so that the missing script is not what gets reported. A lone
// --seed lacks both its value and a script, and the missing value is the error expected.
TEST(RunnerOptions, BadOptionsAreRefused) {
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{}, "no script: give a file, - for standard input, or --tour"},
        {{"--tour", "s.txt"}, "--tour plays its own session; give no script with it"},
        {{"a", "b"}, "one script only ('a' and 'b')"},
        {{"--frame", "768", "s"}, "--frame wants WxH in pixels, such as 768x1024, not '768'"},
        {{"--frame", "0x10", "s"}, "--frame wants WxH in pixels, such as 768x1024, not '0x10'"},
        {{"--seed", "-1", "s"}, "--seed wants a whole number, not '-1'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--default", "x", "s"},
         "--default wants KEY=VALUE with true, false, an integer or a decimal, not 'x'"},
        {{"--default", "x=yes", "s"},
         "--default wants KEY=VALUE with true, false, an integer or a decimal, not 'x=yes'"},
        {{"--default", "=1", "s"},
         "--default wants KEY=VALUE with true, false, an integer or a decimal, not '=1'"},
        {{"--missing-host", "showMore", "s"}, "--missing-host wants CLASS.METHOD, not 'showMore'"},
        {{"--fast", "s"}, "unknown option --fast"},
    };
    for (const auto& c : cases) {
        const runner::ParsedOptions parsed = runner::parseOptions(c.arguments);
        EXPECT_EQ(parsed.error, c.error) << testing::PrintToString(c.arguments);
    }
    // Only the help flag is checked here, not ok(), as no script comes with it. A single dash is a
    // script name, standing for standard input, and not an unknown option.
    EXPECT_TRUE(runner::parseOptions({"--help"}).help);
    EXPECT_TRUE(runner::parseOptions({"-"}).ok());
}

}  // namespace
