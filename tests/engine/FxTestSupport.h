#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "EngineFixture.h"
#include "kestrel/Canvas.h"
#include "kestrel/Color.h"
#include "kestrel/Director.h"
#include "kestrel/Image.h"
#include "kestrel/Node.h"
#include "kestrel/Paths.h"

namespace fx_test {

// A content folder of the test's own inside its writable folder, for small
// files written by the test itself.
class FxFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content_ = writableFolder() + "content/";
        std::filesystem::create_directories(content_);
        kestrel::Paths::setContentFolder(content_);
    }

    void useShippedContent() { kestrel::Paths::setContentFolder(TEST_CONTENT_DIR); }

    void writeContent(const std::string& name, const std::string& text) {
        const std::filesystem::path path = content_ + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // A picture of blocks of colour: each rectangle (x, y, w, h, from the top
    // left) filled with its colour, the rest clear.
    struct Block {
        int x, y, w, h;
        kestrel::Color4 color;
    };
    void writePicture(const std::string& name, int width, int height,
                      std::initializer_list<Block> blocks) {
        kestrel::Image image;
        image.resize(width, height);
        std::fill(image.rgba().begin(), image.rgba().end(), 0);
        for (const Block& b : blocks)
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x) {
                    uint8_t* p = &image.rgba()[(std::size_t(y) * width + x) * 4];
                    p[0] = b.color.r;
                    p[1] = b.color.g;
                    p[2] = b.color.b;
                    p[3] = b.color.a;
                }
        ASSERT_TRUE(image.savePng(content_ + name)) << image.error();
    }

    // The running scene as the director draws it (black where nothing is).
    std::unique_ptr<kestrel::Canvas> drawScene() {
        return kestrel::Director::shared().renderFrame();
    }

    const std::string& contentFolder() const { return content_; }

  private:
    std::string content_;
};

// Straight colour at design point (x, y), origin bottom left.
inline kestrel::Color4 pixelAt(const kestrel::Canvas& canvas, int x, int y) {
    const int row = canvas.height() - 1 - y;
    const uint32_t p = canvas.pixels()[std::size_t(row) * canvas.width() + x];
    const uint8_t a = uint8_t(p >> 24);
    auto un = [a](uint32_t c) {
        return a ? uint8_t(std::min(255u, (c & 0xff) * 255 / a)) : uint8_t(0);
    };
    return kestrel::Color4(un(p >> 16), un(p >> 8), un(p), a);
}

// Colours within a small tolerance (filtering and rounding).
inline bool near(kestrel::Color4 got, kestrel::Color4 want, int tolerance = 12) {
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) &&
           close(got.a, want.a);
}

inline std::string show(kestrel::Color4 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

}  // namespace fx_test
