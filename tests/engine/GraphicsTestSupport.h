/*
 * Gives graphics tests their raw material: a temporary folder, solid textures, pixel readers and
 * PNG files built byte by byte. Pixels are premultiplied ARGB words, packed by argb and taken
 * apart by the channel readers. Both PNG builders assemble a header body and pass it, like every
 * other part, through chunk, which adds the length and checksum using put32 and crc32. Building
 * the bytes by hand allows files that an encoder would not readily write, such as a header
 * claiming a size its data does not have.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kestrel/Canvas.h"
#include "kestrel/Texture.h"

namespace graphics_test {

// A folder of its own under the system's temporary folder, gone afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so after success pattern holds the
        // real name. On failure the path stays empty and the destructor removes nothing.
        path_ = mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which matters inside a
        // destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, and while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends with '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path p = path_ + name;
        // Lets a name contain subfolders, as in "a/b.png".
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

  private:
    std::string path_;
};

inline std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Premultiplied ARGB of a straight colour.
constexpr uint32_t argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    // Each product is an int, so it does not overflow, and the division rounds down: red 100 at
    // alpha 128 gives 12800 / 255 = 50.
    return uint32_t(a) << 24 | uint32_t(r * a / 255) << 16 | uint32_t(g * a / 255) << 8 |
           uint32_t(b * a / 255);
}

// A texture of one colour, or of the pixels given (rows top first).
inline kestrel::Texture* solidTexture(int w, int h, uint32_t pixel) {
    return kestrel::Texture::createWithPixels(
        w, h, std::vector<uint32_t>(std::size_t(w) * h, pixel), "solid");
}

// The canvas pixel at (x, y), y counted up from the bottom edge.
inline uint32_t at(const kestrel::Canvas& canvas, int x, int y) {
    // Rows are stored top first, so in a canvas 10 high y = 0 reads row 9.
    return canvas.pixels()[std::size_t(canvas.height() - 1 - y) * canvas.width() + x];
}

inline int channel(uint32_t p, int shift) { return int((p >> shift) & 0xff); }
inline int alphaOf(uint32_t p) { return channel(p, 24); }
inline int redOf(uint32_t p) { return channel(p, 16); }
inline int greenOf(uint32_t p) { return channel(p, 8); }
inline int blueOf(uint32_t p) { return channel(p, 0); }

inline uint32_t crc32(const uint8_t* data, std::size_t size) {
    uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The bitwise CRC-32 that PNG uses. 0 - (crc & 1) is all ones when the low bit is set and
        // zero otherwise, so it applies the polynomial without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    // Highest byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

inline void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32(out, uint32_t(body.size()));
    // Taken after the length is written, because the checksum covers the type and the body but not
    // the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

// A well-formed PNG start whose header states the size given, followed by a
// token of pixel data.
inline std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    // Eight bits per channel, colour type 6 (RGBA), then the standard compression and filter
    // methods and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", {0x78, 0x9c, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    chunk(out, "IEND", {});
    return out;
}

// A PNG of any colour type from its unfiltered rows (each without the
// filter byte), packed in stored (uncompressed) deflate blocks.
inline std::vector<uint8_t> pngOf(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                                  const std::vector<std::vector<uint8_t>>& rows,
                                  const std::vector<uint8_t>& palette = {},
                                  const std::vector<uint8_t>& transparency = {}) {
    std::vector<uint8_t> raw;
    for (const std::vector<uint8_t>& row : rows) {
        // Filter type 0 says that the row's bytes stand as they are.
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes, so 70000 bytes become blocks of 65535 and 4465,
    // with the final flag on the second alone. The test for at == 0 gives empty input one empty
    // final block.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        // The length and its complement go low byte first, unlike the numbers written by put32.
        z.insert(z.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        if (raw.empty()) break;
    }
    // The Adler-32 sum of the uncompressed bytes, which closes the zlib stream.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, b << 16 | a);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {depth, colorType, 0, 0, 0});
    chunk(out, "IHDR", header);
    // PNG wants the palette before the transparency, and both before the pixel data.
    if (!palette.empty()) chunk(out, "PLTE", palette);
    if (!transparency.empty()) chunk(out, "tRNS", transparency);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace graphics_test
