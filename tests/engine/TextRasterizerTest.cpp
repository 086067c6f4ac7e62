/*
 * Checks text drawing from the font lookup to the pixels. The bytes of the fallback font are
 * copied under other names to serve as content fonts, so found fonts, missing fonts and broken
 * fonts can be told apart by the metrics and the log while the glyphs stay known. The rest covers
 * lines and alignment, odd text and sizes, tinting, and texts far larger than a texture may be.
 * Log lines are counted as well, since a font problem is to be reported once and not at each
 * drawing.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "GraphicsTestSupport.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Canvas.h"
#include "kestrel/Image.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/TextRasterizer.h"
#include "kestrel/Texture.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;
using namespace graphics_test;

namespace {

class TextRasterizerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        // Forgets fonts and reports from earlier tests; a problem already reported would otherwise
        // not be logged again and the counts below would be off.
        kestrel::testing::resetTextRasterizer();
        Paths::setContentFolder(content.path());
        // Kept so that TearDown can put it back, because one test replaces the fallback, which is
        // shared by the whole process.
        fallback = TextRasterizer::fallbackFont();
        dejaVu = readFile(fallback);
        ASSERT_FALSE(dejaVu.empty()) << fallback;
    }
    void TearDown() override {
        TextRasterizer::setFallbackFont(fallback);
        kestrel::testing::resetTextRasterizer();
        AutoreleasePool::drain();
        Log::setEchoToStderr(true);
    }

    TempFolder content;
    std::string fallback;
    std::vector<uint8_t> dejaVu;
};

// Glyph pixels are white with their coverage as alpha.
int inkedPixels(const Texture& t) {
    int inked = 0;
    for (int i = 0; i < t.pixelWidth() * t.pixelHeight(); ++i) {
        const uint32_t p = t.pixels()[i];
        const int a = alphaOf(p);
        EXPECT_TRUE(redOf(p) == a && greenOf(p) == a && blueOf(p) == a) << std::hex << p;
        inked += a > 0;
    }
    return inked;
}

std::vector<uint32_t> pixelsOf(const Texture& t) {
    return std::vector<uint32_t>(t.pixels(), t.pixels() + t.pixelWidth() * t.pixelHeight());
}

// Leftmost and rightmost inked columns of the rows [top, bottom).
std::pair<int, int> inkColumns(const Texture& t, int top, int bottom) {
    // Rows without ink give the pair (width, -1), with the left edge beyond the right.
    int left = t.pixelWidth(), right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < t.pixelWidth(); ++x)
            if (alphaOf(t.pixels()[y * t.pixelWidth() + x]) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

}  // namespace

TEST_F(TextRasterizerTest, ContentFontsAreFoundByNameWithOrWithoutExtension) {
    content.write("GROBOLD.ttf", dejaVu);
    content.write("Rounded.otf", dejaVu);
    content.write("fonts/Named.TTF", dejaVu);
    LogCapture log;
    struct Case {
        const char* name;
        const char* file;
    };
    // The first two names lack an extension and find a .ttf and an .otf file; the last two are
    // taken as they stand, one with a folder and capitals.
    for (const Case& c :
         {Case{"GROBOLD", "GROBOLD.ttf"}, Case{"Rounded", "Rounded.otf"},
          Case{"GROBOLD.ttf", "GROBOLD.ttf"}, Case{"fonts/Named.TTF", "fonts/Named.TTF"}}) {
        EXPECT_EQ(TextRasterizer::fontFile(c.name), content.file(c.file)) << c.name;
        TextMetrics metrics;
        Texture* t = TextRasterizer::render("60", c.name, 40, TextAlignment::Center, &metrics);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(metrics.fontFile, content.file(c.file));
        EXPECT_FALSE(metrics.usedFallback);
        EXPECT_EQ(t->pixelWidth(), metrics.width);
        EXPECT_EQ(t->pixelHeight(), metrics.height);
        EXPECT_GT(inkedPixels(*t), 100) << c.name;
    }
    // A font found in the content folder is no reason for a log line.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextRasterizerTest, MissingFontFallsBackWithOneLogLine) {
    LogCapture log;
    TextMetrics direct;
    // Drawn by naming the fallback directly; the missing font must give exactly these pixels.
    Texture* reference = TextRasterizer::render("60", fallback, 40, TextAlignment::Center, &direct);
    for (int i = 0; i < 3; ++i) {
        TextMetrics metrics;
        Texture* t = TextRasterizer::render("60", "rial Rounded MT Bold", 40, TextAlignment::Center,
                                            &metrics);
        EXPECT_TRUE(metrics.usedFallback);
        EXPECT_EQ(metrics.fontFile, fallback);
        EXPECT_EQ(pixelsOf(*t), pixelsOf(*reference));
    }
    // Three drawings with the missing name, but one report, which also tells the file name that
    // was looked for.
    EXPECT_EQ(log.count("\"rial Rounded MT Bold\""), 1u);
    EXPECT_TRUE(log.contains("rial Rounded MT Bold.ttf"));
    EXPECT_EQ(log.lines().size(), 1u);
    // A name with an extension is not given another.
    TextRasterizer::fontFile("Gone.otf");
    EXPECT_TRUE(log.contains("\"Gone.otf\""));
    EXPECT_FALSE(log.contains("Gone.otf.ttf"));
}

TEST_F(TextRasterizerTest, UnreadableFontsFallBackAndNoFontAtAllDrawsNothing) {
    content.write("Broken.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    content.write("Empty.ttf", {});
    LogCapture log;
    // The second round shows that a file once found unusable is not reported again: two fonts, two
    // lines.
    for (int i = 0; i < 2; ++i) {
        for (const char* name : {"Broken", "Empty"}) {
            TextMetrics metrics;
            Texture* t = TextRasterizer::render("Hello", name, 30, TextAlignment::Left, &metrics);
            EXPECT_TRUE(metrics.usedFallback) << name;
            EXPECT_GT(inkedPixels(*t), 50) << name;
        }
    }
    EXPECT_EQ(log.count("Broken.ttf"), 1u);
    EXPECT_EQ(log.count("Empty.ttf"), 1u);
    EXPECT_EQ(log.lines().size(), 2u);

    // With the fallback gone too there are no glyphs: an empty picture.
    TextRasterizer::setFallbackFont(content.file("no fallback.ttf"));
    log.clear();
    for (int i = 0; i < 3; ++i) {
        TextMetrics metrics;
        Texture* t = TextRasterizer::render("60", "Broken", 40, TextAlignment::Center, &metrics);
        ASSERT_NE(t, nullptr);
        // The smallest picture, one fully transparent pixel, and not null, so a caller can still
        // use the texture.
        EXPECT_EQ(t->contentSize(), Size(1, 1));
        EXPECT_EQ(t->pixels()[0], 0u);
        EXPECT_TRUE(metrics.fontFile.empty());
    }
    EXPECT_EQ(log.count("No usable font for \"Broken\""), 1u);
}

TEST_F(TextRasterizerTest, LinesAndAlignment) {
    TextMetrics one, two;
    Texture* single = TextRasterizer::render("Wide line", fallback, 30, TextAlignment::Left, &one);
    Texture* left = TextRasterizer::render("Wide line\ni", fallback, 30, TextAlignment::Left, &two);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_GT(one.lineHeight, 30);
    EXPECT_LT(one.lineHeight, 40);
    EXPECT_EQ(one.ascent + one.descent <= one.lineHeight, true);
    EXPECT_EQ(single->pixelHeight(), one.lineHeight);
    EXPECT_EQ(left->pixelHeight(), 2 * two.lineHeight);
    // The picture is as wide as its widest line, so the short second line adds nothing to the
    // width.
    EXPECT_EQ(left->pixelWidth(), single->pixelWidth());
    ASSERT_EQ(two.lineWidths.size(), 2u);
    EXPECT_GT(two.lineWidths[0], 4 * two.lineWidths[1]);

    Texture* right = TextRasterizer::render("Wide line\ni", fallback, 30, TextAlignment::Right);
    Texture* centre = TextRasterizer::render("Wide line\ni", fallback, 30, TextAlignment::Center);
    const int h = two.lineHeight;
    // Rows h to 2h hold the second line, the lone "i". Being so narrow, it shows the alignment
    // plainly: in the left quarter, in the right quarter, or within 3 pixels of the middle.
    const auto [leftL, leftR] = inkColumns(*left, h, 2 * h);
    const auto [rightL, rightR] = inkColumns(*right, h, 2 * h);
    const auto [centreL, centreR] = inkColumns(*centre, h, 2 * h);
    const int width = left->pixelWidth();
    EXPECT_LT(leftR, width / 4);
    EXPECT_GT(rightL, 3 * width / 4);
    EXPECT_NEAR((centreL + centreR) / 2.0, width / 2.0, 3);
    // The first line reaches across in every alignment.
    EXPECT_EQ(inkColumns(*left, 0, h), inkColumns(*right, 0, h));

    // A bigger size, a bigger picture.
    TextMetrics big;
    TextRasterizer::render("Wide line", fallback, 60, TextAlignment::Left, &big);
    // Doubling the size doubles the measures only roughly, so a few pixels are allowed.
    EXPECT_NEAR(big.width, 2 * one.width, 4);
    EXPECT_NEAR(big.lineHeight, 2 * one.lineHeight, 2);
}

TEST_F(TextRasterizerTest, OddTextNeverBreaksTheRasteriser) {
    LogCapture log;
    TextMetrics metrics;
    Texture* empty = TextRasterizer::render("", fallback, 40, TextAlignment::Center, &metrics);
    EXPECT_EQ(empty->contentSize(), Size(1, 1));
    EXPECT_EQ(metrics.lineHeight > 0, true);
    // In turn: bytes that are not valid UTF-8, with a sequence cut short at the end; valid
    // sequences of two, three and four bytes; control characters; a lone space; nothing but line
    // breaks; and a line far too wide for the limit of 8192.
    for (const std::string& text :
         {std::string("\xff\xfe broken \xc3"),
          std::string("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"), std::string("tab\there\r\n"),
          std::string(" "), std::string("\n\n"), std::string(2000, 'W')}) {
        Texture* t = TextRasterizer::render(text, fallback, 20, TextAlignment::Center, &metrics);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_GE(t->pixelWidth(), 1);
        EXPECT_LE(t->pixelWidth(), 8192);
    }
    // Zero, negative, huge and not-a-number sizes must all still give a texture.
    for (float size : {0.0f, -5.0f, 1e9f, std::nanf("")}) {
        Texture* t = TextRasterizer::render("60", fallback, size);
        ASSERT_NE(t, nullptr) << size;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextRasterizerTest, TextIsTintedWhenDrawn) {
    Texture* t = TextRasterizer::render("I", fallback, 40, TextAlignment::Left);
    Canvas canvas(t->pixelWidth(), t->pixelHeight());
    canvas.drawTexture(*t, Rect(0, 0, float(t->pixelWidth()), float(t->pixelHeight())),
                       AffineTransform::identity(), 255, Color3(255, 0, 0));
    int red = 0;
    for (int i = 0; i < canvas.width() * canvas.height(); ++i) {
        const uint32_t p = canvas.pixels()[i];
        // Holds for the half covered edges too: the tint removes green and blue whatever the
        // coverage.
        EXPECT_EQ(greenOf(p) + blueOf(p), 0);
        // Counts fully opaque red, which needs full coverage; edge pixels have a lower alpha and
        // are left out.
        red += p == 0xffff0000u;
    }
    EXPECT_GT(red, 20);
}

namespace {
class TextRasterizerBadInputTest : public EngineFixture {};
}  // namespace

// Every glyph's picture used to be kept until the texture was made, though
// the texture stops at 8192 pixels: 3,000 characters at 1,000 pixels took
// 2 GB, 30,000 more than most machines have.
TEST_F(TextRasterizerBadInputTest, ALongTextAtALargeSizeKeepsOnlyTheGlyphsThatShow) {
    TextMetrics shortMetrics, longMetrics;
    // 40 letters at this size are already wider than the limit, so both texts fill the full width
    // and can be compared pixel by pixel. The font does not exist, so the fallback draws them.
    RefPtr<Texture> shortText(TextRasterizer::render(std::string(40, 'W'), "Missing Font", 1000,
                                                     TextAlignment::Center, &shortMetrics));
    RefPtr<Texture> longText(TextRasterizer::render(std::string(30000, 'W'), "Missing Font", 1000,
                                                    TextAlignment::Center, &longMetrics));
    ASSERT_TRUE(shortText && longText);
    EXPECT_EQ(longText->pixelWidth(), Image::kMaxSide);
    EXPECT_EQ(longText->pixelHeight(), shortText->pixelHeight());
    // Every advance still counts.
    ASSERT_EQ(longMetrics.lineWidths.size(), 1u);
    // 30,000 letters are 750 times 40, so the measured width must grow by that factor, within 1
    // percent, though the texture stops at the limit.
    EXPECT_NEAR(double(longMetrics.lineWidths[0]), shortMetrics.lineWidths[0] * 750.0,
                shortMetrics.lineWidths[0] * 750.0 * 0.01);
    // One entry for each letter, including those that lie beyond the right edge and are not drawn.
    EXPECT_EQ(longMetrics.glyphFaces.size(), 30000u);
    // What shows is the same picture.
    ASSERT_EQ(shortText->pixelWidth(), Image::kMaxSide);
    const std::size_t pixels = std::size_t(Image::kMaxSide) * longText->pixelHeight();
    EXPECT_TRUE(std::equal(longText->pixels(), longText->pixels() + pixels, shortText->pixels()));

    // Lines far below the texture's last row likewise.
    std::string manyLines;
    for (int i = 0; i < 3000; ++i) manyLines += "W\n";
    TextMetrics linesMetrics;
    RefPtr<Texture> lines(TextRasterizer::render(manyLines, "Missing Font", 1000,
                                                 TextAlignment::Left, &linesMetrics));
    ASSERT_TRUE(lines);
    // 3,001 lines of about 1,000 pixels or more would be over 3 million rows, so the height is cut
    // at the limit while the line count stays complete.
    EXPECT_EQ(lines->pixelHeight(), Image::kMaxSide);
    // The text ends with a line break, and the empty line after it counts: 3,000 + 1.
    EXPECT_EQ(linesMetrics.lineCount, 3001);
}
