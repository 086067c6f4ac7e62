/*
 * Pins down the rules of the node tree: child order and tag lookup, boxes and transforms,
 * conversion between node and world space, and how running and visibility pass down to children.
 * The expected numbers are worked out by hand from small trees. The last test instead applies
 * thousands of random changes and compares the lookup with a plain scan of the children, which
 * serves as the definition of the right answer.
 */
#include <random>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/Layer.h"
#include "kestrel/Scene.h"
#include "kestrel/testing/Faults.h"

using namespace kestrel;

namespace {
class NodeTest : public EngineFixture {};

Node* sized(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// Compares within a thousandth, because turning by 90 degrees goes through sine and cosine and
// need not give whole numbers.
void expectRectNear(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}
}  // namespace

TEST_F(NodeTest, ReorderingPutsTheChildLastAmongItsNewZ) {
    Node* parent = Node::create();
    Node* face = Node::create();
    Node* mask = Node::create();
    Node* eyes = Node::create();
    Node* back = Node::create();
    parent->addChild(mask, 1);
    parent->addChild(face, 3);
    parent->addChild(eyes, 3);
    parent->addChild(back, -1);
    // Before this the order is back, mask, face, eyes, by z and then by time of adding. The mask
    // joins z 3 behind the two already there.
    parent->reorderChild(mask, 3);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{back, face, eyes, mask}));
    parent->reorderChild(face, 3);  // same z: still goes last
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{back, eyes, mask, face}));
    EXPECT_EQ(face->getZOrder(), 3);
}

TEST_F(NodeTest, TagsDefaultToMinusOneAndLookupFindsTheFirstInChildOrder) {
    Node* parent = Node::create();
    Node* untagged = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    parent->addChild(untagged);
    parent->addChild(second, 5, 9);
    // Added later but with the lower z of 1, so it stands before the other child tagged 9 and is
    // the one found. Removing by tag takes out just that one.
    parent->addChild(first, 1, 9);
    EXPECT_EQ(untagged->getTag(), Node::kNoTag);
    EXPECT_EQ(parent->getChildByTag(0), nullptr);
    EXPECT_EQ(parent->getChildByTag(9), first);
    parent->removeChildByTag(9);
    EXPECT_EQ(parent->getChildByTag(9), second);
}

TEST_F(NodeTest, OpacityAndColourBelongToTheNodeAlone) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(0);
    parent->setColor(Color3(10, 20, 30));
    // The child still reports full opacity under a fully transparent parent, so fading a whole
    // subtree means setting its nodes one by one.
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(child->getColor(), Color3::white());
}

TEST_F(NodeTest, BoundingBoxesFollowTheNodesOwnTransform) {
    struct Case {
        float sx, sy, rotation;
        Point anchor;
        Rect box;
    } cases[] = {
        {1, 1, 0, {0.5f, 0.5f}, {90, 180, 20, 40}},  {2, 0.5f, 0, {0.5f, 0.5f}, {80, 190, 40, 20}},
        {-1, 1, 0, {0.5f, 0.5f}, {90, 180, 20, 40}},  // mirrored: same extent
        {1, 1, 90, {0.5f, 0.5f}, {80, 190, 40, 20}}, {1, 1, 0, {0, 0}, {100, 200, 20, 40}},
        {1, 1, 0, {0.5f, 0.3f}, {90, 188, 20, 40}},
    };
    // The node is 20 by 40 at (100, 200). With a centred anchor its corner is (100 - 10, 200 - 20)
    // = (90, 180). Scaled by 2 and 0.5 it measures 40 by 20 from (80, 190), just as after a
    // quarter turn. An anchor height of 0.3 puts the bottom at 200 - 0.3 * 40 = 188.
    for (const Case& c : cases) {
        Node* n = sized(20, 40);
        n->setPosition(100, 200);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        SCOPED_TRACE(::testing::Message() << c.sx << "," << c.sy << " r" << c.rotation);
        expectRectNear(n->boundingBox(), c.box.origin.x, c.box.origin.y, c.box.size.width,
                       c.box.size.height);
    }
}

TEST_F(NodeTest, ABoxAtScaleZeroContainsNothing) {
    Node* n = sized(100, 50);
    n->setPosition(388, 389);
    // The box shrinks to the bare point (388, 389) and must not contain even that, nor meet a
    // rectangle lying around it.
    n->setScale(0);
    const Rect box = n->boundingBox();
    EXPECT_EQ(box.size, Size(0, 0));
    EXPECT_FALSE(box.containsPoint(Point(388, 389)));
    EXPECT_FALSE(box.intersectsRect(Rect(0, 0, 1000, 1000)));
    n->setScale(1);
    EXPECT_TRUE(n->boundingBox().containsPoint(Point(388, 389)));  // edges count
}

TEST_F(NodeTest, BoxesHoldTheirEdgesAndFlatBoxesHoldNothing) {
    // Covers x 10 to 40 and y 20 to 60, so the first two points below are opposite corners.
    const Rect box(10, 20, 30, 40);
    const struct {
        Point p;
        bool inside;
    } points[] = {{{10, 20}, true},
                  {{40, 60}, true},
                  {{25, 40}, true},
                  {{9.99f, 20}, false},
                  {{40, 60.01f}, false}};
    for (const auto& c : points) {
        SCOPED_TRACE(::testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(box.containsPoint(c.p), c.inside);
    }
    const struct {
        Rect other;
        bool meets;
    } rects[] = {
        {{40, 60, 5, 5}, true},       // corner to corner
        {{-5, 20, 15, 1}, true},      // edge to edge
        {{40.01f, 20, 5, 5}, false},  // just beside
        {{20, 30, 0, 10}, false},     // no width, inside
        {{20, 30, 10, 0}, false},     // no height, inside
        {{0, 0, 100, 100}, true},     // around it
    };
    for (const auto& c : rects) {
        SCOPED_TRACE(::testing::Message() << c.other.origin.x << "," << c.other.origin.y << " "
                                          << c.other.size.width << "x" << c.other.size.height);
        EXPECT_EQ(box.intersectsRect(c.other), c.meets);
        // Asked both ways round, since a flat box must meet nothing whether it is the argument or
        // the one being asked.
        EXPECT_EQ(c.other.intersectsRect(box), c.meets);
    }
    // A node squashed flat in one direction only.
    Node* n = sized(100, 50);
    n->setPosition(200, 200);
    // The width becomes 0 while the height stays 50. The tested point lies on the remaining line
    // and still does not count as inside.
    n->setScaleX(0);
    EXPECT_FALSE(n->boundingBox().containsPoint(Point(200, 200)));
}

TEST_F(NodeTest, LayersArePlacedByTheirCornerAndScaleAboutTheirAnchor) {
    Scene* scene = Scene::create();
    Layer* face = Layer::create();
    face->setScale(0.8f);
    scene->addChild(face);
    runScene(scene);
    EXPECT_EQ(face->getContentSize(), Size(768, 1024));
    // The anchor at (384, 512) stays in place while the rest shrinks towards it. The corner moves
    // in by 0.2 * 384 = 76.8 and 0.2 * 512 = 102.4, and the point follows at 0.8 of its distance.
    const Point p = face->convertToWorldSpace(Point(100, 200));
    EXPECT_NEAR(p.x, 76.8f + 0.8f * 100, 1e-3);  // about the centre
    EXPECT_NEAR(p.y, 102.4f + 0.8f * 200, 1e-3);
    // Moving the pivot does not move an unscaled layer.
    Layer* plain = Layer::create();
    plain->setPosition(5, 280);
    plain->setAnchorPoint(Point(0.5f, 1.0f));
    EXPECT_EQ(plain->convertToWorldSpace(Point(0, 0)), Point(5, 280));
    // With the anchor at the top edge, local y 1024 is the fixed line. It stays at 280 + 1024
    // whatever the vertical scale.
    plain->setScale(1, 0.5f);  // shrinks towards its top edge
    EXPECT_NEAR(plain->convertToWorldSpace(Point(0, 1024)).y, 280 + 1024, 1e-3);
}

TEST_F(NodeTest, WorldSpaceIncludesTheRunningScenesOwnTransform) {
    Scene* scene = Scene::create();
    Node* n = Node::create();
    n->setPosition(384, 1024);
    scene->addChild(n);
    runScene(scene);
    // The scene now shrinks about (384, 1024), the very place of the node, so the node's origin
    // does not move. Its offset (100, -100) halves to (50, -50), giving (434, 974). Halves are
    // exact in floating point, so plain equality will do.
    scene->setAnchorPoint(Point(0.5f, 1.0f));
    scene->setScale(0.5f);
    EXPECT_EQ(n->convertToWorldSpace(Point(0, 0)), Point(384, 1024));
    EXPECT_EQ(n->convertToWorldSpace(Point(100, -100)), Point(434, 974));
    EXPECT_EQ(n->convertToNodeSpace(Point(434, 974)), Point(100, -100));
}

TEST_F(NodeTest, PureTranslationsConvertExactly) {
    Layer* pages = Layer::create();
    pages->setPosition(-1024.3f, 0.1f);
    Node* item = Node::create();
    // 1024.3 has no exact float, and a general matrix inverse could come back slightly off. Where
    // only positions are involved, the way there and back must return the identical value, so
    // these checks allow no tolerance.
    item->setPosition(1024.3f, 7.7f);
    pages->addChild(item);
    const Point world = item->convertToWorldSpace(Point(0, 0));
    EXPECT_EQ(pages->convertToNodeSpace(world).x, item->getPositionX());
    EXPECT_EQ(pages->convertToNodeSpace(Point(-1024.3f, 0.1f)), Point(0, 0));
    EXPECT_EQ(pages->getPositionX() + item->getPositionX(), 0.0f);
}

TEST_F(NodeTest, ASingularTransformHasNoNodeSpace) {
    Node* n = sized(10, 10);
    n->setScale(0);
    const Point p = n->convertToNodeSpace(Point(0, 0));
    // Scale 0 cannot be inverted, and the answer is NaN. NaN compares false with any number, so a
    // range test on it fails by itself.
    EXPECT_TRUE(std::isnan(p.x));
    EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint(p));
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    Scene* scene = Scene::create();
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    scene->addChild(a);
    EXPECT_FALSE(b->isRunning());
    runScene(scene);
    EXPECT_TRUE(b->isRunning());
    // Holds the node, and through it the child, past the removal so that the child can still be
    // asked.
    RefPtr<Node> keep(a);
    a->removeFromParent(false);
    EXPECT_FALSE(b->isRunning());
}

TEST_F(NodeTest, VisibilityOfAncestorsCounts) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    EXPECT_TRUE(b->isVisibleWithAncestors());
    a->setVisible(false);
    EXPECT_FALSE(b->isVisibleWithAncestors());
    // The child's own flag is untouched; only the question that includes the ancestors sees the
    // hidden parent.
    EXPECT_TRUE(b->isVisible());
}

TEST_F(NodeTest, CreateGivesNothingWhenTheBaseLayerInitFails) {
    // The fault is used up by one creation, so the second layer comes out normally.
    kestrel::testing::failNextLayerInits(1);
    EXPECT_EQ(Layer::create(), nullptr);
    EXPECT_NE(Layer::create(), nullptr);
    EXPECT_TRUE(log().contains("initialisation failed"));
}

TEST_F(NodeTest, TheUniformScaleGetterReportsTheHorizontalScale) {
    Node* n = Node::create();
    // Different values on the two axes, one of them negative, show that the getter returns the
    // horizontal one with its sign and not an average.
    n->setScale(-0.99f, 0.5f);
    EXPECT_EQ(n->getScale(), -0.99f);
    EXPECT_EQ(n->getScaleY(), 0.5f);
}

// Lookups by tag in a crowded parent (bubbles and drops by the thousand,
// trays sharing a tag) find the first child in child order with that tag,
// through any mixture of adding, removing, re-ordering and re-tagging.
TEST_F(NodeTest, ChildByTagStaysTheFirstInChildOrderThroughAnyChange) {
    // A fixed seed, so that a step that fails comes up again on the next run.
    std::mt19937 draw(20);
    // Gives 0 to n - 1; n must be above zero.
    auto pick = [&](int n) { return int(draw() % unsigned(n)); };
    const int tags[] = {Node::kNoTag, 0, 1, 2, 25000, 50000, 5000, 5001};
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    scene->addChild(parent);
    runScene(scene);
    // The slow but plain answer: the first match while walking the children in order.
    auto reference = [&](int tag) -> Node* {
        for (Node* child : parent->getChildren())
            if (child->getTag() == tag) return child;
        return nullptr;
    };
    for (int step = 0; step < 4000; ++step) {
        const int children = int(parent->getChildrenCount());
        Node* someone = children ? parent->getChildren()[std::size_t(pick(children))] : nullptr;
        // Below 20 children the draw can only be 0, so a child is added. The other branches
        // therefore always have a `someone` to work on, which is null only while the parent is
        // empty.
        switch (pick(children < 20 ? 1 : 5)) {
            case 0:
                // The z runs from -1 to 3, few enough values for children to share one often, so
                // that order within a z matters too.
                parent->addChild(Node::create(), pick(5) - 1, tags[pick(8)]);
                break;
            case 1:
                parent->removeChild(someone, pick(2) == 0);
                break;
            case 2:
                parent->reorderChild(someone, pick(5) - 1);
                break;
            case 3:
                someone->setTag(tags[pick(8)]);
                break;
            default:
                for (int tag : tags) {
                    ASSERT_EQ(parent->getChildByTag(tag), reference(tag))
                        << "tag " << tag << " at step " << step;
                }
                // This tag is never given to a child, so a lookup must come back empty.
                ASSERT_EQ(parent->getChildByTag(12345), nullptr);
        }
    }
    // A child that changes parents is found in its new one only.
    Node* other = Node::create();
    scene->addChild(other);
    Node* tray = Node::create();
    parent->addChild(tray, 0, 4321);
    ASSERT_EQ(parent->getChildByTag(4321), tray);
    // Holds the tray between its two parents, where neither of them owns it.
    RefPtr<Node> keep(tray);
    parent->removeChild(tray, false);
    other->addChild(tray, 0, 4321);
    EXPECT_EQ(parent->getChildByTag(4321), nullptr);
    EXPECT_EQ(other->getChildByTag(4321), tray);
}
