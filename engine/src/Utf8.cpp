/*
 * Converts between UTF-8, code points and UTF-16 without ever failing on bad input. next() does
 * all the reading: decode(), repaired() and toUtf16() walk the text by the length it returns, and
 * ill-formed bytes reach them as U+FFFD. append() does all the UTF-8 writing, for repaired() and
 * fromUtf16().
 */
#include "Utf8.h"

namespace kestrel {

Utf8::Step Utf8::next(const std::string& text, std::size_t at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const unsigned char lead = bytes[at];
    if (lead < 0x80) return {lead, 1, true};
    std::size_t needed = 0;
    char32_t code = 0;
    // The second byte's range excludes overlong forms, surrogates and code
    // points past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of values below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        code = lead & 0x0F;
        // E0 A0 80 is U+0800, the first code point that needs three bytes; a smaller second byte
        // would be overlong.
        if (lead == 0xE0) low = 0xA0;
        // ED 9F BF is U+D7FF, the last code point before the surrogates.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        // F4 8F BF BF is U+10FFFF, the highest code point.
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {kReplacement, 1, false};
    }
    std::size_t taken = 1;
    while (taken <= needed && at + taken < size) {
        const unsigned char byte = bytes[at + taken];
        const bool fits = taken == 1 ? (byte >= low && byte <= high) : (byte & 0xC0) == 0x80;
        if (!fits) break;
        code = (code << 6) | (byte & 0x3F);
        ++taken;
    }
    // The byte that did not fit is not consumed. For E2 82 41 this returns length 2, and the next
    // call reads 41 as a plain 'A'.
    if (taken <= needed) return {kReplacement, taken, false};
    return {code, taken, true};
}

std::vector<char32_t> Utf8::decode(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Step step = next(text, i);
        out.push_back(step.code);
        i += step.length;
    }
    return out;
}

std::string Utf8::repaired(const std::string& text, bool* replaced) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Step step = next(text, i);
        if (step.valid) {
            out.append(text, i, step.length);
        } else {
            append(out, kReplacement);
            // Only ever set to true, so the caller must start it at false; null is accepted.
            if (replaced) *replaced = true;
        }
        i += step.length;
    }
    return out;
}

// Writes whatever it is given without checking for surrogates or range. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void Utf8::append(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::u16string Utf8::toUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Step step = next(text, i);
        if (step.code >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: the upper ten bits give D83D, the lower
            // ten DE00.
            out += static_cast<char16_t>(0xD800 + ((step.code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((step.code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(step.code);
        }
        i += step.length;
    }
    return out;
}

std::string Utf8::fromUtf16(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            append(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // The low half was used up with the high one, so it is skipped.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            append(out, kReplacement);
        } else {
            append(out, unit);
        }
    }
    return out;
}

}  // namespace kestrel
