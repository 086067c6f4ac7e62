#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {

// Decoded picture data, straight (not premultiplied) RGBA, rows top first.
class Image {
  public:
    // Larger pictures are refused as corrupt rather than allocated.
    static constexpr int kMaxSide = 8192;

    // PNG or JPEG by content (not by the file's extension). False, with the
    // reason in error(), when the file is missing or cannot be decoded; the
    // image is then empty.
    bool load(const std::string& path);
    bool loadFromMemory(const uint8_t* data, std::size_t size);
    // Writes a PNG with alpha; false, with the reason in error(), when it
    // could not be written. The file appears whole or not at all, and a file
    // in the writable folder is reported to Paths::reportFileWritten.
    bool savePng(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }
    std::vector<uint8_t>& rgba() { return rgba_; }
    // Transparent black pixels of the new size; sizes outside 0..kMaxSide
    // give an empty image.
    void resize(int width, int height);
    const std::string& error() const { return error_; }

  private:
    void reset();
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
    mutable std::string error_;
};

}  // namespace kestrel
