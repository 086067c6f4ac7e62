#pragma once

#include <string>
#include <vector>

// Ill-formed UTF-8 and what every part of the engine reads it as: one U+FFFD
// for each maximal ill-formed subpart. A sequence cut short is replaced as a
// whole; a byte that can neither start nor continue one goes on its own.
struct BadUtf8Case {
    const char* what;
    std::string sent;
    std::string read;
};

inline std::vector<BadUtf8Case> badUtf8Cases() {
    const std::string bad = "\xEF\xBF\xBD";
    return {
        {"a stray byte", "a\xFFz", "a" + bad + "z"},
        {"stray continuation bytes", "a\x80\x80\x80z", "a" + bad + bad + bad + "z"},
        {"cut short at the end", "z\xE2\x9C", "z" + bad},
        {"cut short before a letter", "\xE2\x9Cz", bad + "z"},
        {"overlong NUL", "\xC0\x80", bad + bad},
        {"overlong slash", "\xE0\x80\xAF", bad + bad + bad},
        {"a UTF-16 surrogate", "\xED\xA0\x80", bad + bad + bad},
        {"past U+10FFFF", "\xF4\x90\x80\x80", bad + bad + bad + bad},
        {"no such lead byte", "\xF8\x88\x80\x80\x80", bad + bad + bad + bad + bad},
        {"cut short, then whole", "\xF0\x9F\x98\xF0\x9F\x98\x80", bad + "\xF0\x9F\x98\x80"},
    };
}
