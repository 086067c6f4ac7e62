/*
 * Draws small pictures and rectangles into a canvas held in memory and compares the resulting
 * pixels, some exactly and some within a small tolerance. Pictures go in as rows of letters or
 * solid colours, and come back as letters or as single pixels. Two vertical directions meet here:
 * letter rows and the raw pixel array start at the top, while drawing coordinates, clips and
 * single-pixel lookups count from the bottom left. Drawing may be deferred until pixels are read,
 * so the order of draws, clip changes, pool draining and reads matters. The textures are
 * autoreleased, and the fixture drains the pool after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "GraphicsTestSupport.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Canvas.h"
#include "kestrel/Image.h"
#include "kestrel/Texture.h"

using namespace kestrel;
using namespace graphics_test;

namespace {

// Pixels are packed as alpha, red, green, blue from the high byte down, with colour already
// multiplied by alpha. Clear is therefore zero in all four channels, not just in alpha.
constexpr uint32_t kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu,
                   kWhite = 0xffffffffu, kClear = 0;

// Rows top first, one letter per pixel: r g b w, '.' clear.
Texture* pictureOf(const std::vector<std::string>& rows) {
    // Pixels are appended row by row in the order given, so the first string becomes the top row
    // of the texture. A letter outside the four colours counts as clear.
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows)
        for (char c : row)
            pixels.push_back(c == 'r'   ? kRed
                             : c == 'g' ? kGreen
                             : c == 'b' ? kBlue
                             : c == 'w' ? kWhite
                                        : kClear);
    // The width is taken from the first row, so there must be at least one row and the others must
    // be as long, or the pixel count no longer matches width times height.
    return Texture::createWithPixels(int(rows[0].size()), int(rows.size()), pixels, "picture");
}

// The canvas as letters, rows top first; '?' for anything else.
std::vector<std::string> lettersOf(const Canvas& canvas) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) {
            // The raw array is row-major with the top row first, the same order pictureOf takes,
            // so an expected result can be written just as a picture is.
            const uint32_t p = canvas.pixels()[y * canvas.width() + x];
            // The match is exact: a pixel a single step off in one channel shows as '?'. Use this
            // for draws that land on whole pixels without blending.
            row += p == kRed     ? 'r'
                   : p == kGreen ? 'g'
                   : p == kBlue  ? 'b'
                   : p == kWhite ? 'w'
                   : p == kClear ? '.'
                                 : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Letters where the pixel is within a small tolerance of a pure colour.
std::vector<std::string> nearLettersOf(const Canvas& canvas, int tolerance) {
    // Meant for turned draws, where filtering and inexact sines can shift a channel by a step or
    // two. With a tolerance of 2, 0xfffe0100 still reads as 'r'.
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) {
            const uint32_t p = canvas.pixels()[y * canvas.width() + x];
            char letter = '?';
            for (auto [colour, c] : {std::pair{kRed, 'r'},
                                     {kGreen, 'g'},
                                     {kBlue, 'b'},
                                     {kWhite, 'w'},
                                     {kClear, '.'}}) {
                // All four channels must be close, alpha included. The five colours differ from
                // one another by 255 in at least one channel, so a small tolerance can match at
                // most one of them.
                bool close = true;
                for (int shift = 0; shift < 32; shift += 8)
                    close =
                        close && std::abs(channel(p, shift) - channel(colour, shift)) <= tolerance;
                if (close) letter = c;
            }
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

class CanvasTest : public ::testing::Test {
  protected:
    // Textures made during a test stay alive until this drain, so tests can hold plain pointers to
    // them without releasing anything.
    void TearDown() override { AutoreleasePool::drain(); }
};

}  // namespace

TEST_F(CanvasTest, TranslatedTextureLandsOnItsPixelsWithTheOriginBottomLeft) {
    Canvas canvas(8, 6);
    Texture* t = pictureOf({"rrg",  // top row
                            "bbb"});
    canvas.drawTexture(*t, Rect(0, 0, 3, 2), AffineTransform::translation(2, 1), 255,
                       Color3::white());
    // The 3 x 2 picture covers x 2 to 4 and y 1 to 2. Its top row, at y = 2, is row 6 - 1 - 2 = 3
    // when counted from the top.
    EXPECT_EQ(lettersOf(canvas), (std::vector<std::string>{"........", "........", "........",
                                                           "..rrg...", "..bbb...", "........"}));
}

TEST_F(CanvasTest, RotationAndMirrorLandWhereExpected) {
    Texture* t = pictureOf({"rgg", "bgg"});
    struct Case {
        const char* what;
        AffineTransform transform;
        std::vector<std::string> expected;
    };
    // In a product the right-hand transform applies first. For the half turn, a point (x, y) goes
    // to (-x, -y) and then to (4 - x, 3 - y), so the picture covers x 1 to 4 and y 1 to 3, and its
    // top left r lands at the bottom right of that area.
    const std::vector<Case> cases = {
        // Clockwise: the left column (r over b) ends up along the top, r on the right.
        {"rotated 90",
         AffineTransform::translation(1, 5) * AffineTransform::rotationClockwise(90),
         {"......", ".br...", ".gg...", ".gg...", "......", "......"}},
        {"rotated 180",
         AffineTransform::translation(4, 3) * AffineTransform::rotationClockwise(180),
         {"......", "......", "......", ".ggb..", ".ggr..", "......"}},
        {"mirrored in x",
         AffineTransform::translation(4, 1) * AffineTransform::scaling(-1, 1),
         {"......", "......", "......", ".ggr..", ".ggb..", "......"}},
        {"mirrored in y",
         AffineTransform::translation(1, 3) * AffineTransform::scaling(1, -1),
         {"......", "......", "......", ".bgg..", ".rgg..", "......"}},
    };
    for (const Case& c : cases) {
        Canvas canvas(6, 6);
        canvas.drawTexture(*t, Rect(0, 0, 3, 2), c.transform, 255, Color3::white());
        EXPECT_EQ(nearLettersOf(canvas, 2), c.expected) << c.what;
    }
}

TEST_F(CanvasTest, ScaledPictureCoversItsScaledArea) {
    Canvas canvas(12, 12);
    // Four units grow to 4 x 2 = 8 across and 4 x 2.5 = 10 up. The picture is enlarged but not
    // turned, so its edges must stay fully opaque instead of fading into the background.
    canvas.drawTexture(*solidTexture(4, 4, kRed), Rect(0, 0, 4, 4),
                       AffineTransform::translation(1, 2) * AffineTransform::scaling(2, 2.5f), 255,
                       Color3::white());
    // Covers (1, 2) to (9, 12): the pixels whose centres lie inside, solid
    // to the edges.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(at(canvas, x, y), x >= 1 && x <= 8 && y >= 2 ? kRed : kClear)
                << x << "," << y;
}

TEST_F(CanvasTest, FlipsMirrorWithinTheDrawnRectangle) {
    Texture* t = pictureOf({"rgg", "bgg"});
    struct Case {
        bool flipX, flipY;
        std::vector<std::string> expected;
    };
    // A flip mirrors about the middle of the drawn rectangle, not about the origin, so no shift is
    // needed to bring the picture back. The spare column and row of the 4 x 3 canvas would show a
    // picture that had moved.
    for (const Case& c : std::vector<Case>{{false, false, {"....", "rgg.", "bgg."}},
                                           {true, false, {"....", "ggr.", "ggb."}},
                                           {false, true, {"....", "bgg.", "rgg."}},
                                           {true, true, {"....", "ggb.", "ggr."}}}) {
        Canvas canvas(4, 3);
        canvas.drawTexture(*t, Rect(0, 0, 3, 2), AffineTransform::identity(), 255, Color3::white(),
                           c.flipX, c.flipY);
        EXPECT_EQ(lettersOf(canvas), c.expected) << c.flipX << c.flipY;
        // The same flips under a rotation stay within the rotated rectangle.
        Canvas turned(4, 4);
        // This placement sends (x, y) to (y, 3 - x), so the 3 x 2 picture should cover exactly x 0
        // to 2 and y 0 to 3 whichever flips are set.
        turned.drawTexture(
            *t, Rect(0, 0, 3, 2),
            AffineTransform::translation(0, 3) * AffineTransform::rotationClockwise(90), 255,
            Color3::white(), c.flipX, c.flipY);
        // A '?' counts as covered too, so a faint fringe outside the 3 x 2 = 6 expected pixels
        // raises the count just as a misplaced picture would.
        int covered = 0;
        for (const std::string& row : nearLettersOf(turned, 2))
            for (char letter : row) covered += letter != '.';
        EXPECT_EQ(covered, 6);
    }
}

TEST_F(CanvasTest, SourceRectanglePicksPartOfTheTexture) {
    Texture* t = pictureOf({"rrgw", "bbgw"});
    Canvas canvas(3, 2);
    // The sub-picture is placed at the origin of the transform, not at its own offset in the
    // texture: columns 2 and 3 of the source land in columns 0 and 1.
    canvas.drawTexture(*t, Rect(2, 0, 2, 2), AffineTransform::identity(), 255, Color3::white());
    EXPECT_EQ(lettersOf(canvas), (std::vector<std::string>{"gw.", "gw."}));

    // Stretched over a rectangle of the node's space; the filter keeps to the
    // sub-picture: nothing of its neighbours bleeds in at the edges.
    Canvas stretched(10, 8);
    // The first rectangle selects the green column, one texel wide, and the second says where it
    // goes, here enlarged six times across. Its neighbours are red and blue on one side and white
    // on the other, so any bleeding would change the green.
    stretched.drawTextureInRect(*t, Rect(2, 0, 1, 2), Rect(2, 1, 6, 6), AffineTransform::identity(),
                                255, Color3::white());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(at(stretched, x, y), x >= 2 && x < 8 && y >= 1 && y < 7 ? kGreen : kClear)
                << x << "," << y;
}

TEST_F(CanvasTest, OpacityAndTintChangeThePixels) {
    struct Case {
        const char* what;
        uint32_t picture;
        uint8_t opacity;
        Color3 tint;
        uint32_t background;
        int r, g, b, a;
    };
    // Expected channels are premultiplied: the picture times tint over 255, times opacity over
    // 255, plus what the remaining alpha lets through of the background. Grey 128 under a tint of
    // 200 gives 128 x 200 / 255, about 100. Red at opacity 128 over blue gives 128 red and 127
    // blue.
    const std::vector<Case> cases = {
        {"half opacity over blue", kRed, 128, Color3::white(), kBlue, 128, 0, 127, 255},
        {"opacity over nothing", kRed, 64, Color3::white(), kClear, 64, 0, 0, 64},
        {"tint of white", kWhite, 255, Color3(200, 100, 50), kClear, 200, 100, 50, 255},
        {"tint of grey", argb(128, 128, 128), 255, Color3(200, 100, 50), kClear, 100, 50, 25, 255},
        {"tint and opacity", kWhite, 128, Color3(255, 0, 0), kGreen, 128, 127, 0, 255},
        // A half-covered pixel tinted keeps its coverage.
        {"tint of translucent", argb(255, 255, 255, 128), 255, Color3(0, 0, 255), kClear, 0, 0, 128,
         128},
        {"invisible", kRed, 0, Color3::white(), kBlue, 0, 0, 255, 255},
    };
    for (const Case& c : cases) {
        Canvas canvas(4, 4);
        // The backgrounds used have alpha 0 or 255, for which straight and premultiplied colour
        // are the same, so the packed value can be split into channels directly.
        canvas.clear(Color4(uint8_t(redOf(c.background)), uint8_t(greenOf(c.background)),
                            uint8_t(blueOf(c.background)), uint8_t(alphaOf(c.background))));
        Texture* t = solidTexture(2, 2, c.picture);
        // Whole pixels and a turned draw take different ways through the rasteriser.
        canvas.drawTexture(*t, Rect(0, 0, 2, 2), AffineTransform::translation(1, 1), c.opacity,
                           c.tint);
        const uint32_t p = at(canvas, 1, 1);
        EXPECT_NEAR(redOf(p), c.r, 1) << c.what;
        EXPECT_NEAR(greenOf(p), c.g, 1) << c.what;
        EXPECT_NEAR(blueOf(p), c.b, 1) << c.what;
        EXPECT_NEAR(alphaOf(p), c.a, 1) << c.what;
        // The picture starts at (1, 1), so this corner must keep the background exactly, with no
        // tolerance.
        EXPECT_EQ(at(canvas, 0, 0), c.background) << c.what;

        Canvas big(40, 40);
        big.clear(Color4(uint8_t(redOf(c.background)), uint8_t(greenOf(c.background)),
                         uint8_t(blueOf(c.background)), uint8_t(alphaOf(c.background))));
        Texture* large = solidTexture(20, 20, c.picture);
        big.drawTexture(
            *large, Rect(0, 0, 20, 20),
            AffineTransform::translation(6, 20) * AffineTransform::rotationClockwise(45), c.opacity,
            c.tint);
        // The middle of the turned 20 x 20 square falls at about (20.1, 20), so this pixel lies
        // deep inside, where the fading of the edges cannot reach it.
        const uint32_t q = at(big, 20, 20);
        EXPECT_NEAR(redOf(q), c.r, 1) << c.what << " turned";
        EXPECT_NEAR(greenOf(q), c.g, 1) << c.what << " turned";
        EXPECT_NEAR(blueOf(q), c.b, 1) << c.what << " turned";
        EXPECT_NEAR(alphaOf(q), c.a, 1) << c.what << " turned";
    }
}

TEST_F(CanvasTest, EachDrawOfOneTextureShowsItsOwnTint) {
    // Many tints of one texture within one frame, as particles have.
    Texture* t = solidTexture(1, 1, kWhite);
    Canvas canvas(12, 2);
    for (int i = 0; i < 12; ++i) {
        // Red climbs by 20 while green falls by 20, so the twelve tints all differ and a tint
        // carried over from another draw shows up. No pixel is read until all 24 draws have been
        // issued.
        const Color3 tint(uint8_t(i * 20), uint8_t(255 - i * 20), 7);
        canvas.drawTexture(*t, Rect(0, 0, 1, 1), AffineTransform::translation(float(i), 0), 255,
                           tint);
        canvas.drawTexture(*t, Rect(0, 0, 1, 1), AffineTransform::translation(float(i), 1), 128,
                           tint);
    }
    for (int i = 0; i < 12; ++i) {
        const uint32_t r = uint32_t(i * 20), g = uint32_t(255 - i * 20);
        // White times a tint is the tint itself, so the opaque row is compared exactly: i = 5
        // gives red 100 and green 155.
        EXPECT_EQ(at(canvas, i, 0), 0xff000000u | r << 16 | g << 8 | 7u) << i;
        const uint32_t half = at(canvas, i, 1);
        EXPECT_EQ(alphaOf(half), 128);
        // At opacity 128 the premultiplied channel is tint x 128 / 255, which may round
        // differently from the integer half: 155 gives about 78, while 155 / 2 is 77. Hence the
        // tolerance of 1.
        EXPECT_NEAR(redOf(half), int(r) / 2, 1) << i;
        EXPECT_NEAR(greenOf(half), int(g) / 2, 1) << i;
    }
}

TEST_F(CanvasTest, ClipStackCutsDrawing) {
    Canvas canvas(6, 6);
    Texture* t = solidTexture(6, 6, kRed);
    canvas.pushClip(Rect(0, 0, 4, 4));    // the bottom left 4 x 4
    canvas.pushClip(Rect(2, 2, 10, 10));  // meets the first in 2 x 2
    // Red is drawn before blue so that both kinds of drawing are tested against the clip: blue
    // must cover the red inside the 2 x 2, and neither may show outside it.
    canvas.drawTexture(*t, Rect(0, 0, 6, 6), AffineTransform::identity(), 255, Color3::white());
    canvas.fillRect(Rect(0, 0, 6, 6), AffineTransform::identity(), Color4(0, 0, 255, 255));
    EXPECT_EQ(lettersOf(canvas), (std::vector<std::string>{"......", "......", "..bb..", "..bb..",
                                                           "......", "......"}));
    // Popping brings back the outer 4 x 4 clip, not an unclipped canvas: (0, 0) can be drawn on
    // again while (5, 5) is still cut off.
    canvas.popClip();
    canvas.drawTexture(*t, Rect(0, 0, 1, 1), AffineTransform::translation(0, 0), 255,
                       Color3::white());
    canvas.drawTexture(*t, Rect(0, 0, 1, 1), AffineTransform::translation(5, 5), 255,
                       Color3::white());
    EXPECT_EQ(at(canvas, 0, 0), kRed);
    EXPECT_EQ(at(canvas, 5, 5), kClear);
    canvas.popClip();
    canvas.popClip();  // one too many does nothing
    // With the stack empty the whole canvas is open, even after the surplus pop, so the corner
    // refused before now takes the colour.
    canvas.drawTexture(*t, Rect(0, 0, 1, 1), AffineTransform::translation(5, 5), 255,
                       Color3::white());
    EXPECT_EQ(at(canvas, 5, 5), kRed);

    // A turned picture is cut too, and an empty clip lets nothing through.
    Canvas turned(20, 20);
    turned.pushClip(Rect(0, 0, 10, 20));
    // The 12 x 12 square stands on its corner and reaches from x = 2 to about x = 19, so the clip
    // edge at x = 10 runs right through it.
    turned.drawTexture(*t, Rect(0, 0, 6, 6),
                       AffineTransform::translation(2, 10) *
                           AffineTransform::rotationClockwise(45) * AffineTransform::scaling(2, 2),
                       255, Color3::white());
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x) ASSERT_EQ(at(turned, x, y), kClear) << x << "," << y;
    EXPECT_EQ(at(turned, 9, 10), kRed);
    turned.pushClip(Rect(3, 3, 0, 5));
    turned.fillRect(Rect(0, 0, 20, 20), AffineTransform::identity(), Color4(0, 0, 255, 255));
    // The red square does not reach this pixel: at x = 3.5 it extends just 1.5 above and below y =
    // 10. Any colour here would come from the fill under the zero-width clip.
    EXPECT_EQ(at(turned, 3, 4), kClear);
}

TEST_F(CanvasTest, FillRectCoversPixelCentresAndBlends) {
    Canvas canvas(6, 4);
    canvas.fillRect(Rect(1, 1, 3, 2), AffineTransform::identity(), Color4(0, 255, 0, 255));
    // Half a pixel off is rounded by the centre rule.
    canvas.fillRect(Rect(4.6f, 0.4f, 1, 1), AffineTransform::identity(), Color4(255, 0, 0, 255));
    // The second rectangle spans x 4.6 to 5.6 and y 0.4 to 1.4. The centre (5.5, 0.5) lies inside,
    // while 4.5 and 1.5 fall outside, so one whole pixel is filled with no partial coverage.
    EXPECT_EQ(lettersOf(canvas),
              (std::vector<std::string>{"......", ".ggg..", ".ggg..", ".....r"}));

    // The transform moves the unit square onto a pixel that is already green. Half red over it
    // leaves about 128 red and 127 green, and the alpha stays at 255 because the pixel below was
    // opaque.
    canvas.fillRect(Rect(0, 0, 1, 1), AffineTransform::translation(1, 1), Color4(255, 0, 0, 128));
    const uint32_t p = at(canvas, 1, 1);
    EXPECT_NEAR(redOf(p), 128, 1);
    EXPECT_NEAR(greenOf(p), 127, 1);
    EXPECT_EQ(alphaOf(p), 255);

    // Turned by 45 degrees: the centre is filled, the corners of its box are not.
    Canvas turned(20, 20);
    turned.fillRect(Rect(-5, -5, 10, 10),
                    AffineTransform::translation(10, 10) * AffineTransform::rotationClockwise(45),
                    Color4(0, 0, 255, 255));
    EXPECT_EQ(at(turned, 10, 10), kBlue);
    // Turned, the square reaches 5 x 1.41, about 7.07, along each axis. This centre is 0.5 + 5.5 =
    // 6 from the middle in summed distance, so it is inside, though it lies above the unturned
    // square. The two corners checked next are at 11, well outside.
    EXPECT_EQ(at(turned, 10, 15), kBlue);
    EXPECT_EQ(at(turned, 4, 4), kClear);
    EXPECT_EQ(at(turned, 15, 15), kClear);
}

TEST_F(CanvasTest, NothingIsDrawnOffCanvasOrThroughAFlatTransform) {
    Texture* t = solidTexture(4, 4, kRed);
    const float nan = std::nanf("");
    // The shift by -4 puts the picture's right edge exactly on the canvas edge, so not even one
    // column may appear. Converting 1e30 or NaN to an integer is undefined in C++, so such
    // placements must be dropped before they become pixel bounds.
    for (const AffineTransform& transform :
         {AffineTransform::translation(100, 0), AffineTransform::translation(-4, 0),
          AffineTransform::translation(0, -50), AffineTransform::translation(1e30f, 1e30f),
          AffineTransform::scaling(0, 1), AffineTransform::scaling(0, 0),
          AffineTransform{nan, 0, 0, 1, 0, 0}, AffineTransform{1, 0, 0, 1, nan, 2}}) {
        Canvas canvas(8, 8);
        canvas.drawTexture(*t, Rect(0, 0, 4, 4), transform, 255, Color3::white());
        canvas.fillRect(Rect(0, 0, 4, 4), transform, Color4(0, 0, 255, 255));
        for (int i = 0; i < 64; ++i) ASSERT_EQ(canvas.pixels()[i], kClear) << transform.tx;
    }
    // Source rectangles outside the texture, or empty, draw nothing either.
    Canvas canvas(8, 8);
    canvas.drawTexture(*t, Rect(10, 10, 4, 4), AffineTransform::identity(), 255, Color3::white());
    canvas.drawTexture(*t, Rect(0, 0, 0, 4), AffineTransform::identity(), 255, Color3::white());
    for (int i = 0; i < 64; ++i) ASSERT_EQ(canvas.pixels()[i], kClear);
}

TEST_F(CanvasTest, SavedFrameReadsBackStraightWithAlpha) {
    TempFolder folder;
    Canvas canvas(5, 3);
    canvas.clear(Color4(0, 0, 0, 0));
    // The frame gets three bands from left to right: two columns of opaque red, two of translucent
    // green and one left clear, so the first row alone holds a sample of each kind of alpha.
    canvas.fillRect(Rect(0, 0, 2, 3), AffineTransform::identity(), Color4(255, 0, 0, 255));
    canvas.fillRect(Rect(2, 0, 2, 3), AffineTransform::identity(), Color4(10, 200, 90, 128));
    ASSERT_TRUE(canvas.savePng(folder.file("frame.png")));
    Image back;
    ASSERT_TRUE(back.load(folder.file("frame.png")));
    ASSERT_EQ(back.width(), 5);
    // PNG is lossless, so the file must match the canvas's own conversion to an image byte for
    // byte. Rounding is allowed for further down, where values are compared with the colours
    // originally asked for.
    EXPECT_EQ(back.rgba(), canvas.toImage().rgba());
    const uint8_t* first = back.rgba().data();
    EXPECT_EQ(std::vector<uint8_t>(first, first + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    const uint8_t* translucent = first + 2 * 4;
    EXPECT_EQ(translucent[3], 128);
    // The colour makes a round trip through premultiplied form: 200 x 128 / 255 is stored as about
    // 100, and 100 x 255 / 128 comes back as about 199.
    EXPECT_NEAR(translucent[1], 200, 1);
    EXPECT_EQ(first[4 * 4 + 3], 0);

    std::string error;
    EXPECT_FALSE(canvas.savePng(folder.file("missing folder/frame.png"), &error));
    EXPECT_FALSE(error.empty());

    // A texture uses the same premultiplied pixels as the canvas, so the copy is compared with the
    // raw pixels and not with the straight values of the image.
    Texture* copy = canvas.toTexture("frame");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->contentSize(), Size(5, 3));
    EXPECT_EQ(copy->pixels()[0], canvas.pixels()[0]);
}

TEST_F(CanvasTest, PixelsDoNotDependOnClipsOrFrameSize) {
    // A picture with detail everywhere, turned, scaled and faded: drawn
    // whole, and again as strips narrower than the rasteriser's vector
    // width; and on a frame large enough to be shared out between threads.
    std::vector<uint32_t> pixels(97 * 61);
    // A fixed seed and wrapping unsigned arithmetic give the same noise on each run and platform,
    // so a mismatch can be reproduced.
    uint32_t seed = 99;
    for (uint32_t& p : pixels) {
        seed = seed * 1664525u + 1013904223u;
        // Alpha is kept at 15 or more, and each colour is scaled so as not to exceed it, as
        // premultiplied pixels require.
        const uint32_t a = (seed >> 24) | 0x0f;
        const uint32_t r = ((seed >> 16) & 0xff) * a / 255, g = ((seed >> 8) & 0xff) * a / 255;
        p = a << 24 | r << 16 | g << 8 | (a / 2);
    }
    Texture* t = Texture::createWithPixels(97, 61, pixels, "detail");
    // Read from the right: the picture is roughly centred on the origin, scaled and mirrored in y,
    // turned by 33 degrees and then moved to (100, 90). Centring first makes it turn about its own
    // middle.
    const AffineTransform place =
        AffineTransform::translation(100, 90) * AffineTransform::rotationClockwise(33) *
        AffineTransform::scaling(1.3f, -0.9f) * AffineTransform::translation(-48, -30);
    struct Draw {
        AffineTransform transform;
        uint8_t opacity;
        Color3 tint;
    };
    // The draws overlap and blend, so their order matters too. They mix turned and merely scaled
    // placement, full and partial opacity, and plain and tinted colour.
    const std::vector<Draw> draws = {
        {place, 255, Color3::white()},
        {place * AffineTransform::translation(20, 5), 150, Color3(90, 200, 255)},
        {AffineTransform::translation(10.25f, 30.5f) * AffineTransform::scaling(1.7f, 1.2f), 200,
         Color3::white()}};
    auto drawAll = [&](Canvas& canvas) {
        for (const Draw& d : draws)
            canvas.drawTexture(*t, Rect(0, 0, 97, 61), d.transform, d.opacity, d.tint);
    };
    Canvas whole(200, 200);
    whole.clear(Color4(20, 40, 60, 255));
    drawAll(whole);
    Canvas strips(200, 200);
    strips.clear(Color4(20, 40, 60, 255));
    // Forty strips of 5 tile the 200 columns without gap or overlap. An overlap would blend the
    // translucent draws twice and make those columns differ from the whole frame.
    for (int x = 0; x < 200; x += 5) {
        strips.pushClip(Rect(float(x), 0, 5, 200));
        drawAll(strips);
        strips.popClip();
    }
    Canvas large(768, 1024);
    large.clear(Color4(20, 40, 60, 255));
    drawAll(large);
    // The big frame's bottom-left 200 x 200.
    for (int y = 0; y < 200; ++y) {
        // The origin is at the bottom left, so the same coordinates name the same place on both
        // canvas sizes. The comparison is exact: how the work is divided must not change even the
        // last bit.
        for (int x = 0; x < 200; ++x) {
            ASSERT_EQ(at(strips, x, y), at(whole, x, y)) << x << "," << y;
            ASSERT_EQ(at(large, x, y), at(whole, x, y)) << x << "," << y;
        }
    }
}

TEST_F(CanvasTest, ATextureLetGoOfAfterDrawingStillShows) {
    // Drawing is carried out when the frame is read; the picture must last
    // until then even when nothing else holds it any more.
    Canvas canvas(4, 4);
    canvas.drawTexture(*solidTexture(2, 2, kGreen), Rect(0, 0, 2, 2),
                       AffineTransform::translation(0, 0), 255, Color3::white());
    // This one covers x 2.5 to 4 and y 2 to 4, so the pixel read later lies inside it. Its almost
    // white tint takes blue down to 254, which shows that the tint outlasts the wait as well as
    // the picture.
    canvas.drawTexture(*solidTexture(2, 2, kBlue), Rect(0, 0, 2, 2),
                       AffineTransform::translation(2.5f, 2) * AffineTransform::scaling(0.75f, 1),
                       255, Color3(255, 255, 254));
    AutoreleasePool::drain();  // both textures are gone but for the canvas
    // The first read has to come after the drain, since reading is what carries the draws out.
    EXPECT_EQ(at(canvas, 0, 0), kGreen);
    EXPECT_NEAR(blueOf(at(canvas, 3, 3)), 254, 1);
}

TEST_F(CanvasTest, TurnedPictureEdgesFadeAsIfTransparentTexelsSurroundedThem) {
    // Off a turned picture its texels count as transparent: so drawing it
    // must leave exactly the pixels of the same picture framed by three
    // transparent texels, shifted back by as much (the frame makes every
    // edge pixel an inner one). Transforms with short binary fractions keep
    // both placements exact; none enlarges, so that the fade stays within
    // the pixel of slack a turned picture is given. Strips one and three pixels wide cut the rows
    // at other places again. Thin and tiny pictures too, with transparent
    // texels among the rest.
    struct Case {
        int width, height;
        AffineTransform place;
    };
    // These placements turn the pictures without mirroring and shrink them to a half or a quarter
    // of their area.
    const Case cases[] = {
        {1, 7, {0.5f, -0.5f, 0.5f, 0.5f, 40.375f, 30.625f}},
        {2, 5, {-0.5f, -0.5f, 0.5f, -0.5f, 60.25f, 70.5f}},
        {7, 1, {0.75f, 0.25f, -0.25f, 0.25f, 30.5f, 50.125f}},
        {3, 3, {0.5f, -0.5f, 0.25f, 0.25f, 40.5f, 20.25f}},
        {12, 60, {-0.75f, 0.25f, -0.25f, -0.25f, 70.625f, 60.375f}},
        {40, 9, {0.5f, 0.5f, -0.5f, 0.5f, 20.125f, 60.75f}},
    };
    constexpr int kFrame = 3, kSide = 128;
    uint32_t seed = 7;
    for (const Case& k : cases) {
        const int fw = k.width + 2 * kFrame, fh = k.height + 2 * kFrame;
        std::vector<uint32_t> pixels(std::size_t(k.width) * k.height), framed(std::size_t(fw) * fh);
        for (int y = 0; y < k.height; ++y) {
            for (int x = 0; x < k.width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // When the top byte divides by 3 the texel is fully transparent; otherwise its
                // alpha is at least 64. So 90 gives 0 and 20 gives 84. The holes put transparent
                // edges inside the picture as well as around it.
                const uint32_t a = (seed >> 24) % 3 == 0 ? 0 : (seed >> 24) | 0x40;
                const uint32_t p = a << 24 | (((seed >> 16) & 0xff) * a / 255) << 16 |
                                   (((seed >> 8) & 0xff) * a / 255) << 8 | (a / 3);
                pixels[std::size_t(y) * k.width + x] = p;
                // The framed copy starts out as zeros and just its middle is written, which leaves
                // three transparent texels on each side.
                framed[std::size_t(y + kFrame) * fw + x + kFrame] = p;
            }
        }
        Texture* bare = Texture::createWithPixels(k.width, k.height, pixels, "bare");
        Texture* inFrame = Texture::createWithPixels(fw, fh, framed, "framed");
        auto draw = [&](Canvas& canvas, bool withFrame) {
            Texture& t = withFrame ? *inFrame : *bare;
            const Rect all(0, 0, float(t.pixelWidth()), float(t.pixelHeight()));
            // The shift stands rightmost in the product, so it applies first, in the picture's own
            // units. Texel (3, 3) of the framed copy then lands where texel (0, 0) of the bare one
            // does.
            const AffineTransform back =
                withFrame ? AffineTransform::translation(-kFrame, -kFrame) : AffineTransform();
            canvas.drawTexture(t, all, k.place * back, 255, Color3::white());
            // A second, faded and tinted copy overlaps the first, so faded edges are also checked
            // while blending over pixels already drawn.
            canvas.drawTexture(t, all, AffineTransform::translation(3, -2) * k.place * back, 180,
                               Color3(200, 120, 255));
        };
        auto fresh = [&] {
            auto canvas = std::make_unique<Canvas>(kSide, kSide);
            canvas->clear(Color4(30, 60, 90, 255));
            return canvas;
        };
        auto expected = fresh();
        draw(*expected, true);
        auto whole = fresh();
        draw(*whole, false);
        std::vector<std::unique_ptr<Canvas>> tried;
        tried.push_back(std::move(whole));
        for (int strip : {1, 3}) {
            tried.push_back(fresh());
            // With strips of 3 the last one starts at 126 and runs past the right edge at 128, so
            // a clip reaching beyond the canvas is covered as well.
            for (int x = 0; x < kSide; x += strip) {
                tried.back()->pushClip(Rect(float(x), 0, float(strip), kSide));
                draw(*tried.back(), false);
                tried.back()->popClip();
            }
        }
        int changed = 0;
        // The constant is the background colour (30, 60, 90) in packed form, so this counts the
        // pixels that drawing changed.
        for (int i = 0; i < kSide * kSide; ++i) changed += expected->pixels()[i] != 0xff1e3c5au;
        // Guards against two blank canvases agreeing. The smallest placement keeps a quarter of
        // the picture's area, so an eighth leaves room for transparent texels; for the 12 x 60
        // picture more than 90 pixels must change.
        EXPECT_GT(changed, k.width * k.height / 8) << k.width << "x" << k.height;
        // Try 0 is the picture drawn whole, try 1 the strips one pixel wide and try 2 those three
        // wide, which tells from a failure message which way of cutting differed.
        for (std::size_t n = 0; n < tried.size(); ++n)
            for (int i = 0; i < kSide * kSide; ++i)
                ASSERT_EQ(tried[n]->pixels()[i], expected->pixels()[i])
                    << k.width << "x" << k.height << " try " << n << " at " << i % kSide << ","
                    << i / kSide;
    }
}
