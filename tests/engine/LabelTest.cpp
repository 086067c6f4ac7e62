/*
 * Checks text labels from the font lookup through to the pixels of a rendered frame. A label is
 * created, added to the running scene and then judged by its metrics, content size and texture, or
 * by counting lit pixels where it should appear. Labels stay in the scene, so a later frame shows
 * the earlier ones too, and tests that count pixels must keep their labels apart.
 */
#include <fstream>
#include <sstream>

#include "BadUtf8Cases.h"
#include "EngineFixture.h"
#include "kestrel/Canvas.h"
#include "kestrel/Label.h"
#include "kestrel/Scene.h"
#include "kestrel/TextRasterizer.h"
#include "kestrel/Texture.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {

class LabelTest : public EngineFixture {
  protected:
    // Set anew for each test; the fixture never deletes it.
    Scene* scene = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        // Which font names were reported is remembered across tests otherwise.
        kestrel::testing::resetTextRasterizer();
        scene = Scene::create();
        runScene(scene);
    }
    void TearDown() override {
        kestrel::testing::resetTextRasterizer();
        EngineFixture::TearDown();
    }
    // The default position is the point that the pixel checks below rely on.
    Label* label(const std::string& text, const std::string& font, float size,
                 Point at = {384, 512}) {
        Label* l = Label::create(text, font, size);
        l->setPosition(at);
        scene->addChild(l);
        return l;
    }
    // Pixels of the frame inside the label's box that are not the black
    // background, and the colour of the brightest one.
    int inkIn(const Rect& box, Color4* brightest = nullptr) {
        // Renders a new frame on each call, so changes made to a label since the last call are
        // seen.
        auto frame = renderFrame();
        int ink = 0, best = -1;
        // Edges are cut to whole pixels and the far edge is left out: a box from 363.5 to 404.5 is
        // read from 363 to 403.
        for (int y = int(box.minY()); y < int(box.maxY()); ++y)
            for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
                const Color4 c = pixelAt(*frame, x, y);
                // Alpha is left out of the sum, so opaque black counts as background while the
                // faintest edge pixel counts as ink. White gives 765 and pure red 255.
                const int sum = c.r + c.g + c.b;
                if (sum == 0) continue;
                ++ink;
                // The caller's colour is left untouched when there is no ink, and the first of
                // several equally bright pixels wins.
                if (sum > best && brightest) {
                    best = sum;
                    *brightest = c;
                }
            }
        return ink;
    }
    // Reads in binary mode so that font data is copied unchanged. A file that cannot be opened
    // gives an empty string, not an error.
    static std::string fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

TEST_F(LabelTest, AMissingFontDrawsInTheFallbackFontWithOneLogLine) {
    Label* clock = label("60", "No Such Rounded Font", 40);
    // Counted right after creation: the font is looked up when the label is made, not when it is
    // first drawn.
    EXPECT_EQ(log().count("No Such Rounded Font"), 1u);
    EXPECT_TRUE(clock->getMetrics().usedFallback);
    EXPECT_EQ(clock->getMetrics().fontFile, TextRasterizer::fallbackFont());

    ASSERT_NE(clock->getTexture(), nullptr);
    const Size size = clock->getContentSize();
    EXPECT_EQ(size, clock->getTexture()->contentSize());
    EXPECT_GT(size.width, 20);
    EXPECT_GT(size.height, 25);
    // Centred on its position.
    const Rect box = clock->boundingBox();
    EXPECT_FLOAT_EQ(box.midX(), 384);
    EXPECT_FLOAT_EQ(box.midY(), 512);
    Color4 brightest;
    EXPECT_GT(inkIn(box, &brightest), 30);
    // Solid white shows that an untouched label is drawn without any tint or fading.
    EXPECT_EQ(brightest, Color4(255, 255, 255, 255));
    // A corner away from the label stays black, so the ink counted above is the label's own.
    EXPECT_EQ(inkIn(Rect(0, 0, 300, 300)), 0);

    // The same missing font again, and new text in it: no further line.
    label("Oh no!", "No Such Rounded Font", 70, {384, 200});
    clock->setString("59");
    EXPECT_EQ(log().count("No Such Rounded Font"), 1u);
}

TEST_F(LabelTest, AFontInTheContentFolderIsFoundByItsBareName) {
    // The file must exist before the label is made. It holds the fallback font's own bytes, so the
    // glyphs look the same either way, and only the metrics and the log can show which file was
    // used.
    writeContentFile("GROBOLD.ttf", fileBytes(TextRasterizer::fallbackFont()));
    Label* popup = label("You've been cauht!", "GROBOLD", 30);
    EXPECT_FALSE(popup->getMetrics().usedFallback);
    EXPECT_NE(popup->getMetrics().fontFile.find("GROBOLD.ttf"), std::string::npos);
    EXPECT_FALSE(log().contains("GROBOLD"));
    EXPECT_GT(inkIn(popup->boundingBox()), 30);
}

TEST_F(LabelTest, TheContentSizeFollowsTheTextAndTheSize) {
    Label* clock = label("60", "No Such Rounded Font", 40);
    // The reference for the whole test: later returns to "60" at size 40 must match it exactly, so
    // no earlier text or size may leave a trace.
    const Size two = clock->getContentSize();

    clock->setString("5");
    EXPECT_LT(clock->getContentSize().width, two.width);
    EXPECT_EQ(clock->getContentSize(), clock->getTexture()->contentSize());

    clock->setString("60");
    EXPECT_EQ(clock->getContentSize(), two);
    clock->setString("6\n0");
    // Two lines need not be exactly twice as high as one; if one line were 48 high, this asks for
    // more than 72.
    EXPECT_GT(clock->getContentSize().height, two.height * 1.5f);
    clock->setString("60");

    clock->setFontSize(80);
    // Doubling the font size need not double the box exactly, as sizes may be rounded, so 1.7 is
    // the lower bound.
    EXPECT_GT(clock->getContentSize().width, two.width * 1.7f);
    EXPECT_GT(clock->getContentSize().height, two.height * 1.7f);
    EXPECT_FLOAT_EQ(clock->getFontSize(), 80);
    clock->setFontSize(40);
    EXPECT_EQ(clock->getContentSize(), two);

    // Nothing to show takes no room and draws nothing.
    clock->setString("");
    EXPECT_EQ(clock->getContentSize(), Size());
    // An empty label has no texture at all, so code that uses getTexture() has to allow for null.
    EXPECT_EQ(clock->getTexture(), nullptr);
    // A fixed area around the label's position, x 284 to 484 and y 462 to 562, is searched because
    // the label's own box is now empty and would cover no pixels.
    EXPECT_EQ(inkIn(Rect(284, 462, 200, 100)), 0);
    clock->setString("60");
    EXPECT_EQ(clock->getContentSize(), two);
}

TEST_F(LabelTest, TheTextureIsMadeAgainOnlyWhenTextFontOrSizeChange) {
    Label* clock = label("60", "No Such Rounded Font", 40);
    Texture* texture = clock->getTexture();
    // Setting a value it already has must keep the texture. Colour and opacity really do change
    // here, yet they are applied when drawing and need no new glyphs.
    clock->setString("60");
    clock->setFontSize(40);
    clock->setFontName("No Such Rounded Font");
    clock->setColor(Color3(255, 0, 0));
    clock->setOpacity(128);
    EXPECT_EQ(clock->getTexture(), texture);

    struct Change {
        const char* what;
        void (*apply)(Label*);
    };
    const Change changes[] = {
        {"text", [](Label* l) { l->setString("59"); }},
        {"size", [](Label* l) { l->setFontSize(41); }},
        {"font", [](Label* l) { l->setFontName("GROBOLD"); }},
    };
    // The changes build on one another, so each is compared with the texture left by the one
    // before.
    for (const Change& change : changes) {
        Texture* before = clock->getTexture();
        change.apply(clock);
        EXPECT_NE(clock->getTexture(), before) << change.what;
    }
}

TEST_F(LabelTest, ColourTintsTheGlyphsAndOpacityFadesThem) {
    Label* clock = label("20", "No Such Rounded Font", 60);
    clock->setColor(Color3(255, 0, 0));
    Color4 brightest;
    ASSERT_GT(inkIn(clock->boundingBox(), &brightest), 30);
    // White glyphs multiplied by the tint give exactly the tint where a glyph is solid.
    EXPECT_EQ(brightest, Color4(255, 0, 0, 255));

    clock->setOpacity(0);
    // Opacity does not alter the box, so the same area that held red ink a moment ago is searched.
    EXPECT_EQ(inkIn(clock->boundingBox()), 0);
}

TEST_F(LabelTest, ScriptsTheFallbackFontLacksStillGiveALabel) {
    // Chinese, Korean, Japanese, Hindi and Arabic popup texts: what the
    // fallback font lacks comes from the fonts behind it.
    const char* texts[] = {"哎呀！", "이런!", "おっと！", "अरे नहीं!", "!يا إلهي"};
    float y = 100;
    for (const char* text : texts) {
        Label* l = label(text, "No Such Font", 50, {384, y});
        // The labels land at y 100, 250, 400, 550 and 700, far enough apart at size 50 that ink
        // from one is not counted for another.
        y += 150;
        EXPECT_GT(l->getContentSize().width, 10) << text;
        EXPECT_GT(l->getContentSize().height, 10) << text;
        EXPECT_GT(inkIn(l->boundingBox()), 10) << text;
    }
    // Five labels ask for the same missing font, and it is still reported once.
    EXPECT_EQ(log().count("No Such Font"), 1u);
}

}  // namespace

TEST_F(LabelTest, IllFormedTextIsDrawnAsTheHostReadsIt) {
    const std::string font = TextRasterizer::fallbackFont();
    // Copies the texture's pixels for comparison. It needs a label with a texture, so no case may
    // come down to empty text.
    auto pixels = [](const Label* l) {
        const Texture* t = l->getTexture();
        return std::vector<uint32_t>(t->pixels(), t->pixels() + t->pixelWidth() * t->pixelHeight());
    };
    // Every replacement takes room, so a count that differs shows.
    const std::string bad = "\xEF\xBF\xBD";
    ASSERT_GT(label(bad + bad, font, 30)->getContentSize().width,
              label(bad, font, 30)->getContentSize().width);
    for (const BadUtf8Case& c : badUtf8Cases()) {
        const Label* sent = label(c.sent, font, 30);
        const Label* read = label(c.read, font, 30);
        // Sizes are compared as well as pixels, because the flat pixel list does not show where
        // rows end. The labels here all overlap in the scene, which does no harm as no frame is
        // read.
        EXPECT_EQ(sent->getContentSize(), read->getContentSize()) << c.what;
        EXPECT_EQ(pixels(sent), pixels(read)) << c.what;
    }
}
