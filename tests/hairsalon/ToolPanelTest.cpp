/*
 * Drives the salon's tool panel with simulated touches and checks what a touch end decides: choose
 * an item, step a page, or put the working tool away. The stroke helper leaves the finger down, so
 * a test can pick how the touch ends: lifted, cancelled, or cut short by a reset. Choices (page,
 * active tool, colour) are read from the panel, while the effects of work (parked sprites,
 * bubbles, drops, flags) are read from the salon. Tests enter the scene before anything else, and
 * clear the shared audio events after setup taps where only later sounds should count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SalonFixture.h"
#include "kestrel/Random.h"

using namespace kestrel;

namespace {
class ToolPanelTest : public SalonFixture {
  protected:
    // A shampoo stroke over the fringe that makes bubbles; ends on `end`.
    void shampooThenLiftAt(Point end) {
        // The points lie 12 apart because a move under 10 from the last processed one is skipped;
        // both moves here therefore count and can foam.
        const Point p = pointOn(front(19), 0.5f);
        stroke({p, p + Point(12, 0), p + Point(24, 0)});
        advanceFrames(1);
        // The finger travels to `end` before lifting, so the touch end sees a drag that has
        // already worked, not a tap.
        touchMove(end);
        advanceFrames(1);
        touchUp(end);
    }
};
}  // namespace

// What a touch end on the panel does, in the order the panel tests it.
TEST_F(ToolPanelTest, TouchEndDispatchOrder) {
    // Positions are functions, not values, because the panel can only be asked once the scene has
    // been entered, and `before` may change where things are.
    struct Case {
        const char* what;
        std::function<void()> before;
        std::function<Point()> at;
        int page;
        SalonTool tool;
        bool tapSound;
        bool fingerDown = false;  // `before` leaves the finger down: it lifts at `at`
    };
    const Case cases[] = {
        {"another tool of the page", nullptr, [this] { return panel().tool(1)->getPosition(); }, 1,
         SalonTool::Towel, true},
        {"the wobbling shampoo is a put-away", nullptr,
         [this] { return panel().tool(0)->getPosition(); }, 1, SalonTool::Shampoo, false},
        {"next", nullptr, [this] { return panel().nextButton()->getPosition(); }, 2,
         SalonTool::HairOil, true},
        {"prev on page 1 does nothing", nullptr,
         [this] { return panel().prevButton()->getPosition(); }, 1, SalonTool::Shampoo, false},
        {"next while it pulses", [this] { tap(panel().nextButton()->getPosition()); },
         [this] { return panel().nextButton()->getPosition(); }, 2, SalonTool::HairOil, false},
        {"a hidden tool of another page", nullptr, [] { return ToolPanel::toolHome(6); }, 1,
         SalonTool::Shampoo, false},
        {"empty space", nullptr, [] { return Point(600, 900); }, 1, SalonTool::Shampoo, false},
        {"a drag that worked, ending on the towel",
         [this] {
             // The 12-unit move makes the shampoo work, so lifting over the towel must put the
             // shampoo away rather than choose the towel. A working drag is thus settled ahead of
             // the items under the finger.
             const Point p = pointOn(front(19), 0.5f);
             stroke({p, p + Point(12, 0)});
             touchMove(panel().tool(1)->getPosition());
         },
         [this] { return panel().tool(1)->getPosition(); }, 1, SalonTool::Shampoo, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entering again for each case restores page 1 with the shampoo active, which the expected
        // values take as their start.
        enterAndSettle();
        if (c.before) c.before();
        // Clearing after `before` drops the sound of its own tap. In the pulsing case the first
        // tap on Next already made page 2 and its sound; the second must add neither another page
        // nor another sound.
        AudioEngine::shared().clearEvents();
        const Point at = c.at();
        // With the finger still down only a lift is sent; a tap would begin a new touch and lose
        // the drag being tested.
        if (c.fingerDown)
            touchUp(at);
        else
            tap(at);
        EXPECT_EQ(panel().page(), c.page);
        EXPECT_EQ(panel().activeTool(), c.tool);
        const auto played = effectsPlayed();
        EXPECT_EQ(std::count(played.begin(), played.end(), "tap button.mp3"), c.tapSound ? 1 : 0);
        EXPECT_TRUE(log().contains("ccp("));
    }
}

TEST_F(ToolPanelTest, PutAwayParksTheHandAndStopsTheSound) {
    enterAndSettle();
    const Point p = pointOn(front(19), 0.5f);
    stroke({p, p + Point(12, 0)});
    EXPECT_EQ(salon->getShampooHand()->getPosition(), p + Point(12, 0));
    // One looping effect must be running here, or the empty list after the lift would prove
    // nothing.
    EXPECT_EQ(AudioEngine::shared().playingEffects().size(), 1u);
    touchUp(p + Point(12, 0));
    EXPECT_TRUE(parked(salon->getShampooHand()));
    EXPECT_TRUE(AudioEngine::shared().playingEffects().empty());
    EXPECT_FALSE(salon->isToolApplied());
    EXPECT_TRUE(salon->isToolSoundReady());
    // The shower moves this shared probe and doubles its scale, so putting a tool away has to
    // restore both place and size for the next user.
    EXPECT_EQ(salon->getHitProbe()->getPosition(), ToolPanel::kHitProbePark);
    EXPECT_FLOAT_EQ(salon->getHitProbe()->getScale(), 1);
    // The choice stays.
    EXPECT_EQ(panel().activeTool(), SalonTool::Shampoo);
    // The bottle in the panel goes on wobbling: lifting the finger ends the work, not the
    // selection.
    EXPECT_GT(panel().tool(0)->numberOfRunningActions(), 0u);
}

// The system taking a touch away puts the tool away too: no loop plays on
// with no finger on the screen, and nothing is chosen.
TEST_F(ToolPanelTest, CancelledTouchPutsTheToolAwayAndChoosesNothing) {
    enterAndSettle();
    chooseTool(SalonTool::Blower);
    const Point p(384, 700);
    stroke({p, p + Point(15, 0)});
    // The flutter and the loop are confirmed as running first, so that their absence after the
    // cancel is the cancel's doing.
    EXPECT_GT(front(0)->numberOfRunningActions(), 0u);
    ASSERT_EQ(AudioEngine::shared().playingEffects().size(), 1u);
    touchCancel(p + Point(15, 0));
    EXPECT_TRUE(AudioEngine::shared().playingEffects().empty());
    EXPECT_TRUE(parked(salon->getDryerParticle()));
    for (Sprite* s : allStrands()) EXPECT_EQ(s->numberOfRunningActions(), 0u);
    EXPECT_FALSE(salon->isToolApplied());
    // A cancel over an item or a button chooses nothing.
    AudioEngine::shared().clearEvents();
    // Tool 4 is the comb, on the same page as the blower. A lift here would choose it, and a lift
    // on Next would lead to page 3, so an unchanged tool and page show that the cancel was not
    // taken for a lift.
    touchDown(panel().tool(4)->getPosition());
    touchCancel(panel().tool(4)->getPosition());
    touchDown(panel().nextButton()->getPosition());
    touchCancel(panel().nextButton()->getPosition());
    EXPECT_EQ(panel().activeTool(), SalonTool::Blower);
    EXPECT_EQ(panel().page(), 2);
    const auto played = effectsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "tap button.mp3"), 0);
    // The next tap on an item is a tap again.
    tap(panel().tool(4)->getPosition());
    // Shows that the cancelled touches left no state behind that would make the panel ignore a
    // real tap.
    EXPECT_EQ(panel().activeTool(), SalonTool::Comb);
}

TEST_F(ToolPanelTest, PageStepRemovesEveryBubbleAndDropIssued) {
    enterAndSettle();
    shampooThenLiftAt(Point(600, 900));
    // A lower bound, since the last move to the lifting point may add a bubble of its own to the
    // two from the stroke.
    ASSERT_GE(salon->getBubbleBatch()->getChildrenCount(), 2u);
    chooseTool(SalonTool::Shower);
    // The shower hits at 120 left of and 11 above the finger, so the finger is set off by the
    // opposite amount to bring the hit onto strand 5.
    const Point s = pointOn(front(5), 0.6f) + Point(120, -11);
    // A draw of 1 gives a wetted strand a drop; scripting nothing but ones makes sure that there
    // are drops to remove.
    Random::script({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    stroke({s, s + Point(0, 15), s + Point(0, 30)});
    touchUp(s + Point(0, 30));
    ASSERT_GT(salon->getDropBatch()->getChildrenCount(), 0u);
    // A tool tap on the same page keeps them.
    const auto bubbles = salon->getBubbleBatch()->getChildrenCount();
    const auto drops = salon->getDropBatch()->getChildrenCount();
    // The towel shares page 1 with the shower, so this changes the tool without a page step.
    tap(panel().tool(1)->getPosition());
    EXPECT_EQ(salon->getBubbleBatch()->getChildrenCount(), bubbles);
    EXPECT_EQ(salon->getDropBatch()->getChildrenCount(), drops);
    tap(panel().nextButton()->getPosition());
    EXPECT_EQ(salon->getBubbleBatch()->getChildrenCount(), 0u);
    EXPECT_EQ(salon->getDropBatch()->getChildrenCount(), 0u);
    // The counters only grow.
    EXPECT_GT(salon->getNextBubbleTag(), HairSalon::kFirstBubbleTag);
    // Both tags stay past their first values although the batches are now empty: a page step
    // removes the children but does not restart the numbering.
    EXPECT_GT(salon->getNextDropTag(), HairSalon::kFirstDropTag);
}

TEST_F(ToolPanelTest, TappedItemsRiseAsTheyShould) {
    enterAndSettle();
    tap(panel().tool(2)->getPosition());
    advanceSeconds(0.4);
    EXPECT_EQ(panel().activeTool(), SalonTool::Shower);
    // The rise differs by tool: 36 for the shower but only 1 for the towel below. The anchor
    // changes too, moving the point about which the item turns.
    EXPECT_NEAR(panel().tool(2)->getPositionY(), ToolPanel::toolHome(2).y + 36, 1e-3);
    EXPECT_EQ(panel().tool(2)->getAnchorPoint(), Point(0.7f, 0.85f));
    EXPECT_FALSE(panel().toolShadow(2)->isVisible());
    // The shampoo went home, at rest, with its shadow.
    EXPECT_EQ(panel().tool(0)->getPosition(), ToolPanel::toolHome(0));
    EXPECT_EQ(panel().tool(0)->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(panel().tool(0)->getRotation(), 0);
    EXPECT_TRUE(panel().toolShadow(0)->isVisible());
    tap(panel().tool(1)->getPosition());
    advanceSeconds(0.4);
    EXPECT_NEAR(panel().tool(1)->getPositionY(), ToolPanel::toolHome(1).y + 1, 1e-3);
    EXPECT_EQ(panel().tool(1)->getAnchorPoint(), Point(0.5f, 0.3f));
    // Choosing the towel sends the shower back, so at most one of these tools stands raised.
    EXPECT_EQ(panel().tool(2)->getPosition(), ToolPanel::toolHome(2));

    // Bottles: a page step lifts the first by 1, a tapped one stays put.
    goToPage(5);
    EXPECT_EQ(panel().activeTool(), SalonTool::Color);
    // Both parts of a bottle must move together: 156 is the row's height of 155 plus the lift of
    // 1.
    EXPECT_NEAR(panel().bottlePart2(0)->getPositionY(), 156, 1e-3);
    EXPECT_NEAR(panel().bottlePart1(0)->getPositionY(), 156, 1e-3);
    EXPECT_EQ(panel().currentColor(), ToolPanel::bottleColor(0));
    tap(ToolPanel::bottleHome(3));
    advanceSeconds(0.4);
    EXPECT_EQ(panel().currentColor(), Color3(76, 231, 41));
    EXPECT_EQ(panel().bottlePart2(3)->getPosition(), ToolPanel::bottleHome(3));
    EXPECT_EQ(panel().bottlePart1(3)->getAnchorPoint(), Point(0.5f, 0.3f));
    EXPECT_GT(panel().bottlePart1(3)->numberOfRunningActions(), 0u);
    EXPECT_FALSE(panel().bottleShadow(3)->isVisible());
    EXPECT_TRUE(panel().bottleShadow(0)->isVisible());
    // The shadow of the bottle given up lies half a bottle's height below the resting 155, not
    // below the lifted 156.
    EXPECT_FLOAT_EQ(panel().bottleShadow(0)->getPositionY(),
                    155 - panel().bottlePart1(0)->getContentSize().height / 2);
}

TEST_F(ToolPanelTest, PagesShowTheirItemsAndChooseTheFirst) {
    enterAndSettle();
    struct Page {
        std::vector<int> tools;
        std::vector<int> bottles;
        SalonTool first;
    };
    // Tools do not follow the pages in number order: 11 belongs to page 3, while 8 to 10 are on
    // page 4. Both colour pages share one tool and differ only in their bottles.
    const Page pages[] = {
        {{0, 1, 2}, {}, SalonTool::Shampoo},        {{3, 4, 5}, {}, SalonTool::HairOil},
        {{6, 7, 11}, {}, SalonTool::Scissor},       {{8, 9, 10}, {}, SalonTool::Straight},
        {{}, {0, 1, 2, 3, 4, 5}, SalonTool::Color}, {{}, {6, 7, 8, 9, 10, 11}, SalonTool::Color},
    };
    auto expectPage = [&](int page) {
        SCOPED_TRACE(page);
        const Page& p = pages[page - 1];
        EXPECT_EQ(panel().page(), page);
        EXPECT_EQ(panel().activeTool(), p.first);
        // Going through all twelve indices, not just the page's own, also catches an item of
        // another page left showing.
        for (int k = 0; k < 12; ++k) {
            const bool tool = std::count(p.tools.begin(), p.tools.end(), k) > 0;
            const bool bottle = std::count(p.bottles.begin(), p.bottles.end(), k) > 0;
            EXPECT_EQ(panel().tool(k)->isVisible(), tool) << k;
            EXPECT_EQ(panel().bottlePart2(k)->isVisible(), bottle) << k;
            EXPECT_EQ(panel().bottlePart1(k)->isVisible(), bottle) << k;
        }
    };
    for (int page = 2; page <= 6; ++page) {
        goToPage(page);
        expectPage(page);
        EXPECT_TRUE(panel().prevButton()->isVisible());
        EXPECT_EQ(panel().nextButton()->isVisible(), page < 6);
    }
    EXPECT_EQ(panel().currentColor(), ToolPanel::bottleColor(6));
    // Where Next stood on page 6 is empty space.
    tap(Point(736, 270));
    EXPECT_EQ(panel().page(), 6);
    goToPage(5);
    expectPage(5);
    // Returning to page 5 selects its first bottle afresh instead of keeping the colour from page
    // 6.
    EXPECT_EQ(panel().currentColor(), ToolPanel::bottleColor(0));
    EXPECT_TRUE(panel().nextButton()->isVisible());
    goToPage(1);
    expectPage(1);
    EXPECT_FALSE(panel().prevButton()->isVisible());
    const auto played = effectsPlayed();
    // One sound per page step: five up from 1 to 6, one back to 5 and four more down to 1 make 10.
    // The tap on the vacant place of Next adds none.
    EXPECT_EQ(std::count(played.begin(), played.end(), "tap button.mp3"), 10);
}

TEST_F(ToolPanelTest, ResetAllFlagReturnsEverythingToRest) {
    enterAndSettle();
    chooseTool(SalonTool::Towel);
    const Point p = pointOn(front(19), 0.5f);
    stroke({p, p + Point(12, 0)});
    // Called in mid-drag with no touch end before it, so what follows is the work of the reset
    // alone.
    salon->ResetAllFlag();
    EXPECT_EQ(panel().activeTool(), SalonTool::None);
    EXPECT_TRUE(parked(salon->getTowelOnFace()));
    EXPECT_TRUE(salon->isHintArmed());
    EXPECT_TRUE(AudioEngine::shared().playingEffects().empty());
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(panel().tool(k)->getPosition(), ToolPanel::toolHome(k));
        EXPECT_EQ(panel().tool(k)->numberOfRunningActions(), 0u);
    }
    // What it leaves alone.
    EXPECT_TRUE(salon->isToolApplied());
    EXPECT_EQ(panel().page(), 1);
}
