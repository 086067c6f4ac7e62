/*
 * Checks how pictures are saved, decoded and refused, using files in a temporary folder, PNG data
 * built in memory and a JPEG from the test data. Pixels are compared as straight RGBA, four bytes
 * each with the top row first, and exactly wherever the format or the conversion allows it.
 * Failures are held to one rule throughout: a load that fails gives a reason and leaves the image
 * empty. The last test also follows a refused picture through the texture cache, which hands out a
 * placeholder in its stead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "EngineFixture.h"
#include "GraphicsTestSupport.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Canvas.h"
#include "kestrel/Image.h"
#include "kestrel/Paths.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"

using namespace kestrel;
using graphics_test::pngClaiming;
using graphics_test::readFile;
using graphics_test::TempFolder;

namespace {

const std::string kDataDir = std::string(TEST_SOURCE_DIR) + "/tests/engine/data/";

// Fills all four channels, alpha included, with a repeatable pseudo-random pattern, so a swapped
// channel or shifted row would show up in a comparison.
Image noisyImage(int w, int h) {
    Image image;
    image.resize(w, h);
    uint32_t seed = 12345;
    for (uint8_t& byte : image.rgba()) {
        // A linear congruential step that relies on unsigned arithmetic wrapping at 32 bits. From
        // 12345 it gives 3554416254.
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the low bits of such a generator repeat after very few steps.
        // For the first value, 3554416254, that makes the byte 220.
        byte = uint8_t(seed >> 16);
    }
    return image;
}

}  // namespace

TEST(ImageTest, SavedPngReadsBackWithEveryByteAndItsAlpha) {
    TempFolder folder;
    Image image = noisyImage(7, 5);
    // Fully transparent pixels keep their colour in a straight PNG too.
    image.rgba()[3] = 0;
    // Indices 3 and 7 are the alpha bytes of the first two pixels, so the picture is sure to hold
    // one fully clear and one fully opaque pixel.
    image.rgba()[7] = 255;
    ASSERT_TRUE(image.savePng(folder.file("out.png"))) << image.error();
    // No partial file may be left beside the finished one after a successful save.
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.png.part")));

    Image back;
    ASSERT_TRUE(back.load(folder.file("out.png"))) << back.error();
    EXPECT_EQ(back.width(), 7);
    EXPECT_EQ(back.height(), 5);
    EXPECT_EQ(back.rgba(), image.rgba());
}

TEST(ImageTest, SavingReplacesAnOlderFileAndReportsItInTheWritableFolder) {
    TempFolder folder;
    Paths::setWritableFolder(folder.path());
    std::vector<std::string> reported;
    Paths::setFileWrittenListener([&](const std::string& name) { reported.push_back(name); });
    // The larger picture is saved first, so that anything left of it after the second save would
    // show.
    const Image big = noisyImage(40, 30), small = noisyImage(3, 2);
    ASSERT_TRUE(big.savePng(folder.file("Image_Save.png")));
    ASSERT_TRUE(small.savePng(folder.file("Image_Save.png")));
    // The listener holds a reference to a local vector and has to be removed before this test
    // returns.
    Paths::setFileWrittenListener({});

    Image back;
    ASSERT_TRUE(back.load(folder.file("Image_Save.png")));
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.rgba(), small.rgba());
    // Each save is reported, the overwriting one too, and by its name relative to the writable
    // folder.
    EXPECT_EQ(reported, (std::vector<std::string>{"Image_Save.png", "Image_Save.png"}));
}

TEST(ImageTest, SavingWhereNothingCanBeWrittenFailsWithAReason) {
    TempFolder folder;
    // An ordinary file used as if it were a folder: nothing can be created beneath it.
    folder.write("plain-file", {1, 2, 3});
    const Image image = noisyImage(4, 4);
    for (const std::string& path :
         {folder.file("no such folder/out.png"), folder.file("plain-file/out.png")}) {
        // A fresh copy for each path, so the error that is checked comes from this save and not
        // from the one before.
        Image copy = image;
        EXPECT_FALSE(copy.savePng(path)) << path;
        EXPECT_FALSE(copy.error().empty());
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    Image empty;
    EXPECT_FALSE(empty.savePng(folder.file("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("empty.png")));
}

TEST(ImageTest, PremultipliedRoundTripIsExactForOpaqueAndTransparentPixels) {
    Image image;
    // 256 columns let x run through every byte value, and each row treats alpha differently.
    image.resize(256, 3);
    uint8_t* p = image.rgba().data();
    for (int row = 0; row < 3; ++row) {
        for (int x = 0; x < 256; ++x, p += 4) {
            p[0] = uint8_t(x);
            p[1] = uint8_t(255 - x);
            // Wraps at 256, so blue runs out of step with the other channels: x = 40 gives 280,
            // stored as 24.
            p[2] = uint8_t(x * 7);
            p[3] = row == 0 ? 255 : row == 1 ? 0 : uint8_t(x);  // opaque, clear, every alpha
        }
    }
    Texture* texture = Texture::createWithImage(image, "ramp");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isOpaque());

    // Through the texture alone and through a canvas and back.
    Canvas canvas(256, 3);
    canvas.drawTexture(*texture, Rect(0, 0, 256, 3), AffineTransform::identity(), 255,
                       Color3::white());
    for (const Image& back : {texture->toImage(), canvas.toImage()}) {
        ASSERT_EQ(back.width(), 256);
        const uint8_t* in = image.rgba().data();
        const uint8_t* out = back.rgba().data();
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 4; ++c) ASSERT_EQ(out[i * 4 + c], in[i * 4 + c]) << "opaque " << i;
        // The second row had colours going in, but multiplying by an alpha of 0 wipes them out, so
        // zeros are expected and not the input.
        for (int i = 256; i < 512; ++i)
            for (int c = 0; c < 4; ++c) ASSERT_EQ(out[i * 4 + c], 0) << "clear " << i;
        for (int i = 512; i < 768; ++i) {
            const int alpha = in[i * 4 + 3];
            ASSERT_EQ(out[i * 4 + 3], alpha);
            // The first pixel of this row has alpha 0, so its colour is lost, and the tolerance
            // below would divide by zero.
            if (alpha == 0) continue;
            // What premultiplication can keep: about half a step of 255 / alpha.
            const int tolerance = 255 / (2 * alpha) + 1;
            // With alpha 10 the tolerance is 255 / 20 + 1 = 13. Green is 245 there, premultiplies
            // to 9.6, is kept as 10 and comes back as 255, which is 10 away.
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(out[i * 4 + c], in[i * 4 + c], tolerance) << "alpha " << alpha;
        }
    }
    // Frees the texture, which was created autoreleased.
    AutoreleasePool::drain();
}

TEST(ImageTest, EveryPngColourTypeComesOutAsStraightRgba) {
    using graphics_test::pngOf;
    struct Case {
        const char* what;
        std::vector<uint8_t> png;
        std::vector<uint8_t> rgba;  // both pixels
    };
    // The expected bytes follow from the PNG rules. In the two-bit case 0xc0 holds the samples 3
    // and 0, which widen to 255 and 0. The sixteen-bit sample 0x8000 comes down to 128. The
    // palette row names entry 1 before entry 0, so the second colour, with alpha 60, comes out
    // first.
    const std::vector<Case> cases = {
        {"grey", pngOf(2, 1, 8, 0, {{0, 200}}), {0, 0, 0, 255, 200, 200, 200, 255}},
        {"grey and alpha",
         pngOf(2, 1, 8, 4, {{10, 0, 250, 128}}),
         {10, 10, 10, 0, 250, 250, 250, 128}},
        {"two-bit grey", pngOf(2, 1, 2, 0, {{0xc0}}), {255, 255, 255, 255, 0, 0, 0, 255}},
        {"rgb", pngOf(2, 1, 8, 2, {{1, 2, 3, 4, 5, 6}}), {1, 2, 3, 255, 4, 5, 6, 255}},
        {"sixteen-bit rgba",
         pngOf(2, 1, 16, 6, {{0xff, 0xff, 0, 0, 0x80, 0x00, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0}}),
         {255, 0, 128, 255, 0, 0, 0, 0}},
        {"palette with transparency",
         pngOf(2, 1, 8, 3, {{1, 0}}, {9, 8, 7, 200, 100, 50}, {255, 60}),
         {200, 100, 50, 60, 9, 8, 7, 255}},
    };
    for (const Case& c : cases) {
        Image image;
        ASSERT_TRUE(image.loadFromMemory(c.png.data(), c.png.size()))
            << c.what << ": " << image.error();
        EXPECT_EQ(image.width(), 2) << c.what;
        EXPECT_EQ(image.height(), 1) << c.what;
        EXPECT_EQ(image.rgba(), c.rgba) << c.what;
    }
}

TEST(ImageTest, JpegDecodesByContentWhateverTheExtension) {
    TempFolder folder;
    const std::vector<uint8_t> jpeg = readFile(kDataDir + "quadrants.jpg");
    // Stops here if the sample file could not be read, since an empty file would fail further down
    // for a misleading reason.
    ASSERT_FALSE(jpeg.empty());
    folder.write("looks like a.png", jpeg);
    Image image;
    ASSERT_TRUE(image.load(folder.file("looks like a.png"))) << image.error();
    ASSERT_EQ(image.width(), 32);
    ASSERT_EQ(image.height(), 16);
    struct Probe {
        int x, y;
        int r, g, b;
    };
    // Rows top first: the top half has green 40, the left half red 230.
    for (const Probe& probe : {Probe{4, 4, 230, 40, 30}, Probe{27, 4, 20, 40, 220},
                               Probe{4, 11, 230, 200, 30}, Probe{27, 11, 20, 200, 220}}) {
        // Four bytes a pixel and 32 pixels a row: the probe at 4, 11 reads from byte (11 * 32 + 4)
        // * 4 = 1424.
        const uint8_t* px = image.rgba().data() + (probe.y * 32 + probe.x) * 4;
        // JPEG is lossy, so colours may be off by up to 8. Alpha must be exactly 255, because the
        // format carries none.
        EXPECT_NEAR(px[0], probe.r, 8) << probe.x << "," << probe.y;
        EXPECT_NEAR(px[1], probe.g, 8);
        EXPECT_NEAR(px[2], probe.b, 8);
        EXPECT_EQ(px[3], 255);
    }

    // And a PNG under a .jpg name.
    ASSERT_TRUE(image.savePng(folder.file("really a png.jpg")));
    Image png;
    EXPECT_TRUE(png.load(folder.file("really a png.jpg"))) << png.error();
}

TEST(ImageTest, BrokenFilesFailWithAReasonAndLeaveNothing) {
    TempFolder folder;
    std::vector<uint8_t> png;
    {
        // Noise hardly compresses, so the file is mostly pixel data and a cut at half its length
        // falls inside that data.
        ASSERT_TRUE(noisyImage(64, 64).savePng(folder.file("whole.png")));
        png = readFile(folder.file("whole.png"));
    }
    std::vector<uint8_t> jpeg = readFile(kDataDir + "quadrants.jpg");
    // Makes sure the sample was read and is long enough for its first half to be a meaningful
    // truncated file.
    ASSERT_GT(jpeg.size(), 300u);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // An empty fragment matches any text; for those cases the separate check that the error is
        // not empty is the one that counts.
        const char* reason;  // a fragment of the error
    };
    // The claimed sizes cover two kinds of refusal. 100000 x 100000 is turned down for its
    // dimensions, which the error names. 8192 x 8192, or 268435456 bytes of RGBA, is refused
    // because the data is missing and not because of its size.
    const std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', 0, 1, 2}, "not a PNG"},
        {"signature only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, ""},
        {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)),
         ""},
        {"huge png", pngClaiming(100000, 100000), "100000 x 100000"},
        {"zero-size png", pngClaiming(0, 0), ""},
        {"big png with no data", pngClaiming(8192, 8192), "truncated"},
        {"truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2)),
         "truncated"},
        {"jpeg start only", {0xff, 0xd8, 0xff}, ""},
    };
    for (const Case& c : cases) {
        // The case name doubles as the file name; the file "garbage" is loaded once more at the
        // end of the test.
        folder.write(c.name, c.bytes);
        Image image;
        EXPECT_FALSE(image.load(folder.file(c.name))) << c.name;
        EXPECT_TRUE(image.empty()) << c.name;
        EXPECT_TRUE(image.rgba().empty()) << c.name;
        EXPECT_FALSE(image.error().empty()) << c.name;
        EXPECT_NE(image.error().find(c.reason), std::string::npos)
            << c.name << ": " << image.error();
    }
    Image missing;
    EXPECT_FALSE(missing.load(folder.file("not there.png")));
    EXPECT_NE(missing.error().find("cannot open"), std::string::npos) << missing.error();
    EXPECT_FALSE(missing.loadFromMemory(nullptr, 0));

    // A failed load empties an image that held a picture.
    Image reused = noisyImage(3, 3);
    EXPECT_FALSE(reused.load(folder.file("garbage")));
    EXPECT_TRUE(reused.empty());
}

TEST(ImageTest, ResizeKeepsWithinTheSizeLimit) {
    Image image;
    image.resize(3, 2);
    // 3 x 2 pixels of four bytes make 24, and resizing leaves them all zero, which is transparent
    // black.
    EXPECT_EQ(image.rgba(), std::vector<uint8_t>(24, 0));
    // One past the limit empties the image instead of clamping it to the largest side allowed.
    image.resize(Image::kMaxSide + 1, 1);
    EXPECT_TRUE(image.empty());
    EXPECT_TRUE(image.rgba().empty());
    image.resize(-4, 10);
    EXPECT_TRUE(image.empty());
}

namespace {

// Uses the engine fixture because the test needs a content folder for the texture cache to load
// from and a log to search.
class ImageBadInputTest : public EngineFixture {};

// A 7 x 5 picture whose text chunk, before the pixel data, claims 553 MB
// in a file of 123 bytes. libpng only warns about such a length and
// allocated all of it before finding the file too short.
const char kPngWithHugeTextChunkBytes[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x07\x00\x00"
    "\x00\x05\x02\x00\x00\x00\x00\xe6\x41\xb1\xa5\x00\x00\x00\x04\x67\x41\x4d\x41\x00\x00\xb1"
    "\x8f\x0b\xfc\x61\x05\x00\x00\x00\x02\x74\x52\x4e\x53\x00\x01\x30\x94\xfd\xae\x21\x00\x00"
    "\x11\x74\x45\x58\x74\x43\x6f\x6d\x6d\x65\x6e\x74\x00\x66\x75\x7a\x7a\x20\x00\x00\x00\x00"
    "\xe6\x41\xb1\xa5\x00\x00\x00\x04\x67\x41\x4d\x41\x00\x00\xb1\x8f\x0b\xfc\x61\x05\x00\x00"
    "\x00\x02\x74\x52\x4e\x49\x45\x4e\x44\xae\x42\x60\x88";
// The length is given because the data contains zero bytes, at which construction from a bare
// pointer would stop. The 1 taken off is the terminator that the compiler adds to the literal.
const std::string kPngWithHugeTextChunk(kPngWithHugeTextChunkBytes,
                                        sizeof kPngWithHugeTextChunkBytes - 1);

}  // namespace

TEST_F(ImageBadInputTest, APngChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeAnyAllocation) {
    Image image;
    EXPECT_FALSE(
        image.loadFromMemory(reinterpret_cast<const uint8_t*>(kPngWithHugeTextChunk.data()),
                             kPngWithHugeTextChunk.size()));
    EXPECT_EQ(image.error(),
              "a chunk claims more bytes than the file holds (truncated or corrupt)");
    EXPECT_TRUE(image.empty());

    // Through the texture cache: the placeholder, with the reason.
    writeContentFile("huge-chunk.png", kPngWithHugeTextChunk);
    Texture* texture = TextureCache::shared().addImage("huge-chunk.png");
    // The cache does not report the failure as a null pointer; callers get a texture they can
    // draw, and the reason goes to the log once.
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isPlaceholder());
    EXPECT_EQ(log().count("Cannot load the picture \"huge-chunk.png\" (a chunk claims more bytes "
                          "than the file holds (truncated or corrupt)); showing the placeholder "
                          "instead"),
              1u);
}
