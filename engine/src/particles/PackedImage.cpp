/*
 * Turns base64 text into picture bytes in two stages: decode the text, then inflate the result if
 * its first bytes look like a gzip or zlib header. Other data passes through unchanged, so
 * uncompressed pictures work too. Failures are reported by a false result with a message from
 * unpack or inflate, and the output may then hold partial data.
 */
#include "particles/PackedImage.h"

#include <zlib.h>

#include <cstring>

namespace kestrel::particles {
namespace {

// Inflating stops here: no particle picture is anywhere near this, and a
// crafted stream could otherwise blow up to any size.
constexpr std::size_t kInflateLimit = 64u << 20;

// Accepts both the standard and the URL alphabet, which differ in the last two characters; -1
// marks anything else.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

bool isGzip(const std::vector<uint8_t>& d) { return d.size() >= 2 && d[0] == 0x1f && d[1] == 0x8b; }

bool isZlib(const std::vector<uint8_t>& d) {
    // The low four bits name the deflate method, and the two header bytes read as one big-endian
    // number must divide by 31: 0x78 0x9c is 30876, or 31 times 996.
    return d.size() >= 2 && (d[0] & 0x0f) == 8 && ((d[0] << 8) | d[1]) % 31 == 0;
}

}  // namespace

bool PackedImage::decodeBase64(const std::string& text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    bytes.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = base64Value(c);
        // Nothing may follow the padding.
        if (v < 0 || padding) return false;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        // Four characters of 6 bits make 24 bits, which is three whole bytes.
        if (++count == 4) {
            bytes.push_back(static_cast<uint8_t>(bits >> 16));
            bytes.push_back(static_cast<uint8_t>(bits >> 8));
            bytes.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A single leftover character holds 6 bits, too few for a byte.
    if (count == 1) return false;
    // Two characters hold 12 bits, so the low 4 are dropped; three hold 18, so the low 2 are.
    if (count == 2) bytes.push_back(static_cast<uint8_t>(bits >> 4));
    if (count == 3) {
        bytes.push_back(static_cast<uint8_t>(bits >> 10));
        bytes.push_back(static_cast<uint8_t>(bits >> 2));
    }
    // Text that yields no bytes, such as blanks alone, counts as a failure.
    return !bytes.empty();
}

bool PackedImage::inflate(const std::vector<uint8_t>& packed, std::vector<uint8_t>& bytes,
                          std::string& error) {
    if (!isGzip(packed) && !isZlib(packed)) {
        bytes = packed;
        return true;
    }
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // 15 + 32: either header, detected from the stream.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "the decompressor could not start";
        return false;
    }
    bytes.clear();
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = ::inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        bytes.insert(bytes.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Checked after each chunk, so the output passes the limit by at most one chunk before it
        // stops. The status set here selects the message below.
        if (bytes.size() > kInflateLimit) {
            status = Z_MEM_ERROR;
            break;
        }
        // A full chunk is let through even with no input left, because the decompressor may still
        // hold output for the next round.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR;  // the stream ends before its end marker
            break;
        }
    }
    // The loop leaves by break and not by return, so the decompressor's memory is freed on failure
    // too.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        error = status == Z_MEM_ERROR ? "the compressed picture is too large"
                                      : "the compressed picture is broken";
        return false;
    }
    return true;
}

bool PackedImage::unpack(const std::string& base64, std::vector<uint8_t>& bytes,
                         std::string& error) {
    std::vector<uint8_t> packed;
    if (!decodeBase64(base64, packed)) {
        error = "the embedded picture is not base64";
        return false;
    }
    return inflate(packed, bytes, error);
}

}  // namespace kestrel::particles
