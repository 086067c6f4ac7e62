/*
 * Drives the studio by taps on tray items and checks what follows: the shared look values, the
 * change flags, the sprite pictures, the sounds, the sparkles and the finale. A tap travels from
 * the thumb to a global such as Lipstic_value, from there to the sprite's picture, and a moment
 * later to the sparkle burst or a praise voice. Those globals outlive a visit to the studio, so a
 * test that wants a fresh look must restore them before entering. Praise and finale share one
 * voice lock, which is why many waits here exist just to let that lock run out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MakeUpFixture.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Random.h"
#include "kestrel/Texture.h"
#include "shell/LevelScreen.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {

class MakeUpItemTest : public MakeUpFixture {
  protected:
    // Sparkles the burst layer holds so far.
    int sparkles() const {
        // Other particle systems in the layer are skipped, so tests compare against a count taken
        // earlier instead of a fixed total.
        int n = 0;
        for (Node* child : studio->getSparkleBurst()->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(child))
                n += p->descriptionFile() == "Tool_Completion_Particle.plist";
        return n;
    }
    void clearSounds() { AudioEngine::shared().clearEvents(); }
    // The sprite whose picture stands for a category. Hair is judged by its front part and eye
    // colour by the right eye; the back hair and the left eye have tests of their own. The default
    // branch serves category 6.
    Sprite* picturedBy(int category) const {
        switch (category) {
            case 1:
                return studio->getFrontHair();
            case 2:
                return studio->getRightEyeball();
            case 3:
                return studio->getLips();
            case 4:
                return studio->getLashes();
            case 5:
                return studio->getEyeShadow();
            default:
                return studio->getBlush();
        }
    }
};

// One category's row: the global with the worn item's number, its ten change flags, the picture
// name with a place for the number, and the number that means nothing is worn. Items count from 1
// but flags from 0, so item 3 owns changes[2].
struct ItemCase {
    int category;
    int* value;
    bool* changes;
    const char* pattern;
    int off;
};

// Lipstick is the odd one out: its bare state is 1, so taking lipstick off shows lips_1.png, while
// the other categories fall back to picture 0. The spellings in the patterns are those of the
// picture names and must stay as they are.
const ItemCase kItems[] = {
    {1, &hair_value, isHairChange, "makeup_view_hair_%d.png", 0},
    {2, &Eyecolor_value, isEyecolorChange, "Eye-ball_%d.png", 0},
    {3, &Lipstic_value, isLipstickChange, "lips_%d.png", 1},
    {4, &Eyeani_value, isEyeaniChange, "eye-less-_%d.png", 0},
    {5, &Eyebrow_value, isEyebrowChange, "eye-shedow_%d.png", 0},
    {6, &Cheek_value, isCheekChange, "cheek_image_%d.png", 0},
};

// The buffer holds 63 characters and the terminator; a longer name would be cut. The longest one
// built here, makeup_view_hair_10.png, has 23.
std::string named(const char* pattern, int value) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

// Runs one script for all six categories: put on item 3, switch straight to item 7, then tap 7
// again to take it off. The picture changes each time, but the texture rectangle must not.
TEST_F(MakeUpItemTest, EachCategoryPutsOnAndTakesOff) {
    for (const ItemCase& c : kItems) {
        SCOPED_TRACE(c.pattern);
        restoreInitialGameState();
        enterReady();
        openTray(c.category);
        Sprite* sprite = picturedBy(c.category);
        const Rect rect = sprite->getTextureRect();
        // Hair style 3 shifts the front hair, so its target is written out; the other sprites must
        // stay where they stood before the tap.
        const Point position = c.category == 1 ? Point(370, 136) : sprite->getPosition();
        const float scaleY = sprite->getScaleY();
        const int before = sparkles();
        clearSounds();

        tapItem(c.category, 3);
        EXPECT_EQ(*c.value, 3);
        EXPECT_TRUE(c.changes[2]);
        EXPECT_EQ(pictureOf(sprite), named(c.pattern, 3));
        EXPECT_EQ(sprite->getTextureRect(), rect);
        EXPECT_EQ(sprite->getPosition(), position);
        EXPECT_EQ(sprite->getScaleY(), scaleY);
        EXPECT_EQ(studio->isUsed(c.category), 1);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Tap button.mp3"});
        // Sparkle and particle sound come shortly after the tap, not with it, so the sound list
        // checked just above holds the tap alone.
        advanceSeconds(0.15);
        EXPECT_EQ(sparkles(), before + 1);
        EXPECT_EQ(played("particle.mp3"), 1);
        EXPECT_EQ(studio->getSparkleBurst()->getBurstPoint(), Point(384, 512));

        tapItem(c.category, 7);
        EXPECT_EQ(*c.value, 7);
        // Switching clears the flag of item 3 by itself; with 7 worn, index 6 is the single one
        // set.
        for (int k = 0; k < 10; ++k) EXPECT_EQ(c.changes[k], k == 6) << k;

        // Lets the burst of item 7 and its sound pass before the list is cleared, or they would be
        // counted against the take-off.
        advanceSeconds(0.6);
        clearSounds();
        tapItem(c.category, 7);
        EXPECT_EQ(*c.value, c.off);
        for (int k = 0; k < 10; ++k) EXPECT_FALSE(c.changes[k]) << k;
        EXPECT_EQ(pictureOf(sprite), named(c.pattern, c.off));
        EXPECT_EQ(sprite->getTextureRect(), rect);
        advanceSeconds(0.15);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Tap button.mp3"});
        // Two bursts, from items 3 and 7; taking off adds none and plays no particle sound.
        EXPECT_EQ(sparkles(), before + 2);
        // Only this category counts as used.
        for (int other = 1; other <= 6; ++other)
            EXPECT_EQ(studio->isUsed(other), other == c.category ? 1 : 0) << other;
        // Leaves for the chooser, so the next category starts in a newly entered studio.
        backKey();
        advanceSeconds(1.7);
    }
}

TEST_F(MakeUpItemTest, BothEyesTakeTheColourAndTheLeftStaysMirrored) {
    enterReady();
    openTray(MakeUp_View::kEyecolor);
    tapItem(MakeUp_View::kEyecolor, 7);
    EXPECT_EQ(pictureOf(studio->getLeftEyeball()), "Eye-ball_7.png");
    EXPECT_EQ(pictureOf(studio->getRightEyeball()), "Eye-ball_7.png");
    EXPECT_TRUE(studio->getLeftEyeball()->isFlipX());
    EXPECT_EQ(Eyecolor_value, 7);
}

// The back hair's visibility follows the style, not back_hair_value: style 3 hides it while the
// mark is still 100, and bare style 0 shows it again while the mark is 0.
TEST_F(MakeUpItemTest, HairStylesMoveTheFrontHairAndHideTheBackHair) {
    enterReady();
    // The hair tray opened by itself; its items answer without the icon.
    tapItem(MakeUp_View::kHair, 3);
    EXPECT_EQ(studio->getFrontHair()->getPosition(), Point(370, 136));
    EXPECT_FALSE(studio->getBackHair()->isVisible());
    EXPECT_EQ(back_hair_value, 100);

    // Style 10 is what drops the mark to 0; style 3 left it alone.
    tapItem(MakeUp_View::kHair, 10);
    EXPECT_EQ(hair_value, 10);
    EXPECT_EQ(back_hair_value, 0);
    EXPECT_EQ(studio->getFrontHair()->getPosition(), Point(370, 136));
    EXPECT_EQ(pictureOf(studio->getFrontHair()), "makeup_view_hair_10.png");

    tapItem(MakeUp_View::kHair, 10);
    EXPECT_EQ(hair_value, 0);
    EXPECT_EQ(back_hair_value, 0);  // never set back here
    EXPECT_EQ(studio->getFrontHair()->getPosition(), Point(379, 127));
    EXPECT_TRUE(studio->getBackHair()->isVisible());
    EXPECT_EQ(studio->getBackHair()->getPosition(), Point(382, 485));
    EXPECT_EQ(pictureOf(studio->getBackHair()), "makeup_view_back_hair_0.png");
    EXPECT_EQ(pictureOf(studio->getFrontHair()), "makeup_view_hair_0.png");
}

// isCheekOpen records that blush was put on once, not that it is worn now. After the take-off the
// sprite stays opaque and shows picture 0.
TEST_F(MakeUpItemTest, BlushOnAndOffStaysOpen) {
    enterReady();
    EXPECT_EQ(studio->getBlush()->getOpacity(), 0);
    openTray(MakeUp_View::kCheek);
    tapItem(MakeUp_View::kCheek, 4);
    EXPECT_TRUE(isCheekOpen);
    EXPECT_EQ(studio->getBlush()->getOpacity(), 255);
    tapItem(MakeUp_View::kCheek, 4);
    EXPECT_TRUE(isCheekOpen);
    EXPECT_EQ(Cheek_value, 0);
    EXPECT_EQ(studio->getBlush()->getOpacity(), 255);
    EXPECT_EQ(pictureOf(studio->getBlush()), "cheek_image_0.png");
}

TEST_F(MakeUpItemTest, TheButtonEffects) {
    enterReady();
    // Lashes squash about their resting 0.55.
    openTray(MakeUp_View::kEyeani);
    MenuItemImage* lash = studio->getThumb(MakeUp_View::kEyeani, 8);
    tapItem(MakeUp_View::kEyeani, 8);
    // The squash runs one axis after the other: width peaks at 0.1 s, height at 0.2 s. Values on
    // the way get a tolerance, the resting scale must be exact.
    advanceSeconds(0.1);
    EXPECT_NEAR(lash->getScaleX(), 0.8f, 0.01f);
    advanceSeconds(0.1);
    EXPECT_NEAR(lash->getScaleX(), 0.55f, 0.01f);
    EXPECT_NEAR(lash->getScaleY(), 0.8f, 0.01f);
    advanceSeconds(0.4);
    EXPECT_EQ(lash->getScaleX(), 0.55f);
    EXPECT_EQ(lash->getScaleY(), 0.55f);
    // Lipstick stretches and comes back to 1.
    openTray(MakeUp_View::kLipstick);
    MenuItemImage* lips = studio->getThumb(MakeUp_View::kLipstick, 8);
    tapItem(MakeUp_View::kLipstick, 8);
    advanceSeconds(0.1);
    EXPECT_NEAR(lips->getScaleY(), 1.4f, 0.02f);
    advanceSeconds(0.6);
    EXPECT_EQ(lips->getScaleY(), 1.0f);
    EXPECT_EQ(lips->getScaleX(), 1.0f);
}

// Opening a tray by its icon clears its change flags but leaves the worn value. Lipstick 4 is
// therefore still worn with flag 3 down, and a tap counts as putting it on, with a sparkle,
// instead of taking it off.
TEST_F(MakeUpItemTest, ReopeningATrayPutsTheWornItemOnAgain) {
    enterReady();
    openTray(MakeUp_View::kLipstick);
    tapItem(MakeUp_View::kLipstick, 4);
    advanceSeconds(0.2);
    openTray(MakeUp_View::kEyeani);
    openTray(MakeUp_View::kLipstick);
    EXPECT_FALSE(isLipstickChange[3]);
    const int before = sparkles();
    clearSounds();
    tapItem(MakeUp_View::kLipstick, 4);
    EXPECT_EQ(Lipstic_value, 4);
    EXPECT_TRUE(isLipstickChange[3]);
    advanceSeconds(0.15);
    EXPECT_EQ(sparkles(), before + 1);
}

TEST_F(MakeUpItemTest, TheAutoOpenedHairTrayKeepsTheChangeArray) {
    // A look worn in an earlier visit: style 4 by a tap in its tray.
    hair_value = 4;
    // The globals must be set before entering, since the studio builds the character from them.
    back_hair_value = 100;
    isHairChange[3] = true;
    enterReady();
    // The flag survived the automatic opening, so this tap takes style 4 off, unlike a tap after
    // reopening by the icon.
    tapItem(MakeUp_View::kHair, 4);
    EXPECT_EQ(hair_value, 0);
    EXPECT_EQ(studio->getFrontHair()->getPosition(), Point(379, 127));
}

TEST_F(MakeUpItemTest, PraiseComesWithItemsTwoSixAndTenOnceInThreeSeconds) {
    enterReady();
    openTray(MakeUp_View::kLipstick);
    advanceSeconds(1.0);  // the lipstick voice's lock is free
    Random::script({2});
    clearSounds();
    tapItem(MakeUp_View::kLipstick, 6);
    // The lock is taken by the tap itself, while the praise sounds only a little later.
    EXPECT_EQ(studio->getVoiceLock(), 1);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Tap button.mp3"});
    advanceSeconds(0.12);
    EXPECT_EQ(played("END - hey i am looking gorgeous.mp3"), 1);
    // The same item again within 3 s: its tap sound, no praise.
    tapItem(MakeUp_View::kLipstick, 6);
    advanceSeconds(0.2);
    EXPECT_EQ(played("Tap button.mp3"), 2);
    EXPECT_EQ(played("END - hey i am looking gorgeous.mp3"), 1);
    // The lock is free 3 s after the tap.
    advanceSeconds(2.6);
    // About 2.92 s have passed since the first tap (0.12 + 0.2 + 2.6). The second tap did not
    // restart the lock, or it would outlast the next 0.1 s.
    EXPECT_EQ(studio->getVoiceLock(), 1);
    advanceSeconds(0.1);
    EXPECT_EQ(studio->getVoiceLock(), 0);

    // Items that are not 2, 6 or 10 never praise.
    clearSounds();
    tapItem(MakeUp_View::kLipstick, 5);
    advanceSeconds(0.2);
    EXPECT_EQ(studio->getVoiceLock(), 0);

    // Scripted draws choose the voice. The second one, 14, lies well above the others used here
    // and must still land on a praise.
    for (const auto& draw : std::vector<std::pair<uint32_t, const char*>>{
             {5, "Sound/so nice .mp3"}, {6 + 8, "Sound/superb .mp3"}}) {
        Random::script({draw.first});
        clearSounds();
        tapItem(MakeUp_View::kLipstick, 10);
        advanceSeconds(0.12);
        EXPECT_EQ(played(draw.second), 1) << draw.second;
        // Frees the lock for the next draw. The second round taps a worn item 10 and takes it off,
        // which praises too.
        advanceSeconds(3.0);
    }
}

TEST_F(MakeUpItemTest, APraiseTakeOffStillPraises) {
    enterReady();
    openTray(MakeUp_View::kEyebrow);
    tapItem(MakeUp_View::kEyebrow, 2);
    // The first tap already praised and holds the lock for 3 s; without this wait the take-off
    // would be silent.
    advanceSeconds(3.1);
    Random::script({0});
    clearSounds();
    tapItem(MakeUp_View::kEyebrow, 2);  // takes it off
    advanceSeconds(0.12);
    EXPECT_EQ(Eyebrow_value, 0);
    EXPECT_EQ(played("very beautiful.mp3"), 1);
}

// Adds the steps to the finale, which needs all six categories used during the visit.
class MakeUpFinaleTest : public MakeUpItemTest {
  protected:
    // One item of every category but the last one, each from its tray.
    void useFive(int last) {
        // Item 3 is not a praise item, so these taps start no praise that could hold the lock.
        for (int c = 1; c <= 6; ++c) {
            if (c == last) continue;
            openTray(c);
            tapItem(c, 3);
        }
        advanceSeconds(3.1);
    }
    // Counts whatever action runs on the home button, so the move of the opening fan is included
    // and can raise the number to 2.
    int homePulses() const {
        return static_cast<int>(
            studio->getSettingsOverlay()->getHomeButton()->numberOfRunningActions());
    }
};

TEST_F(MakeUpFinaleTest, TheLastCategoryOpensTheOverlayAndPlaysTheFinaleOnce) {
    enterReady();
    useFive(MakeUp_View::kCheek);
    EXPECT_FALSE(studio->getSettingsOverlay()->isOpen());
    openTray(MakeUp_View::kCheek);
    // The finale voice needs a free lock, so the one taken while opening the tray has to run out
    // first.
    advanceSeconds(1.1);
    clearSounds();
    tapItem(MakeUp_View::kCheek, 3);
    EXPECT_TRUE(studio->isFinalePlayed());
    EXPECT_EQ(played("i love the make up and hair style .mp3"), 1);
    EXPECT_EQ(studio->getVoiceLock(), 1);
    advanceSeconds(1.1);
    EXPECT_TRUE(studio->getSettingsOverlay()->isOpen());
    EXPECT_EQ(homePulses(), 1);
    // The home button pulses up to 1.1 and back.
    float widest = 0;
    // Looks at every frame, as a single sample could miss the peak of the pulse.
    for (int i = 0; i < 30; ++i) {
        advanceFrames(1);
        widest = std::max(widest, studio->getSettingsOverlay()->getHomeButton()->getScaleX());
    }
    EXPECT_NEAR(widest, 1.1f, 0.02f);

    // Every later tap opens the overlay again and starts a pulse; the voice
    // is once per visit. The opening puts the home button back at rest first,
    // so the new pulse runs alone beside the fan's move.
    advanceSeconds(3.0);
    clearSounds();
    tapItem(MakeUp_View::kCheek, 5);
    EXPECT_EQ(played("i love the make up and hair style .mp3"), 0);
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_FALSE(studio->getSettingsOverlay()->getHomeButton()->isEnabled());
    EXPECT_EQ(homePulses(), 2);
    advanceSeconds(1.1);
    EXPECT_EQ(homePulses(), 1);
    EXPECT_TRUE(studio->getSettingsOverlay()->getHomeButton()->isEnabled());
}

// A held lock delays the voice but not the rest: the home button pulses while isFinalePlayed is
// still false, and a later tap gets another chance.
TEST_F(MakeUpFinaleTest, AFinaleFindingTheLockPlaysAtTheNextFreeTap) {
    enterReady();
    useFive(MakeUp_View::kEyebrow);
    openTray(MakeUp_View::kEyebrow);
    advanceSeconds(1.1);
    Random::script({1});
    clearSounds();
    tapItem(MakeUp_View::kEyebrow, 6);  // a praise takes the lock first
    EXPECT_FALSE(studio->isFinalePlayed());
    EXPECT_EQ(played("i love the make up and hair style .mp3"), 0);
    advanceSeconds(0.12);
    EXPECT_EQ(played("awesome .mp3"), 1);
    EXPECT_GE(homePulses(), 1);

    // Still locked: skipped again.
    tapItem(MakeUp_View::kEyebrow, 4);
    EXPECT_EQ(played("i love the make up and hair style .mp3"), 0);
    advanceSeconds(3.0);
    ASSERT_EQ(studio->getVoiceLock(), 0);
    // This second tap on item 4 takes it off. The finale still plays, because a category stays
    // used after its item is gone.
    tapItem(MakeUp_View::kEyebrow, 4);
    EXPECT_EQ(played("i love the make up and hair style .mp3"), 1);
    EXPECT_TRUE(studio->isFinalePlayed());
}

// The chosen hair must outlive the studio: hair_value is read after the chooser has taken over.
TEST_F(MakeUpFinaleTest, HomeFromTheFinaleGoesToTheChooser) {
    enterReady();
    useFive(MakeUp_View::kHair);
    tapIcon(MakeUp_View::kHair);
    advanceSeconds(1.5);
    tapItem(MakeUp_View::kHair, 5);
    advanceSeconds(1.1);
    ASSERT_TRUE(studio->getSettingsOverlay()->isOpen());
    tap(onScreen(studio->getSettingsOverlay()->getHomeButton()));
    advanceSeconds(2.5);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    EXPECT_EQ(hair_value, 5);
}

}  // namespace
