#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "HiddenObjFixture.h"
#include "kestrel/ActionManager.h"
#include "kestrel/Scheduler.h"
#include "kestrel/testing/Faults.h"
#include "kestrel/testing/Queries.h"
#include "shell/GameApp.h"
#include "shell/LevelScreen.h"

using namespace kestrel;

namespace {

class HiddenObjRobustnessTest : public HiddenObjFixture {
  protected:
    // Nothing of the scene is left running once it is gone: no timer and no
    // action of it, no sound still playing.
    void expectSceneGone() {
        EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
        for (const auto& timer : kestrel::testing::pendingTimers())
            EXPECT_EQ(dynamic_cast<HiddenObj*>(timer.target), nullptr);
        for (const auto& effect : AudioEngine::shared().playingEffects())
            EXPECT_FALSE(effect.loop) << effect.file;
    }
};

// The back key at any moment, the entry's timeline included: before 1.3 s
// it does nothing, from then on it leads to one chooser.
TEST_F(HiddenObjRobustnessTest, TheBackKeyAtAnyMomentOfTheVisit) {
    for (double at : {0.0, 0.5, 1.25, 1.35, 2.0, 2.95, 4.0, 6.0}) {
        SCOPED_TRACE(at);
        enterWith(kFirstSet);
        advanceSeconds(at);
        const bool early = at < 1.3;
        backKey();
        advanceFrames(1);
        EXPECT_EQ(runningFade() != nullptr, !early);
        if (early) {
            // It works once the time has come.
            advanceSeconds(1.4);
            backKey();
            advanceFrames(1);
            EXPECT_NE(runningFade(), nullptr);
        }
        advanceSeconds(2.0);
        expectSceneGone();
        EXPECT_EQ(log().count("Analytics hit VelvetineLevelScreen"), 1u);
        restart();
    }
}

// A monkey: taps, drags, several fingers, cancelled touches, the back key
// and a pause now and then, with the round played on between them. The
// scene stands it and leaves nothing behind.
TEST_F(HiddenObjRobustnessTest, AMonkeyNeverBreaksTheRound) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        enterWith(seed % 2 ? kFirstSet : kSecondSet);
        std::mt19937 random(seed);
        const auto coordinate = [&](int limit) {
            return float(int(random() % (limit + 200)) - 100);
        };
        bool down[3] = {};
        for (int step = 0; step < 600 && runningLayer<HiddenObj>(); ++step) {
            const int finger = int(random() % 3);
            const Point at(coordinate(768), coordinate(1024));
            switch (random() % 10) {
                case 0:
                case 1:
                    if (!down[finger]) touchDown(at, finger);
                    down[finger] = true;
                    break;
                case 2:
                    if (down[finger]) touchMove(at, finger);
                    break;
                case 3:
                    if (down[finger]) touchUp(at, finger);
                    down[finger] = false;
                    break;
                case 4:
                    if (down[finger]) touchCancel(at, finger);
                    down[finger] = false;
                    break;
                case 5:
                    // An object of the set, to keep the round going.
                    if (!down[finger] && nextToFind()) tap(roomPoint(nextToFind()), finger);
                    break;
                case 6:
                    if (step > 500) backKey();
                    break;
                case 7:
                    if (random() % 8 == 0) {
                        GameApp::getInstance()->enterBackground();
                        advanceFrames(5);
                        GameApp::getInstance()->enterForeground();
                    }
                    break;
                default:
                    advanceFrames(int(random() % 20) + 1);
                    break;
            }
        }
        for (int finger = 0; finger < 3; ++finger)
            if (down[finger]) touchUp(Point(10, 10), finger);
        advanceSeconds(8.0);
        expectSceneGone();
        EXPECT_LE(log().count("Analytics hit VelvetineLevelScreen"), 1u);
        restart();
    }
}

// The whole round with the pause in the middle of a flight: the flight goes
// on where it was after the pause and touch still comes back.
TEST_F(HiddenObjRobustnessTest, APauseDuringAFlightHoldsItWhereItIs) {
    enterAndSettle(kFirstSet);
    tapObject(1);
    advanceSeconds(0.3);
    GameApp::getInstance()->enterBackground();
    advanceSeconds(3.0);
    GameApp::getInstance()->enterForeground();
    advanceSeconds(1.0);
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_EQ(game->getIcon(6)->getPosition(), Point(88, 165));
    findInOrder(9);
    advanceSeconds(5.0);
    expectSceneGone();
}

// When the scene's layer cannot be made, the scene stays empty, nothing is
// left behind and the next build works.
TEST_F(HiddenObjRobustnessTest, AFailedBuildLeavesNothingBehind) {
    kestrel::testing::failNextLayerInits(1);
    Scene* empty = HiddenObj::scene();
    EXPECT_TRUE(empty->getChildren().empty());
    EXPECT_EQ(kestrel::testing::timerCount(), 0u);
    EXPECT_TRUE(touchRegistrations().empty());
    EXPECT_FALSE(log().contains("VelvetineHiddenObject"));
    enterWith(kFirstSet);
    EXPECT_EQ(game->getChildrenCount(), 40u);
}

}  // namespace
