#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {

// Decoded picture data, straight (not premultiplied) RGBA, rows top first.
class Image {
public:
    // PNG or JPEG by content (not by the file's extension). False, with the
    // reason in error(), when the file is missing or cannot be decoded.
    bool load(const std::string& path);
    bool loadFromMemory(const uint8_t* data, std::size_t size);
    // Writes a PNG with alpha; false when it could not be written.
    bool savePng(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }
    std::vector<uint8_t>& rgba() { return rgba_; }
    void resize(int width, int height);
    const std::string& error() const { return error_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
    std::string error_;
};

}  // namespace kestrel
