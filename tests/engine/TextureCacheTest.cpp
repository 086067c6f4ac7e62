/*
 * Checks how textures are made from pixels and images, and how the shared cache turns file names
 * into textures. The fixture points the content folder at a temporary one, so a test writes a
 * picture there, asks the cache for it by name and compares the size, pixels and log lines that
 * come back. The cache and the autorelease pool are shared by the whole process, so the fixture
 * empties them around its tests. Several checks count references, and these hold only after the
 * pool has been drained.
 */
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Image.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"

using namespace kestrel;
using graphics_test::readFile;
using graphics_test::TempFolder;

namespace {

// Gives a w by h image of one colour. The buffer holds four bytes a pixel in the order red, green,
// blue, alpha, so the loop steps by 4.
Image filled(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image image;
    image.resize(w, h);
    for (std::size_t i = 0; i < image.rgba().size(); i += 4) {
        image.rgba()[i] = r;
        image.rgba()[i + 1] = g;
        image.rgba()[i + 2] = b;
        image.rgba()[i + 3] = a;
    }
    return image;
}

class TextureCacheTest : public ::testing::Test {
  protected:
    // The cache outlives a single test, so it is emptied before the new content folder is set; a
    // texture kept from another folder could otherwise answer for the same name.
    void SetUp() override {
        Log::setEchoToStderr(false);
        TextureCache::shared().removeAllTextures();
        Paths::setContentFolder(content.path());
    }
    // The cache gives up its references first and the pool is drained after, so textures held by
    // just these two go before the next test starts.
    void TearDown() override {
        TextureCache::shared().removeAllTextures();
        AutoreleasePool::drain();
        Log::setEchoToStderr(true);
    }
    // A failed ASSERT here leaves this helper but not the test that called it; the message carries
    // the image's own error text.
    void picture(const std::string& name, const Image& image) {
        folderFor(name);
        ASSERT_TRUE(image.savePng(content.file(name))) << image.error();
    }
    // Writes an empty file under the full name, nested ones such as sub/folder/lips_3.png
    // included. picture() then saves the PNG over it.
    void folderFor(const std::string& name) { content.write(name, {}); }

    TempFolder content;
};

}  // namespace

TEST(TextureTest, PlaceholderIsAVisibleCheckerBoard) {
    Texture* t = Texture::createPlaceholder("lost.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_TRUE(t->isOpaque());
    EXPECT_EQ(t->name(), "lost.png");
    EXPECT_EQ(t->contentSize(), Size(64, 64));
    // The board is 64 pixels wide, so index 8 is column 8 of the first row and 8 * 64 is the start
    // of row 8. Magenta and black swap after 8 pixels in both directions, and at (8, 8) the two
    // swaps cancel out to magenta again.
    EXPECT_EQ(t->pixels()[0], 0xffff00ffu);
    EXPECT_EQ(t->pixels()[8], 0xff000000u);
    EXPECT_EQ(t->pixels()[8 * 64], 0xff000000u);
    EXPECT_EQ(t->pixels()[8 * 64 + 8], 0xffff00ffu);
    AutoreleasePool::drain();
}

TEST(TextureTest, PixelsMustMatchTheSize) {
    // A 2 by 2 texture needs four pixels and gets three, so creation gives null rather than a
    // placeholder. An empty size and an empty image are refused in the same way.
    EXPECT_EQ(Texture::createWithPixels(2, 2, {1, 2, 3}, "short"), nullptr);
    EXPECT_EQ(Texture::createWithPixels(0, 0, {}, "none"), nullptr);
    EXPECT_EQ(Texture::createWithImage(Image(), "empty"), nullptr);
    // The top byte is alpha: the first pixel has 0xff, the second 0x80, and that one translucent
    // pixel is enough to make the texture not opaque.
    Texture* t = Texture::createWithPixels(2, 1, {0xff102030u, 0x80402010u}, "two");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isOpaque());
    EXPECT_FALSE(t->isPlaceholder());
    AutoreleasePool::drain();
}

TEST_F(TextureCacheTest, OneSharedTexturePerExactName) {
    const std::vector<std::string> names = {
        "Spa_Left_Up_EyeBrow Hair_ (1).png", "MainScreen_mashine-1].png",
        "hiddenobj  frount-side-hair.png", "sub/folder/lips_3.png", "Lips_3.png"};
    // The widths run from 10 to 14, so a texture returned for the wrong name shows up as a wrong
    // size.
    for (std::size_t i = 0; i < names.size(); ++i)
        picture(names[i], filled(10 + int(i), 20, 200, 10, 10, 255));
    LogCapture log;

    TextureCache& cache = TextureCache::shared();
    for (std::size_t i = 0; i < names.size(); ++i) {
        Texture* first = cache.addImage(names[i]);
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->isPlaceholder()) << names[i];
        EXPECT_EQ(first->contentSize(), Size(10.0f + float(i), 20)) << names[i];
        EXPECT_EQ(first->name(), names[i]);
        EXPECT_EQ(cache.addImage(names[i]), first);
        EXPECT_EQ(cache.textureForName(names[i]), first);
    }
    EXPECT_EQ(cache.count(), names.size());
    EXPECT_EQ(cache.textureForName("never asked.png"), nullptr);
    EXPECT_TRUE(log.lines().empty());

    // The cache's reference keeps them once the frame's pool is drained.
    AutoreleasePool::drain();
    EXPECT_EQ(cache.textureForName(names[0])->referenceCount(), 1u);
}

TEST_F(TextureCacheTest, MissingAndCorruptPicturesGiveThePlaceholderLoggedOncePerName) {
    content.write("garbage.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    content.write("zero bytes.png", {});
    picture("whole.png", filled(30, 30, 1, 2, 3, 255));
    std::vector<uint8_t> whole = readFile(content.file("whole.png"));
    // Half of a real PNG: the start of the file is genuine, but the data breaks off.
    whole.resize(whole.size() / 2);
    content.write("cut (half).png", whole);
    content.write("huge [header].png", graphics_test::pngClaiming(100000, 100000));
    const std::vector<std::string> bad = {"missing.png",       "garbage.png",
                                          "zero bytes.png",    "cut (half).png",
                                          "huge [header].png", "no/such/folder.jpg"};
    LogCapture log;
    TextureCache& cache = TextureCache::shared();
    // Rounds two and three start with an emptied cache, so the names fail afresh while the log
    // must stay at one line a name.
    for (int round = 0; round < 3; ++round) {
        for (const std::string& name : bad) {
            Texture* t = cache.addImage(name);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->isPlaceholder()) << name;
            EXPECT_EQ(t->contentSize(), Size(64, 64));
            // A placeholder is cached like a real texture: the second request gives the same
            // object.
            EXPECT_EQ(cache.addImage(name), t);
        }
        // Dropping the cache reads the files again but does not repeat the report.
        cache.removeAllTextures();
        AutoreleasePool::drain();
    }
    // The quotes are part of the searched text, so the name has to appear in the log exactly and
    // in full.
    for (const std::string& name : bad) EXPECT_EQ(log.count("\"" + name + "\""), 1u) << name;
    EXPECT_EQ(log.lines().size(), bad.size());
    EXPECT_TRUE(log.contains("placeholder"));
}

TEST_F(TextureCacheTest, RemoveAllTexturesKeepsTexturesInUseAndRereadsFiles) {
    picture("face.png", filled(8, 6, 255, 0, 0, 255));
    TextureCache& cache = TextureCache::shared();
    // This reference belongs to the test and not to the cache, so it must outlast
    // removeAllTextures().
    RefPtr<Texture> held = cache.addImage("face.png");
    cache.addImage("face.png");
    AutoreleasePool::drain();
    // One reference is the cache's and one is held's; the second addImage() of the same name added
    // none that lasts.
    ASSERT_EQ(held->referenceCount(), 2u);

    cache.removeAllTextures();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.textureForName("face.png"), nullptr);
    EXPECT_EQ(held->referenceCount(), 1u);
    // Pixels read as alpha, red, green, blue from the top byte down, so opaque red is 0xffff0000.
    // The old texture still has its data.
    EXPECT_EQ(held->pixels()[0], 0xffff0000u);

    // The next request is a fresh read of the file as it is now.
    picture("face.png", filled(4, 4, 0, 0, 255, 255));
    Texture* again = cache.addImage("face.png");
    // The old texture is still alive through held, so the new one cannot have been given the same
    // address and the comparison means something.
    EXPECT_NE(again, held.get());
    EXPECT_EQ(again->contentSize(), Size(4, 4));
    EXPECT_EQ(again->pixels()[0], 0xff0000ffu);
    EXPECT_EQ(held->contentSize(), Size(8, 6));
}

TEST_F(TextureCacheTest, JpegPicturesLoadThroughTheCache) {
    content.write("photo.jpg",
                  readFile(std::string(TEST_SOURCE_DIR) + "/tests/engine/data/quadrants.jpg"));
    Texture* t = TextureCache::shared().addImage("photo.jpg");
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_TRUE(t->isOpaque());
    EXPECT_EQ(t->contentSize(), Size(32, 16));
}
