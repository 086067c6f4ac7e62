/*
 * Drives the chooser's carousel with simulated touches and stepped frames, and checks where it
 * comes to rest, which item is large and what the menu inside it hears. The carousel moves as a
 * whole: page p rests at x = -384 (p - 1), which puts item p in the middle of the window. Globals
 * steer it, so a test sets Which_Page before building, as the start page comes from it, and
 * RunningPhase before a move. Drags work only after the first 0.1 s, which buildReady waits out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "kestrel/Array.h"
#include "kestrel/Layer.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/Scene.h"
#include "shell/GameState.h"
#include "shell/ScrollLayer.h"
#include "shell/ZULScrollingMenuNew.h"

using namespace kestrel;

namespace {

// The chooser's part in these tests: it owns the carousel and hears its items.
class CarouselHost : public Layer {
  public:
    static CarouselHost* create() { return createAutoreleased<CarouselHost>(); }
    // The tag is the item's number counted from 1, so a tap on the item of page 3 records 3.
    void onItem(Ref* sender) { activated.push_back(static_cast<Node*>(sender)->getTag()); }
    std::vector<int> activated;
};

// Items are drawn at (384 + 384 i + L, 537).
const Point kCentre(384, 537);

class ScrollLayerTest : public ComponentFixture {
  protected:
    CarouselHost* host = nullptr;
    ScrollLayer* carousel = nullptr;

    // The globals get known values after the base set-up, because an earlier test may have left
    // others behind.
    void SetUp() override {
        ComponentFixture::SetUp();
        Which_Page = 1;
        RunningPhase = 2;
        isOpenMultiLanguage = 0;
    }
    void TearDown() override {
        // Left at 1, the flag would keep a carousel in a later test from being dragged.
        isOpenMultiLanguage = 0;
        ComponentFixture::TearDown();
    }

    // Tags run from 1 to count while the pictures repeat after six, so item 7 shows level_1.png
    // again. The carousel joins the host before the host runs, so both enter the scene together. A
    // second call within a test points host and carousel at new objects.
    void build(int count = 6, Rect touchRect = Rect(0, 0, 768, 1024)) {
        host = CarouselHost::create();
        Array* items = Array::create();
        for (int k = 1; k <= count; ++k) {
            char picture[32];
            std::snprintf(picture, sizeof picture, "level_%d.png", (k - 1) % 6 + 1);
            MenuItemImage* item =
                MenuItemImage::create(picture, picture, host, menuSelector(&CarouselHost::onItem));
            item->setTag(k);
            items->addObject(item);
        }
        carousel = ScrollLayer::create(items, touchRect);
        ASSERT_NE(carousel, nullptr);
        host->addChild(carousel);
        runLayer(host);
    }
    // Built, with drags possible and the items scaled for the first time.
    void buildReady(int count = 6) {
        build(count);
        advanceSeconds(0.2);
    }
    void drag(float fromX, float toX, float y = 537) { slide(Point(fromX, y), Point(toX, y)); }
    // Page 1 gives 0, page 2 gives -384 and page 6 gives -1920: a page is half of the 768-unit
    // window.
    static float restX(int page) { return -384.0f * static_cast<float>(page - 1); }
    // This file is played for a page turn but not for a spring-back or for moveToPage, so the
    // count tells turns from other moves.
    int pageTurnSounds() const {
        const auto files = effectsPlayed();
        return static_cast<int>(std::count(files.begin(), files.end(), "play button.mp3"));
    }
    bool itemAtCentreScale(int index) const {
        Node* item = carousel->getItem(index);
        return item->getScaleX() == 0.9f && item->getScaleY() == 0.9f;
    }
    // Side items are squeezed unevenly, 0.45 across and 0.6 up, so both axes are checked.
    bool itemAtSideScale(int index) const {
        Node* item = carousel->getItem(index);
        return item->getScaleX() == 0.45f && item->getScaleY() == 0.6f;
    }
};

TEST_F(ScrollLayerTest, ItemsStandHalfAWindowApartInAMenuAndTheCarouselHearsTouchesFirst) {
    build();
    EXPECT_EQ(carousel->getPageWidth(), 768);
    EXPECT_EQ(carousel->getItemCount(), 6);
    ZULScrollingMenuNew* menu = carousel->getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), carousel);
    EXPECT_EQ(menu->getPosition(), Point(384, 512));
    for (int i = 0; i < 6; ++i) {
        MenuItem* item = carousel->getItem(i);
        EXPECT_EQ(item->getParent(), menu) << i;
        EXPECT_EQ(item->getPosition(), Point(384.0f * i, 25)) << i;
        EXPECT_EQ(item->getAnchorPoint(), Point(0.5f, 0.5f)) << i;
    }

    auto registrations = touchRegistrations();
    // Searches registrations by reference, so once the list has been fetched again below, the same
    // lambda looks through the new one.
    auto find = [&](const TouchDelegate* d) {
        return std::find_if(registrations.begin(), registrations.end(),
                            [&](const auto& r) { return r.delegate == d; });
    };
    auto mine = find(carousel);
    auto menus = find(menu);
    ASSERT_NE(mine, registrations.end());
    ASSERT_NE(menus, registrations.end());
    EXPECT_TRUE(mine->targeted);
    // -150 comes before -128, so the carousel hears a touch ahead of the menu. It must not swallow
    // that touch, or the menu would get no taps.
    EXPECT_EQ(mine->priority, -150);
    EXPECT_FALSE(mine->swallows);
    EXPECT_TRUE(menus->targeted);
    EXPECT_EQ(menus->priority, -128);
    EXPECT_TRUE(menus->swallows);
    EXPECT_LT(mine, menus);

    // After the scene change the carousel must be out of the dispatcher, or touches would still be
    // sent to it.
    runScene(Scene::create());
    advanceFrames(1);
    registrations = touchRegistrations();
    EXPECT_EQ(find(carousel), registrations.end());
}

TEST_F(ScrollLayerTest, StartsOnTheStoredPageOrShiftedFarLeftOnPageOne) {
    struct Case {
        int storedPage;
        int page;
        float x;
    };
    // Pages 1 to 20 are taken as stored, even beyond the six items built here: 20 gives -384 x 19
    // = -7296. The values outside that range, 0, 21 and -4, start as page 1 at -1125, which is no
    // page's rest.
    const Case cases[] = {{1, 1, 0},     {3, 3, -768},   {20, 20, -7296},
                          {0, 1, -1125}, {21, 1, -1125}, {-4, 1, -1125}};
    for (const Case& c : cases) {
        Which_Page = c.storedPage;
        build();
        EXPECT_EQ(carousel->getCurrentPage(), c.page) << c.storedPage;
        EXPECT_EQ(carousel->getPositionX(), c.x) << c.storedPage;
    }
}

TEST_F(ScrollLayerTest, DragsStartOnlyAfterTheFirstTenthOfASecondButTapsWorkAtOnce) {
    build();
    EXPECT_EQ(carousel->getTouchState(), ScrollLayer::kTouchOff);
    advanceFrames(2);
    tap(kCentre);
    EXPECT_EQ(host->activated, std::vector<int>{1});

    drag(500, 300);
    advanceFrames(1);
    EXPECT_EQ(carousel->getPositionX(), 0);
    EXPECT_EQ(carousel->getCurrentPage(), 1);
    EXPECT_EQ(pageTurnSounds(), 0);

    // Taps and drags take no frames themselves. The steps 2 + 1 + 2 + 1 make six frames, which are
    // the 0.1 s, so the state changes on the last of them.
    advanceFrames(2);
    EXPECT_EQ(carousel->getTouchState(), ScrollLayer::kTouchOff);
    advanceFrames(1);  // 0.1 s after entry
    EXPECT_EQ(carousel->getTouchState(), ScrollLayer::kReady);
    touchDown(Point(500, 537));
    EXPECT_EQ(carousel->getTouchState(), ScrollLayer::kDragging);
    EXPECT_EQ(carousel->getDragStartX(), 500);
    touchMove(Point(450.75f, 537));
    // The layer follows the finger by the exact difference, 450.75 - 500 = -49.25; the truncation
    // to whole units applies to the swipe's length, not to this.
    EXPECT_EQ(carousel->getPositionX(), -49.25f);
    EXPECT_EQ(carousel->getPositionY(), 0);
    touchUp(Point(450.75f, 537));
    EXPECT_EQ(carousel->getTouchState(), ScrollLayer::kReady);
}

TEST_F(ScrollLayerTest, ASwipeOfMoreThan128UnitsTurnsOnePageWithinTheEnds) {
    struct Case {
        int from;
        float dx;
        int to;
    };
    // A left swipe of 128.1 from 600 ends at 471, a distance of 129, and turns the page. A right
    // swipe of 128.9 from 200 ends at 328, a distance of 128, and does not.
    const Case cases[] = {
        // Points are truncated to integers: 471.9 counts as 471, 328.9 as 328.
        {1, -128, 1}, {1, -129, 2}, {2, 128, 2}, {2, 129, 1},     {3, -129, 4},
        {3, 129, 2},  {6, -300, 6}, {1, 300, 1}, {4, -128.1f, 5}, {4, 128.9f, 4},
    };
    for (const Case& c : cases) {
        Which_Page = c.from;
        buildReady();
        AudioEngine::shared().clearEvents();
        // These starting points keep swipes of 300 units to either side inside the window.
        const float start = c.dx < 0 ? 600.0f : 200.0f;
        drag(start, start + c.dx);
        // 0.6 s outlasts both the turn of 0.3 s and the resnap after 0.4 s, so x is read at rest.
        advanceSeconds(0.6);
        const std::string what = std::to_string(c.from) + " by " + std::to_string(c.dx);
        EXPECT_EQ(carousel->getCurrentPage(), c.to) << what;
        EXPECT_EQ(carousel->getPositionX(), restX(c.to)) << what;
        EXPECT_EQ(pageTurnSounds(), c.from == c.to ? 0 : 1) << what;
    }
}

TEST_F(ScrollLayerTest, AShortDragSpringsBackOnTheNextFrameAndATurnTakesThreeTenths) {
    buildReady();
    drag(500, 400);
    EXPECT_EQ(carousel->getPositionX(), -100);
    advanceFrames(1);
    EXPECT_EQ(carousel->getPositionX(), 0);

    drag(600, 400);
    const float released = carousel->getPositionX();
    EXPECT_EQ(released, -200);
    // Half of the turn's 0.3 s has passed, so x lies strictly between the release point and page
    // 2. The next 0.2 s take it past the end.
    advanceSeconds(0.15);
    EXPECT_LT(carousel->getPositionX(), released);
    EXPECT_GT(carousel->getPositionX(), -384);
    advanceSeconds(0.2);
    EXPECT_EQ(carousel->getPositionX(), -384);
    EXPECT_EQ(carousel->getCurrentPage(), 2);
}

TEST_F(ScrollLayerTest, ItemsShrinkWhileTheCarouselMovesAndTheMiddleOneGrowsOnTheFrameItRests) {
    buildReady();
    EXPECT_TRUE(itemAtCentreScale(0));
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(itemAtSideScale(i)) << i;

    touchDown(Point(500, 537));
    touchMove(Point(499.5f, 537));  // half a unit off the middle is off it
    advanceFrames(1);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(itemAtSideScale(i)) << i;
    touchMove(Point(300, 537));
    touchUp(Point(300, 537));

    int frames = 0;
    // The loop ends on the frame in which x reaches -384, so the checks after it look at that very
    // frame. 0.3 s are 18 frames, with one allowed either way, and the limit of 60 stops the loop
    // if the carousel never arrives.
    while (carousel->getPositionX() != -384 && frames < 60) {
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(itemAtSideScale(i)) << "frame " << frames;
        advanceFrames(1);
        ++frames;
    }
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 19);
    EXPECT_TRUE(itemAtCentreScale(1));
    EXPECT_TRUE(itemAtSideScale(0));
    EXPECT_TRUE(itemAtSideScale(2));
}

TEST_F(ScrollLayerTest, PageCheckWindowsSetWhichPageOrLeaveIt) {
    buildReady();
    struct Case {
        float x;
        int page;  // 0: unchanged
    };
    // The windows are centred on 0, -512, -1024 and -1536 and reach 20 units to each side, ends
    // included. Pages rest 384 apart, so the rests of pages 2, 3 and 4 (-384, -768 and -1152) fall
    // in no window, while that of page 5, -1536, reads as 4.
    const Case cases[] = {
        {0, 1},       {20, 1},      {-20, 1},   {20.5f, 0},    {-20.5f, 0}, {-492, 2},  {-532, 2},
        {-491.5f, 0}, {-532.5f, 0}, {-384, 0},  {-1004, 3},    {-1044, 3},  {-768, 0},  {-1152, 0},
        {-1516, 4},   {-1536, 4},   {-1556, 4}, {-1556.5f, 0}, {-1920, 0},  {-7296, 0},
    };
    for (const Case& c : cases) {
        // 99 is a value the check does not write, so finding it afterwards means that no window
        // matched.
        Which_Page = 99;
        carousel->stopAllActions();
        carousel->setPosition(c.x, 0);
        carousel->CHage_Tag();
        EXPECT_EQ(Which_Page, c.page ? c.page : 99) << c.x;
    }
    log().clear();
    carousel->setPosition(-384, 0);
    carousel->CHage_Tag();
    EXPECT_TRUE(log().contains("Layer Position POSX*-384.000000,POSY*0.000000"));
}

TEST_F(ScrollLayerTest, EveryMoveChecksThePageAfterwardsLaterOnTheSpaPage) {
    Which_Page = 4;
    buildReady();
    // Page 5 rests at -1536, which the page check reads as 4; page 4 rests
    // where no window is.
    Which_Page = 9;
    // 9 serves as a mark here. The swipe turns page 4 to page 5 in 0.3 s, so the mark must still
    // stand at 0.28 s and be replaced at 0.33 s.
    drag(600, 300);
    advanceSeconds(0.28);
    EXPECT_EQ(Which_Page, 9);
    advanceSeconds(0.05);
    EXPECT_EQ(Which_Page, 4);
    advanceSeconds(1.0);  // the resnap and its own check are over

    Which_Page = 9;
    RunningPhase = 2;
    carousel->moveToPage(1);
    advanceSeconds(0.35);
    EXPECT_EQ(Which_Page, 1);

    Which_Page = 9;
    // In phase 1 the check comes about 2 s after the move instead of shortly after 0.3 s: the mark
    // is there at 1.9 s and gone at 2.05 s.
    RunningPhase = 1;
    carousel->moveToPage(1);
    advanceSeconds(1.9);
    EXPECT_EQ(Which_Page, 9);
    advanceSeconds(0.15);
    EXPECT_EQ(Which_Page, 1);
}

TEST_F(ScrollLayerTest, MoveToPageLandsOnTheNextFrameWithoutSoundAndWithoutBoundsCheck) {
    buildReady();
    carousel->moveToPage(4);
    EXPECT_EQ(carousel->getCurrentPage(), 4);
    // The page number changes at once, but the layer moves with the next frame.
    EXPECT_EQ(carousel->getPositionX(), 0);
    advanceFrames(1);
    EXPECT_EQ(carousel->getPositionX(), -1152);
    advanceFrames(1);
    EXPECT_TRUE(itemAtCentreScale(3));
    EXPECT_EQ(pageTurnSounds(), 0);

    // Page 9 does not exist among six items, yet the carousel goes to -384 x 8 = -3072, where no
    // item is in the middle. A caller that wants an item shown must pass a page in range.
    carousel->moveToPage(9);
    advanceFrames(2);
    EXPECT_EQ(carousel->getPositionX(), -3072);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(itemAtSideScale(i)) << i;
}

TEST_F(ScrollLayerTest, EveryDragEndReplacesThePendingResnap) {
    buildReady();
    // Returns how many resnap timers wait on the carousel and when the last one found is due, or 0
    // and -1 if there is none.
    auto resnaps = [&] {
        int n = 0;
        double due = -1;
        for (const auto& t : timersOf(carousel))
            if (t.selector == timerSelector(&ScrollLayer::touchOnOff)) {
                ++n;
                due = t.dueIn;
            }
        return std::make_pair(n, due);
    };
    drag(500, 450);
    EXPECT_EQ(resnaps().first, 1);
    EXPECT_NEAR(resnaps().second, 0.4, 1e-6);
    advanceSeconds(0.25);
    drag(500, 450);
    // The first resnap would have 0.15 s left by now. One timer due in 0.4 s shows that it was
    // replaced, not joined by a second.
    EXPECT_EQ(resnaps().first, 1);
    EXPECT_NEAR(resnaps().second, 0.4, 1e-6);

    // A drag during a page turn leaves the carousel off its rest until the
    // resnap puts it back.
    advanceSeconds(0.5);
    drag(600, 400);
    advanceFrames(5);
    drag(500, 480);
    advanceFrames(2);
    EXPECT_NE(carousel->getPositionX(), -384);
    advanceSeconds(0.45);
    EXPECT_EQ(carousel->getPositionX(), -384);
    EXPECT_EQ(carousel->getCurrentPage(), 2);
}

TEST_F(ScrollLayerTest, OnlyTouchesThatGoDownInsideTheRectangleDrag) {
    Which_Page = 1;
    // The rectangle spans y from 300 to 700, so a drag along y = 200 never starts, while a touch
    // at exactly 300 does.
    build(6, Rect(0, 300, 768, 400));
    advanceSeconds(0.2);
    drag(600, 300, 200);
    advanceSeconds(0.5);
    EXPECT_EQ(carousel->getCurrentPage(), 1);
    EXPECT_EQ(carousel->getPositionX(), 0);
    // The edges belong to the rectangle, and the finger may leave it.
    touchDown(Point(600, 300));
    touchMove(Point(300, 100));
    touchUp(Point(300, 100));
    advanceSeconds(0.5);
    EXPECT_EQ(carousel->getCurrentPage(), 2);
}

TEST_F(ScrollLayerTest, WhileTheChooserIsBusyItNeitherDragsNorLogsButTapsStillReachTheMenu) {
    buildReady();
    // The flag stops the carousel's own touch handling. The menu is registered separately, so it
    // still gets its taps.
    isOpenMultiLanguage = 1;
    log().clear();
    drag(600, 300);
    advanceSeconds(0.6);
    EXPECT_EQ(carousel->getPositionX(), 0);
    EXPECT_EQ(carousel->getCurrentPage(), 1);
    EXPECT_FALSE(log().contains("POSX*"));
    tap(kCentre);
    EXPECT_EQ(host->activated, std::vector<int>{1});

    isOpenMultiLanguage = 0;
    tap(Point(100, 100));
    EXPECT_TRUE(log().contains("POSX*100.000000,POSY*100.000000"));
}

TEST_F(ScrollLayerTest, ACancelledDragGoesBackToItsPage) {
    buildReady();
    // Released here, 300 units would turn the page; cancelled, they do not. The later drag shows
    // that the cancel leaves the carousel ready for the next touch.
    touchDown(Point(600, 537));
    touchMove(Point(300, 537));
    touchCancel(Point(300, 537));
    advanceFrames(1);
    EXPECT_EQ(carousel->getPositionX(), 0);
    EXPECT_EQ(carousel->getCurrentPage(), 1);
    EXPECT_EQ(carousel->getTouchState(), ScrollLayer::kReady);
    drag(600, 300);
    advanceSeconds(0.5);
    EXPECT_EQ(carousel->getCurrentPage(), 2);
}

TEST_F(ScrollLayerTest, HoldsAsManyItemsAsItIsGiven) {
    Which_Page = 1;
    // The last item stands at 384 x 149 = 57216, and index 150 is one past the end. Swipes stop at
    // the item count, so page 150 does not turn further.
    buildReady(150);
    ASSERT_EQ(carousel->getItemCount(), 150);
    EXPECT_EQ(carousel->getMenu()->getChildrenCount(), 150u);
    EXPECT_EQ(carousel->getItem(149)->getPosition(), Point(384.0f * 149, 25));
    EXPECT_EQ(carousel->getItem(150), nullptr);
    carousel->moveToPage(149);
    advanceFrames(2);
    drag(600, 300);
    advanceSeconds(0.5);
    EXPECT_EQ(carousel->getCurrentPage(), 150);
    EXPECT_TRUE(itemAtCentreScale(149));
    tap(kCentre);
    EXPECT_EQ(host->activated, std::vector<int>{150});
    // The last page stays the last.
    drag(600, 300);
    advanceSeconds(0.5);
    EXPECT_EQ(carousel->getCurrentPage(), 150);
}

}  // namespace
