#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MakeUpFixture.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"
#include "shell/LevelScreen.h"
#include "shell/ScrollLayer.h"

using namespace kestrel;

namespace {

class MakeUpSessionTest : public MakeUpFixture {
  protected:
    // From the chooser showing page 2: the tap on the centred picture, the
    // fade and the studio's start-up.
    void openFromTheChooser() {
        auto* chooser = runningLayer<LevelScreen>();
        ASSERT_NE(chooser, nullptr);
        ASSERT_EQ(chooser->getScrollLayer()->getCurrentPage(), 2);
        tap(Point(384, 537));
        advanceSeconds(0.5 + 1.6);
        studio = runningLayer<MakeUp_View>();
        ASSERT_NE(studio, nullptr);
        advanceSeconds(4.1);
    }
};

TEST_F(MakeUpSessionTest, TheLookOfOneVisitIsThereAtTheNext) {
    RunningPhase = 2;
    enter<LevelScreen>(LevelScreen::scene());
    advanceSeconds(0.2);
    openFromTheChooser();

    tapItem(MakeUp_View::kHair, 4);
    openTray(MakeUp_View::kEyecolor);
    tapItem(MakeUp_View::kEyecolor, 7);
    openTray(MakeUp_View::kLipstick);
    tapItem(MakeUp_View::kLipstick, 6);
    openTray(MakeUp_View::kCheek);
    tapItem(MakeUp_View::kCheek, 3);
    advanceSeconds(0.5);
    backKey();
    advanceSeconds(1.7);
    ASSERT_NE(runningLayer<LevelScreen>(), nullptr);
    advanceSeconds(0.2);
    EXPECT_EQ(hair_value, 4);
    EXPECT_EQ(Eyecolor_value, 7);
    EXPECT_EQ(Lipstic_value, 6);
    EXPECT_EQ(Cheek_value, 3);
    EXPECT_TRUE(isCheekOpen);

    openFromTheChooser();
    EXPECT_EQ(pictureOf(studio->getFrontHair()), "makeup_view_hair_4.png");
    EXPECT_EQ(studio->getFrontHair()->getPosition(), Point(376, 131));
    EXPECT_FALSE(studio->getBackHair()->isVisible());
    EXPECT_EQ(pictureOf(studio->getLeftEyeball()), "Eye-ball_7.png");
    EXPECT_EQ(pictureOf(studio->getLips()), "lips_6.png");
    EXPECT_EQ(pictureOf(studio->getBlush()), "cheek_image_3.png");
    EXPECT_EQ(studio->getBlush()->getOpacity(), 255);
    EXPECT_EQ(pictureOf(studio->getLashes()), "eye-less-_0.png");
    // A new visit starts with nothing used and the finale still to come.
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(studio->isUsed(c), 0) << c;
    EXPECT_FALSE(studio->isFinalePlayed());

    // The hair tray opened by itself kept the change array: the style worn
    // comes off at the first tap.
    tapItem(MakeUp_View::kHair, 4);
    EXPECT_EQ(hair_value, 0);
    EXPECT_TRUE(studio->getBackHair()->isVisible());
    // The lipstick tray opened by its icon puts the worn shade on again.
    openTray(MakeUp_View::kLipstick);
    tapItem(MakeUp_View::kLipstick, 6);
    EXPECT_EQ(Lipstic_value, 6);
}

TEST_F(MakeUpSessionTest, ANewLookKeepsTheChangeArrays) {
    enterReady();
    tapItem(MakeUp_View::kHair, 2);
    ASSERT_TRUE(isHairChange[1]);
    resetLook();
    EXPECT_TRUE(isHairChange[1]);
    EXPECT_EQ(hair_value, 0);
}

// Every picture the studio can show exists, and each swapped family shares
// the size of the picture its sprite starts with.
TEST_F(MakeUpSessionTest, ThePicturesOfOneFamilyShareOneSize) {
    struct Family {
        const char* pattern;
        int first, last;
    };
    const Family families[] = {
        {"makeup_view_hair_%d.png", 0, 10},
        {"Eye-ball_%d.png", 0, 10},
        {"lips_%d.png", 1, 10},
        {"eye-less-_%d.png", 0, 10},
        {"eye-shedow_%d.png", 0, 10},
        {"cheek_image_%d.png", 0, 10},
        {"hair_thumb_%d.png", 1, 10},
        {"EYEBALL_%d.png", 1, 10},
        {"LIps_thumb_%d.png", 1, 10},
        {"eyeani_thumb_%d.png", 1, 10},
        {"eyebrow_thumb_%d.png", 1, 10},
        {"cheek_thumb_%d.png", 1, 10},
        {"makeup_view_main_pannel_%d.png", 1, 6},
    };
    for (const Family& f : families) {
        Size size;
        for (int n = f.first; n <= f.last; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, f.pattern, n);
            Texture* t = TextureCache::shared().addImage(name);
            EXPECT_FALSE(t->isPlaceholder()) << name;
            if (n == f.first) size = t->contentSize();
            EXPECT_EQ(t->contentSize(), size) << name;
        }
    }
    // Nothing the studio loads is missing.
    enterReady();
    EXPECT_FALSE(log().contains("placeholder"));
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("Cannot load"), std::string::npos) << line;
}

// Each open tray's items fit its container, so scrolling reaches them all,
// and fit between the window's left edge and the screen's right edge.
TEST_F(MakeUpSessionTest, EveryTrayStackFitsItsContainerAndTheScreen) {
    enterReady();
    for (int c = 1; c <= 6; ++c) {
        SCOPED_TRACE(c);
        openTray(c);
        ScrollView* tray = studio->getTray(c);
        const float height = tray->getContentSize().height;
        for (int k = 1; k <= 10; ++k) {
            MenuItemImage* item = studio->getThumb(c, k);
            const Rect box = item->boundingBox();
            const Point low = tray->getContainer()->convertToNodeSpace(
                item->getParent()->convertToWorldSpace(box.origin));
            const Point high = tray->getContainer()->convertToNodeSpace(
                item->getParent()->convertToWorldSpace(Point(box.maxX(), box.maxY())));
            EXPECT_GE(low.y, 0) << k;
            EXPECT_LE(high.y, height) << k;
            const Point left = item->getParent()->convertToWorldSpace(box.origin);
            const Point right = item->getParent()->convertToWorldSpace(Point(box.maxX(), 0));
            EXPECT_GE(left.x, 650) << k;
            EXPECT_LE(right.x, 768) << k;
        }
        // Every item can be scrolled into the window and tapped.
        tapItem(c, 1);
        EXPECT_EQ(studio->isUsed(c), 1);
    }
}

}  // namespace
