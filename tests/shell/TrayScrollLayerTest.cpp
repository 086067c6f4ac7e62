/*
 * Exercises a paged tray that slides in from the left, follows the finger, and on release turns
 * one page or springs back. Pages stand 767 apart, so page n rests at x = 767 * (1 - n). The tests
 * compare that position with the tray's own page number and with the shared Which_Page. A test
 * builds the tray on a running layer, usually waits until the slide-in is over, and then lets
 * enough frames pass after each touch for the move to finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ShellFixture.h"
#include "kestrel/Array.h"
#include "kestrel/Layer.h"
#include "kestrel/Scene.h"
#include "shell/GameState.h"
#include "shell/TrayScrollLayer.h"

using namespace kestrel;

namespace {

// Page moves take 0.3 s; a few frames more let the overshoot settle.
constexpr int kMoveFrames = 20;

// Building is left to the tests rather than to SetUp, because some choose the pages or the
// rectangle, or set Which_Page before the tray exists.
class TrayScrollLayerTest : public ComponentFixture {
  protected:
    MiniGameLayer* sceneLayer = nullptr;
    TrayScrollLayer* tray = nullptr;

    // The spa's tray: five pages, margin 1, the bottom band 275 high.
    void build(int pages = 5, Rect rect = Rect(0, 0, 768, 275)) {
        sceneLayer = MiniGameLayer::create();
        std::vector<Node*> list;
        for (int i = 0; i < pages; ++i) list.push_back(Layer::create());
        tray = TrayScrollLayer::create(list, 1, rect);
        ASSERT_NE(tray, nullptr);
        // The tray joins its layer before the layer runs, so it enters the stage together with the
        // scene.
        sceneLayer->addChild(tray, 20);
        runLayer(sceneLayer);
    }
    void buildAndSettle(int pages = 5) {
        build(pages);
        // The slide-in takes 1.5 s. The extra 0.1 s lets the per-frame page check see the tray at
        // rest.
        advanceSeconds(1.6);
    }
    // A whole swipe at one height, followed by the wait for the turn or the spring back. The
    // default y of 100 lies inside the band of 275.
    void drag(float fromX, float toX, float y = 100) {
        slide(Point(fromX, y), Point(toX, y));
        advanceFrames(kMoveFrames);
    }
    // Page 1 rests at 0, page 2 at -767 and page 3 at -1534.
    float restX(int page) const { return static_cast<float>(767 * (1 - page)); }
};

TEST_F(TrayScrollLayerTest, PagesStandOnePageWidthApartAndTheTraySlidesInFromTheLeft) {
    // Any value but 1 will do: it shows at which moment the tray first writes the page number.
    Which_Page = 4;
    build();
    // The rectangle's width less the margin, 768 - 1.
    EXPECT_EQ(tray->getPageWidth(), 767);
    EXPECT_EQ(tray->getPageCount(), 5);
    EXPECT_EQ(s, Size(768, 1024));
    ASSERT_EQ(tray->getChildrenCount(), 5u);
    for (int i = 0; i < 5; ++i) {
        Node* page = tray->getChildren()[i];
        EXPECT_EQ(page->getPosition(), Point(767.0f * i, 0)) << i;
        EXPECT_EQ(page->getAnchorPoint(), Point(0, 0)) << i;
    }
    EXPECT_EQ(tray->getPosition(), Point(-3000, 0));

    advanceSeconds(0.75);
    // Half the time is half the way from -3000. The tolerance is just under one frame's travel,
    // 3000 / 90 or about 33.
    EXPECT_NEAR(tray->getPositionX(), -1500, 30);
    // Until the tray rests on its first page the scene's value stays.
    EXPECT_EQ(Which_Page, 4);
    advanceSeconds(0.75);
    EXPECT_EQ(tray->getPositionX(), 0);
    advanceFrames(1);
    EXPECT_EQ(Which_Page, 1);
}

TEST_F(TrayScrollLayerTest, ItListensAtPriorityZeroWithoutSwallowingWhileOnTheStage) {
    build();
    const auto found = registrationsOf(tray);
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(found[0].targeted);
    EXPECT_EQ(found[0].priority, 0);
    EXPECT_FALSE(found[0].swallows);
    EXPECT_EQ(found.size(), 1u);

    // Leaving the stage must end the registration, or the dispatcher would go on serving a tray
    // that is no longer shown.
    tray->removeFromParent();
    EXPECT_TRUE(registrationsOf(tray).empty());
}

// dx is the finger's way in design units; a negative value goes left, towards the higher pages.
struct SwipeCase {
    const char* name;
    int startPage;
    float dx;
    int endPage;
};

TEST_F(TrayScrollLayerTest, ASwipeTurnsAPageOnlyBeyondASixthOfThePageWidth) {
    // 767 / 6 is about 127.8, so 127 falls short and 128 turns. Distance beyond that adds nothing:
    // 700 still turns one page, and the first and last pages hold.
    const SwipeCase cases[] = {
        {"127 left springs back", 1, -127, 1},       {"128 left turns", 1, -128, 2},
        {"127 right springs back", 2, 127, 2},       {"128 right turns back", 2, 128, 1},
        {"no page before the first", 1, 300, 1},     {"no page after the last", 5, -300, 5},
        {"a long swipe turns one page", 2, -700, 3},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new tray in a new scene, so no page or position carries over from the
        // case before.
        buildAndSettle();
        tray->moveToPage(c.startPage);
        advanceFrames(kMoveFrames);
        // Starting near the far edge keeps the whole swipe in the window: 740 - 700 ends at 40,
        // and 20 + 300 at 320.
        const float from = c.dx < 0 ? 740 : 20;
        drag(from, from + c.dx);
        EXPECT_EQ(tray->getCurrentPage(), c.endPage);
        EXPECT_EQ(tray->getPositionX(), restX(c.endPage));
        EXPECT_EQ(Which_Page, c.endPage);
    }
}

TEST_F(TrayScrollLayerTest, TheTrayFollowsTheFingerInsideTheRectangleOnly) {
    buildAndSettle();
    touchDown(Point(500, 100));
    touchMove(Point(450, 100));
    EXPECT_EQ(tray->getPositionX(), -50);
    // Above the band the tray stays where the finger left it.
    touchMove(Point(300, 400));
    EXPECT_EQ(tray->getPositionX(), -50);
    touchMove(Point(420, 275));  // the edge counts as inside
    // 420 - 500 = -80. The offset is taken from the touch down, so the moves ignored above the
    // band leave no error behind.
    EXPECT_EQ(tray->getPositionX(), -80);
    touchUp(Point(420, 275));
    advanceFrames(kMoveFrames);
    // 80 is less than a sixth of a page, so the tray returns to page 1.
    EXPECT_EQ(tray->getPositionX(), 0);
}

TEST_F(TrayScrollLayerTest, ADragThatEntersTheRectangleIsMeasuredFromTheTouchDown) {
    buildAndSettle();
    touchDown(Point(600, 500));
    touchMove(Point(560, 400));
    EXPECT_EQ(tray->getPositionX(), 0);
    touchMove(Point(550, 200));
    // Counted from x = 600, where the finger went down above the band, and not from 560, where it
    // was just before entering.
    EXPECT_EQ(tray->getPositionX(), -50);
    touchMove(Point(400, 200));
    EXPECT_EQ(tray->getPositionX(), -200);
    touchUp(Point(400, 200));
    advanceFrames(kMoveFrames);
    // The way of 200 is also measured from the touch down, and it is more than 127.8.
    EXPECT_EQ(tray->getCurrentPage(), 2);
    EXPECT_EQ(tray->getPositionX(), -767);
}

TEST_F(TrayScrollLayerTest, ATouchEndingOutsideTheRectangleSpringsBackWhateverTheFingerDid) {
    buildAndSettle();
    touchDown(Point(700, 100));
    touchMove(Point(100, 100));
    EXPECT_EQ(tray->getPositionX(), -600);
    // 600 units left would be plenty for a turn, but y = 600 is above the band, and the end point
    // decides.
    touchUp(Point(100, 600));
    advanceFrames(kMoveFrames);
    EXPECT_EQ(tray->getCurrentPage(), 1);
    EXPECT_EQ(tray->getPositionX(), 0);
}

TEST_F(TrayScrollLayerTest, TheLockHoldsForTheTouchUnderWayAndTheNextTouchDragsAgain) {
    buildAndSettle();
    // The scene picks a tool off the tray in its own touch handler, which the
    // engine serves after the tray's.
    sceneLayer->onBegan = [&](const TouchSet&) { tray->SetTouchOff(true); };
    touchDown(Point(700, 100));
    // SetTouchOff(true) clears both the drag flag and the touch flag, and it does so before the
    // first move arrives.
    EXPECT_FALSE(tray->isDragEnabled());
    EXPECT_FALSE(tray->isTouchEnabled());
    touchMove(Point(300, 100));
    EXPECT_EQ(tray->getPositionX(), 0);
    // Nudge the tray, then end the locked touch: it neither turns nor springs back.
    tray->setPosition(-40, 0);
    touchUp(Point(100, 100));
    advanceFrames(kMoveFrames);
    EXPECT_EQ(tray->getPositionX(), -40);
    EXPECT_EQ(tray->numberOfRunningActions(), 0u);
    // The end of the locked touch gives dragging back, with no call from the scene.
    EXPECT_TRUE(tray->isDragEnabled());
    EXPECT_EQ(tray->getCurrentPage(), 1);

    // Without this the handler would lock the next touch as well.
    sceneLayer->onBegan = nullptr;
    drag(700, 400);
    EXPECT_EQ(tray->getCurrentPage(), 2);
    EXPECT_EQ(tray->getPositionX(), -767);
}

TEST_F(TrayScrollLayerTest, TurnsKeepWhichPageOnThePageShownAndTheFirstPageSetsOne) {
    buildAndSettle();
    // Each swipe goes 340 left and turns one page: 1 to 2, then 2 to 3.
    drag(740, 400);
    drag(740, 400);
    EXPECT_EQ(Which_Page, 3);
    drag(20, 400);
    EXPECT_EQ(Which_Page, 2);
    EXPECT_EQ(tray->getPositionX(), -767);
    // Back on page 1 the per-frame check agrees with the turn.
    Which_Page = 9;
    // The 9 set just before has to give way to 1 once the tray is back on its first page.
    drag(20, 400);
    EXPECT_EQ(tray->getPositionX(), 0);
    EXPECT_EQ(Which_Page, 1);
}

TEST_F(TrayScrollLayerTest, ATurnDuringTheSlideInNamesThePageShownAndEndsOnIt) {
    // The chooser leaves its own page number behind.
    Which_Page = 2;
    build();
    // The slide-in still has half a second to run, so the swipe meets a moving tray.
    advanceSeconds(1.0);
    touchDown(Point(700, 100));
    touchMove(Point(400, 100));
    touchUp(Point(400, 100));
    EXPECT_EQ(tray->getCurrentPage(), 2);
    EXPECT_EQ(Which_Page, 2);
    // Long enough for both the 0.3 s turn and the rest of the slide-in. Had the slide-in gone on,
    // the tray would have ended at 0.
    advanceSeconds(1.0);
    EXPECT_EQ(tray->getPositionX(), -767);
    EXPECT_EQ(Which_Page, 2);

    // And one more turn names page 3, not 4.
    drag(740, 400);
    EXPECT_EQ(Which_Page, 3);
    EXPECT_EQ(tray->getPositionX(), -1534);
}

TEST_F(TrayScrollLayerTest, AFingerDraggingPastFixedValuesNamesNoOtherPage) {
    buildAndSettle();
    tray->moveToPage(3);
    advanceFrames(kMoveFrames);
    // Page 3 rests at -1534; a drag of 510 right passes x = -1024.
    touchDown(Point(100, 100));
    touchMove(Point(610, 100));
    EXPECT_EQ(tray->getPositionX(), -1024);
    // The page check runs once a frame, so it needs a frame while the finger holds the tray at
    // this x.
    advanceFrames(1);
    EXPECT_EQ(Which_Page, 3);
    // Lifted above the band, so the tray springs back to page 3 despite the way of 510.
    touchUp(Point(610, 600));
    advanceFrames(kMoveFrames);
    EXPECT_EQ(Which_Page, 3);
    EXPECT_EQ(tray->getPositionX(), -1534);
}

TEST_F(TrayScrollLayerTest, ACancelledTouchSpringsBackAndClearsTheLock) {
    buildAndSettle();
    touchDown(Point(700, 100));
    touchMove(Point(300, 100));
    touchCancel(Point(300, 100));
    advanceFrames(kMoveFrames);
    EXPECT_EQ(tray->getPositionX(), 0);

    sceneLayer->onBegan = [&](const TouchSet&) { tray->SetTouchOff(true); };
    touchDown(Point(700, 100));
    // A cancelled touch has to lift the lock as an ended one does, or the tray would stay stuck.
    touchCancel(Point(700, 100));
    EXPECT_TRUE(tray->isDragEnabled());
}

TEST_F(TrayScrollLayerTest, TheMakeUpBarTurnsThroughItsThreePages) {
    // Built directly, because this bar also needs its own rectangle. y = 240 below is just inside
    // its height of 250.
    build(3, Rect(0, 0, 768, 250));
    advanceSeconds(1.6);
    drag(740, 400, 240);
    drag(740, 400, 240);
    // The third swipe finds no further page, so the tray stays on page 3.
    drag(740, 400, 240);
    EXPECT_EQ(tray->getCurrentPage(), 3);
    EXPECT_EQ(Which_Page, 3);
    // 250 high: a drag along y = 260 is outside and springs back.
    drag(20, 400, 260);
    EXPECT_EQ(tray->getCurrentPage(), 3);
}

TEST_F(TrayScrollLayerTest, PagesCanComeInAnEngineArray) {
    Array* pages = Array::createWithCapacity(3);
    pages->addObject(Layer::create());
    pages->addObject(Array::create());  // not a page
    pages->addObject(Layer::create());
    TrayScrollLayer* fromArray = TrayScrollLayer::create(pages, 1, Rect(0, 0, 768, 250));
    ASSERT_NE(fromArray, nullptr);
    // The entry that is no node is logged and skipped before pages are placed. The second layer
    // therefore stands at 767, not at 1534.
    EXPECT_EQ(fromArray->getPageCount(), 2);
    EXPECT_EQ(fromArray->getChildren()[1]->getPosition(), Point(767, 0));
    EXPECT_TRUE(log().contains("not a node"));
}

}  // namespace
