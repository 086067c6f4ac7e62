// Session scripts of the headless runner.
#include <cstdlib>

#include "FuzzSupport.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    const std::string source(reinterpret_cast<const char*>(data), size);
    const runner::Script script = runner::parseScript(source, "fuzz");
    // Either every command or the first error, never a part.
    if (!script.ok() && !script.commands.empty()) std::abort();
    // Finding the prefix at position 0 means the error starts with the source name given to
    // parseScript.
    if (!script.ok() && script.error.rfind("fuzz:", 0) != 0) std::abort();
    int line = 0;
    for (const runner::Command& c : script.commands) {
        // Lines count from 1 and must rise strictly, so one line yields at most one command.
        if (c.line <= line) std::abort();
        line = c.line;
        // The result is dropped; the call just runs the conversion on extreme values.
        c.frames();
        if (c.touchId < 0) std::abort();
        if (c.kind == runner::Command::Kind::Shot &&
            (c.text.empty() || c.text.find('/') != std::string::npos))
            std::abort();
    }
    return 0;
}
