#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace services_test {

// A fresh folder under the system's temporary folder, removed with
// everything in it at the end of the test. Its path ends with '/'.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const char* made = ::mkdtemp(buffer.data());
        EXPECT_NE(made, nullptr);
        path_ = std::string(made ? made : ".") + "/";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }
    // File names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
inline void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}

// A PCM WAV of silence lasting the given number of frames at the rate; an
// odd-sized chunk can be put before the data, as some tools write one.
inline std::string makeWav(std::uint32_t sampleFrames, std::uint32_t rate, std::uint16_t channels,
                           bool extraChunk = false) {
    const std::uint16_t bits = 16;
    const std::uint32_t blockAlign = channels * bits / 8;
    const std::uint32_t dataSize = sampleFrames * blockAlign;
    std::string body = "WAVE";
    body += "fmt ";
    put32(body, 16);
    put16(body, 1);
    put16(body, channels);
    put32(body, rate);
    put32(body, rate * blockAlign);
    put16(body, static_cast<std::uint16_t>(blockAlign));
    put16(body, bits);
    if (extraChunk) {
        body += "LIST";
        put32(body, 3);
        body += "abc";
        body += '\0';  // pad to an even size
    }
    body += "data";
    put32(body, dataSize);
    body.append(dataSize, '\0');
    std::string wav = "RIFF";
    put32(wav, static_cast<std::uint32_t>(body.size()));
    return wav + body;
}

}  // namespace services_test
