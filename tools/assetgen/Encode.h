#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Picture.h"

namespace assetgen {

// Each returns false with a reason when the library refuses.
bool encodePng(const Canvas& canvas, std::vector<std::uint8_t>& out, std::string& error);
// JPEG has no alpha: transparent pixels come out over white.
bool encodeJpeg(const Canvas& canvas, std::vector<std::uint8_t>& out, std::string& error);
// 8 kHz, 8-bit mono silence of the given length, whatever the file's extension.
std::vector<std::uint8_t> encodeSilentWav(double seconds);

}  // namespace assetgen
