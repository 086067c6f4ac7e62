#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrel {

// UTF-8 as the engine reads it wherever text crosses a boundary (to the
// host, into a picture, into a binary property list), so that the same bytes
// come out the same everywhere. Each maximal ill-formed subpart gives one
// U+FFFD, the replacement Unicode recommends: a sequence cut short is replaced
// as a whole, a byte that cannot start or continue one on its own.
class Utf8 {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;

    struct Step {
        char32_t code;       // kReplacement when not valid
        std::size_t length;  // bytes taken, at least one
        bool valid;
    };
    // The code point that starts at byte `at` (< text.size()).
    static Step next(const std::string& text, std::size_t at);

    static std::vector<char32_t> decode(const std::string& text);
    // The text with every ill-formed subpart replaced; `replaced` tells
    // whether there was one.
    static std::string repaired(const std::string& text, bool* replaced);

    static void append(std::string& out, char32_t code);
    static std::u16string toUtf16(const std::string& text);
    // An unpaired surrogate gives U+FFFD.
    static std::string fromUtf16(const std::u16string& units);
};

}  // namespace kestrel
