#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HiddenObjFixture.h"
#include "kestrel/Menu.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Sprite.h"
#include "shell/LevelScreen.h"
#include "shell/SettingPanel.h"

using namespace kestrel;
using namespace hiddenobj;
using Kind = AudioEngine::Event::Kind;

namespace {

constexpr float kNear = 0.01f;

void expectNear(Point actual, Point expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
}

class HiddenObjSearchTest : public HiddenObjFixture {
  protected:
    std::vector<unsigned> stoppedIds() const {
        std::vector<unsigned> ids;
        for (const auto& e : audioEvents(Kind::EffectStop)) ids.push_back(e.id);
        return ids;
    }
    static bool playing(AudioEngine::EffectId id) {
        return AudioEngine::shared().isEffectPlaying(id);
    }
    static bool playingFile(const std::string& file) {
        for (const auto& e : AudioEngine::shared().playingEffects())
            if (e.file == file) return true;
        return false;
    }
};

TEST_F(HiddenObjSearchTest, AFindFliesTheObjectToItsIconAndOffTheBottomWithTouchOffFor1point25s) {
    enterAndSettle(kSecondSet);  // icons 6 to 10; slot 1 rests at y 158
    Sprite* object = game->getObject(6);
    Sprite* icon = game->getIcon(6);
    Sprite* next = game->getIcon(11);
    const Point slot(88, 158);
    ASSERT_EQ(icon->getPosition(), slot);

    tapObject(6);
    EXPECT_EQ(game->getFoundCount(), 1);
    EXPECT_EQ(game->getLastFound(), 6);
    EXPECT_FALSE(game->isFindable(6));
    EXPECT_EQ(object->getZOrder(), HiddenObj::kFlyingObjectZ);
    EXPECT_EQ(game->getNextIcon(), 12);
    // The tick and the next icon jump at once.
    EXPECT_EQ(game->getRightSign()->getPosition(), slot);
    EXPECT_EQ(game->getRightSign()->getOpacity(), 255);
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->getPosition(), Point(88, -158));
    EXPECT_EQ(game->getSparkle()->getPosition(), roomPoint(6));
    EXPECT_EQ(pictureOf(game->getLips()), "hidden objt lip smile.png");

    advanceFrames(1);
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_FLOAT_EQ(object->getScale(), 1.0f);
    EXPECT_TRUE(game->getSparkle()->isActive());

    advanceSeconds(0.5 - 1.0 / 60);
    expectNear(object->getPosition(), slot, "object at the icon at 0.5 s");
    expectNear(game->getSparkle()->getPosition(), slot, "sparkle at the icon");
    EXPECT_FLOAT_EQ(object->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(icon->getScale(), 0.0f);
    advanceFrames(1);
    EXPECT_FALSE(game->getSparkle()->isActive());

    advanceSeconds(0.25 - 1.0 / 60);
    expectNear(object->getPosition(), Point(88, -358), "object off the bottom at 0.75 s");
    EXPECT_EQ(game->getRightSign()->getOpacity(), 0);
    EXPECT_EQ(next->getPosition(), Point(88, -158));

    // Touch is back at 1.25 s, as the next icon arrives in the freed slot.
    advanceSeconds(0.5 - 1.0 / 60);
    EXPECT_FALSE(game->isTouchEnabled());
    advanceFrames(1);
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_EQ(next->getPosition(), slot);
    EXPECT_EQ(next->numberOfRunningActions(), 0u);
    // The smile lasts 2 s.
    advanceSeconds(0.7);
    EXPECT_EQ(pictureOf(game->getLips()), "hidden objt lip smile.png");
    advanceSeconds(0.1);
    EXPECT_EQ(pictureOf(game->getLips()), "hidden objt lip normal.png");
}

TEST_F(HiddenObjSearchTest, TheIconThatTookTheSlotIsFoundFlyingToItsExactPlace) {
    enterAndSettle(kFirstSet);
    tapObject(3);  // slot 3, x 409 y 163
    advanceSeconds(1.25);
    ASSERT_TRUE(game->isTouchEnabled());
    EXPECT_EQ(game->getIcon(6)->getPosition(), Point(409, 163));
    tapObject(6);
    advanceSeconds(0.5);
    expectNear(game->getObject(6)->getPosition(), Point(409, 163), "object 6 at slot 3");
    EXPECT_EQ(game->getRightSign()->getPosition(), Point(409, 163));
}

TEST_F(HiddenObjSearchTest, OnlyFindableObjectsWithTheirIconShownAreFoundInObjectOrder) {
    enterAndSettle(kFirstSet);
    tapObject(12);  // outside the set: its icon never shows
    EXPECT_EQ(game->getFoundCount(), 0);
    EXPECT_TRUE(game->isFindable(12));
    tapObject(7);  // in the set but not yet in the panel
    EXPECT_EQ(game->getFoundCount(), 0);
    tapObject(1);
    EXPECT_EQ(game->getFoundCount(), 1);
    advanceSeconds(1.3);
    tapObject(1);  // found already
    EXPECT_EQ(game->getFoundCount(), 1);
    EXPECT_EQ(game->getLastFound(), 1);
}

TEST_F(HiddenObjSearchTest, TheFirstFindableObjectUnderTheFingerIsTheOneFound) {
    enterAndSettle(kFirstSet);
    // Object 2 moved on top of object 4 for this test: both are in the panel.
    game->getObject(2)->setPosition(roomPoint(4));
    tapObject(4);
    EXPECT_EQ(game->getLastFound(), 2);
    EXPECT_TRUE(game->isFindable(4));
    advanceSeconds(1.3);
    game->getObject(5)->setPosition(roomPoint(4));
    tapObject(4);
    EXPECT_EQ(game->getLastFound(), 4);
}

TEST_F(HiddenObjSearchTest, APraiseLocksOutTheNextFor3sAndAFindCutsTheBuzz) {
    // Set, blink, then the praises' draws.
    enterWith(kFirstSet, {0, 1, 2});
    advanceSeconds(3.0);
    clearRecords();
    tapObject(1);
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"object tap sparkle.mp3", "that's smart .mp3"}));
    const AudioEngine::EffectId praise = game->getPraiseId();
    EXPECT_NE(praise, 0u);

    // A wrong tap cuts the praise, which stays locked.
    advanceSeconds(1.3);
    ASSERT_TRUE(playing(praise));
    clearRecords();
    tap(Point(700, 800));
    EXPECT_EQ(stoppedIds(), std::vector<unsigned>{praise});
    EXPECT_FALSE(playing(praise));
    EXPECT_EQ(game->getPraiseId(), praise);
    const AudioEngine::EffectId buzz = game->getWrongTapSoundId();
    ASSERT_TRUE(playing(buzz));

    // A find within the lock: it cuts the buzz and plays only the sparkle sound.
    advanceSeconds(0.2);
    clearRecords();
    tapObject(2);
    EXPECT_EQ(stoppedIds(), std::vector<unsigned>{buzz});
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"object tap sparkle.mp3"});
    EXPECT_EQ(game->getPraiseId(), praise);
    EXPECT_EQ(pictureOf(game->getLips()), "hidden objt lip smile.png");

    // 3 s after the first praise the lock is over and the next find praises.
    advanceSeconds(1.45);
    EXPECT_EQ(game->getPraiseId(), praise);
    advanceSeconds(0.1);
    EXPECT_EQ(game->getPraiseId(), 0u);
    clearRecords();
    tapObject(3);
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"object tap sparkle.mp3", "wow very clever .mp3"}));
    EXPECT_NE(game->getPraiseId(), 0u);
}

TEST_F(HiddenObjSearchTest, TwoFinds2sApartPraiseOnce) {
    enterAndSettle(kFirstSet);
    tapObject(1);
    advanceSeconds(2.0);
    clearRecords();
    tapObject(2);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"object tap sparkle.mp3"});
}

// The girl's boxes are read in her layer's units against the unconverted
// point: the excluded zone is her body, face and front hair as if her layer
// were not squashed.
TEST_F(HiddenObjSearchTest, AWrongTapIsAboveThePanelOffTheGirlsBoxesWithFewerThanTenFound) {
    struct Case {
        Point at;
        bool wrong;
        const char* why;
    };
    const Case cases[] = {
        {{700, 800}, true, "open room"},
        {{740, 360}, true, "object 12, outside the set"},
        {{64, 882}, true, "object 7, not yet in the panel"},
        {{700, 276}, true, "just above the panel's floor"},
        {{700, 275}, false, "on the floor line"},
        {{100, 120}, false, "in the panel"},
        {{230, 300}, false, "body box (x 216..556, y 202..802), below the drawn body"},
        {{550, 290}, false, "body box, near its lower right"},
        {{300, 950}, false, "face box (x 273..539, y 724..964), above the drawn face"},
        {{600, 1010}, false, "front hair box (x 209..609, y 545..1065), above the drawn hair"},
        {{212, 560}, false, "front hair box's left edge"},
        {{212, 530}, true, "left of the body and below the front hair"},
        {{612, 700}, true, "right of the front hair"},
        {{560, 270}, false, "below the floor"},
    };
    enterAndSettle(kFirstSet);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        clearRecords();
        tap(c.at);
        EXPECT_EQ(game->getFoundCount(), 0);
        EXPECT_EQ(effectsPlayed(),
                  c.wrong ? std::vector<std::string>{"wrong tap.mp3"} : std::vector<std::string>{});
        EXPECT_EQ(game->getWrongSign()->getOpacity(), c.wrong ? 255 : 0);
        if (c.wrong) {
            EXPECT_EQ(game->getWrongSign()->getPosition(), c.at);
        }
    }
}

TEST_F(HiddenObjSearchTest, TheCrossFadesOutOver1sAndANewTouchClearsIt) {
    enterAndSettle(kFirstSet);
    tap(Point(700, 800));
    advanceSeconds(0.5);
    EXPECT_NEAR(game->getWrongSign()->getOpacity(), 128, 5);
    advanceSeconds(0.55);
    EXPECT_EQ(game->getWrongSign()->getOpacity(), 0);

    tap(Point(700, 800));
    advanceSeconds(0.2);
    tap(Point(100, 100));  // the panel: not wrong, but the cross goes
    EXPECT_EQ(game->getWrongSign()->getOpacity(), 0);
    advanceFrames(2);
    EXPECT_EQ(game->getWrongSign()->getOpacity(), 0);
}

TEST_F(HiddenObjSearchTest, EachOfTheFirstFiveFindsBringsTheNextIconTheLastFiveLeaveSlotsEmpty) {
    for (uint32_t draw : {kFirstSet, kSecondSet}) {
        SCOPED_TRACE(draw);
        enterAndSettle(draw);
        const int first = game->getFirstOfSet();
        const int last = first + 9;
        std::vector<int> found;
        for (int n = 1; n <= 9; ++n) {
            const int k = nextToFind();
            ASSERT_NE(k, 0);
            const Point slot = game->getIcon(k)->getPosition();
            tapObject(k);
            found.push_back(k);
            EXPECT_EQ(game->getNextIcon(), std::min(first + 5 + n, last + 1)) << n;
            advanceSeconds(1.3);
            if (n <= 5) {
                EXPECT_EQ(game->getIcon(first + 4 + n)->getPosition(), slot) << n;
                EXPECT_TRUE(game->getIcon(first + 4 + n)->isVisible());
            } else {
                int inSlot = 0;
                for (int i = 1; i <= 15; ++i) {
                    Sprite* icon = game->getIcon(i);
                    inSlot +=
                        icon->isVisible() && icon->getScale() > 0 && icon->getPosition() == slot;
                }
                EXPECT_EQ(inSlot, 0) << "slot left empty after find " << n;
            }
        }
        // The icons outside the set never showed.
        for (int k = 1; k <= 15; ++k)
            if (k < first || k > last) {
                EXPECT_FALSE(game->getIcon(k)->isVisible()) << k;
            }
        restart();
    }
}

TEST_F(HiddenObjSearchTest, TheTenthFindEndsTheRoundOnTheNextFrameAndFadesToTheChooser) {
    enterAndSettle(kSecondSet);
    findInOrder(9);
    clearRecords();
    tapObject(nextToFind());  // the tenth
    EXPECT_EQ(game->getFoundCount(), 10);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"object tap sparkle.mp3"})
        << "no praise on the tenth find";
    EXPECT_EQ(pictureOf(game->getLips()), "hidden objt lip smile.png");
    clearRecords();

    advanceFrames(1);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"wow you found all objects .mp3"});
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_FALSE(game->getSettingsOverlay()->getMenu()->isVisible());
    EXPECT_FALSE(game->isScheduled(timerSelector(&HiddenObj::Counting)));

    // The tenth flight still turns touch on again when it lands, but nothing
    // can be found and no tap is wrong any more.
    advanceSeconds(1.3);
    EXPECT_TRUE(game->isTouchEnabled());
    clearRecords();
    tap(Point(700, 800));
    EXPECT_TRUE(effectsPlayed().empty());

    // The burst 1.5 s after the end.
    advanceSeconds(0.15);
    EXPECT_EQ(game->getBurst(), nullptr);
    advanceSeconds(0.1);
    ASSERT_NE(game->getBurst(), nullptr);
    EXPECT_EQ(game->getBurst()->descriptionFile(), "PhaseCompleteParticle.plist");
    EXPECT_EQ(game->getBurst()->getPosition(), Point(512, 384));
    EXPECT_EQ(game->getBurst()->getZOrder(), 10);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"make up sparkle.mp3"});

    // The chooser 1.5 s later, through a fade of 1.5 s.
    advanceSeconds(1.4);
    EXPECT_EQ(runningLayer<HiddenObj>(), game);
    EXPECT_EQ(runningFade(), nullptr);
    advanceSeconds(0.1);
    EXPECT_NE(fadingInLayer<LevelScreen>(), nullptr);
    advanceSeconds(1.6);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    EXPECT_EQ(log().count("Analytics hit VelvetineLevelScreen not sent"), 1u);
    EXPECT_EQ(hostCount("showInterstitialAd"), 1);
}

// The back key early and late in the 3 s between the tenth find and the
// fade: one chooser, one analytics hit, one ad.
TEST_F(HiddenObjSearchTest, TheBackKeyDuringTheEndLeadsToOneChooserOnly) {
    for (double wait : {0.1, 1.6, 2.95}) {
        SCOPED_TRACE(wait);
        enterAndSettle(kFirstSet);
        findInOrder(9);
        tapObject(nextToFind());
        advanceFrames(1);
        clearRecords();
        advanceSeconds(wait);
        backKey();
        advanceSeconds(6.0);
        EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
        EXPECT_EQ(log().count("Analytics hit VelvetineLevelScreen not sent"), 1u);
        EXPECT_EQ(hostCount("showInterstitialAd"), 1);
        restart();
    }
}

TEST_F(HiddenObjSearchTest, TheOverlaysHomeBeforeTheEndLeadsToOneChooserOnly) {
    enterAndSettle(kFirstSet);
    findInOrder(9);
    tapObject(nextToFind());
    advanceFrames(1);
    clearRecords();
    // Straight to the overlay's way home while the end's steps are pending.
    advanceSeconds(2.0);
    game->getSettingsOverlay()->nevigate_Level();
    advanceSeconds(6.0);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    EXPECT_EQ(log().count("Analytics hit VelvetineLevelScreen not sent"), 1u);
}

TEST_F(HiddenObjSearchTest, FingersThatComeDownTogetherAtTheEndOfTheSetStayWithinTheIcons) {
    // Every object of the set under its own finger before one frame runs:
    // each find shows the next icon at once, so the rest of the set goes in
    // the same moment, and the next icon never goes past the set's last.
    enterAndSettle(kSecondSet);
    findInOrder(4);
    int finger = 1;
    for (int k = 6; k <= 15; ++k) touchDown(roomPoint(k), finger++);
    EXPECT_EQ(game->getFoundCount(), 10);
    EXPECT_EQ(game->getNextIcon(), 16);
    advanceSeconds(2.0);
    for (int k = 6; k <= 15; ++k) touchUp(roomPoint(k), --finger);
    advanceSeconds(4.0);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
}

}  // namespace

namespace {

// Whatever the frame length, the icon that takes over a slot stands exactly
// in it on the frame that touch comes back, as the next find reads it there.
TEST_F(HiddenObjSearchTest, TheRisingIconStandsInItsSlotWhenTouchComesBack) {
    for (double interval : {1.0 / 60, 1.0 / 47, 1.0 / 33, 0.07, 0.013}) {
        SCOPED_TRACE(interval);
        enterAndSettle(kFirstSet);
        Director::shared().setAnimationInterval(interval);
        for (int k = 1; k <= 5; ++k) {
            const Point slot = game->getIcon(k)->getPosition();
            tapObject(k);
            advanceFrames(1);
            int frames = 1;
            while (!game->isTouchEnabled() && frames < 1000) {
                advanceFrames(1);
                ++frames;
            }
            EXPECT_EQ(game->getIcon(k + 5)->getPosition(), slot) << k;
        }
        restart();
    }
}

}  // namespace
