#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kestrel/Value.h"

namespace runner {

struct Options {
    int frameWidth = 768;  // the surface in pixels
    int frameHeight = 1024;
    std::string content;   // empty: the build's content folder
    std::string writable;  // empty: a new temporary folder, removed at the end
    bool seedGiven = false;
    uint64_t seed = 0;
    std::string language = "en";  // what the host reports as the device language
    std::vector<std::pair<std::string, kestrel::Value>> defaults;  // present before launch
    std::vector<std::pair<std::string, std::string>> missingHost;  // class path, method
    bool analyticsHostGiven = false;
    std::string analyticsHost;
    std::string shots = "shots";
    bool tour = false;
    std::string script;  // a file, or "-" for standard input
};

struct ParsedOptions {
    Options options;
    bool help = false;
    std::string error;  // empty when the options are good
    bool ok() const { return error.empty(); }
};

// The arguments after the program's name.
ParsedOptions parseOptions(const std::vector<std::string>& arguments);
std::string usage();

}  // namespace runner
