/*
 * Checks a skeleton node from its files to its pixels: a small rig, an atlas and a page picture go
 * into the content folder, a node is made from them, and frames are stepped while its tracks,
 * bones, slots and drawn pixels are read back. A track plays one entry with a queue behind it, so
 * the timing tests stop just before and just after a change-over. The numbers of the rig, the
 * atlas, the page and the probe points hang together: a change to one means working out the others
 * again.
 */
#include <gtest/gtest.h>

#include <string>

#include "FxTestSupport.h"
#include "kestrel/Layer.h"
#include "kestrel/SkeletonAnimation.h"

using namespace kestrel;
using fx_test::near;
using fx_test::pixelAt;
using fx_test::show;

namespace {

// A root with an arm; four slots showing pictures of one page: a plain one,
// one tinted by its slot, one stored turned on the page and one packed
// without its blank margins.
const char* kSkeleton = R"({
  "skeleton": {"width": 200, "height": 100},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 60, "y": 20, "length": 40}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "box"},
    {"name": "hand", "bone": "arm", "attachment": "dot", "color": "ff0000ff"},
    {"name": "flag", "bone": "root", "attachment": "turned"},
    {"name": "corner", "bone": "root", "attachment": "trim"}
  ],
  "skins": [{"name": "default", "attachments": {
    "body": {"box": {"x": 0, "y": 50, "width": 32, "height": 64}},
    "hand": {"dot": {"x": 40, "width": 10, "height": 10}},
    "flag": {"turned": {"x": -100, "y": 50, "width": 16, "height": 32}},
    "corner": {"trim": {"x": 100, "y": 50, "width": 20, "height": 20}}
  }}],
  "animations": {
    "Loop": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}}},
    "Once": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0},
                                             {"time": 0.25, "x": 10, "y": 0}]}}},
    "Long": {"slots": {"hand": {"attachment": [{"time": 0, "name": "dot"},
                                               {"time": 1.0, "name": null}]}}}
  }
})";

// The xy and size values must match the blocks that SetUp paints into fx.png. The turned region
// keeps its upright size of 8 by 16, though it takes up 16 by 8 on the page. The offset of the
// trimmed one counts from the left and the bottom, so its 10 by 10 of ink fills the top right
// quarter of a 20 by 20 picture.
const char* kAtlas = R"(
fx.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
box
  rotate: false
  xy: 0, 0
  size: 16, 32
  orig: 16, 32
  offset: 0, 0
  index: -1
dot
  rotate: false
  xy: 16, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
turned
  rotate: true
  xy: 32, 0
  size: 8, 16
  orig: 8, 16
  offset: 0, 0
  index: -1
trim
  rotate: false
  xy: 48, 0
  size: 10, 10
  orig: 20, 20
  offset: 10, 10
  index: -1
)";

const Color4 kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255), kYellow(255, 255, 0, 255),
    kGreen(0, 255, 0, 255), kRed(255, 0, 0, 255), kBlack(0, 0, 0, 255);

class SkeletonAnimationTest : public fx_test::FxFixture {
  protected:
    // The files must be in place before a test makes a node, since the node reads them by name.
    // The layer is run so that stepping and drawing reach the nodes put on it.
    void SetUp() override {
        FxFixture::SetUp();
        writeContent("rig.json", kSkeleton);
        writeContent("rig.atlas", kAtlas);
        // "turned" is 8 wide and 16 high, green over yellow; on the page it
        // lies a quarter turn clockwise, so its bottom (yellow) is on the left.
        writePicture("fx.png", 64, 32,
                     {{0, 0, 16, 32, kBlue},
                      {16, 0, 8, 8, kWhite},
                      {32, 0, 8, 8, kYellow},
                      {40, 0, 8, 8, kGreen},
                      {48, 0, 10, 10, kRed}});
        layer_ = Layer::create();
        runLayer(layer_);
    }

    SkeletonAnimation* add(float scale = 1) {
        SkeletonAnimation* s = SkeletonAnimation::createWithFile("rig.json", "rig.atlas", scale);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        // A point (x, y) of the skeleton is then drawn at (300 + x, 200 + y): the arm at (60, 20)
        // has its origin at (360, 220).
        s->setPosition(300, 200);
        layer_->addChild(s);
        return s;
    }

    // Lists the waiting entries in play order with a space after each, without the current one:
    // "Once Long(loop) " means two are waiting.
    static std::string queue(const SkeletonAnimation* s, int track) {
        std::string text;
        for (const auto& q : s->queuedAnimations(track))
            text += q.name + (q.loop ? "(loop)" : "") + " ";
        return text;
    }

    Layer* layer_ = nullptr;
};

TEST_F(SkeletonAnimationTest, ReadsAnimationsWithTheirLengths) {
    SkeletonAnimation* s = add();
    ASSERT_TRUE(s->isLoaded());
    EXPECT_EQ(s->animationNames(), (std::vector<std::string>{"Long", "Loop", "Once"}));
    // The length is the time of the last key: Loop has keys at 0 and 0.5, Once at 0 and 0.25, Long
    // at 0 and 1.
    EXPECT_FLOAT_EQ(s->animationDuration("Loop"), 0.5f);
    EXPECT_FLOAT_EQ(s->animationDuration("Once"), 0.25f);
    EXPECT_FLOAT_EQ(s->animationDuration("Long"), 1.0f);
    // An unknown name gives a negative length and not 0, so it differs from an animation whose
    // last key is at 0.
    EXPECT_LT(s->animationDuration("Nope"), 0);
    EXPECT_EQ(s->currentAnimationName(0), "");
    EXPECT_TRUE(s->queuedAnimations(0).empty());
}

TEST_F(SkeletonAnimationTest, AQueuedEntryFollowsOneCycleOfALoopingOne) {
    SkeletonAnimation* s = add();
    s->setAnimation(0, "Loop", true);
    s->addAnimation(0, "Once", false);
    EXPECT_EQ(s->currentAnimationName(0), "Loop");
    EXPECT_TRUE(s->isCurrentLooping(0));
    EXPECT_EQ(queue(s, 0), "Once ");
    // A frame is 1/60 s: 29 of them make 0.483 s, short of the 0.5 s cycle, and 31 make 0.517 s.
    advanceFrames(29);
    EXPECT_EQ(s->currentAnimationName(0), "Loop");
    advanceFrames(2);
    EXPECT_EQ(s->currentAnimationName(0), "Once");
    EXPECT_FALSE(s->isCurrentLooping(0));
    EXPECT_TRUE(s->queuedAnimations(0).empty());
    // The time past the end of the cycle carries into the new entry.
    EXPECT_NEAR(s->currentTrackTime(0), 1 / 60.0, 1e-4);

    // A non-looping entry that has ended stays on its track.
    advanceSeconds(2);
    EXPECT_EQ(s->currentAnimationName(0), "Once");
}

TEST_F(SkeletonAnimationTest, AQueuedEntryWaitsForANonLoopingOneAndItsDelay) {
    SkeletonAnimation* s = add();
    s->setAnimation(0, "Once", false);  // 0.25 s
    // The delay is added to the end of the current entry, so Loop is due at 0.25 + 0.25 = 0.5 s.
    // Counted from this call it would start at 0.25 s and the check after 29 frames would fail.
    s->addAnimation(0, "Loop", true, 0.25f);
    // This one waits for Loop, the entry queued before it, so it is due a cycle later, at 1.0 s.
    s->addAnimation(0, "Long", false);
    advanceFrames(29);
    EXPECT_EQ(s->currentAnimationName(0), "Once");
    advanceFrames(2);
    EXPECT_EQ(s->currentAnimationName(0), "Loop");
    EXPECT_EQ(queue(s, 0), "Long ");
    // The next waits for one whole cycle of the new entry.
    advanceFrames(28);
    EXPECT_EQ(s->currentAnimationName(0), "Loop");
    advanceFrames(2);
    EXPECT_EQ(s->currentAnimationName(0), "Long");
}

TEST_F(SkeletonAnimationTest, OnAnEmptyTrackAQueuedEntryStartsAtOnce) {
    SkeletonAnimation* s = add();
    s->addAnimation(1, "Loop", true, 0.5f);
    EXPECT_EQ(s->currentAnimationName(1), "Loop");
    EXPECT_TRUE(s->queuedAnimations(1).empty());

    s->setAnimation(0, "Loop", true);
    advanceFrames(5);
    // Loop has run for 5/60 s by now, and the next entry must not inherit that time.
    s->clearTrack(0);
    s->addAnimation(0, "Once", false);
    EXPECT_EQ(s->currentAnimationName(0), "Once");
    EXPECT_FLOAT_EQ(s->currentTrackTime(0), 0);
}

TEST_F(SkeletonAnimationTest, AnEntryQueuedLateStartsOnTheNextFrameAtItsBeginning) {
    // The title queues its blink 3 s into a 0.5 s loop.
    SkeletonAnimation* s = add();
    s->setAnimation(0, "Loop", true);
    advanceSeconds(3);
    s->addAnimation(0, "Long", false);
    EXPECT_EQ(s->currentAnimationName(0), "Loop");
    advanceFrames(1);
    EXPECT_EQ(s->currentAnimationName(0), "Long");
    // One frame and no more: counted from the end of Loop's first cycle at 0.5 s, the entry would
    // begin 2.5 s in, and a 1 s animation would be over before it showed.
    EXPECT_NEAR(s->currentTrackTime(0), 1 / 60.0, 1e-4) << "not 2.5 s into it";

    // With a delay the wait counts from the moment it was queued.
    advanceSeconds(3);
    // Long ended about 2 s ago but is still current. From this call 29 frames make 0.483 s and 31
    // make 0.517 s, on either side of the delay.
    s->addAnimation(0, "Once", false, 0.5f);
    advanceFrames(29);
    EXPECT_EQ(s->currentAnimationName(0), "Long");
    advanceFrames(2);
    EXPECT_EQ(s->currentAnimationName(0), "Once");
}

TEST_F(SkeletonAnimationTest, SetReplacesTheEntryAndItsQueue) {
    SkeletonAnimation* s = add();
    s->setAnimation(0, "Loop", true);
    s->addAnimation(0, "Once", false);
    s->addAnimation(0, "Long", true);
    EXPECT_EQ(queue(s, 0), "Once Long(loop) ");
    advanceFrames(10);
    // Takes effect at once, with no frame in between. Long was also waiting as a looping entry, so
    // a current entry that does not loop shows that it comes from this call and not from the
    // queue.
    s->setAnimation(0, "Long", false);
    EXPECT_EQ(s->currentAnimationName(0), "Long");
    EXPECT_FALSE(s->isCurrentLooping(0));
    EXPECT_TRUE(s->queuedAnimations(0).empty());
    EXPECT_FLOAT_EQ(s->currentTrackTime(0), 0);
}

TEST_F(SkeletonAnimationTest, HalfTheTimeScaleDoublesTheWait) {
    SkeletonAnimation* s = add();
    s->setTimeScale(0.5f);
    EXPECT_FLOAT_EQ(s->getTimeScale(), 0.5f);
    s->setAnimation(0, "Loop", true);
    s->addAnimation(0, "Once", false);
    // At half speed a frame adds 1/120 s to the track: 59 frames give 0.492 s, 61 give 0.508 s.
    advanceFrames(59);
    EXPECT_EQ(s->currentAnimationName(0), "Loop");
    EXPECT_NEAR(s->currentTrackTime(0), 59 / 120.0, 1e-4);
    advanceFrames(2);
    EXPECT_EQ(s->currentAnimationName(0), "Once");
}

TEST_F(SkeletonAnimationTest, ClearEmptiesTracksAndLeavesThePose) {
    SkeletonAnimation* s = add();
    s->setAnimation(0, "Loop", true);
    s->addAnimation(0, "Once", false);
    // Long has keys for the hand slot alone, so track 2 can play on without turning the arm that
    // is measured below.
    s->setAnimation(2, "Long", true);
    advanceFrames(15);
    const float turned = s->boneWorldRotation("arm");
    EXPECT_NEAR(turned, 45, 1.0);
    s->clearTrack(0);
    EXPECT_EQ(s->currentAnimationName(0), "");
    EXPECT_FALSE(s->isCurrentLooping(0));
    EXPECT_TRUE(s->queuedAnimations(0).empty());
    EXPECT_EQ(s->currentAnimationName(2), "Long") << "other tracks play on";
    advanceFrames(10);
    // Compared with the angle read before the clearing, about 45 degrees; a clear that also reset
    // the pose would give 0.
    EXPECT_FLOAT_EQ(s->boneWorldRotation("arm"), turned) << "nothing moves the arm now";
    s->clearTracks();
    EXPECT_EQ(s->currentAnimationName(2), "");
    s->clearTrack(7);  // a track that never played: nothing happens
}

TEST_F(SkeletonAnimationTest, AnUnknownNameIsLoggedAndChangesNothing) {
    SkeletonAnimation* s = add();
    s->setAnimation(0, "Loop", true);
    s->addAnimation(0, "Once", false);
    // A known name would drop the waiting Once and restart the track, so both the entry and its
    // queue are checked afterwards.
    s->setAnimation(0, "Sew", true);
    s->addAnimation(0, "Sew_EB", false);
    EXPECT_TRUE(log().contains("SkeletonAnimation: \"rig.json\" has no animation \"Sew\""));
    EXPECT_TRUE(log().contains("SkeletonAnimation: \"rig.json\" has no animation \"Sew_EB\""));
    EXPECT_EQ(s->currentAnimationName(0), "Loop");
    EXPECT_EQ(queue(s, 0), "Once ");
    s->addAnimation(3, "Nope", true);
    EXPECT_EQ(s->currentAnimationName(3), "");

    // The name is a known one, so the refusal can only be due to the negative track.
    s->setAnimation(-1, "Loop", true);
    s->addAnimation(-2, "Loop", true);
    EXPECT_TRUE(log().contains("set on track -1, which cannot exist"));
    EXPECT_TRUE(log().contains("add on track -2, which cannot exist"));
}

TEST_F(SkeletonAnimationTest, AnimationsPoseTheBonesAndTheSetUpPoseRestoresThem) {
    SkeletonAnimation* s = add();
    Point arm;
    ASSERT_TRUE(s->bonePosition("arm", arm));
    EXPECT_EQ(arm, Point(60, 20));
    EXPECT_FALSE(s->bonePosition("leg", arm));

    s->setAnimation(0, "Once", false);
    // 30 frames are 0.5 s, twice the length of Once. Its last x of 10 is added to the arm's set-up
    // x of 60.
    advanceFrames(30);
    ASSERT_TRUE(s->bonePosition("arm", arm));
    EXPECT_NEAR(arm.x, 70, 1e-3) << "held at the last key";

    s->setAnimation(1, "Long", false);
    advanceSeconds(1.1);
    EXPECT_EQ(s->slotAttachment("hand"), "") << "the last key hides the hand";
    // Clearing keeps the pose, so the arm is still at 70 and the hand still hidden when the set-up
    // calls begin.
    s->clearTracks();
    s->setBonesToSetupPose();
    ASSERT_TRUE(s->bonePosition("arm", arm));
    EXPECT_EQ(arm, Point(60, 20));
    EXPECT_EQ(s->slotAttachment("hand"), "") << "bones only";
    s->setSlotsToSetupPose();
    EXPECT_EQ(s->slotAttachment("hand"), "dot");

    s->setAnimation(0, "Loop", true);
    advanceFrames(15);
    EXPECT_NEAR(s->boneWorldRotation("arm"), 45, 1.0);
    advanceFrames(30);  // 0.75 s: a quarter into the second cycle
    EXPECT_NEAR(s->boneWorldRotation("arm"), 45, 1.0);
    // Loop stays on its track, so the check must come before another frame, which would turn the
    // arm again.
    s->setToSetupPose();
    EXPECT_FLOAT_EQ(s->boneWorldRotation("arm"), 0);

    // The load scale scales lengths and positions, not times.
    SkeletonAnimation* big = add(2);
    ASSERT_TRUE(big->bonePosition("arm", arm));
    EXPECT_EQ(arm, Point(120, 40));
    EXPECT_FLOAT_EQ(big->animationDuration("Loop"), 0.5f);
}

TEST_F(SkeletonAnimationTest, DrawsEachSlotsPictureOnItsBone) {
    add();
    const auto canvas = drawScene();
    struct Probe {
        int x, y;
        Color4 color;
        const char* what;
    };
    // Each point is the node's (300, 200) plus the rig's numbers. The body's middle is at y 250
    // and half its height is 32, so it ends at 282, just below the probe at 285. The hand lies 60
    // + 40 to the right and 20 up. The turned picture spans y 234 to 266, its colours meeting at
    // 250. The trimmed one spans (390, 240) to (410, 260), with ink from (400, 250) up and to the
    // right.
    const Probe probes[] = {
        {300, 250, kBlue, "the body, 32 x 64 about (300, 250)"},
        {300, 285, kBlack, "above the body"},
        {400, 220, kRed, "the white dot tinted by its slot, at the end of the arm"},
        {200, 258, kGreen, "the top of the turned picture"},
        {200, 242, kYellow, "its bottom"},
        {405, 255, kRed, "the packed quarter of the trimmed picture"},
        {395, 245, kBlack, "its blank margin"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(pixelAt(*canvas, p.x, p.y), p.color))
            << p.what << ": " << show(pixelAt(*canvas, p.x, p.y));
}

TEST_F(SkeletonAnimationTest, ThePoseMovesWhatIsDrawn) {
    SkeletonAnimation* s = add();
    // Without looping the arm is held at 90 degrees after 31 frames; a looping entry would be back
    // at about 3 degrees.
    s->setAnimation(0, "Loop", false);
    advanceFrames(31);
    // The arm has turned a quarter counter-clockwise about its origin (60,
    // 20): the hand at its end moves from (100, 20) to (60, 60).
    const auto canvas = drawScene();
    // (60, 60) plus the node's (300, 200). The check after it makes sure that the hand has left
    // its old place.
    EXPECT_TRUE(near(pixelAt(*canvas, 360, 260), kRed)) << show(pixelAt(*canvas, 360, 260));
    EXPECT_TRUE(near(pixelAt(*canvas, 400, 220), kBlack));

    // Node opacity and visibility reach the drawing.
    s->setVisible(false);
    EXPECT_TRUE(near(pixelAt(*drawScene(), 300, 250), kBlack));
}

TEST_F(SkeletonAnimationTest, ABrokenFileGivesAnEmptyNode) {
    writeContent("bad.json", "{ \"bones\": [ ");
    writeContent("nobones.json", R"({"bones": [], "slots": []})");
    // The bone b does exist, but after its child; only the order is wrong.
    writeContent("orphan.json", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})");
    writeContent("noslotbone.json", R"({"bones": [{"name": "a"}],
        "slots": [{"name": "s", "bone": "z"}]})");
    writeContent("strange.json", R"([1, 2, 3])");
    writeContent("empty.atlas", "");
    writeContent("badsize.atlas", "fx.png\nsize: a, b\n");
    writeContent("badxy.atlas", "fx.png\nsize: 64, 32\nbox\n  xy: 1\n");
    // Each case pairs one bad or absent file with a good partner, so the partner cannot cause the
    // message. The expected text is just a part of the log line.
    const struct {
        const char* json;
        const char* atlas;
        const char* line;
    } cases[] = {
        {"none.json", "rig.atlas", "cannot read \"none.json\": the file is missing"},
        {"rig.json", "none.atlas", "cannot read \"none.atlas\": the file is missing"},
        {"bad.json", "rig.atlas", "cannot read \"bad.json\": it is not valid JSON"},
        {"strange.json", "rig.atlas", "cannot read \"strange.json\": its root is not an object"},
        {"nobones.json", "rig.atlas", "cannot read \"nobones.json\": it has no bones"},
        {"orphan.json", "rig.atlas", "the parent \"b\" of the bone \"a\" is not defined before it"},
        {"noslotbone.json", "rig.atlas", "the slot \"s\" names the unknown bone \"z\""},
        {"rig.json", "empty.atlas", "cannot read \"empty.atlas\": it names no page"},
        {"rig.json", "badsize.atlas", "line 2: a page size that is not two numbers"},
        {"rig.json", "badxy.atlas", "line 4: xy is not two numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json + std::string(" + ") + c.atlas);
        log().clear();
        // A failed load still gives a node, and isLoaded is what tells it from a good one.
        SkeletonAnimation* s = SkeletonAnimation::createWithFile(c.json, c.atlas, 1);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(log().contains(c.line)) << (log().lines().empty() ? "" : log().lines()[0]);
        EXPECT_FALSE(s->isLoaded());
        s->setPosition(300, 200);
        layer_->addChild(s);
        // The calls that drive a good node must do nothing on an empty one, and it must still step
        // and draw.
        s->setAnimation(0, "Loop", true);
        s->addAnimation(0, "Loop", true);
        EXPECT_EQ(s->currentAnimationName(0), "");
        s->setToSetupPose();
        s->clearTracks();
        advanceFrames(3);
        EXPECT_TRUE(near(pixelAt(*drawScene(), 300, 250), kBlack));
        s->removeFromParent();
    }
}

TEST_F(SkeletonAnimationTest, ContentMistakesAreLoggedAndTheRestWorks) {
    // A region the atlas lacks, a region off its page and a timeline of an
    // unknown bone: logged, left out, and the skeleton still plays.
    writeContent("loose.json", R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root", "attachment": "gone"},
                {"name": "b", "bone": "root", "attachment": "far"},
                {"name": "c", "bone": "root", "attachment": "box"}],
      "skins": {"default": {"a": {"gone": {"width": 10, "height": 10}},
                            "b": {"far": {"width": 10, "height": 10}},
                            "c": {"box": {"width": 32, "height": 64}}}},
      "animations": {"Walk": {"bones": {"leg": {"rotate": [{"time": 2, "angle": 5}]}},
                              "events": [{"time": 3}]}}
    })");
    // The far region would run from (60, 30) to (70, 40) on a page of 64 by 32, and no region is
    // called gone, so only box can be drawn.
    writeContent("loose.atlas",
                 "fx.png\nsize: 64,32\nbox\n  xy: 0, 0\n  size: 16, 32\n"
                 "far\n  xy: 60, 30\n  size: 10, 10\n");
    SkeletonAnimation* s = SkeletonAnimation::createWithFile("loose.json", "loose.atlas", 1);
    ASSERT_TRUE(s->isLoaded());
    EXPECT_TRUE(log().contains("the atlas \"loose.atlas\" has no region \"gone\""));
    EXPECT_TRUE(log().contains("the region \"far\" lies outside its page"));
    EXPECT_TRUE(log().contains("names the unknown bone \"leg\""));
    // The key at 3 s belongs to an event, and the unknown bone's timeline ends at 2 s.
    EXPECT_FLOAT_EQ(s->animationDuration("Walk"), 3) << "every timeline's keys count";
    s->setPosition(300, 200);
    layer_->addChild(s);
    s->setAnimation(0, "Walk", true);
    advanceFrames(2);
    EXPECT_TRUE(near(pixelAt(*drawScene(), 300, 200), kBlue));
}

// The node here is never put on a stage, so the layer and the painted page of the other fixture
// are not needed.
class SkeletonAnimationBadInputTest : public EngineFixture {};

// Finding an animation's length walked the JSON by recursion, and the JSON
// reader takes any depth: 200,000 nested lists overflowed the stack.
TEST_F(SkeletonAnimationBadInputTest, ASkeletonAnimationNestedDeeplyReadsWithoutAStackOverflow) {
    const int depth = 200000;
    // The key at 2.5 s lies inside all the nested lists, while the bone's timeline beside them
    // ends at 1 s. A length of 2.5 therefore proves that the innermost value was reached.
    const std::string json =
        "{\"bones\":[{\"name\":\"root\"}],\"animations\":{\"deep\":{"
        "\"slots\":" +
        std::string(depth, '[') + "{\"time\":2.5}" + std::string(depth, ']') +
        ",\"bones\":{\"root\":{\"rotate\":[{\"time\":1,\"angle\":90}]}}}}}";
    writeContentFile("deep.json", json);
    writeContentFile("deep.atlas", "deep.png\nsize: 4, 4\n");
    RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithFile("deep.json", "deep.atlas"));
    ASSERT_TRUE(node);
    ASSERT_TRUE(node->isLoaded());
    // Every key time counts, however deep it lies.
    EXPECT_FLOAT_EQ(node->animationDuration("deep"), 2.5f);
    node->setAnimation(0, "deep", false);
    // Stepped by hand, since no stage updates the node. One second lands on the bone's single key,
    // so the angle is the full 90.
    node->update(1.0f);
    EXPECT_FLOAT_EQ(node->boneWorldRotation("root"), 90.0f);
}

}  // namespace
