/*
 * Checks what each tool does to hair, bubbles and drops while a finger drags it over the stage. A
 * touch move counts once it is at least 10 from the last processed point; a counted move places
 * the tool, starts its sound if the drag has none yet, and then works on whatever lies under the
 * tool's own hit area. Strand rotations, the stored front angles and the two sprite batches carry
 * over from one tool to the next, so several tests prepare with one tool and measure with another.
 * Random draws are scripted where a result depends on them, and must be set before the stroke that
 * uses them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SalonFixture.h"
#include "kestrel/Random.h"

using namespace kestrel;

namespace {
class ToolWorkTest : public SalonFixture {
  protected:
    // A point beside the hair, so that a stroke starts without touching it.
    static constexpr Point kAside{700, 950};
    int piecesOnStage() {
        int n = 0;
        for (Node* child : salon->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(child);
            if (!s || s->getZOrder() < 1000 || s->getZOrder() >= 6000) continue;
            bool strand = false;
            for (int k = 0; k < strands().frontCount(); ++k) strand = strand || front(k) == s;
            n += !strand;
        }
        return n;
    }
};
}  // namespace

TEST_F(ToolWorkTest, MovesCountInStepsOfTenWithOneSoundPerDrag) {
    enterAndSettle();
    const Point p = pointOn(front(19), 0.5f);
    touchDown(p);
    EXPECT_TRUE(parked(salon->getShampooHand()));
    // At 9.9 the move is skipped altogether: the hand stays parked and nothing is marked as
    // applied. The next one, exactly 10 from the start, counts, so the limit itself is included.
    touchMove(p + Point(9.9f, 0));
    EXPECT_TRUE(parked(salon->getShampooHand()));
    EXPECT_FALSE(salon->isToolApplied());
    touchMove(p + Point(0, 10));
    EXPECT_EQ(salon->getShampooHand()->getPosition(), p + Point(0, 10));
    EXPECT_TRUE(salon->isToolApplied());
    touchMove(p + Point(5, 15));  // 7.1 from the last processed point
    // The skipped point must not become the new reference. If it did, a slow drag made of many
    // small moves would never add up to a counted one.
    EXPECT_EQ(salon->work().lastMovePoint(), p + Point(0, 10));
    touchMove(p + Point(0, 20));
    touchMove(p + Point(0, 30));
    // Several counted moves, yet one play event: later moves of the same drag find the loop
    // already started.
    EXPECT_EQ(plays(), std::vector<std::string>{"shampoo rub.mp3 loop"});
    touchUp(p);

    // A drag of skipped moves plays nothing and leaves its end a panel tap.
    AudioEngine::shared().clearEvents();
    const Point towel = panel().tool(1)->getPosition();
    touchDown(towel);
    // 5 across and 5 up is about 7.1, below the limit, so no work is done and a slightly shaky tap
    // still chooses the towel.
    touchMove(towel + Point(5, 5));
    touchUp(towel + Point(5, 5));
    EXPECT_EQ(panel().activeTool(), SalonTool::Towel);

    // The razor plays once per drag, not in a loop.
    chooseTool(SalonTool::Razor);
    AudioEngine::shared().clearEvents();
    stroke({kAside, kAside + Point(0, 20), kAside + Point(0, 40)});
    EXPECT_EQ(plays(), std::vector<std::string>{"razer.mp3 once"});
    touchUp(kAside);
}

TEST_F(ToolWorkTest, EveryModePlaysItsSound) {
    struct Row {
        SalonTool tool;
        const char* sound;
    };
    // Shampoo and razor are missing here because the test above covers their sounds.
    const Row rows[] = {
        {SalonTool::Towel, "towel.mp3 loop"},
        {SalonTool::Shower, "shower.mp3 loop"},
        {SalonTool::HairOil, "hair restoration.mp3 loop"},
        {SalonTool::Comb, "comb.mp3 loop"},
        {SalonTool::Blower, "blower.mp3 loop"},
        {SalonTool::Scissor, "scissor cut.mp3 loop"},
        {SalonTool::Trimmer, "hair trimmer.mp3 loop"},
        {SalonTool::Straight, "hair straightener.mp3 loop"},
        {SalonTool::Curl, "hair design machine sound.mp3 loop"},
        {SalonTool::SoftCurl, "hair design machine sound.mp3 loop"},
    };
    enterAndSettle();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sound);
        chooseTool(row.tool);
        AudioEngine::shared().clearEvents();
        // The path keeps clear of the hair on purpose: the sound comes with the counted move,
        // whether or not the tool touches a strand. Two counted moves also show that the loop
        // starts once.
        drag({kAside, kAside + Point(0, 20), kAside + Point(0, 40)});
        EXPECT_EQ(plays(), std::vector<std::string>{row.sound});
    }
    // Colour is chosen through a bottle rather than a tool, so it stands outside the table.
    chooseBottle(2);
    AudioEngine::shared().clearEvents();
    drag({kAside, kAside + Point(0, 20)});
    EXPECT_EQ(plays(), std::vector<std::string>{"spray.mp3 loop"});
}

TEST_F(ToolWorkTest, ShampooMakesOneBubblePerMoveOverTheFrontHair) {
    enterAndSettle();
    Random::script({0, 0});
    const Point p = pointOn(front(19), 0.5f);
    stroke({p, p + Point(10, 0)});
    SpriteBatchNode* batch = salon->getBubbleBatch();
    ASSERT_EQ(batch->getChildrenCount(), 1u);
    Node* bubble = batch->getChildByTag(5000);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getPosition(), p + Point(10, 0));
    // A bubble starts at nothing and grows through its one running action, so it is in the batch
    // before it can be seen.
    EXPECT_FLOAT_EQ(bubble->getScale(), 0);
    EXPECT_EQ(bubble->numberOfRunningActions(), 1u);
    advanceSeconds(0.3);  // r = 0: 0.3 s to 0.9
    EXPECT_NEAR(bubble->getScale(), 0.9f, 0.02f);
    touchMove(p + Point(20, 0));
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    // The bubbles took tags 5000 and 5001, leaving 5002 for the next; the tag is how a single
    // bubble is found in the batch.
    EXPECT_EQ(salon->getNextBubbleTag(), 5002);
    touchUp(p);
    // At x 700 and beyond, or off the front hair, no foam.
    onlyThese({});
    // The touch at 690 only starts the drag; the counted moves land at 710 and 730, both past the
    // limit. The second drag stays well left of 700, so there it is the lack of front hair that
    // prevents foam.
    drag({Point(690, 800), Point(710, 800), Point(730, 800)});
    drag({Point(384, 980), Point(384, 960)});
    EXPECT_EQ(batch->getChildrenCount(), 2u);
}

TEST_F(ToolWorkTest, TowelWipesAndCombsAlongTheDrag) {
    enterAndSettle();
    const Point p = pointOn(front(19), 0.5f);
    stroke({p, p + Point(10, 0), p + Point(20, 0)});
    touchUp(p);
    ASSERT_EQ(salon->getBubbleBatch()->getChildrenCount(), 2u);
    chooseTool(SalonTool::Towel);
    onlyThese({front(19)});
    // A drag to the right ending on the strand turns it to point right.
    const Point on = pointOn(front(19), 0.5f);
    const Point start = on - Point(30, 0);
    stroke({start, on});
    // Angles are measured from straight up, clockwise: a drag of (30, 0) gives atan2(30, 0), which
    // is 90 degrees. Straight down would be 180.
    EXPECT_FLOAT_EQ(front(19)->getRotation(), 90.0f);
    EXPECT_EQ(salon->getTowelOnFace()->getPosition(), on);
    EXPECT_EQ(salon->getBubbleBatch()->getChildrenCount(), 0u);
    touchUp(on);
}

// The first strand a drag turns keeps what the dryer did since the last
// store; every later one turns to exactly the drag's angle. Strands 113 and
// 114 share a root, so one point lies on both.
TEST_F(ToolWorkTest, DragRuleKeepsTheFirstStrandsOffsetAfterTheDryer) {
    enterAndSettle();
    Sprite* first = front(113);
    Sprite* second = front(114);
    onlyThese({first, second});
    // Read before the dryer runs. The dryer turns the strand without updating this stored angle,
    // and that gap is the offset the comb later keeps.
    const float stored = strands().previousFront(113);
    chooseTool(SalonTool::Blower);
    drag({Point(700, 1000), Point(700, 980)});
    const float blown = first->getRotation();
    // If the blown and stored angles were equal, both rules would give the same result and the
    // test could not tell them apart.
    ASSERT_NE(blown, stored);
    ASSERT_EQ(second->getRotation(), blown);

    chooseTool(SalonTool::Comb);
    // Taken after the blow, as the point has to lie on the strands where they are now. Sharing
    // root and angle, both are hit by the same move.
    const Point to = pointOn(first, 0.5f);
    const Point from = to + Point(-30, 4);
    stroke({from, to});
    const Point d = to - from;
    // x goes first in atan2 so that up is 0 and right is 90; the factor turns radians into
    // degrees. For (30, -4) the angle is about 97.6.
    const float angle = float(std::atan2(double(d.x), double(d.y)) * 57.295780181884766);
    // The first strand turns by the difference between drag and stored angle. With a stored 100
    // and a blown 120, a drag angle of 97.6 would give 117.6, while the second strand would go to
    // 97.6 itself.
    EXPECT_FLOAT_EQ(first->getRotation(), blown + (angle - stored));
    EXPECT_FLOAT_EQ(second->getRotation(), angle);
    EXPECT_FLOAT_EQ(strands().previousFront(114), angle);
    touchUp(to);
}

TEST_F(ToolWorkTest, ShowerTurnsOneFrontAndOneBackStrandPerMove) {
    enterAndSettle();
    chooseTool(SalonTool::Shower);
    Sprite* skipped = front(5);
    Sprite* turned = front(6);
    Sprite* untouched = front(7);
    const Point probe = pointOn(turned, 0.4f);
    const Rect reach(probe.x - 30, probe.y - 30, 60, 60);  // the probe at twice its size
    Sprite* backOne = nullptr;
    Sprite* backTwo = nullptr;
    for (int k = 0; k < strands().backCount(); ++k) {
        if (!back(k)->boundingBox().intersectsRect(reach)) continue;
        (backOne ? backTwo : backOne) = back(k);
        if (backTwo) break;
    }
    ASSERT_NE(backTwo, nullptr);
    // Strands 5 and 7 must be within reach as well; otherwise their staying unchanged would only
    // mean that the water missed them.
    ASSERT_TRUE(untouched->boundingBox().intersectsRect(reach));
    ASSERT_TRUE(skipped->boundingBox().intersectsRect(reach));
    onlyThese({skipped, turned, untouched, backOne, backTwo});
    // A strand already at 180 does not use up the move: the shower passes over it and turns the
    // next one in reach, here strand 6.
    skipped->setRotation(180);  // already hanging
    const float untouchedBefore = untouched->getRotation();
    const float backTwoBefore = backTwo->getRotation();

    Random::script({1, 0, 0, 0, 0, 0, 2, 0});
    const Point finger = probe + Point(120, -11);
    // The finger starts 12 below its goal, which makes exactly one counted move and so one strand
    // turned on each side.
    stroke({finger + Point(0, -12), finger});
    EXPECT_NEAR(salon->getShowerHead()->getPositionX(), finger.x, 0.01);
    EXPECT_NEAR(salon->getHitProbe()->getPositionX(), probe.x, 0.01);
    EXPECT_NEAR(salon->getHitProbe()->getPositionY(), probe.y, 0.01);
    EXPECT_FLOAT_EQ(salon->getHitProbe()->getScale(), 2);
    EXPECT_NEAR(salon->getShowerParticle()->getPositionY(), finger.y + 115, 0.01);
    EXPECT_FLOAT_EQ(turned->getRotation(), 180);
    EXPECT_FLOAT_EQ(untouched->getRotation(), untouchedBefore);
    EXPECT_FLOAT_EQ(backOne->getRotation(), 180);
    EXPECT_FLOAT_EQ(backTwo->getRotation(), backTwoBefore);
    EXPECT_FLOAT_EQ(strands().previousFront(6), 180);
    // The front strand drew 1 (mod 3): a drop on it, below its root; the back one 2: none.
    ASSERT_EQ(salon->getDropBatch()->getChildrenCount(), 1u);
    Node* drop = salon->getDropBatch()->getChildByTag(2000);
    // A strand at 180 hangs straight down from its root, so a drop on it shares the root's x and
    // can differ only in y.
    EXPECT_FLOAT_EQ(drop->getPositionX(), turned->getPositionX());
    EXPECT_LE(drop->getPositionY(), turned->getPositionY());
    // The next move: the next strand of each side.
    touchMove(finger + Point(0, 12));
    // Strands 5 and 6 both hang by now, so the same search reaches strand 7.
    EXPECT_FLOAT_EQ(untouched->getRotation(), 180);
    touchUp(finger);
    EXPECT_FLOAT_EQ(salon->getHitProbe()->getScale(), 1);
}

TEST_F(ToolWorkTest, ShowerRinsesBubblesButLeavesDrops) {
    enterAndSettle();
    const Point p = pointOn(front(19), 0.5f);
    stroke({p, p + Point(10, 0)});
    touchUp(p);
    ASSERT_EQ(salon->getBubbleBatch()->getChildrenCount(), 1u);
    chooseTool(SalonTool::Shower);
    Random::script({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    // Adding (120, -11) to the bubble's place puts the hit probe, not the finger, on the bubble.
    const Point finger = p + Point(10, 0) + Point(120, -11);
    stroke({finger + Point(0, 15), finger});
    EXPECT_EQ(salon->getBubbleBatch()->getChildrenCount(), 0u);
    const auto drops = salon->getDropBatch()->getChildrenCount();
    EXPECT_GT(drops, 0u);
    touchMove(finger + Point(0, 15));
    // Another move may add drops, so the count may grow; it must not shrink, as rinsing takes
    // bubbles alone.
    EXPECT_GE(salon->getDropBatch()->getChildrenCount(), drops);
    touchUp(finger);
}

TEST_F(ToolWorkTest, DryerTurnsStrandsAwayAndRestacksTheFront) {
    enterAndSettle();
    chooseTool(SalonTool::Blower);
    Sprite* right = front(10);
    Sprite* shaved = front(11);
    Sprite* hidden = front(12);
    // A strand cut this short counts as shaved: the dryer neither turns it nor makes it flutter. A
    // hidden one is not turned either, but is still restacked and flutters.
    shaved->setScale(0.04f);
    shaved->setRotation(33);
    hidden->setVisible(false);
    hidden->setRotation(44);
    // With the finger 60 to the left of the root, away from the dryer means pointing right, and
    // the distance is a round 60 for the stacking check.
    const Point finger = right->getPosition() - Point(60, 0);
    // Has to be read before the stroke, since the blow may turn this strand while the air keeps
    // the earlier angle.
    const float secondBefore = front(1)->getRotation();
    log().clear();
    stroke({finger + Point(0, 15), finger});
    EXPECT_NEAR(right->getRotation(), 90, 1e-3);  // pointing right, away from the dryer
    EXPECT_FLOAT_EQ(shaved->getRotation(), 33);
    EXPECT_FLOAT_EQ(hidden->getRotation(), 44);
    EXPECT_EQ(right->getZOrder(), 1800 - 60);
    // Stacking is 1800 less the distance from finger to root, cut to a whole number: at 75.3 away,
    // 1724.7 becomes 1724. Nearer roots thus get higher values.
    EXPECT_EQ(hidden->getZOrder(), int(1800 - hidden->getPosition().distance(finger)));
    EXPECT_EQ(log().count(".") >= 169, true);
    EXPECT_TRUE(log().contains("1740.00"));
    // The air takes the second strand's direction, as it was before the blow.
    EXPECT_NEAR(salon->getDryerParticle()->getPositionX(), finger.x, 0.01);
    EXPECT_NEAR(salon->getDryerParticle()->getPositionY(), finger.y, 0.01);
    EXPECT_FLOAT_EQ(salon->getDryerParticle()->getRotation(), secondBefore);
    // Flutter from the touch's start on unshaved strands; the end stops it.
    EXPECT_GT(right->numberOfRunningActions(), 0u);
    EXPECT_GT(hidden->numberOfRunningActions(), 0u);
    EXPECT_EQ(shaved->numberOfRunningActions(), 0u);
    // Letting the flutter run for a while shows that the lift stops actions already under way.
    advanceSeconds(0.5);
    touchUp(finger);
    for (Sprite* s : allStrands()) EXPECT_EQ(s->numberOfRunningActions(), 0u);
    // Nearer strands over farther ones.
    const auto& children = salon->getChildren();
    auto at = [&](const Node* n) { return std::find(children.begin(), children.end(), n); };
    // A later place in the child list means drawn on top, so this checks that the new order
    // reached the list and not just the z values.
    EXPECT_GT(at(right), at(front(0)));
}

TEST_F(ToolWorkTest, HitTestFollowsTheStrandAsDrawn) {
    enterAndSettle();
    // A short fringe strand: its box reaches far beyond its tip, the hit does not.
    Sprite* fringe = front(72);
    const Point beyond = pointOn(fringe, 1.0f);
    EXPECT_TRUE(HairStrands::isHit(fringe, pointOn(fringe, 0.5f)));
    EXPECT_TRUE(HairStrands::isHit(fringe, pointOn(fringe, 0.9f)));
    // The far end itself is outside the hit range: 0.9 of the length hits, 1.0 misses.
    EXPECT_FALSE(HairStrands::isHit(fringe, beyond));
    const Rect fringeBox = fringe->boundingBox();
    const Point fringeCorner(fringeBox.minX() + 2, fringeBox.minY() + 2);
    EXPECT_TRUE(fringeBox.containsPoint(fringeCorner));
    EXPECT_FALSE(HairStrands::isHit(fringe, fringeCorner));
    // A rotated strand: a point inside its box but off the strand misses.
    Sprite* side = front(5);
    const Rect box = side->boundingBox();
    // Three units inside the corner keeps the point clearly within the box, so a miss can only
    // come from the strand's own shape.
    const Point corner(box.minX() + 3, box.minY() + 3);
    EXPECT_TRUE(box.containsPoint(corner));
    EXPECT_FALSE(HairStrands::isHit(side, corner));
    EXPECT_TRUE(HairStrands::isHit(side, pointOn(side, 0.5f)));
    // Cut to nothing: never hit, whatever the point.
    side->setScaleY(0);
    EXPECT_FALSE(HairStrands::isHit(side, side->getPosition()));
    EXPECT_FALSE(HairStrands::isHit(side, pointOn(side, 0.0f) + Point(0, 1)));
}

TEST_F(ToolWorkTest, TowelWipesTheDropsUnderIt) {
    enterAndSettle();
    chooseTool(SalonTool::Shower);
    Sprite* wet = front(6);
    onlyThese({wet});
    Random::script({1, 0, 0, 0, 0});  // a drop, at the root
    // The offset brings the water onto the strand at 0.4 of its length, though the drop itself
    // lands at the root.
    const Point finger = pointOn(wet, 0.4f) + Point(120, -11);
    drag({finger + Point(0, -12), finger});
    ASSERT_EQ(salon->getDropBatch()->getChildrenCount(), 1u);
    chooseTool(SalonTool::Towel);
    // Beside it first: the drop stays; then over it.
    drag({Point(650, 900), Point(650, 880)});
    EXPECT_EQ(salon->getDropBatch()->getChildrenCount(), 1u);
    // The move ends 20 above the root where the drop sits, so the towel wipes an area around its
    // point and not just the point.
    drag({wet->getPosition() + Point(0, 40), wet->getPosition() + Point(0, 20)});
    EXPECT_EQ(salon->getDropBatch()->getChildrenCount(), 0u);
}
