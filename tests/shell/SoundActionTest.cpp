/*
 * Checks that a SoundAction plays its file when it starts and cuts the sound when the action ends
 * or is stopped. The fixture puts one node into a running scene; a test runs an action on that
 * node, moves time on by frames or seconds and reads the outcome from AudioEngine, through its
 * recorded events and isEffectPlaying. Frame counts rest on 60 frames per second: an action of 1.0
 * s still runs after 59 frames and is over after 60.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "kestrel/DelayTime.h"
#include "kestrel/Node.h"
#include "kestrel/Scene.h"
#include "kestrel/Sequence.h"
#include "kestrel/testing/Reset.h"
#include "shell/SoundAction.h"

using namespace kestrel;
using Kind = AudioEngine::Event::Kind;

namespace {

// A voice of the content set that lasts 3 s.
const std::string kLongVoice = "time to make a new dress.mp3";

class SoundActionTest : public ComponentFixture {
  protected:
    Node* node = nullptr;
    void SetUp() override {
        ComponentFixture::SetUp();
        Scene* scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        runScene(scene);
    }
    // Looks for a recorded stop of this effect. isEffectPlaying alone would not do, as it is also
    // false for a sound that ran out by itself.
    static bool stopped(AudioEngine::EffectId id) {
        for (const auto& e : audioEvents(Kind::EffectStop))
            if (e.id == id) return true;
        return false;
    }
};

TEST_F(SoundActionTest, ItPlaysItsFileOnceWhenItStarts) {
    // The voice must outlast the actions used here, the longest being 2.0 s; otherwise a sound
    // that ended by itself could pass for one that was cut.
    ASSERT_GT(AudioEngine::shared().soundLength(kLongVoice), 2.9f);
    SoundAction* action = SoundAction::create(kLongVoice, 1.0f);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getFileName(), kLongVoice);
    EXPECT_EQ(action->getDuration(), 1.0f);
    // An id of 0 means that no sound has been started yet; runAction below gives the action the id
    // of its effect at once, without a frame passing.
    EXPECT_EQ(action->getID(), 0u);

    node->runAction(action);
    const auto plays = audioEvents(Kind::EffectPlay);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, kLongVoice);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(action->getID(), plays[0].id);
    EXPECT_NE(action->getID(), 0u);
}

// Each way an action can stop cuts its sound at that moment.
struct CutCase {
    const char* name;
    // Builds what runs on the node; returns the sound action inside it.
    SoundAction* (*run)(Node* node);
    // Frames after which the sound must still play, and then stop.
    int playingFrames;
    // True when the test ends the action with stopAllActions; false when one more frame must end
    // it.
    bool stopAllAtTheEnd;
};

TEST_F(SoundActionTest, TheSoundIsCutWhenTheActionStops) {
    const CutCase cases[] = {
        {"by its duration",
         [](Node* n) {
             SoundAction* a = SoundAction::create(kLongVoice, 1.0f);
             n->runAction(a);
             return a;
         },
         59, false},
        {"by a sequence moving on to its second step",
         [](Node* n) {
             SoundAction* a = SoundAction::create(kLongVoice, 1.0f);
             n->runAction(Sequence::create(a, DelayTime::create(5.0f)));
             return a;
         },
         59, false},
        {"by a sequence whose first step is a delay",
         [](Node* n) {
             SoundAction* a = SoundAction::create(kLongVoice, 0.5f);
             // The sound starts at 0.5 s and lasts 0.5 s, so it is cut at 1.0 s, again on frame
             // 60.
             n->runAction(Sequence::create(DelayTime::create(0.5f), a, DelayTime::create(5.0f)));
             return a;
         },
         59, false},
        {"by stopping every action of the node half-way",
         [](Node* n) {
             SoundAction* a = SoundAction::create(kLongVoice, 2.0f);
             n->runAction(a);
             return a;
         },
         30, true},
        {"by stopping a spawn it is part of",
         [](Node* n) {
             SoundAction* a = SoundAction::create(kLongVoice, 2.0f);
             // After 30 frames the 0.5 s delay is over, but the spawn goes on with its 2.0 s
             // sound, so that stopping it is what cuts the sound.
             n->runAction(Spawn::create(a, DelayTime::create(0.5f)));
             return a;
         },
         30, true},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case, so that a stop recorded for an earlier case cannot match
        // the id of this one.
        kestrel::testing::reset(AudioEngine::shared());
        // The reference keeps the action alive for the whole pass, whatever the node does with its
        // own.
        RefPtr<SoundAction> action = c.run(node);
        advanceFrames(c.playingFrames);
        const AudioEngine::EffectId id = action->getID();
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(AudioEngine::shared().isEffectPlaying(id));
        EXPECT_FALSE(stopped(id));
        if (c.stopAllAtTheEnd)
            node->stopAllActions();
        else
            advanceFrames(1);
        EXPECT_TRUE(stopped(id));
        EXPECT_FALSE(AudioEngine::shared().isEffectPlaying(id));
        // The sequences still have their 5 s delay running here; it must not go on into the next
        // case.
        node->stopAllActions();
    }
}

TEST_F(SoundActionTest, ASoundShorterThanTheActionEndsByItselfAndTheStopIsHarmless) {
    // "Tap button.mp3" is well under the 1 s the make-up studio gives it.
    const std::string tap = "Tap button.mp3";
    ASSERT_LT(AudioEngine::shared().soundLength(tap), 1.0f);
    RefPtr<SoundAction> action = SoundAction::create(tap, 1.0f);
    node->runAction(action.get());
    const AudioEngine::EffectId id = action->getID();
    // Something else plays meanwhile; the late stop must leave it alone.
    advanceSeconds(0.9);
    EXPECT_FALSE(AudioEngine::shared().isEffectPlaying(id));
    const AudioEngine::EffectId other = AudioEngine::shared().playEffect(kLongVoice, false);
    // 0.9 s and 0.2 s make 1.1 s, past the action's 1.0 s, so its stop has come while the other
    // sound is still early in its 3 s.
    advanceSeconds(0.2);
    EXPECT_TRUE(AudioEngine::shared().isEffectPlaying(other));
}

TEST_F(SoundActionTest, AReversedOrClonedActionPlaysTheSameFileForTheSameTime) {
    RefPtr<SoundAction> original = SoundAction::create(kLongVoice, 1.5f);
    for (RefPtr<SoundAction> copy :
         {RefPtr<SoundAction>(original->reverse()), RefPtr<SoundAction>(original->clone())}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), original.get());
        EXPECT_EQ(copy->getFileName(), kLongVoice);
        EXPECT_EQ(copy->getDuration(), 1.5f);
        EXPECT_EQ(copy->describe(), "SoundAction");

        // Drops the events of the previous copy, so that the counts of one below belong to this
        // copy alone.
        AudioEngine::shared().clearEvents();
        node->runAction(copy.get());
        ASSERT_EQ(audioEvents(Kind::EffectPlay).size(), 1u);
        EXPECT_EQ(audioEvents(Kind::EffectPlay)[0].file, kLongVoice);
        // 1.5 s are 90 frames: no stop after 89, exactly one after the next.
        advanceFrames(89);
        EXPECT_TRUE(audioEvents(Kind::EffectStop).empty());
        advanceFrames(1);
        ASSERT_EQ(audioEvents(Kind::EffectStop).size(), 1u);
        EXPECT_EQ(audioEvents(Kind::EffectStop)[0].id, copy->getID());
    }
}

TEST_F(SoundActionTest, ANodeThatGoesAwayCutsItsSound) {
    RefPtr<SoundAction> action = SoundAction::create(kLongVoice, 2.0f);
    node->runAction(action.get());
    advanceSeconds(0.5);
    const AudioEngine::EffectId id = action->getID();
    // At 0.5 s both the 2.0 s action and the 3 s voice have time left, so only the removal can
    // silence the sound.
    node->removeFromParent();
    EXPECT_FALSE(AudioEngine::shared().isEffectPlaying(id));
}

TEST_F(SoundActionTest, ANegativeDurationCountsAsNone) {
    RefPtr<SoundAction> action = SoundAction::create(kLongVoice, -1.0f);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->getDuration(), 0.0f);
    node->runAction(action.get());
    // With a duration of 0 the action still starts, and a single frame is enough to end it and its
    // sound.
    advanceFrames(1);
    EXPECT_FALSE(AudioEngine::shared().isEffectPlaying(action->getID()));
}

}  // namespace
