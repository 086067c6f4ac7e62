#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SalonFixture.h"
#include "kestrel/Random.h"
#include "kestrel/Texture.h"

using namespace kestrel;

namespace {
class ShapingToolsTest : public SalonFixture {
  protected:
    // Falling pieces and colour splashes: sprites of the layer that are no
    // part of the build.
    std::vector<Sprite*> effects(const std::string& picturePrefix) {
        std::set<Node*> strandSet;
        for (Sprite* s : allStrands()) strandSet.insert(s);
        std::vector<Sprite*> found;
        for (Node* child : salon->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(child);
            if (!s || strandSet.count(s) || !s->getTexture()) continue;
            if (s->getTexture()->name().rfind(picturePrefix, 0) == 0) found.push_back(s);
        }
        return found;
    }
    std::vector<Sprite*> pieces() {
        std::vector<Sprite*> all;
        for (const char* p : {"Straight_Hair", "Curl_Hair", "Soft_Curl_Hair"})
            for (Sprite* s : effects(p)) all.push_back(s);
        return all;
    }
    // One processed move of the armed tool at `at`, the finger still down.
    void moveOnce(Point at) { stroke({at + Point(0, 15), at}); }
    void lift() { touchUp(salon->work().lastMovePoint()); }
};
}  // namespace

// Each cutter's reach and cut, with the draws scripted: odd drops a piece.
TEST_F(ShapingToolsTest, CuttersReachAndCut) {
    struct Case {
        const char* what;
        SalonTool tool;
        float length, width;  // the strand before
        float along;          // the finger, as a fraction of the drawn length
        uint32_t draw;        // the cut's coin
        float lengthAfter;    // < 0: the cut fraction at the finger
        float widthAfter;
        bool visibleAfter;
        int pieces;
    };
    const Case cases[] = {
        {"scissors cut, a piece", SalonTool::Scissor, 0.5485f, 1, 0.5f, 1, -1, 1, true, 1},
        {"scissors cut, no piece", SalonTool::Scissor, 0.5485f, 1, 0.5f, 2, -1, 1, true, 0},
        {"scissors leave 0.2", SalonTool::Scissor, 0.2f, 1, 0.5f, 1, 0.2f, 1, true, 0},
        {"trimmer cuts a long one", SalonTool::Trimmer, 0.5485f, 1, 0.5f, 1, -1, 1, true, 1},
        {"trimmer shaves a short one", SalonTool::Trimmer, 0.2f, 1, 0.5f, 0, 0.04f, 0.04f, true, 1},
        {"razor cuts a long one", SalonTool::Razor, 0.5485f, 1, 0.5f, 2, -1, 1, true, 0},
        {"razor removes a short one", SalonTool::Razor, 0.2f, 1, 0.5f, 0, 0.2f, 1, false, 1},
        {"razor finds stubble", SalonTool::Razor, 0.04f, 0.04f, 0.5f, 0, 0.04f, 0.04f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAndSettle();
        chooseTool(c.tool);
        Sprite* strand = front(19);
        onlyThese({strand});
        strand->setScaleX(c.width);
        strand->setScaleY(c.length);
        const Point at = pointOn(strand, c.along);
        const float cut = ToolWork::cutFraction(strand, at);
        Random::script({c.draw, 90});
        moveOnce(at);
        EXPECT_FLOAT_EQ(strand->getScaleY(), c.lengthAfter < 0 ? cut : c.lengthAfter);
        EXPECT_FLOAT_EQ(strand->getScaleX(), c.widthAfter);
        EXPECT_EQ(strand->isVisible(), c.visibleAfter);
        EXPECT_EQ(int(pieces().size()), c.pieces);
        EXPECT_FLOAT_EQ(salon->getHitProbe()->getScale(), 1);
        lift();
    }
}

TEST_F(ShapingToolsTest, TheCutFractionIsTruncated) {
    enterAndSettle();
    Sprite* strand = front(19);
    const Point root = strand->getPosition();
    EXPECT_FLOAT_EQ(ToolWork::cutFraction(strand, root + Point(0, -99.9f)), 99.0f / 400);
    EXPECT_FLOAT_EQ(ToolWork::cutFraction(strand, root + Point(0.5f, -0.5f)), 0);
}

// A cut piece takes the strand's scales and colour at the finger, falls 100
// units while it fades and turns, and is gone after half a second.
TEST_F(ShapingToolsTest, ThePieceFallsAndGoes) {
    enterAndSettle();
    chooseTool(SalonTool::Scissor);
    Sprite* strand = front(19);
    onlyThese({strand});
    strand->setColor(Color3(10, 20, 30));
    const Point at = pointOn(strand, 0.5f);
    const float before = strand->getScaleY();
    const float cut = ToolWork::cutFraction(strand, at);
    Random::script({1, 90});
    moveOnce(at);
    ASSERT_EQ(pieces().size(), 1u);
    Sprite* piece = pieces()[0];
    EXPECT_NEAR(piece->getPositionX(), at.x, 0.01);
    EXPECT_FLOAT_EQ(piece->getScaleY(), before - cut);
    EXPECT_FLOAT_EQ(piece->getScaleX(), 1);
    EXPECT_EQ(piece->getColor(), Color3(10, 20, 30));
    EXPECT_EQ(piece->getZOrder(), strand->getZOrder());
    EXPECT_EQ(piece->getAnchorPoint(), Point(0.5f, 0.5f));
    lift();
    advanceSeconds(0.45);
    ASSERT_EQ(pieces().size(), 1u);
    EXPECT_NEAR(piece->getPositionY(), at.y - 90, 3);
    EXPECT_NEAR(piece->getRotation(), 81, 5);
    EXPECT_LT(piece->getOpacity(), 40);
    advanceSeconds(0.1);
    EXPECT_TRUE(pieces().empty());
}

// A cut at the root leaves a strand of no length: nothing to touch, nothing
// to draw, and the oil still finds it by its root.
TEST_F(ShapingToolsTest, ACutAtTheRootLeavesAStrandOfNoLength) {
    enterAndSettle();
    chooseTool(SalonTool::Scissor);
    Sprite* strand = front(19);
    onlyThese({strand});
    const Point root = strand->getPosition();
    Random::script({1, 0});
    stroke({root + Point(0, 15), root + Point(0.4f, 0.4f)});
    ASSERT_FLOAT_EQ(strand->getScaleY(), 0);
    lift();
    EXPECT_FALSE(HairStrands::isHit(strand, root));
    EXPECT_FALSE(HairStrands::isHit(strand, root + Point(0, -5)));
    // The piece and the strand draw without trouble.
    EXPECT_NE(renderFrame(), nullptr);
    // The scissors, the trimmer and the comb pass it by.
    drag({root + Point(0, 15), root});
    EXPECT_FLOAT_EQ(strand->getScaleY(), 0);
    chooseTool(SalonTool::HairOil);
    onlyThese({});
    drag({root + Point(0, 15), root + Point(3, 3)});
    EXPECT_FLOAT_EQ(strand->getScaleY(), 0.1f);
    EXPECT_TRUE(strand->isVisible());
}

// The trimmer's shave drops a piece of the shaved strand's length less the
// cut, which is less than nothing: it is drawn mirrored, and nothing breaks.
TEST_F(ShapingToolsTest, PiecesOfNoOrNegativeLengthAreDrawn) {
    enterAndSettle();
    chooseTool(SalonTool::Trimmer);
    Sprite* strand = front(19);
    onlyThese({strand});
    strand->setScaleY(0.15f);
    Random::script({0, 10});
    moveOnce(pointOn(strand, 0.9f));
    ASSERT_EQ(pieces().size(), 1u);
    EXPECT_LT(pieces()[0]->getScaleY(), 0);
    EXPECT_NE(renderFrame(), nullptr);
    salon->work().ParticleGenerator(strand, Point(300, 300), 0.04f);
    EXPECT_NE(renderFrame(), nullptr);
    lift();
    advanceSeconds(0.6);
    EXPECT_TRUE(pieces().empty());
}

TEST_F(ShapingToolsTest, HairOilRegrowsRepairsAndShows) {
    enterAndSettle();
    chooseTool(SalonTool::HairOil);
    Sprite* grown = front(19);
    onlyThese({grown});
    grown->setScaleY(0.95f);
    const Point at = pointOn(grown, 0.5f);
    stroke({at + Point(0, 15), at});
    EXPECT_EQ(salon->getOilParticle()->getPosition(), salon->getHitProbe()->getPosition());
    EXPECT_FLOAT_EQ(grown->getScaleY(), 1.05f);
    touchMove(at + Point(0, 12));
    EXPECT_FLOAT_EQ(grown->getScaleY(), 1.05f);
    lift();

    // Stubble grows back to full width; a removed strand comes back.
    Sprite* shaved = front(19);
    shaved->setScale(0.04f);
    Sprite* removed = front(5);
    removed->setVisible(false);
    onlyThese({shaved});
    removed->setVisible(false);
    removed->setScaleY(0.5f);
    drag({shaved->getPosition() + Point(0, 15), shaved->getPosition()});
    EXPECT_FLOAT_EQ(shaved->getScaleX(), 1);
    EXPECT_FLOAT_EQ(shaved->getScaleY(), 0.14f);
    const Point onRemoved = pointOn(removed, 0.8f);
    drag({onRemoved + Point(15, 0), onRemoved});
    EXPECT_TRUE(removed->isVisible());
    EXPECT_FLOAT_EQ(removed->getScaleY(), 0.6f);
}

TEST_F(ShapingToolsTest, StylersChangeThePictureOfUnshavedStrandsOnly) {
    struct Case {
        SalonTool tool;
        const char* picture;
        int style;
    };
    const Case cases[] = {{SalonTool::Curl, "Curl_Hair_1.png", 2},
                          {SalonTool::SoftCurl, "Soft_Curl_Hair_1.png", 3},
                          {SalonTool::Straight, "Straight_Hair_1.png", 1}};
    enterAndSettle();
    Sprite* strand = front(5);
    Sprite* shaved = front(6);
    shaved->setScale(0.04f);
    onlyThese({strand, shaved});
    strand->setColor(Color3(1, 2, 3));
    const float length = strand->getScaleY();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        chooseTool(c.tool);
        drag({pointOn(strand, 0.5f) + Point(0, 15), pointOn(strand, 0.5f), shaved->getPosition()});
        EXPECT_EQ(pictureOf(strand), c.picture);
        EXPECT_EQ(strands().frontStyle(5), c.style);
        EXPECT_EQ(pictureOf(shaved), "Straight_Hair_1.png");
        EXPECT_EQ(strands().frontStyle(6), 1);
        EXPECT_EQ(strand->getColor(), Color3(1, 2, 3));
        EXPECT_FLOAT_EQ(strand->getScaleY(), length);
    }
}

TEST_F(ShapingToolsTest, ColourSprayTintsWithOneSplashPerStrand) {
    enterAndSettle();
    chooseBottle(8);
    Sprite* a = front(113);
    Sprite* b = front(114);
    Sprite* shaved = front(112);
    shaved->setScale(0.04f);
    onlyThese({a, b, shaved});
    const Point at = pointOn(a, 0.5f);
    stroke({at + Point(0, 15), at});
    EXPECT_EQ(a->getColor(), Color3(219, 0, 168));
    EXPECT_EQ(b->getColor(), Color3(219, 0, 168));
    EXPECT_EQ(shaved->getColor(), Color3(236, 188, 147));
    const auto splashes = effects("HairParticleImage.png");
    ASSERT_EQ(splashes.size(), 2u);
    EXPECT_EQ(splashes[0]->getZOrder(), a->getZOrder() + 1);
    EXPECT_EQ(splashes[0]->getColor(), Color3(219, 0, 168));
    lift();
    advanceSeconds(0.2);
    EXPECT_TRUE(effects("HairParticleImage.png").empty());
    // A later style change keeps the colour.
    chooseTool(SalonTool::Curl);
    drag({at + Point(0, 15), at});
    EXPECT_EQ(pictureOf(a), "Curl_Hair_1.png");
    EXPECT_EQ(a->getColor(), Color3(219, 0, 168));
}

// A shaved strand is left alone by every tool that turns or dresses hair.
TEST_F(ShapingToolsTest, ShavedStrandsAreLeftAlone) {
    enterAndSettle();
    Sprite* shaved = front(19);
    shaved->setScale(0.04f);
    shaved->setRotation(-179.5707f);
    onlyThese({shaved});
    const Point root = shaved->getPosition();
    for (SalonTool tool :
         {SalonTool::Towel, SalonTool::Shower, SalonTool::Blower, SalonTool::Comb}) {
        chooseTool(tool);
        drag({root + Point(-20, 0), root + Point(-5, 5), root});
        EXPECT_FLOAT_EQ(shaved->getRotation(), -179.5707f) << int(tool);
        EXPECT_EQ(shaved->numberOfRunningActions(), 0u);
    }
}

// The trimmer also reaches any strand whose root lies in the picture's own
// rectangle at the layer's corner, and the razor does so for back strands.
// No root of the head lies there; a strand moved there shows the rule.
TEST_F(ShapingToolsTest, RootsInTheCornerAreReachedFromAnywhere) {
    struct Case {
        SalonTool tool;
        bool frontReached, backReached;
    };
    const Case cases[] = {{SalonTool::Trimmer, true, true}, {SalonTool::Razor, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tool));
        enterAndSettle();
        chooseTool(c.tool);
        Sprite* f = front(0);
        Sprite* b = back(0);
        onlyThese({f, b});
        f->setPosition(20, 100);
        b->setPosition(20, 120);
        f->setRotation(0);
        b->setRotation(0);
        Random::script({0, 0, 0, 0});
        moveOnce(Point(650, 900));  // far from both: the cut fraction is above their length
        const bool frontChanged = f->getScaleX() != 1 || !f->isVisible();
        const bool backChanged = b->getScaleX() != 1 || !b->isVisible();
        EXPECT_EQ(frontChanged, c.frontReached);
        EXPECT_EQ(backChanged, c.backReached);
        lift();
    }
}
