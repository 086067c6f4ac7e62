/*
 * Checks the spa scene as built and its first timed events: node order and depth, the tools on the
 * tray pages, what shows at entry, the opening voice, the blinking and the home button. Expected
 * lists come from the scene's own pointers, the SpaData tables or written-out picture names, and
 * are compared whole, so a node added, removed or moved shows up. Later nodes draw over earlier
 * ones of equal depth, which makes the order part of the look. Timed tests advance the clock by
 * hand and look around the moment of change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpaFixture.h"
#include "kestrel/Layer.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Random.h"
#include "kestrel/testing/Faults.h"
#include "shell/GoogleAnalytics.h"
#include "shell/LevelScreen.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingPanel.h"
#include "shell/TrayScrollLayer.h"
#include "spa/SpaPageReset.h"

using namespace kestrel;
using namespace SpaData;
using Kind = AudioEngine::Event::Kind;

namespace {

class SpaBuildTest : public SpaFixture {
  protected:
    // The FaceLayer children of one z, in drawing order, by picture or
    // particle file.
    std::vector<std::string> faceLayerAt(int z) {
        std::vector<std::string> names;
        for (Node* child : n().FaceLayer->getChildren()) {
            if (child->getZOrder() != z) continue;
            if (auto* p = dynamic_cast<ParticleSystem*>(child))
                names.push_back(p->descriptionFile());
            else
                names.push_back(pictureOf(child));
        }
        return names;
    }
};

TEST_F(SpaBuildTest, SceneLayerHoldsItsNodesInDrawingOrder) {
    enterSpa();
    std::vector<Node*> expected = {n().HitProbe, n().FaceLayer};
    // The loops run over ranges of the held-item enum, so an entry added inside a range is
    // expected here too. The order matters: these tools come before the tray, while napkins,
    // cucumber slices and showers come after the settings overlay.
    for (int item = HeldGreenBrush; item <= HeldPlucker; ++item) expected.push_back(n().Held[item]);
    expected.push_back(n().ToolTray);
    expected.push_back(n().SettingsOverlay);
    for (int item = HeldNapkin1; item <= HeldCucumberB; ++item) expected.push_back(n().Held[item]);
    for (int item = HeldShower1; item <= HeldShower4; ++item) expected.push_back(n().Held[item]);
    expected.push_back(n().ShowerSpray);
    expected.push_back(n().SparkleBurst);
    expected.push_back(n().FinaleBurst);
    EXPECT_EQ(spa->getChildren(), expected);

    for (int item = 0; item < kHeldCount; ++item) {
        SCOPED_TRACE(kHeld[item].picture);
        EXPECT_EQ(pictureOf(held(HeldItem(item))), kHeld[item].picture);
        // The slices are parked further out while their page is not shown.
        if (item < HeldCucumberA) {
            EXPECT_EQ(held(HeldItem(item))->getPosition(), kHeld[item].position);
        }
        // This holds for the slices too: at entry no held tool is positioned inside the window.
        EXPECT_FALSE(Rect(0, 0, 768, 1024).containsPoint(held(HeldItem(item))->getPosition()));
    }
    EXPECT_EQ(pictureOf(n().HitProbe), "Spa_pimple-remover.png");
    EXPECT_EQ(n().ShowerSpray->descriptionFile(), "shower_view1_particle.plist");
    EXPECT_EQ(n().FaceLayer->getScaleX(), 1.0f);
    // The face layer is squeezed in y alone, so a y inside it cannot be compared with a window y
    // directly.
    EXPECT_EQ(n().FaceLayer->getScaleY(), 0.8f);
    EXPECT_EQ(spa->getAnchorPoint(), Point(0.5f, 1.0f));
    EXPECT_TRUE(spa->isUpdateScheduled());
}

TEST_F(SpaBuildTest, FaceLayerDrawsEqualDepthsInTheOrderOfTheBuild) {
    enterSpa();
    EXPECT_EQ(faceLayerAt(-5), std::vector<std::string>{"Spa_Mask_3.png"});
    // The blue mask's page is not shown: it waits behind the face.
    EXPECT_EQ(faceLayerAt(-4), std::vector<std::string>{});
    EXPECT_EQ(faceLayerAt(-1), std::vector<std::string>{"Spa_Mask_1.png"});
    EXPECT_EQ(faceLayerAt(0), (std::vector<std::string>{"Spa_i-pad.png", "shineOnChandelier.plist",
                                                        "shineparticles2.plist"}));
    std::vector<std::string> z3 = {"Spa_character--body.png", "Spa_face.png"};
    // Nine copies for the nine pimples; the scene's hit probe uses the same picture.
    z3.insert(z3.end(), 9, "Spa_pimple-remover.png");
    EXPECT_EQ(faceLayerAt(3), z3);
    EXPECT_EQ(faceLayerAt(4),
              (std::vector<std::string>{"Spa_mask-dirt-_1.png", "Spa_dot-mask.png"}));
    std::vector<std::string> z5 = {"Spa_eye-ball.png", "Spa_eye-ball.png", "Spa_left.png",
                                   "Spa_right.png"};
    z5.insert(z5.end(), 36, "Spa_water-drops.png");
    EXPECT_EQ(faceLayerAt(5), z5);
    std::vector<std::string> z6 = {"Spa_eye-less.png", "Spa_left-side-eye-broww.png",
                                   "Spa_right-side-c-eyebrow.png"};
    // A name with "Up" stands for seven hairs and one with "Down" for six, so each brow has 7 + 6
    // = 13 and the face 26.
    for (const char* name :
         {"Spa_Left_Up_EyeBrow Hair_ (1).png", "Spa_Left_Down_eyeBrow Hair_ (1).png",
          "Spa_Right_Up_EyeBrowHair_ (1).png", "Spa_Right_Down_EyeBrow Hair_ (1).png"})
        z6.insert(z6.end(), std::string(name).find("Up") != std::string::npos ? 7 : 6, name);
    EXPECT_EQ(faceLayerAt(6), z6);
    EXPECT_EQ(faceLayerAt(7), std::vector<std::string>{"Spa_towel.png"});
    std::vector<std::string> z10 = {"Spa_pannle.png"};
    // Thirteen markers share one picture: nine for pimples, two for brows and two for dark
    // circles.
    z10.insert(z10.end(), 13, "Indication2.png");
    EXPECT_EQ(faceLayerAt(10), z10);
    EXPECT_EQ(faceLayerAt(100),
              (std::vector<std::string>{"eating1.plist", "Eye_Bro_Fall.plist", "Smoke_New.plist"}));

    // 1.25 is the inverse of the face layer's y scale of 0.8: 1.25 x 0.8 = 1.
    EXPECT_EQ(n().Backdrop->getScaleY(), 1.25f);
    // The negative x scale mirrors the eyeball, so both eyes can share one picture.
    EXPECT_EQ(n().LeftEyeball->getScaleX(), -0.99f);
    EXPECT_EQ(n().Eyelids->getPosition(), Point(386.5f, 594));
    EXPECT_EQ(n().BrowMarkers[0]->getPosition(), Point(289, 693));
    EXPECT_EQ(n().CircleMarkers[1]->getPosition(), Point(502, 524));
    for (int i = 0; i < kPimpleCount; ++i)
        EXPECT_EQ(n().PimpleMarkers[i]->getPosition(), kPimplePoints[i]);
}

TEST_F(SpaBuildTest, TrayPagesHoldTheirToolsWithTheNapkinsDimmed) {
    enterSpa();
    ASSERT_EQ(n().ToolTray->getPageCount(), 5);
    EXPECT_EQ(n().ToolTray->getPageWidth(), 767);
    EXPECT_EQ(n().ToolTray->getTouchRect(), Rect(0, 0, 768, 275));
    EXPECT_EQ(n().ToolTray->getZOrder(), 20);
    EXPECT_EQ(Which_Page, 1);
    for (int item = 0; item < kTrayCount; ++item) {
        const TrayRow& row = kTray[item];
        SCOPED_TRACE(row.picture);
        Sprite* sprite = tray(TrayItem(item));
        // row.page counts from 1 and TrayPages from 0, hence the - 1.
        EXPECT_EQ(sprite->getParent(), n().TrayPages[row.page - 1]);
        EXPECT_EQ(pictureOf(sprite), row.picture);
        EXPECT_EQ(sprite->getPosition(), row.position);
        EXPECT_EQ(sprite->getZOrder(), 1);
        // Each tool lies inside the tray band, where the pick-up can find it.
        const Rect box = sprite->boundingBox();
        // The cucumber plate is exempt: its box is not held to the band from 0 to 275 that takes
        // touches.
        if (item != TrayCucumberPlate) {
            EXPECT_GE(box.minY(), 0);
            EXPECT_LE(box.maxY(), 275);
        }
        // Compared as a std::string so that the text decides and not the address of a literal.
        const bool napkin = std::string(row.picture) == "Spa_napkin.png";
        EXPECT_EQ(sprite->getOpacity(), napkin ? 150 : 255);
    }
}

TEST_F(SpaBuildTest, AtEntryTheFaceShowsItsBlemishesAndNothingOfTheTreatments) {
    enterSpa();
    // Masks are hidden by opacity 0, drops and markers by the visible flag. Code that reveals them
    // has to use the matching means.
    EXPECT_EQ(n().GreenMask->getOpacity(), 0);
    EXPECT_EQ(n().BlueMask->getOpacity(), 0);
    for (auto& set : n().WaterDrops)
        for (Sprite* drop : set) EXPECT_FALSE(drop->isVisible());
    for (Sprite* marker : n().PimpleMarkers) EXPECT_FALSE(marker->isVisible());
    for (Sprite* marker : n().BrowMarkers) EXPECT_FALSE(marker->isVisible());
    for (Sprite* marker : n().CircleMarkers) EXPECT_FALSE(marker->isVisible());
    EXPECT_EQ(n().DirtOverlay->getOpacity(), 255);
    EXPECT_EQ(n().DotOverlay->getOpacity(), 255);
    for (Sprite* pimple : n().Pimples) EXPECT_TRUE(pimple->isVisible());
    for (auto& brow : n().BrowHairs)
        for (Sprite* hair : brow) EXPECT_TRUE(hair->isVisible());
    // Circles are judged by opacity because rubbing fades them in steps.
    for (Sprite* circle : n().DarkCircles) EXPECT_EQ(circle->getOpacity(), 255);
    EXPECT_TRUE(n().ChandelierShine->isActive());
    EXPECT_EQ(n().Shine->getPosition(), Point(80, 855));
}

TEST_F(SpaBuildTest, EnteringStartsANewLookAndTellsTheHostWithoutAnAnalyticsHit) {
    // Leaves traces of an earlier look first; without them the check for a new look would prove
    // little.
    wearAnOldLook();
    // Cleared before entry, so that the counts of 1 below belong to entering alone.
    clearHost();
    RunningPhase = 1;
    spa = enter<Spa_View>(Spa_View::scene());
    ASSERT_NE(spa, nullptr);
    expectANewLook();
    // Entry resets the look but leaves the phase as it was set.
    EXPECT_EQ(RunningPhase, 1);
    EXPECT_EQ(hostCount("mainScreenFalse"), 1);
    EXPECT_EQ(hostCount("hideMore"), 1);
    for (Node* child : spa->getChildren())
        EXPECT_EQ(dynamic_cast<GoogleAnalytics*>(child), nullptr);
}

TEST_F(SpaBuildTest, OpeningVoiceAndBackKeyComeAfterOnePointThreeSeconds) {
    RunningPhase = 1;
    spa = enter<Spa_View>(Spa_View::scene());
    // Still short of 1.3 s: a back key pressed now is dropped, not kept for later, and the scene
    // stays.
    advanceSeconds(1.2);
    backKey();
    advanceFrames(2);
    EXPECT_EQ(runningLayer<Spa_View>(), spa);
    EXPECT_EQ(effectCount("Spa_time to take up this spa treatment.mp3"), 0);

    // Takes the total past 1.3 s, by which time the voice has started and the back key counts.
    advanceSeconds(0.2);
    ASSERT_EQ(effectCount("Spa_time to take up this spa treatment.mp3"), 1);
    EXPECT_TRUE(isPlaying(st().OpeningVoice));
    backKey();
    EXPECT_FALSE(isPlaying(st().OpeningVoice));
    // Leaving stops the effects with a single stop-all call, which also silences the voice.
    EXPECT_EQ(audioEvents(Kind::EffectStopAll).size(), 1u);
    advanceFrames(1);
    EXPECT_NE(fadingInLayer<LevelScreen>(), nullptr);
}

TEST_F(SpaBuildTest, EyesBlinkEveryFourToSixSecondsAndEndOpen) {
    // 0x80000000 is half of the 32-bit range and picks the middle of 4 to 6 s: 4 + 0.5 x 2 = 5. It
    // has to be set before the scene is entered, as the interval is drawn by then.
    Random::script({0x80000000u});
    RunningPhase = 1;
    spa = enter<Spa_View>(Spa_View::scene());
    EXPECT_FLOAT_EQ(spa->blinkInterval(), 5.0f);
    // Just past the 5 s interval the eyes are shut; 0.6 s later they are open and no action is
    // left on the lids.
    advanceSeconds(5.1);
    EXPECT_EQ(pictureOf(n().Eyelids), "Spa_eye-blink.png");
    advanceSeconds(0.6);
    EXPECT_EQ(pictureOf(n().Eyelids), "Spa_eye-less.png");
    EXPECT_EQ(actionsOf(n().Eyelids).size(), 0u);
}

TEST_F(SpaBuildTest, DropsSlideAndMarkersPulseWhileHidden) {
    enterSpa();
    Sprite* drop = n().WaterDrops[DropsPage2][0];
    Sprite* marker = n().PimpleMarkers[0];
    // smallest starts above and largest below the expected 0.3 to 0.5, so the first frame replaces
    // both.
    float lowest = kDropPoints[0].y, smallest = 1, largest = 0;
    for (int frame = 0; frame < 240; ++frame) {
        advanceFrames(1);
        lowest = std::min(lowest, drop->getPositionY());
        smallest = std::min(smallest, marker->getScale());
        largest = std::max(largest, marker->getScale());
        EXPECT_EQ(drop->getPositionX(), kDropPoints[0].x);
    }
    // Sampling once per frame can miss the exact turning point, so the slide of 40 units is
    // checked to within 1.
    EXPECT_NEAR(lowest, kDropPoints[0].y - 40, 1.0f);
    EXPECT_NEAR(smallest, 0.3f, 0.01f);
    EXPECT_NEAR(largest, 0.5f, 0.01f);
    // Actions run on hidden nodes too, so making a drop or marker visible reveals a movement
    // already under way.
    EXPECT_FALSE(drop->isVisible());
    EXPECT_FALSE(marker->isVisible());
}

TEST_F(SpaBuildTest, AFailedLayerInitialisationBuildsNothing) {
    // With one forced failure create() gives null instead of a half-built layer, and the host call
    // made on entry does not happen.
    kestrel::testing::failNextLayerInits(1);
    EXPECT_EQ(Spa_View::create(), nullptr);
    EXPECT_EQ(hostCount("mainScreenFalse"), 0);
}

}  // namespace

namespace {

class SpaBlinkTest : public SpaFixture {};

TEST_F(SpaBlinkTest, ABlinkOverARunningOneStartsShutAndEndsOpen) {
    enterSpa();
    spa->EyeBlink();
    advanceSeconds(0.4);
    ASSERT_EQ(pictureOf(n().Eyelids), "Spa_eye-less.png");
    // The first blink already shows open eyes at 0.4 s. The second begins again from the shut
    // picture and ends open, whatever the first had left to run.
    spa->EyeBlink();
    advanceFrames(1);
    EXPECT_EQ(pictureOf(n().Eyelids), "Spa_eye-blink.png");
    advanceSeconds(0.6);
    EXPECT_EQ(pictureOf(n().Eyelids), "Spa_eye-less.png");

    // Shut by a brush, opened by the next blink.
    take(kTray[TrayGreenMask].position);
    // One rub of the brush shuts the eyes; the blink that follows leaves them open although the
    // finger is still down.
    rub(kBrushOverMask, 1);
    advanceFrames(1);
    ASSERT_EQ(pictureOf(n().Eyelids), "Spa_eye-blink.png");
    spa->EyeBlink();
    advanceSeconds(0.7);
    EXPECT_EQ(pictureOf(n().Eyelids), "Spa_eye-less.png");
    touchUp(kBrushOverMask);
}

TEST_F(SpaBlinkTest, TheHomeButtonStopsTheScenesTimersAtOnce) {
    enterSpa();
    // A button's position is relative to its parent while a tap takes window coordinates, hence
    // the conversion.
    auto tapButton = [&](MenuItemImage* button) {
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    };
    tapButton(n().SettingsOverlay->getGearButton());
    // Gives the settings panel time to open before its home button is tapped.
    advanceSeconds(1.1);
    clearRecords();
    tapButton(n().SettingsOverlay->getHomeButton());
    // Checked straight after the tap, before more time is advanced: the tap itself must remove the
    // timers, so that none fires while the scene is being left.
    EXPECT_TRUE(timersOf(spa).empty());
    EXPECT_FALSE(spa->isUpdateScheduled());
    advanceSeconds(2.5);
    // The scene may be gone by now, so the running layer is asked and the spa pointer is not used.
    EXPECT_EQ(runningLayer<Spa_View>(), nullptr);
}

}  // namespace
