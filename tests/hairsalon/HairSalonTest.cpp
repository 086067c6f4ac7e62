/*
 * Drives the salon layer by simulated frames, touches and back-key presses, then reads its nodes,
 * timers and sounds. Tests begin with enterSalon or enterAndSettle, which set the `salon` pointer
 * that the panel, strand and child helpers go through, so nothing may be queried before them. Time
 * moves by explicit advances, and many expectations depend on the sum of those since entry,
 * measured against the 1.3 s back-key wait, the 3 s face timer and the 6 s hint timer. Changing
 * one advance therefore shifts the checks after it. Scripted draws make the faces predictable
 * where a test names them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SalonFixture.h"
#include "kestrel/Random.h"
#include "kestrel/Texture.h"
#include "shell/GameState.h"
#include "shell/LevelScreen.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {
class HairSalonTest : public SalonFixture {};

// A node that is not in the list yields children.size(), one past the last valid index.
int indexOf(const std::vector<Node*>& children, const Node* node) {
    return int(std::find(children.begin(), children.end(), node) - children.begin());
}
}  // namespace

TEST_F(HairSalonTest, BuildsTheStackInOrder) {
    enterSalon();
    EXPECT_EQ(RunningPhase, 3);
    const std::vector<Node*>& children = salon->getChildren();
    // Back to front.
    EXPECT_EQ(children.front(), salon->getHitProbe());
    EXPECT_EQ(salon->getHitProbe()->getZOrder(), -1000);
    EXPECT_EQ(salon->getBackground()->getZOrder(), 0);
    // Background and back strands share z 0, so z alone cannot tell which lies behind; the
    // position in the child list does.
    EXPECT_LT(indexOf(children, salon->getBackground()), indexOf(children, back(0)));
    EXPECT_EQ(back(102)->getZOrder(), 0);
    EXPECT_EQ(salon->getEyebrow()->getZOrder(), 1);
    EXPECT_EQ(salon->getHintHand()->getZOrder(), 1011);
    int zMin = 100000, zMax = 0;
    for (int k = 0; k < 169; ++k) {
        zMin = std::min(zMin, front(k)->getZOrder());
        zMax = std::max(zMax, front(k)->getZOrder());
        // The nearer a strand's root is to (283, 1003), the higher its z, with the fraction
        // dropped: a distance of 300.4 gives 1499.6, hence 1499.
        EXPECT_EQ(front(k)->getZOrder(),
                  int(1800 - front(k)->getPosition().distance(Point(283, 1003))));
    }
    // Together the two bounds keep the distances between just over 205 and 533, as 1800 - 533 =
    // 1267 and 1800 - 205.5 truncates to 1594.
    EXPECT_GE(zMin, 1267);
    EXPECT_LE(zMax, 1594);
    // From 6008 up, nodes clear the highest front strand at 1594. The bar and tool shadows at 6009
    // stay under the tools at 6010, and the page button at 6012 leaves 6011 for the hint's
    // sparkles.
    EXPECT_EQ(salon->getBubbleBatch()->getZOrder(), 6008);
    EXPECT_EQ(salon->getDropBatch()->getZOrder(), 6008);
    EXPECT_EQ(salon->getShowerParticle()->getZOrder(), 6008);
    EXPECT_FLOAT_EQ(salon->getShowerParticle()->getRotation(), -20);
    EXPECT_EQ(panel().bar()->getZOrder(), 6009);
    EXPECT_FLOAT_EQ(panel().bar()->getScaleX(), 2);
    EXPECT_EQ(panel().toolShadow(4)->getZOrder(), 6009);
    EXPECT_EQ(salon->getShowerHead()->getZOrder(), 6009);
    EXPECT_EQ(panel().tool(7)->getZOrder(), 6010);
    EXPECT_EQ(panel().bottlePart1(3)->getZOrder(), 6010);
    EXPECT_EQ(salon->getDryerParticle()->getZOrder(), 6010);
    EXPECT_EQ(panel().nextButton()->getZOrder(), 6012);
    EXPECT_EQ(children.back(), salon->getSettingsOverlay());
    EXPECT_EQ(salon->getSettingsOverlay()->getZOrder(), 10000);
    EXPECT_EQ(salon->getBubbleBatch()->getTexture()->name(), "ShampooBubble.png");
    EXPECT_EQ(salon->getDropBatch()->getTexture()->name(), "sprywater.png");
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(pictureOf(panel().tool(k)), ToolPanel::toolPicture(k));
        EXPECT_EQ(panel().bottlePart2(k)->getColor(), ToolPanel::bottleColor(k)) << k;
        EXPECT_EQ(panel().bottlePart1(k)->getColor(), Color3::white());
        EXPECT_FLOAT_EQ(panel().bottlePart2(k)->getScaleX(), 0.75f);
        // Page 1 holds tools 0 to 2, so just these show at entry.
        EXPECT_EQ(panel().tool(k)->isVisible(), k < 3) << k;
        EXPECT_FALSE(panel().bottlePart2(k)->isVisible());
    }
    EXPECT_EQ(ToolPanel::bottleColor(7), Color3(10, 10, 10));
    EXPECT_TRUE(parked(salon->getShampooHand()));
    EXPECT_TRUE(parked(salon->getDryerParticle()));
}

TEST_F(HairSalonTest, EntersWithTheShampooChosenAndQuiet) {
    enterSalon();
    advanceSeconds(0.5);
    Sprite* shampoo = panel().tool(0);
    EXPECT_EQ(panel().activeTool(), SalonTool::Shampoo);
    // The chosen tool keeps an action running while it sits 1 above its home; tools 1 and 2 below
    // have none, which tells chosen from idle.
    EXPECT_GT(shampoo->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(shampoo->getPositionY(), ToolPanel::toolHome(0).y + 1);
    EXPECT_EQ(shampoo->getAnchorPoint(), Point(0.5f, 0.3f));
    EXPECT_FALSE(panel().toolShadow(0)->isVisible());
    for (int k : {1, 2}) {
        EXPECT_EQ(panel().tool(k)->numberOfRunningActions(), 0u);
        EXPECT_EQ(panel().tool(k)->getPosition(), ToolPanel::toolHome(k));
        EXPECT_TRUE(panel().toolShadow(k)->isVisible());
        EXPECT_FLOAT_EQ(panel().toolShadow(k)->getPositionY(),
                        ToolPanel::toolHome(k).y - panel().tool(k)->getContentSize().height / 2);
    }
    EXPECT_EQ(panel().tool(2)->getAnchorPoint(), Point(0.7f, 0.85f));
    EXPECT_TRUE(panel().nextButton()->isVisible());
    EXPECT_TRUE(panel().prevButton()->isVisible());
    EXPECT_EQ(panel().page(), 1);
    EXPECT_EQ(panel().currentColor(), Color3(0, 0, 0));
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(pictureOf(salon->getEyebrow()), "Eyebrow_Normal.png");
    EXPECT_EQ(pictureOf(salon->getLips()), "Lips_Happy.png");
}

TEST_F(HairSalonTest, BackKeyWaitsThenFadesToTheChooser) {
    enterSalon();
    // Pressed one frame after entry, inside the 1.3 s wait, so the salon must still be running
    // half a second later.
    backKey();
    advanceSeconds(0.5);
    EXPECT_EQ(runningLayer<HairSalon>(), salon);
    // Now about 1.5 s since entry, past the wait.
    advanceSeconds(1.0);
    // A looping effect would play on by itself, so an empty list after the key shows that leaving
    // silences it.
    AudioEngine::shared().playEffect("towel.mp3", true);
    backKey();
    EXPECT_TRUE(AudioEngine::shared().playingEffects().empty());
    advanceFrames(1);
    ASSERT_NE(runningFade(), nullptr);
    EXPECT_NE(fadingInLayer<LevelScreen>(), nullptr);
    advanceSeconds(1.6);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
}

TEST_F(HairSalonTest, FaceTimersAndBackKeyTimer) {
    enterSalon();
    const auto timers = timersOf(salon);
    auto timer = [&](TimerSelector selector) {
        for (const auto& t : timers)
            if (t.selector == selector) return t;
        // ADD_FAILURE lets the lambda go on to return a value; the ASSERT macros return void and
        // would not compile here.
        ADD_FAILURE() << "no such timer";
        return Scheduler::TimerInfo{};
    };
    EXPECT_FLOAT_EQ(timer(timerSelector(&HairSalon::Random_Animation)).interval, 3);
    EXPECT_FLOAT_EQ(timer(timerSelector(&HairSalon::ShowHint)).interval, 6);
    // The slack allows for the frame enterSalon has already run.
    EXPECT_NEAR(timer(timerSelector(&HairSalon::delay)).dueIn, 1.3, 0.02);
    EXPECT_EQ(timer(timerSelector(&HairSalon::delay)).callsLeft, 1u);
    // The face changes every 3 s: four draws, four faces.
    Random::script({0, 1, 2, 3});
    advanceSeconds(3.0);
    EXPECT_EQ(pictureOf(salon->getEyebrow()), "Eyebrow_Happy.png");
    EXPECT_EQ(pictureOf(salon->getLips()), "Lips_Happy.png");
    // 4.05 s since entry: the happy face came at 3 s and lasts one second.
    advanceSeconds(1.05);
    EXPECT_EQ(pictureOf(salon->getEyebrow()), "Eyebrow_Normal.png");
    EXPECT_EQ(pictureOf(salon->getLips()), "Lips_Normal.png");
    advanceSeconds(2.0);
    EXPECT_EQ(pictureOf(salon->getEyebrow()), "Eyebrow_Angry.png");
    EXPECT_EQ(pictureOf(salon->getLips()), "Lips_Angry.png");
    advanceSeconds(3.0);
    EXPECT_EQ(pictureOf(salon->getEyebrow()), "Eyebrow_Sad.png");
    // The sad face borrows the angry lips; only the brow tells the two apart.
    EXPECT_EQ(pictureOf(salon->getLips()), "Lips_Angry.png");
    advanceSeconds(3.0);
    // A blink: both lids through their frames, back on the first.
    EXPECT_EQ(salon->getEyelidLeft()->numberOfRunningActions(), 1u);
    EXPECT_EQ(salon->getEyelidRight()->numberOfRunningActions(), 1u);
    advanceSeconds(0.7);
    EXPECT_EQ(pictureOf(salon->getEyelidLeft()), "eye_ani_1_L.png");
    EXPECT_EQ(pictureOf(salon->getEyelidRight()), "eye_ani_1_R.png");
    EXPECT_EQ(salon->getEyelidLeft()->numberOfRunningActions(), 0u);
}

TEST_F(HairSalonTest, AnExpressionCancelsThePendingNormalFace) {
    // The steps end about 2.2 s after entry, before the 3 s timer can draw a face of its own.
    enterAndSettle();
    salon->Happy_Animation();
    advanceSeconds(0.6);
    salon->Angry_Animation();
    advanceSeconds(0.6);  // past the happy face's second: still angry
    EXPECT_EQ(pictureOf(salon->getEyebrow()), "Eyebrow_Angry.png");
    // One action left means the happy face's reset was removed, not merely outlasted.
    EXPECT_EQ(salon->numberOfRunningActions(), 1u);
    advanceSeconds(0.5);
    EXPECT_EQ(pictureOf(salon->getEyebrow()), "Eyebrow_Normal.png");
    EXPECT_EQ(pictureOf(salon->getLips()), "Lips_Normal.png");
    // The hand's and the panel's actions go on.
    EXPECT_GT(panel().tool(0)->numberOfRunningActions(), 0u);
}

TEST_F(HairSalonTest, ExpressionDrawsAreAboutOneInTen) {
    enterAndSettle();
    int faces[4] = {};
    for (int i = 0; i < 300; ++i) {
        // Settling took 0.5 s, so each sample falls about 0.5 s after a draw, at 3.5 s, 6.5 s and
        // so on, while an expression still shows.
        advanceSeconds(3.0);
        const std::string brow = pictureOf(salon->getEyebrow());
        faces[brow == "Eyebrow_Happy.png"   ? 1
              : brow == "Eyebrow_Angry.png" ? 2
              : brow == "Eyebrow_Sad.png"   ? 3
                                            : 0]++;
    }
    // One in ten of 300 draws is about 30 per expression, leaving about 210 neutral, blinks
    // included; the bounds are wide enough for chance.
    EXPECT_GT(faces[0], 180);
    for (int f = 1; f <= 3; ++f) {
        EXPECT_GT(faces[f], 10) << f;
        EXPECT_LT(faces[f], 60) << f;
    }
}

TEST_F(HairSalonTest, HintPlaysAtEntryAndEverySixSeconds) {
    enterSalon();
    auto sparkles = [&] {
        std::vector<Point> at;
        for (Node* n : childrenAt(6011))
            if (auto* p = dynamic_cast<ParticleSystem*>(n)) {
                EXPECT_EQ(p->descriptionFile(), "TapPartical.plist");
                at.push_back(p->getPosition());
            }
        return at;
    };
    EXPECT_GT(salon->getHintHand()->numberOfRunningActions(), 0u);
    advanceSeconds(0.5);
    EXPECT_EQ(salon->getHintHand()->getPosition(), Point(152, 499));
    advanceSeconds(1.4);
    EXPECT_FALSE(salon->getHintHand()->isVisible());
    // Asserted, because the next lines index both entries.
    ASSERT_EQ(sparkles().size(), 2u);
    EXPECT_EQ(sparkles()[0], Point(152, 549));
    EXPECT_EQ(sparkles()[1], Point(639, 722));
    advanceSeconds(4.2);  // 6.1 s
    EXPECT_TRUE(salon->getHintHand()->isVisible() ||
                salon->getHintHand()->numberOfRunningActions() > 0);
    advanceSeconds(2.0);
    // About 8.1 s in, the second play has added its pair; the first pair is still among the
    // children, so the count grows.
    EXPECT_EQ(sparkles().size(), 4u);
}

TEST_F(HairSalonTest, WorkDisarmsTheHintUntilSomethingIsChosen) {
    enterAndSettle();
    // Shampoo over the fringe: the tool works, the hint stops.
    const Point p = pointOn(front(19), 0.5f);
    stroke({p, p + Point(12, 0)});
    EXPECT_FALSE(salon->isHintArmed());
    EXPECT_EQ(salon->getHintHand()->numberOfRunningActions(), 0u);
    EXPECT_FALSE(salon->getHintHand()->isVisible());
    EXPECT_EQ(salon->getHintHand()->getPosition(), ToolPanel::kHintHandPark);
    touchUp(p + Point(12, 0));
    // Carries the clock past the 6 s tick, which must pass without a play.
    advanceSeconds(6.0);
    EXPECT_EQ(salon->getHintHand()->numberOfRunningActions(), 0u);
    // Choosing the towel arms it again, without playing it at once.
    tap(panel().tool(1)->getPosition());
    EXPECT_TRUE(salon->isHintArmed());
    EXPECT_EQ(salon->getHintHand()->numberOfRunningActions(), 0u);
    advanceSeconds(8.0);
    // About 14.5 s since entry: the 12 s tick has played once in full, and the 18 s tick is still
    // ahead.
    EXPECT_EQ(childrenAt(6011).size(), 2u);
}

// Whatever a phone throws at it: taps and drags anywhere with several
// fingers, cancelled touches, a pause, the back key in the entry and after.
TEST_F(HairSalonTest, StandsHammeringAndLeavesNothingPlaying) {
    enterSalon();
    backKey();
    Random::seed(7);
    // The test's own generator, so its sequence does not depend on how many draws the game takes
    // from Random.
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so they are shifted out.
        return (state >> 8) % n;
    };
    for (int round = 0; round < 400; ++round) {
        const Point at(float(next(768)), float(next(1024)));
        const int finger = int(next(3));
        const unsigned kind = unsigned(next(6));
        switch (kind) {
            case 0:
                tap(at, finger);
                break;
            case 1:
            case 2:
            case 3:
            case 4:
                // Kinds 1 to 4 become event codes 0 to 3, sent whether or not that finger is down.
                touchEvent(kind - 1, at, finger);
                break;
            default:
                advanceFrames(int(next(20)));
                break;
        }
        if (round % 50 == 0) {
            Director::shared().stopAnimation();
            advanceFrames(3);
            Director::shared().startAnimation();
        }
    }
    // Any of the three fingers may still be down after the last round.
    for (int finger = 0; finger < 3; ++finger) touchCancel(Point(10, 10), finger);
    // Longer than the 1.3 s wait by itself, so the next back key counts however few frames the
    // rounds ran.
    advanceSeconds(2);
    backKey();
    advanceSeconds(2);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    // One-shot sounds may still be ringing out; only loops would never end.
    for (const auto& e : AudioEngine::shared().playingEffects()) EXPECT_FALSE(e.loop) << e.file;
}

// Strands live in the arrays up to the lists' sizes only.
TEST_F(HairSalonTest, StrandArraysHoldOnlyTheStrands) {
    enterSalon();
    EXPECT_EQ(strands().frontCount(), 169);
    EXPECT_EQ(strands().backCount(), 103);
    // The first index past each list gives null, and style 0 lies outside the 1 to 3 that the
    // stylers set.
    EXPECT_EQ(strands().front(169), nullptr);
    EXPECT_EQ(strands().back(103), nullptr);
    EXPECT_EQ(strands().frontStyle(169), 0);
    int visited = 0;
    strands().forEach([&](const HairStrands::Strand&) { ++visited; });
    // 169 front and 103 back strands.
    EXPECT_EQ(visited, 272);
}
