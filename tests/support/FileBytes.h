#pragma once

#include <fstream>
#include <iterator>
#include <string>

// The text with every '~' turned into a NUL byte: what a file cut short and
// padded with zeros holds.
inline std::string withNuls(std::string text) {
    for (char& c : text)
        if (c == '~') c = '\0';
    return text;
}

// The file's bytes exactly; nothing when it cannot be read.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
