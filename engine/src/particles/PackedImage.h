#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::particles {

// The picture a particle description may carry inside itself: base64 text of
// a gzip'd (or zlib'd, or plain) picture file.
class PackedImage {
  public:
    // The picture file's bytes. False, with the reason in `error`, when the
    // text is not base64 or the compressed stream is broken.
    static bool unpack(const std::string& base64, std::vector<uint8_t>& bytes, std::string& error);

    static bool decodeBase64(const std::string& text, std::vector<uint8_t>& bytes);
    // Inflates gzip or zlib data; anything else is left as it is.
    static bool inflate(const std::vector<uint8_t>& packed, std::vector<uint8_t>& bytes,
                        std::string& error);
};

}  // namespace kestrel::particles
