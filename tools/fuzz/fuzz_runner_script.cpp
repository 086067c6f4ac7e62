// Session scripts of the headless runner.
#include <cstdlib>

#include "FuzzSupport.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    // Built from pointer and size, so NUL bytes inside the input reach the parser.
    const std::string source(reinterpret_cast<const char*>(data), size);
    const runner::Script script = runner::parseScript(source, "fuzz");
    // Either every command or the first error, never a part.
    if (!script.ok() && !script.commands.empty()) std::abort();
    // An error must open with the source name given to parseScript and a colon.
    if (!script.ok() && script.error.rfind("fuzz:", 0) != 0) std::abort();
    int line = 0;
    for (const runner::Command& c : script.commands) {
        // Line numbers start at 1 and strictly rise, so two commands from one line also abort.
        if (c.line <= line) std::abort();
        line = c.line;
        // The result is dropped: the call itself is the test, run on whatever duration the parser
        // accepted.
        if (const auto* wait = std::get_if<runner::cmd::Wait>(&c.body))
            runner::framesFor(wait->seconds);
        if (const auto* touch = std::get_if<runner::cmd::Touch>(&c.body))
            if (touch->id < 0) std::abort();
        if (const auto* drag = std::get_if<runner::cmd::Drag>(&c.body)) {
            runner::framesFor(drag->seconds);
            if (drag->id < 0) std::abort();
        }
        if (const auto* shot = std::get_if<runner::cmd::Shot>(&c.body))
            if (shot->name.empty() || shot->name.find('/') != std::string::npos) std::abort();
    }
    return 0;
}
