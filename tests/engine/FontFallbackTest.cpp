/*
 * Checks which font file draws each character of a text: the font named by the label, the fallback
 * font when that one is missing, then the files of the fallback chain in order. A render fills in
 * a TextMetrics whose faceFiles lists the files used and whose glyphFaces gives, per character, an
 * index into that list. Pixels are compared with the box drawn for a character that no font has,
 * to tell real glyphs from missing ones. Fallback font and chain are settings shared by all
 * renders, so the first fixture saves them before a test and restores them afterwards. A second
 * fixture repeats the check on labels with the shipped content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "EngineFixture.h"
#include "GraphicsTestSupport.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Dictionary.h"
#include "kestrel/Label.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Scene.h"
#include "kestrel/TextRasterizer.h"
#include "kestrel/Texture.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;
using namespace graphics_test;

namespace {

// No font has a glyph for a private-use code point this far out.
const char* const kNowhere = "\xf4\x8f\xbf\xbd";  // U+10FFFD

// Copies the pixels out, so that two textures can be compared by content and the result does not
// depend on the texture staying alive.
std::vector<uint32_t> pixelsOf(const Texture& t) {
    return std::vector<uint32_t>(t.pixels(), t.pixels() + t.pixelWidth() * t.pixelHeight());
}

// First and one past the last inked row among the columns [left, right).
std::pair<int, int> inkRows(const Texture& t, int left, int right) {
    // Starting values for a search: without any ink the result is {height, 0}, a first row beyond
    // the last. Rows count downwards from the top, and the faintest smoothed edge counts as ink.
    int top = t.pixelHeight(), bottom = 0;
    for (int y = 0; y < t.pixelHeight(); ++y)
        for (int x = std::max(left, 0); x < std::min(right, t.pixelWidth()); ++x)
            if (alphaOf(t.pixels()[y * t.pixelWidth() + x]) > 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return {top, bottom};
}

// UTF-8 text split into its characters.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        // Bytes of the form 10xxxxxx continue a character, so they are added to the one before: 衣
        // is e8 a1 a3 and gives n = 3. Starting at 1 makes the loop move on whatever the byte is.
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80) ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

class FontFallbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        kestrel::testing::resetTextRasterizer();
        Paths::setContentFolder(content.path());
        // Kept for TearDown and for the tests, which build chains of their own from these files.
        fallback = TextRasterizer::fallbackFont();
        chain = TextRasterizer::fallbackChain();
        // Tests index chain[0] and chain[1]. A fatal failure in SetUp keeps the test body from
        // running, so they can rely on both being there.
        ASSERT_GE(chain.size(), 2u);
        for (const std::string& file : chain)
            ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file << " (tools/setup.sh)";
        // The game's label font is a copy of DejaVu Sans Bold.
        const std::string bold =
            std::filesystem::path(fallback).parent_path().string() + "/DejaVuSans-Bold.ttf";
        const std::vector<uint8_t> bytes = readFile(bold);
        ASSERT_FALSE(bytes.empty()) << bold;
        // Stored under the name the tests ask for, so that "GROBOLD" is found in the content
        // folder and the metrics report this very path.
        content.write("GROBOLD.ttf", bytes);
        grobold = content.file("GROBOLD.ttf");
    }
    // Several tests end with an empty or altered chain, or another fallback font. The saved
    // settings go back so that the next test does not start with them.
    void TearDown() override {
        TextRasterizer::setFallbackFont(fallback);
        TextRasterizer::setFallbackChain(chain);
        kestrel::testing::resetTextRasterizer();
        AutoreleasePool::drain();
        Log::setEchoToStderr(true);
    }

    // Looks in the chain saved by SetUp, not the one now set, and compares whole paths. A broken
    // file that a test adds to its own chain is therefore not counted.
    bool inChain(const std::string& file) const {
        return std::find(chain.begin(), chain.end(), file) != chain.end();
    }

    TempFolder content;
    std::string fallback, grobold;
    std::vector<std::string> chain;
};

struct ScriptCase {
    const char* script;
    const char* text;
    bool needsChain;  // false: DejaVu has every glyph
};

// Texts from the game's localisation table.
const ScriptCase kScripts[] = {
    {"Chinese", "哦不！衣服被毁了", true},
    {"Chinese (traditional)", "時間到！", true},
    {"Korean", "오, 안 돼! 옷이 망가졌어요", true},
    {"Japanese", "しまった！時間切れ", true},
    {"Hindi", "अरे नहीं! समय खत्म", true},
    {"Arabic", "أوه، لا!", false},
    {"Russian", "О нет! Время вышло", false},
    {"Spanish", "¡Oh, no!", false},
    {"French", "Oh non ! Bien joué", false},
};

TEST_F(FontFallbackTest, EveryScriptOfTheGameDrawsRealGlyphs) {
    LogCapture log;
    // The reference picture for a missing glyph. It depends on font and size, so comparisons with
    // it must use the same two.
    const std::vector<uint32_t> box = pixelsOf(*TextRasterizer::render(kNowhere, "GROBOLD", 40));
    // Without the chain a CJK character is that very box: the comparison
    // below can tell a box from a glyph.
    TextRasterizer::setFallbackChain({});
    EXPECT_EQ(pixelsOf(*TextRasterizer::render("衣", "GROBOLD", 40)), box);
    // Put back before the loop, whose texts marked needsChain would otherwise be drawn as boxes.
    TextRasterizer::setFallbackChain(chain);

    for (const ScriptCase& c : kScripts) {
        SCOPED_TRACE(c.script);
        TextMetrics metrics;
        TextRasterizer::render(c.text, "GROBOLD", 40, TextAlignment::Center, &metrics);
        EXPECT_EQ(metrics.fontFile, grobold);
        // This flag tells that the named font itself was replaced; characters taken from the chain
        // do not set it.
        EXPECT_FALSE(metrics.usedFallback);
        EXPECT_EQ(metrics.missingGlyphs(), 0);
        const std::vector<std::string> chars = characters(c.text);
        // One entry per character, not per byte, which lets the loop below use the same index for
        // both lists.
        ASSERT_EQ(metrics.glyphFaces.size(), chars.size());
        ASSERT_FALSE(metrics.faceFiles.empty());
        EXPECT_EQ(metrics.faceFiles[0], grobold);
        // The label's font comes first in the list even if the chain does most of the work. Two
        // files mean that a single chain font covers what the label's font lacks.
        EXPECT_EQ(metrics.faceFiles.size(), c.needsChain ? 2u : 1u);
        bool fromChain = false;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const std::string& file = metrics.glyphFile(i);
            EXPECT_TRUE(file == grobold || inChain(file)) << chars[i] << " from " << file;
            fromChain = fromChain || inChain(file);
            // Each character alone: never the box.
            EXPECT_NE(pixelsOf(*TextRasterizer::render(chars[i], "GROBOLD", 40)), box) << chars[i];
        }
        // Guards the table itself: a script marked as needing the chain must really have drawn
        // from it, and the others must not.
        EXPECT_EQ(fromChain, c.needsChain);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FontFallbackTest, TextTheFontHasIsDrawnAsWithoutTheChain) {
    const char* texts[] = {"Oh no!",   "Wide line\ni", "¡Oh, no! Gâteau",         "О нет!",
                           "أوه، لا!", "60",           "caf\xc3\xa9 \xe2\x82\xac"};
    // The font is given once by name and once as the path of the fallback font, which the
    // rasterizer accepts as well.
    for (const std::string& font : {std::string("GROBOLD"), fallback}) {
        for (const char* text : texts) {
            SCOPED_TRACE(font + ": " + text);
            // Set again on each pass, because the second render of the pass before left the chain
            // empty.
            TextRasterizer::setFallbackChain(chain);
            TextMetrics with, without;
            Texture* a = TextRasterizer::render(text, font, 36, TextAlignment::Right, &with);
            TextRasterizer::setFallbackChain({});
            Texture* b = TextRasterizer::render(text, font, 36, TextAlignment::Right, &without);
            EXPECT_EQ(pixelsOf(*a), pixelsOf(*b));
            // Chain fonts may have taller lines; their measures must not enter a text that takes
            // no glyph from them, or existing labels would shift.
            EXPECT_EQ(with.width, without.width);
            EXPECT_EQ(with.height, without.height);
            EXPECT_EQ(with.ascent, without.ascent);
            EXPECT_EQ(with.descent, without.descent);
            EXPECT_EQ(with.lineHeight, without.lineHeight);
            EXPECT_EQ(with.baseline, without.baseline);
            EXPECT_EQ(with.lineWidths, without.lineWidths);
            EXPECT_EQ(with.faceFiles, std::vector<std::string>{with.fontFile});
            EXPECT_EQ(with.missingGlyphs(), 0);
        }
    }
}

TEST_F(FontFallbackTest, GlyphsOfEveryFaceShareTheBaselineAtTheTextsSize) {
    struct Part {
        const char* text;
        TextMetrics metrics;
        std::pair<int, int> rows;  // relative to the baseline
    };
    // One character for each of three faces: the label's font and two different chain fonts.
    Part parts[] = {{"H", {}, {}}, {"中", {}, {}}, {"क", {}, {}}};
    for (Part& p : parts) {
        Texture* t = TextRasterizer::render(p.text, "GROBOLD", 40, TextAlignment::Left, &p.metrics);
        p.rows = inkRows(*t, 0, t->pixelWidth());
        // Makes the rows independent of the texture's height: with a baseline at row 40, ink in
        // rows 11 to 39 becomes the pair -29 and 0, so negative means above the baseline.
        p.rows.first -= p.metrics.baseline;
        p.rows.second -= p.metrics.baseline;
    }
    // Ink mostly above the baseline, cap height and CJK height alike.
    const int cap = -parts[0].rows.first;
    // The end is one past the last inked row, so 0 means that the H stands exactly on the
    // baseline.
    EXPECT_EQ(parts[0].rows.second, 0);
    // With a cap height of 30, 中 must rise more than 27 and less than 42 rows and end less than 7
    // below the baseline, and क must rise more than 18. The bounds are loose since the designs of
    // the fonts differ.
    EXPECT_GT(-parts[1].rows.first, cap * 9 / 10);
    EXPECT_LT(-parts[1].rows.first, cap * 14 / 10);
    EXPECT_LT(parts[1].rows.second, cap / 4);
    EXPECT_GT(-parts[2].rows.first, cap * 6 / 10);

    // A glyph sits on the baseline as it does when its face is the label's
    // own font.
    for (std::size_t k = 1; k < 3; ++k) {
        SCOPED_TRACE(parts[k].text);
        TextMetrics own;
        // Entry 0 is the label's font and entry 1 the chain file that drew the character; here
        // that file is named directly, for comparison.
        Texture* t = TextRasterizer::render(parts[k].text, parts[k].metrics.faceFiles.at(1), 40,
                                            TextAlignment::Left, &own);
        // A single face shows that the chain font drew the text alone, so its measures are
        // unmixed.
        ASSERT_EQ(own.faceFiles.size(), 1u);
        const std::pair<int, int> rows = inkRows(*t, 0, t->pixelWidth());
        EXPECT_EQ(rows.first - own.baseline, parts[k].rows.first);
        EXPECT_EQ(rows.second - own.baseline, parts[k].rows.second);
        EXPECT_EQ(own.lineWidths, parts[k].metrics.lineWidths);
        // With room for that face's lines as well as the font's.
        EXPECT_EQ(parts[k].metrics.ascent, std::max(own.ascent, parts[0].metrics.ascent));
        // Both fonts count, although the label's font draws nothing in this text: its measures are
        // the least a line gets.
        EXPECT_EQ(parts[k].metrics.descent, std::max(own.descent, parts[0].metrics.descent));
        EXPECT_GE(parts[k].metrics.lineHeight, own.lineHeight);
    }

    // Side by side each sits where it sat alone, and the line makes room for
    // the tallest and deepest of the faces.
    TextMetrics mixed;
    Texture* t = TextRasterizer::render("H中क", "GROBOLD", 40, TextAlignment::Left, &mixed);
    EXPECT_EQ(mixed.faceFiles.size(), 3u);
    // The left edge of the current part. Each part is searched for ink in its own columns, from x
    // to x plus the width it had when drawn alone.
    int x = 0;
    for (const Part& p : parts) {
        SCOPED_TRACE(p.text);
        const int width = p.metrics.lineWidths.at(0);
        std::pair<int, int> rows = inkRows(*t, x, x + width);
        EXPECT_EQ(rows.first - mixed.baseline, p.rows.first);
        EXPECT_EQ(rows.second - mixed.baseline, p.rows.second);
        EXPECT_GE(mixed.ascent, p.metrics.ascent);
        EXPECT_GE(mixed.descent, p.metrics.descent);
        EXPECT_GE(mixed.lineHeight, p.metrics.lineHeight);
        x += width;
    }
    // The line is exactly as wide as its parts together, so a change of face adds no gap and no
    // overlap.
    EXPECT_EQ(mixed.lineWidths.at(0), x);

    // Two lines are a line height apart.
    TextMetrics two;
    Texture* lines = TextRasterizer::render("H中\nक", "GROBOLD", 40, TextAlignment::Left, &two);
    EXPECT_EQ(lines->pixelHeight(), 2 * two.lineHeight);
    // The line break gets no entry: four characters in the string, three in the list. Faces are
    // numbered in order of first use across both lines.
    EXPECT_EQ(two.glyphFaces, (std::vector<int>{0, 1, 2}));

    // Twice the size, twice the glyph.
    TextMetrics big;
    Texture* large = TextRasterizer::render("中", "GROBOLD", 80, TextAlignment::Left, &big);
    const std::pair<int, int> bigRows = inkRows(*large, 0, large->pixelWidth());
    // Rounding to whole pixels at either size can move an edge, hence the tolerance of 2.
    EXPECT_NEAR(bigRows.second - bigRows.first, 2 * (parts[1].rows.second - parts[1].rows.first),
                2);
    EXPECT_NEAR(big.lineWidths.at(0), 2 * parts[1].metrics.lineWidths.at(0), 2);
}

TEST_F(FontFallbackTest, MissingChainFilesAreSkippedWithOneLogLine) {
    content.write("junk.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    const std::string gone = content.file("gone.ttf"), junk = content.file("junk.ttf");
    // The unusable files stand before and between the good ones, so the search has to pass over
    // them to reach a glyph.
    TextRasterizer::setFallbackChain({gone, chain[0], junk, chain[1]});
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        for (const char* text : {"哦不！", "अरे नहीं!", "오, 안 돼!"}) {
            TextMetrics metrics;
            TextRasterizer::render(text, "GROBOLD", 30, TextAlignment::Center, &metrics);
            EXPECT_EQ(metrics.missingGlyphs(), 0) << text;
            // The label's font and one good chain font; a skipped file takes up no place in the
            // list.
            ASSERT_EQ(metrics.faceFiles.size(), 2u) << text;
            EXPECT_TRUE(inChain(metrics.faceFiles[1])) << text;
        }
    }
    // Nine renders and two bad files still make one line, which names both files with the reason
    // for each.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(gone));
    EXPECT_TRUE(log.contains(junk));
    EXPECT_TRUE(log.contains("no such file"));
    EXPECT_TRUE(log.contains("not a readable font file"));

    // Latin text never needs the chain: a chain of nothing but missing
    // files says nothing until a character needs it.
    log.clear();
    TextRasterizer::setFallbackChain({gone});
    TextRasterizer::render("Oh no!", "GROBOLD", 30);
    EXPECT_TRUE(log.lines().empty());

    // Then its characters are the box, and the label still has its text.
    const std::vector<uint32_t> box = pixelsOf(*TextRasterizer::render(kNowhere, "GROBOLD", 30));
    TextMetrics metrics;
    Texture* t = TextRasterizer::render("衣服", "GROBOLD", 30, TextAlignment::Center, &metrics);
    EXPECT_EQ(metrics.missingGlyphs(), 2);
    // A missing character adds no file to the list, and asking for its file gives an empty name.
    EXPECT_EQ(metrics.faceFiles, std::vector<std::string>{grobold});
    EXPECT_TRUE(metrics.glyphFile(0).empty());
    EXPECT_GT(t->pixelWidth(), 20);
    EXPECT_EQ(pixelsOf(*TextRasterizer::render("衣", "GROBOLD", 30)), box);
    // Three renders since the chain was set needed it, yet the file is reported once. Setting a
    // chain makes its files reportable again.
    EXPECT_EQ(log.count(gone), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(FontFallbackTest, TheNamedFontsFallbackAndTheChainAreAskedInOrder) {
    LogCapture log;
    // A missing named font: the fallback draws, the chain fills in, and the
    // missing font's own line is the only one.
    TextMetrics metrics;
    TextRasterizer::render("Oh 哦", "No Such Font", 30, TextAlignment::Center, &metrics);
    EXPECT_TRUE(metrics.usedFallback);
    EXPECT_EQ(metrics.faceFiles, (std::vector<std::string>{fallback, chain[0]}));
    // Spaces count as characters too: O, h and the space come from the fallback font, 哦 from the
    // chain.
    EXPECT_EQ(metrics.glyphFaces, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(log.count("\"No Such Font\""), 1u);
    EXPECT_EQ(log.lines().size(), 1u);

    // A chain font named by the label draws all it has itself.
    TextRasterizer::render("哦 क", chain[0], 30, TextAlignment::Center, &metrics);
    EXPECT_FALSE(metrics.usedFallback);
    // The named font is also the first file of the chain, but it is listed once, and क comes from
    // the next file.
    EXPECT_EQ(metrics.faceFiles, (std::vector<std::string>{chain[0], chain[1]}));
    EXPECT_EQ(metrics.glyphFaces, (std::vector<int>{0, 0, 1}));

    // With no fallback font the chain still follows the named font.
    TextRasterizer::setFallbackFont(content.file("no fallback.ttf"));
    TextRasterizer::render("Oh 哦", "GROBOLD", 30, TextAlignment::Center, &metrics);
    EXPECT_EQ(metrics.faceFiles, (std::vector<std::string>{grobold, chain[0]}));
    EXPECT_EQ(metrics.missingGlyphs(), 0);
    // Still the line from the first render: a fallback font that does not exist is not reported
    // while the named font is found.
    EXPECT_EQ(log.lines().size(), 1u);
}

// Labels of the game's font, with the shipped content.
class FontFallbackLabelTest : public EngineFixture {
  protected:
    // The rasterizer is reset on both sides, so that these labels and the tests around them do not
    // share its state.
    void SetUp() override {
        EngineFixture::SetUp();
        kestrel::testing::resetTextRasterizer();
        scene = Scene::create();
        runScene(scene);
    }
    void TearDown() override {
        kestrel::testing::resetTextRasterizer();
        EngineFixture::TearDown();
    }
    Scene* scene = nullptr;
};

TEST_F(FontFallbackLabelTest, EveryTranslationDrawsWithoutMissingGlyphs) {
    Dictionary* table = Dictionary::createFromFile("MultiLanguage.plist");
    ASSERT_GT(table->count(), 0u);
    int labels = 0;
    // The table maps a key to an array with its translations, and each is made into a label of its
    // own.
    for (const auto& entry : table->value().asMap()) {
        for (const Value& translation : entry.second.asArray()) {
            const std::string& text = translation.asString();
            // An empty translation draws nothing and would fail the width check below.
            if (text.empty()) continue;
            Label* label = Label::create(text, "GROBOLD", 30);
            ++labels;
            const TextMetrics& metrics = label->getMetrics();
            EXPECT_FALSE(metrics.usedFallback) << text;
            EXPECT_EQ(metrics.missingGlyphs(), 0) << entry.first << ": " << text;
            EXPECT_GT(label->getContentSize().width, 10) << text;
        }
    }
    // Makes sure that the loops really checked a large table and did not pass by finding nothing.
    EXPECT_GT(labels, 100);
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(FontFallbackLabelTest, ALabelInAnotherScriptShowsInkWhereTheBoxWouldBe) {
    Label* chinese = Label::create("衣服", "GROBOLD", 60);
    // Two characters, like the Chinese label. The std::string is needed because two char pointers
    // cannot be added.
    Label* boxes = Label::create(std::string(kNowhere) + kNowhere, "GROBOLD", 60);
    chinese->setPosition({384, 700});
    boxes->setPosition({384, 300});
    scene->addChild(chinese);
    scene->addChild(boxes);
    // One frame holds both labels, at the same x and far enough apart in height not to overlap.
    auto frame = renderFrame();
    // The ink of each label, as rows of the frame inside its box.
    auto inkIn = [&](const Rect& box) {
        std::vector<std::vector<bool>> rows;
        for (int y = int(box.minY()); y < int(box.maxY()); ++y) {
            rows.emplace_back();
            for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
                const Color4 c = pixelAt(*frame, x, y);
                // The scene is black where nothing is drawn, so any colour at all counts as ink.
                rows.back().push_back(c.r + c.g + c.b > 0);
            }
        }
        return rows;
    };
    const auto glyphs = inkIn(chinese->boundingBox());
    int inked = 0;
    for (const auto& row : glyphs) inked += int(std::count(row.begin(), row.end(), true));
    EXPECT_GT(inked, 200);
    EXPECT_NE(glyphs, inkIn(boxes->boundingBox()));
    EXPECT_EQ(chinese->getMetrics().missingGlyphs(), 0);
    EXPECT_EQ(boxes->getMetrics().missingGlyphs(), 2);
}

}  // namespace
