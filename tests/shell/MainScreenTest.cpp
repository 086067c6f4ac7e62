/*
 * Steps the title screen frame by frame from entry and checks its layout, timed animations, host
 * calls, touches, buttons, back key and return visits. MainScreenTest::enter keeps the layer and
 * the frame it started on; advanceTo then moves to a time on that clock, so the marks in a test
 * are moments since entry and must rise. Sound, host and log records are shared and are often
 * cleared just before an action, so that what follows can be compared as a whole list. Settings
 * such as sound_flag are globals that outlive a scene. One test counts analytics hits on a local
 * server, and the last one feeds touches through the native entry point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CollectServer.h"
#include "ShellFixture.h"
#include "jni/NativeEntry.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Director.h"
#include "kestrel/HttpClient.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Scene.h"
#include "kestrel/SkeletonAnimation.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"
#include "kestrel/TouchDispatcher.h"
#include "kestrel/testing/HostStandIn.h"
#include "shell/AnalyticsSettings.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/LevelScreen.h"
#include "shell/Main_Screen.h"
#include "shell/RoundFadeTransition.h"

using namespace kestrel;
using Kind = AudioEngine::Event::Kind;

namespace {

const Point kTitleCentre(389, 805);
// Where the two buttons come to rest after sliding in; before that their menus wait at x -500 and
// these points are empty.
const Point kPlayAt(300, 458);
const Point kSoundAt(68, 494);

// An angle as the eye sees it, in -180..180.
float normalised(float degrees) {
    // fmod keeps the sign and drops whole turns: 730 gives 10, 350 gives 350 and then -10. Exactly
    // -180 becomes 180, so a half turn has one form.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

// Copies the first match into found, which may be null, and leaves it untouched when there is
// none. The copy is a snapshot: its dueIn does not count down as frames pass.
bool hasTimer(const std::vector<Scheduler::TimerInfo>& timers, TimerSelector selector,
              Scheduler::TimerInfo* found = nullptr) {
    for (const Scheduler::TimerInfo& timer : timers) {
        if (timer.selector == selector) {
            if (found) *found = timer;
            return true;
        }
    }
    return false;
}

// The title as the splash leaves the player: the splash's tune at 0.1, a
// sound setting on, and a look left over from earlier visits.
class MainScreenTest : public ComponentFixture {
  protected:
    // The base set-up comes first; the music and its volume are then put in place before a test
    // builds the title.
    void SetUp() override {
        ComponentFixture::SetUp();
        AudioEngine::shared().playMusic("Background_Sound.m4a", true);
        AudioEngine::shared().setMusicVolume(0.1f);
    }

    // Relies on the layer being the scene's first child; the static_cast does not check it.
    // Building the scene already starts the tune and resets the look, before the scene runs.
    Main_Screen* enter() {
        Scene* scene = Main_Screen::scene();
        title_ = static_cast<Main_Screen*>(scene->getChildren().front());
        runScene(scene);
        // Read after runScene, so that frame 0 is the moment the title is running.
        entryFrame_ = Director::shared().getTotalFrames();
        return title_;
    }

    // Frames since entry.
    long frame() const { return long(Director::shared().getTotalFrames() - entryFrame_); }
    // Runs frames until `seconds` after entry (rounded to a whole frame).
    void advanceTo(double seconds) {
        // At 60 frames a second 0.68 s becomes frame 41 and 0.72 s frame 43, one on either side of
        // 0.7 s. A time already passed runs no frames.
        const long target = std::lround(seconds * 60);
        while (frame() < target) advanceFrames(1);
    }

    // Having no registration with the touch dispatcher is how the title ignores touches; the menus
    // are not covered by this.
    bool touchesOn() const { return !registrationsOf(title_).empty(); }

    // Borrowed from the scene. A test that reads it after the title has left must retain it first.
    Main_Screen* title_ = nullptr;
    std::uint64_t entryFrame_ = 0;
};

// Tests that talk to a real socket on 127.0.0.1 (CTest label network).
class MainScreenNetworkTest : public MainScreenTest {};

// ---------------------------------------------------------------- the screen

struct SpriteRow {
    const char* what;
    // A pointer to a getter, so that one loop can check every row; it is called as
    // (title_->*row.get)().
    Sprite* (Main_Screen::*get)() const;
    const char* picture;
    Point position;
    float scaleX, scaleY;
    int z;
};

TEST_F(MainScreenTest, BuildsTheWorkshopAsItIsLaidOut) {
    enter();
    // Ring and title start at scale 0: they are in place from the first frame but stay unseen
    // until their timed steps grow them.
    const SpriteRow rows[] = {
        {"background", &Main_Screen::background, "MainScreen_bg.png", {384, 512}, 1, 1, 0},
        {"ring", &Main_Screen::ring, "MainScreen_round.png", {377, 817}, 0, 0, 0},
        {"title", &Main_Screen::title, "game_title_1.png", {389, 805}, 0, 0, 2},
        {"chair", &Main_Screen::chair, "MainScreen_chair.png", {561, 268}, 1, 1, 0},
        {"back hand", &Main_Screen::handBack, "hand_back.png", {438, 295}, 0.8f, 0.8f, 0},
        {"machine", &Main_Screen::machine, "MainScreen_mashine-1].png", {549, 178}, 1, 1, 0},
        {"working hand", &Main_Screen::handWork, "hand_work.png", {410, 258}, 0.8f, 0.8f, 2},
        {"hand", &Main_Screen::hand, "MainScreen_Hand.png", {662, 354}, 1, 1, 0},
        {"dress", &Main_Screen::dress, "MainSceen_dress.png", {348, 132}, 1, 1, 0},
    };
    for (const SpriteRow& row : rows) {
        SCOPED_TRACE(row.what);
        Sprite* sprite = (title_->*row.get)();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), title_);
        EXPECT_EQ(pictureOf(sprite), row.picture);
        EXPECT_EQ(sprite->getPosition(), row.position);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), row.scaleX);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), row.scaleY);
        EXPECT_EQ(sprite->getZOrder(), row.z);
    }

    // Each button alone in its menu, the menu off the left edge.
    struct ButtonRow {
        Menu* menu;
        MenuItemImage* item;
        int tag;
        float y;
        const char* picture;
    };
    for (const ButtonRow& row :
         {ButtonRow{title_->playMenu(), title_->playItem(), 101, 458, "MainScreen_play-button.png"},
          ButtonRow{title_->soundMenu(), title_->soundItem(), 103, 494,
                    "MainScreen_sound-on.png"}}) {
        SCOPED_TRACE(row.tag);
        ASSERT_NE(row.menu, nullptr);
        EXPECT_EQ(row.menu->getParent(), title_);
        // The menu is what slides in from x -500. The item sits at the menu's origin, so it
        // travels along and its own position stays free for the hops.
        EXPECT_EQ(row.menu->getPosition(), Point(-500, row.y));
        EXPECT_EQ(row.menu->getZOrder(), 0);
        ASSERT_EQ(row.menu->getChildrenCount(), 1u);
        EXPECT_EQ(row.menu->getChildren().front(), row.item);
        EXPECT_EQ(row.item->getTag(), row.tag);
        EXPECT_EQ(row.item->getPosition(), Point(0, 0));
        EXPECT_FLOAT_EQ(row.item->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(row.item->getScaleY(), 0.9f);
        EXPECT_EQ(normalPictureOf(row.item), row.picture);
        // With the sound on, the pressed look uses the same picture as the normal one.
        EXPECT_EQ(pictureOf(row.item->getSelectedImage()), row.picture);
    }

    SkeletonAnimation* girl = title_->girl();
    ASSERT_NE(girl, nullptr);
    EXPECT_TRUE(girl->isLoaded());
    EXPECT_EQ(girl->getPosition(), Point(526, 53));
    EXPECT_EQ(girl->getAnchorPoint(), Point(0.5f, 0));
    EXPECT_FLOAT_EQ(girl->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(girl->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(girl->getTimeScale(), 1.0f);
    EXPECT_EQ(girl->currentAnimationName(0), "Sew");
    EXPECT_TRUE(girl->isCurrentLooping(0));
    EXPECT_TRUE(girl->queuedAnimations(0).empty());

    // Children in drawing order: by z, and by the order of adding among equal z.
    std::vector<Node*> children = title_->getChildren();
    // Nine sprites, two menus, the girl, two shines and the analytics node make 15. Fatal, because
    // the indices below reach 14.
    ASSERT_EQ(children.size(), 15u);
    EXPECT_NE(dynamic_cast<GoogleAnalytics*>(children[0]), nullptr);
    // Eleven children share z 0 and fill places 0 to 10, so the shine with z 1 comes at 11. The
    // two sprites with z 2 follow, and the shine with z 10 is last.
    auto* shineLow = dynamic_cast<ParticleSystem*>(children[11]);
    auto* shineHigh = dynamic_cast<ParticleSystem*>(children[14]);
    // The first entry is compared with itself; it is there to keep the places aligned, and its
    // type was checked above.
    const std::vector<Node*> expected = {children[0],
                                         title_->background(),
                                         title_->ring(),
                                         title_->playMenu(),
                                         title_->soundMenu(),
                                         title_->chair(),
                                         girl,
                                         title_->handBack(),
                                         title_->machine(),
                                         title_->hand(),
                                         title_->dress(),
                                         shineLow,
                                         title_->title(),
                                         title_->handWork(),
                                         shineHigh};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(children[i], expected[i]) << i;
    struct ShineRow {
        ParticleSystem* shine;
        Point at;
        int z;
    };
    for (const ShineRow& row :
         {ShineRow{shineLow, {205, 695}, 1}, ShineRow{shineHigh, {370, 150}, 10}}) {
        ASSERT_NE(row.shine, nullptr) << row.z;
        EXPECT_EQ(row.shine->descriptionFile(), "shineOnChandelier.plist");
        EXPECT_TRUE(row.shine->isLoaded());
        EXPECT_TRUE(row.shine->isActive());
        EXPECT_EQ(row.shine->getPosition(), row.at);
        EXPECT_EQ(row.shine->getZOrder(), row.z);
        EXPECT_FLOAT_EQ(row.shine->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(row.shine->getScaleY(), 1.0f);
    }

    EXPECT_EQ(title_->getPosition(), Point(0, 0));
    EXPECT_FLOAT_EQ(title_->getScaleX(), 1.0f);
    EXPECT_EQ(title_->getAnchorPoint(), Point(0.5f, 1.0f));
    EXPECT_EQ(runningScene()->getChildrenCount(), 1u);
}

TEST_F(MainScreenTest, WithTheSoundOffTheButtonShowsItsOffPicture) {
    // Must be set before entry, since the picture is chosen while the button is being built.
    sound_flag = 0;
    enter();
    EXPECT_EQ(normalPictureOf(title_->soundItem()), "MainScreen_sound-off.png");
    // The pressed picture stays the on one, so it differs from the normal picture in this state.
    EXPECT_EQ(pictureOf(title_->soundItem()->getSelectedImage()), "MainScreen_sound-on.png");
    EXPECT_EQ(sound_flag, 0);
}

TEST_F(MainScreenTest, EntryStartsTheTuneAndTheMachineAndANewLook) {
    wearAnOldLook();
    // Set as a marker: it must come through an entry that resets the rest of the look.
    isLipstickChange[4] = true;
    // Drops the music start and the volume change made by SetUp, so that the two events below come
    // from the title.
    AudioEngine::shared().clearEvents();

    enter();
    expectANewLook();
    EXPECT_TRUE(isLipstickChange[4]);  // the make-up studio's own record stays
    // A global that entry leaves alone, so the test puts it back itself.
    isLipstickChange[4] = false;

    const std::vector<AudioEngine::Event> events = audioEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::MusicPlay);
    EXPECT_EQ(events[0].file, "MUSIC.mp3");
    EXPECT_TRUE(events[0].loop);
    EXPECT_EQ(events[1].kind, Kind::EffectPlay);
    EXPECT_EQ(events[1].file, "sewing machine tap.mp3");
    EXPECT_TRUE(events[1].loop);
    // The event list above holds no volume change either: the title takes over the volume it
    // finds.
    EXPECT_FLOAT_EQ(AudioEngine::shared().musicVolume(), 0.1f);  // as the splash left it

    EXPECT_TRUE(touchesOn());
    EXPECT_TRUE(backKeyOn(title_));

    // The machine keeps tapping: it loops until something stops the effects.
    advanceTo(20);
    ASSERT_EQ(AudioEngine::shared().playingEffects().size(), 1u);
    EXPECT_EQ(AudioEngine::shared().playingEffects()[0].file, "sewing machine tap.mp3");
    EXPECT_TRUE(AudioEngine::shared().isMusicPlaying());
}

TEST_F(MainScreenNetworkTest, EachEntrySendsOneScreenViewHit) {
    CollectServer server;
    // The order matters: the server must be up before its host can be named, and the override must
    // be set and started before an entry sends its hit.
    AnalyticsSettings settings = AnalyticsSettings::fromBuild();
    settings.host = server.host();
    AnalyticsSettings::setOverride(settings);
    AnalyticsSettings::start();

    enter();
    // Back to the title through the fade, as the chooser's way home does it.
    Director::shared().replaceScene(RoundFadeTransition::create(1.5f, Main_Screen::scene()));
    // The second title enters on this frame, at the start of the fade, and sends its own hit then.
    advanceFrames(1);
    HttpClient& client = HttpClient::shared();
    // Waits in real time, up to 15 s, as the requests go over a socket that frame stepping does
    // not drive.
    ASSERT_TRUE(client.waitUntilIdle(15.0));
    advanceFrames(1);  // the completions arrive on the main thread

    const std::vector<std::string> targets = server.targets();
    ASSERT_EQ(targets.size(), 2u);
    for (const std::string& target : targets) {
        // The ampersands on both sides pin the whole value, so a longer screen name would not
        // pass.
        EXPECT_NE(target.find("&cd=VelvetineMainScreen&"), std::string::npos) << target;
        EXPECT_NE(target.find("sr=768x1024&"), std::string::npos) << target;
    }
    EXPECT_EQ(log().count("Success. Thank You"), 2u);

    // Undone in this order so that no request is left running when the server goes out of scope
    // and later tests do not inherit its host.
    client.shutdown();
    AnalyticsSettings::clearOverride();
    AnalyticsSettings::start();
}

// ---------------------------------------------------------------- the timeline

TEST_F(MainScreenTest, TheButtonsWaitOffScreenAndArriveWithAnElasticOvershoot) {
    enter();
    // Frame 117, three frames before the slide starts at 2.0 s.
    advanceTo(1.95);
    EXPECT_EQ(title_->playMenu()->getPosition(), Point(-500, 458));
    EXPECT_EQ(title_->soundMenu()->getPosition(), Point(-500, 494));

    // Where they will stand, nothing answers yet.
    AudioEngine::shared().clearEvents();
    tap(kPlayAt);
    tap(kSoundAt);
    EXPECT_TRUE(audioEvents().empty());
    EXPECT_EQ(sound_flag, 1);
    // The button is enabled the whole time; the taps miss because it is still off the screen.
    EXPECT_TRUE(title_->playItem()->isEnabled());
    EXPECT_TRUE(backKeyOn(title_));

    advanceTo(2.0);
    // Starts below the waiting place of -500, so the first sampled frame replaces it.
    float playMax = -1000, soundMax = -1000;
    // Frame 180 is 3.0 s, the end of the slide. Sampling every frame is what catches the
    // overshoot, which the end position alone would hide.
    while (frame() < 180) {
        advanceFrames(1);
        playMax = std::max(playMax, title_->playMenu()->getPositionX());
        soundMax = std::max(soundMax, title_->soundMenu()->getPositionX());
        EXPECT_FLOAT_EQ(title_->playMenu()->getPositionY(), 458);
        EXPECT_FLOAT_EQ(title_->soundMenu()->getPositionY(), 494);
    }
    // The peak must pass the resting place by more than 10 points; a plain slide would stop at
    // 300.
    EXPECT_GT(playMax, 300 + 10);  // past the mark, then back
    EXPECT_GT(soundMax, 68 + 10);
    EXPECT_EQ(title_->playMenu()->getPosition(), Point(300, 458));
    EXPECT_EQ(title_->soundMenu()->getPosition(), Point(68, 494));

    // The ring shows and turns from the same moment.
    EXPECT_FLOAT_EQ(title_->ring()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(title_->ring()->getScaleY(), 1.0f);
}

TEST_F(MainScreenTest, TheRingAppearsAtTwoSecondsAndTurnsForEver) {
    enter();
    // Rounds to frame 119, the last one before the ring appears.
    advanceTo(1.98);
    EXPECT_FLOAT_EQ(title_->ring()->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(title_->ring()->getRotation(), 0.0f);
    advanceTo(2.0 + 5.5);
    // 720 degrees from 0 is one turn of 11 s.
    EXPECT_NEAR(title_->ring()->getRotation(), 180.0f, 1.0f);
    // 16.5 s into the turning is a turn and a half, so fmod gives 180 again whether or not the raw
    // angle keeps its whole turns.
    advanceTo(2.0 + 11 + 5.5);
    EXPECT_NEAR(std::fmod(title_->ring()->getRotation(), 360.0f), 180.0f, 1.0f);
}

TEST_F(MainScreenTest, ThePlayButtonRocksByTwoDegrees) {
    enter();
    advanceTo(2.0);
    struct Mark {
        double t;
        float rotation;
    };
    // Linear rotate-by steps, one second each: -2, +2, +2, -2.
    for (Mark m :
         {Mark{2.5, -1}, Mark{3.0, -2}, Mark{4.0, 0}, Mark{5.0, 2}, Mark{6.0, 0}, Mark{6.5, -1}}) {
        // The steps add up to nothing, so a cycle of four seconds ends where it began: 0 at 6.0 s,
        // and -1 again at 6.5 s. A sum other than zero would make the button drift.
        advanceTo(m.t);
        EXPECT_NEAR(title_->playItem()->getRotation(), m.rotation, 0.05f) << m.t;
    }
}

TEST_F(MainScreenTest, TheTitleTurnsAndGrowsFromHalfASecond) {
    enter();
    advanceTo(0.49);
    EXPECT_FLOAT_EQ(title_->title()->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(title_->title()->getRotation(), 0.0f);
    // Its box is empty while it has no size: a tap finds nothing.
    tap(kTitleCentre);
    // A tap that hits the title switches its touches off, so touches still being on proves the
    // miss.
    EXPECT_TRUE(touchesOn());

    advanceTo(0.75);
    // The growth lasts 1 s from 0.5 s, so a quarter of it is done. The two turns take half that
    // time, which is why they are over at 1.0 s while the scale is only 0.5.
    EXPECT_NEAR(title_->title()->getScaleX(), 0.25f, 0.01f);
    EXPECT_NEAR(title_->title()->getScaleY(), 0.25f, 0.01f);
    EXPECT_NEAR(title_->title()->getRotation(), 360.0f, 1.0f);  // halfway through two turns
    advanceTo(1.0);
    EXPECT_NEAR(std::fmod(title_->title()->getRotation(), 360.0f), 0.0f, 0.01f);
    EXPECT_NEAR(title_->title()->getScaleX(), 0.5f, 0.01f);
    advanceTo(1.5);
    EXPECT_FLOAT_EQ(title_->title()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(title_->title()->getScaleY(), 1.0f);
    // No action is left between the arrival and the pulse that starts at 3.5 s.
    EXPECT_TRUE(actionsOf(title_->title()).empty());
}

TEST_F(MainScreenTest, AtPointSevenSecondsTheHostShowsItsPopupAndMoreButton) {
    enter();
    advanceTo(0.68);
    EXPECT_TRUE(HostStandIn::instance().calls().empty());
    advanceTo(0.72);
    const std::vector<HostCall> calls = HostStandIn::instance().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "mainScreenTrue");
    EXPECT_EQ(calls[1].method, "showMore");
    for (const HostCall& call : calls) {
        EXPECT_EQ(call.classPath, "com/quillmoss/velvetine/velvetine");
        // The JNI form for a method that takes nothing and returns an object of that class.
        EXPECT_EQ(call.signature, "()Lcom/quillmoss/velvetine/velvetine;");
    }
    Scheduler::TimerInfo touchOn{};
    ASSERT_TRUE(hasTimer(timersOf(title_), timerSelector(&Main_Screen::touch_On), &touchOn));
    // The step at 0.7 s schedules touch_On 2 s later, for 2.7 s; at 0.72 s about 1.98 s of that is
    // left.
    EXPECT_NEAR(touchOn.dueIn, 2.0 - 0.02, 0.02);
    EXPECT_EQ(touchOn.callsLeft, 1u);

    // The one-shot has fired and gone. Touches were on already, so here it changes nothing that
    // can be seen.
    advanceTo(2.72);
    EXPECT_FALSE(hasTimer(timersOf(title_), timerSelector(&Main_Screen::touch_On)));
    EXPECT_TRUE(touchesOn());
    advanceTo(10);
    EXPECT_EQ(HostStandIn::instance().calls().size(), 2u);  // once per entry
}

TEST_F(MainScreenTest, TheGirlBlinksAtThreeSecondsAndEveryFourAfter) {
    enter();
    SkeletonAnimation* girl = title_->girl();
    for (double start : {3.0, 7.0, 11.0}) {
        SCOPED_TRACE(start);
        // One frame before the blink nothing may be queued; this pins the start and shows that the
        // last round left the queue empty.
        advanceTo(start - 0.02);
        EXPECT_EQ(girl->currentAnimationName(0), "Sew");
        EXPECT_TRUE(girl->queuedAnimations(0).empty());
        advanceTo(start);
        // "Sew" has long played its length, so the blink follows at once.
        const auto queued = girl->queuedAnimations(0);
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].name, "Sew_EB");
        EXPECT_FALSE(queued[0].loop);
        EXPECT_FLOAT_EQ(queued[0].delay, 0.0f);
        advanceTo(start + 0.1);
        EXPECT_EQ(girl->currentAnimationName(0), "Sew_EB");
        EXPECT_FALSE(girl->isCurrentLooping(0));

        // Rounds to the frame before the return is queued, 0.8 s after the blink began. "Sew" goes
        // in as a loop again, or the girl would stop sewing after one pass.
        advanceTo(start + 0.78);
        EXPECT_TRUE(girl->queuedAnimations(0).empty());
        advanceTo(start + 0.8);
        const auto back = girl->queuedAnimations(0);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].name, "Sew");
        EXPECT_TRUE(back[0].loop);
        advanceTo(start + 1.0);
        EXPECT_EQ(girl->currentAnimationName(0), "Sew");
        EXPECT_TRUE(girl->isCurrentLooping(0));
    }
}

TEST_F(MainScreenTest, TheTitlePulsesAndSwaysFromThreeAndAHalfSecondsInCyclesOfThreePointThree) {
    // From 3.5 s: up to 1.1 by 3.7, three sways of 0.4 s by 4.9, upright by 5.1, scale 1 by 5.3,
    // rest until 6.8, where the next cycle starts. So 7.2 repeats 3.9, and 10.1 begins the third
    // cycle.
    enter();
    Sprite* title = title_->title();
    struct Mark {
        double t;
        float scale, rotation;
    };
    // Scale to 1.1; three sways to 10 and -10; back to 0; scale to 1; 1.5 s still.
    const Mark marks[] = {
        {3.48, 1.0f, 0},  {3.6, 1.05f, 0}, {3.7, 1.1f, 0},   {3.9, 1.1f, 10},
        {4.1, 1.1f, -10}, {4.3, 1.1f, 10}, {4.9, 1.1f, -10}, {5.0, 1.1f, -5},
        {5.1, 1.1f, 0},   {5.3, 1.0f, 0},  {6.78, 1.0f, 0},  {6.9, 1.05f, 0},
        {7.0, 1.1f, 0},   {7.2, 1.1f, 10}, {10.1, 1.0f, 0},  {10.3, 1.1f, 0},
    };
    for (const Mark& m : marks) {
        advanceTo(m.t);
        // Scaling by 0.1 in 0.2 s moves about 0.008 a frame, so this allows one frame of slip.
        EXPECT_NEAR(title->getScaleX(), m.scale, 0.011f) << m.t;
        EXPECT_NEAR(title->getScaleY(), m.scale, 0.011f) << m.t;
        // The title may still carry the two whole turns of its arrival, hence normalised. The
        // tolerance is tighter than for the scale: the slowest sway moves about 0.83 degrees a
        // frame.
        EXPECT_NEAR(normalised(title->getRotation()), m.rotation, 0.35f) << m.t;
    }
}

TEST_F(MainScreenTest, TheSoundButtonHopsTwiceEveryFourSecondsFromNine) {
    enter();
    advanceTo(2.02);
    Scheduler::TimerInfo timer{};
    ASSERT_TRUE(hasTimer(timersOf(title_), timerSelector(&Main_Screen::button_Action), &timer));
    // The first run comes at 6.0 s and each run waits 3 s before hopping, so a timer of 4 s gives
    // hops at 9, 13 and 17 s.
    EXPECT_FLOAT_EQ(timer.interval, 4.0f);
    EXPECT_EQ(timer.callsLeft, kRepeatForever);

    advanceTo(5.98);
    EXPECT_TRUE(actionsOf(title_->soundItem()).empty());
    advanceTo(6.0);  // button_Action: a wait of 3 s, then the hops
    EXPECT_EQ(actionsOf(title_->soundItem()).size(), 1u);

    for (double hop : {9.0, 13.0, 17.0}) {
        SCOPED_TRACE(hop);
        advanceTo(hop);
        EXPECT_NEAR(title_->soundItem()->getPositionY(), 0.0f, 1e-3f);
        float highest = 0;
        int landings = 0;
        float previous = 0;
        // Watches the 30 frames in which both hops take place.
        while (frame() < std::lround((hop + 0.5) * 60)) {
            advanceFrames(1);
            const float y = title_->soundItem()->getPositionY();
            highest = std::max(highest, y);
            // Counts a landing when the height drops through 0.5. The margin above 0 keeps tiny
            // rounding differences on the ground from counting as hops.
            if (previous > 0.5f && y <= 0.5f) ++landings;
            previous = y;
            EXPECT_FLOAT_EQ(title_->soundItem()->getPositionX(), 0);
        }
        EXPECT_NEAR(highest, 15.0f, 0.5f);
        // Two landings tell two hops from one long one, which could reach the same height.
        EXPECT_EQ(landings, 2);
        EXPECT_NEAR(title_->soundItem()->getPositionY(), 0.0f, 1e-3f);
    }
}

TEST_F(MainScreenTest, TheSmallAnimationsRunForEver) {
    enter();
    Sprite* machine = title_->machine();
    // Kept to show that the first picture comes back as the same texture object, not as a fresh
    // load.
    Texture* first = machine->getTexture();
    advanceTo(0.05);
    EXPECT_EQ(pictureOf(machine), "MainScreen_mashine-1].png");
    // The pictures change every 0.1 s; the marks sit in the middle of each interval, so a frame of
    // rounding cannot matter.
    advanceTo(0.15);
    EXPECT_EQ(pictureOf(machine), "MainScreen_machine-2].png");
    advanceTo(0.25);
    EXPECT_EQ(pictureOf(machine), "MainScreen_mashine-1].png");
    EXPECT_EQ(machine->getTexture(), first);

    struct Mark {
        double t;
        Point work, back, dress;
        float hand;
    };
    // The hands go out for a second and back for a second: 410 to 405 and back, so 0.25 s gives
    // 408.75. The dress starts at 348 but returns to 350 and swings between 350 and 360 from then
    // on. The mark at 40 s shows that nothing drifts over twenty swings.
    const Mark marks[] = {
        {0.25, {408.75f, 258}, {436.5f, 295}, {351, 132.75f}, 0.95f},
        {0.5, {407.5f, 258}, {435, 295}, {354, 133.5f}, 0.9f},
        {1.0, {405, 258}, {432, 295}, {360, 135}, 1.0f},
        {1.5, {407.5f, 258}, {435, 295}, {355, 133.5f}, 0.9f},
        {2.0, {410, 258}, {438, 295}, {350, 132}, 1.0f},
        {3.0, {405, 258}, {432, 295}, {360, 135}, 1.0f},
        {40.0, {410, 258}, {438, 295}, {350, 132}, 1.0f},
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.t);
        advanceTo(m.t);
        EXPECT_NEAR(title_->handWork()->getPositionX(), m.work.x, 0.01f);
        EXPECT_NEAR(title_->handBack()->getPositionX(), m.back.x, 0.01f);
        EXPECT_NEAR(title_->dress()->getPositionX(), m.dress.x, 0.01f);
        EXPECT_NEAR(title_->dress()->getPositionY(), m.dress.y, 0.01f);
        EXPECT_NEAR(title_->hand()->getScaleX(), m.hand, 0.001f);
        EXPECT_NEAR(title_->hand()->getScaleY(), m.hand, 0.001f);
    }
}

// ---------------------------------------------------------------- touches

TEST_F(MainScreenTest, ATapOnTheTitleSquashesItAndTouchesStayOffUntilTouchOn) {
    enter();
    // The arrival ended at 1.5 s and the pulse has not begun, so the title stands still at full
    // size when it is tapped.
    advanceTo(1.6);
    tap(kTitleCentre);
    Sprite* title = title_->title();
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(title->getRotation(), 0.0f);
    EXPECT_FALSE(touchesOn());
    EXPECT_EQ(title_->lastTouchPoint(), kTitleCentre);

    // The one-shots pending from entry keep their first due times: touch_On
    // from title_Sound at 2.7 s, the title effect at 3.5 s.
    Scheduler::TimerInfo touchOn{}, effect{};
    const auto timers = timersOf(title_);
    ASSERT_TRUE(hasTimer(timers, timerSelector(&Main_Screen::touch_On), &touchOn));
    ASSERT_TRUE(hasTimer(timers, timerSelector(&Main_Screen::title_Effect), &effect));
    // 2.7 - 1.6 = 1.1 and 3.5 - 1.6 = 1.9. Had the tap restarted these timers, both would be about
    // 2 s away.
    EXPECT_NEAR(touchOn.dueIn, 1.1, 0.02);
    EXPECT_NEAR(effect.dueIn, 1.9, 0.02);

    advanceTo(1.8);
    EXPECT_NEAR(title->getScaleX(), 0.7f, 0.001f);
    EXPECT_NEAR(title->getScaleY(), 0.7f, 0.001f);
    advanceTo(2.1);
    const float before = title->getScaleX();
    // The squash reaches 0.7 at 1.8 s and the title grows back over 1 s; 0.3 s into that it has
    // regained 0.3 of the missing 0.3.
    EXPECT_NEAR(before, 0.7f + 0.3f * 0.3f, 0.01f);

    // A second tap meets no touch handler: the title grows on undisturbed.
    tap(kTitleCentre);
    advanceFrames(1);
    // A squash started again would make the title shrink here instead.
    EXPECT_GT(title->getScaleX(), before);
    EXPECT_EQ(title_->lastTouchPoint(), kTitleCentre);
    EXPECT_FALSE(touchesOn());

    // Frames 161 and 163 lie on either side of touch_On at 2.7 s, frame 162.
    advanceTo(2.68);
    EXPECT_FALSE(touchesOn());
    advanceTo(2.72);
    EXPECT_TRUE(touchesOn());

    advanceTo(3.48);
    EXPECT_TRUE(hasTimer(timersOf(title_), timerSelector(&Main_Screen::title_Effect)));
    advanceTo(3.52);
    EXPECT_FALSE(hasTimer(timersOf(title_), timerSelector(&Main_Screen::title_Effect)));
    EXPECT_GT(title->getScaleX(), 1.0f);  // the pulse has begun
}

TEST_F(MainScreenTest, ALaterTapBreaksThePulseAndBringsItBackTwoSecondsOn) {
    enter();
    // Past 3.5 s, so both one-shots left from entry have fired; the ones seen from here on are
    // scheduled by this tap.
    advanceTo(4.0);  // mid-sway
    Sprite* title = title_->title();
    ASSERT_NE(title->getRotation(), 0.0f);
    tap(kTitleCentre);
    // Set upright at once: a sway cut off halfway would otherwise leave the title tilted through
    // the squash.
    EXPECT_FLOAT_EQ(title->getRotation(), 0.0f);
    EXPECT_FALSE(touchesOn());
    advanceTo(4.2);
    EXPECT_NEAR(title->getScaleX(), 0.7f, 0.001f);
    advanceTo(5.2);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(title->getRotation(), 0.0f);
    EXPECT_FALSE(touchesOn());
    advanceTo(5.98);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f);
    EXPECT_FALSE(touchesOn());
    advanceTo(6.0);
    EXPECT_TRUE(touchesOn());
    // The pulse starts again together with the touches at 6.0 s; 0.1 s is half of its climb to
    // 1.1, hence 1.05.
    advanceTo(6.1);
    EXPECT_NEAR(title->getScaleX(), 1.05f, 0.011f);
}

TEST_F(MainScreenTest, TouchesElsewhereAreKeptAndTheirEndIsLogged) {
    enter();
    advanceTo(1.0);
    touchDown(Point(100, 200));
    EXPECT_EQ(title_->lastTouchPoint(), Point(100, 200));
    touchMove(Point(120, 210));
    EXPECT_EQ(title_->lastTouchPoint(), Point(120, 210));
    touchUp(Point(130, 220));
    // The release updates the kept point too, and the log line is written from that last place.
    EXPECT_EQ(title_->lastTouchPoint(), Point(130, 220));
    EXPECT_TRUE(log().contains("ccp(POSX*130,POSY*220)"));
    EXPECT_TRUE(touchesOn());
    // The title is still growing at 1.0 s, so exactly 0.5 means both that it was not squashed and
    // that the touch helpers let no frame pass.
    EXPECT_FLOAT_EQ(title_->title()->getScaleX(), 0.5f);
}

// ---------------------------------------------------------------- buttons

TEST_F(MainScreenTest, TheSoundButtonTurnsTheMusicOffSilentlyAndOnWithAClick) {
    enter();
    advanceTo(3.1);
    AudioEngine& audio = AudioEngine::shared();
    // A known level to compare with later, set before the clearing so that it does not count as an
    // event of the tap.
    audio.setEffectsVolume(1.0f);
    audio.clearEvents();
    MenuItemImage* item = title_->soundItem();

    tap(kSoundAt);
    {
        const auto events = audioEvents();
        // A single event: turning the sound off makes no click, and the music is silenced by its
        // volume, not stopped.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, Kind::MusicVolume);
        EXPECT_FLOAT_EQ(events[0].volume, 0.0f);
    }
    EXPECT_EQ(sound_flag, 0);
    EXPECT_EQ(normalPictureOf(item), "MainScreen_sound-off.png");
    EXPECT_EQ(item->getTag(), 103);
    // The flip: to nothing across and back in 0.2 s.
    advanceFrames(6);
    // Halfway through the flip the button has no width. It passes through a height of 1 here and
    // comes back to its resting 0.9.
    EXPECT_NEAR(item->getScaleX(), 0.0f, 1e-3f);
    EXPECT_NEAR(item->getScaleY(), 1.0f, 1e-3f);
    advanceFrames(6);
    EXPECT_NEAR(item->getScaleX(), 1.0f, 1e-3f);
    EXPECT_NEAR(item->getScaleY(), 0.9f, 1e-3f);
    // The effects play on: the machine still taps.
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
    ASSERT_EQ(audio.playingEffects().size(), 1u);
    EXPECT_EQ(audio.playingEffects()[0].file, "sewing machine tap.mp3");

    audio.clearEvents();
    tap(kSoundAt);
    {
        const auto events = audioEvents();
        ASSERT_EQ(events.size(), 2u);
        // The click comes before the volume change. It can be heard either way, since the button
        // leaves the effects volume alone.
        EXPECT_EQ(events[0].kind, Kind::EffectPlay);
        EXPECT_EQ(events[0].file, "Other button.mp3");
        EXPECT_FALSE(events[0].loop);
        EXPECT_EQ(events[1].kind, Kind::MusicVolume);
        // Full volume, not the 0.1 that the title was entered with.
        EXPECT_FLOAT_EQ(events[1].volume, 1.0f);
    }
    EXPECT_EQ(sound_flag, 1);
    EXPECT_EQ(normalPictureOf(item), "MainScreen_sound-on.png");
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
    EXPECT_EQ(audio.musicFile(), "MUSIC.mp3");
    // The tune ran on at volume 0 all the while, so turning the sound on does not start it again.
    EXPECT_TRUE(audio.isMusicPlaying());
    // The title's own touches are not the button's concern.
    EXPECT_TRUE(touchesOn());
    EXPECT_TRUE(backKeyOn(title_));
}

TEST_F(MainScreenTest, PlayBurstsAndFadesToTheChooser) {
    enter();
    advanceTo(3.1);
    AudioEngine& audio = AudioEngine::shared();
    audio.clearEvents();
    Scene* titleScene = runningScene();
    // The fade drops the title when it ends; without these two references the checks on titleScene
    // and title_ at the end would read freed objects.
    titleScene->retain();
    title_->retain();
    const std::size_t childrenBefore = title_->getChildrenCount();

    tap(kPlayAt);
    {
        const auto events = audioEvents();
        ASSERT_EQ(events.size(), 2u);
        // Stops the machine's loop first; the other way round the burst's own sound would be cut
        // off.
        EXPECT_EQ(events[0].kind, Kind::EffectStopAll);
        EXPECT_EQ(events[1].kind, Kind::EffectPlay);
        EXPECT_EQ(events[1].file, "particle.mp3");
        EXPECT_FALSE(events[1].loop);
    }
    ASSERT_EQ(audio.playingEffects().size(), 1u);  // the machine is silent
    EXPECT_EQ(audio.playingEffects()[0].file, "particle.mp3");

    MenuItemImage* play = title_->playItem();
    EXPECT_FALSE(play->isEnabled());
    EXPECT_FLOAT_EQ(play->getRotation(), 0.0f);
    EXPECT_FALSE(touchesOn());
    EXPECT_FALSE(backKeyOn(title_));

    ASSERT_EQ(title_->getChildrenCount(), childrenBefore + 1);
    // Its z of 20 is above the upper shine's 10, which puts it last in drawing order.
    auto* burst = dynamic_cast<ParticleSystem*>(title_->getChildren().back());
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->descriptionFile(), "Tool_Completion_Particle.plist");
    EXPECT_EQ(burst->getPosition(), Point(300, 458));
    EXPECT_EQ(burst->getZOrder(), 20);
    EXPECT_FLOAT_EQ(burst->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(burst->getScaleY(), 1.0f);
    EXPECT_TRUE(burst->isActive());

    // The press: 0.7 in 0.2 s, back to 1 x 0.9 in 0.2 s; the rocking is over.
    advanceFrames(12);
    EXPECT_NEAR(play->getScaleX(), 0.7f, 1e-3f);
    EXPECT_NEAR(play->getScaleY(), 0.7f, 1e-3f);
    advanceFrames(12);
    EXPECT_NEAR(play->getScaleX(), 1.0f, 1e-3f);
    EXPECT_NEAR(play->getScaleY(), 0.9f, 1e-3f);
    EXPECT_FLOAT_EQ(play->getRotation(), 0.0f);

    // A second press finds the button disabled; the back key is off.
    audio.clearEvents();
    tap(kPlayAt);
    backKey();
    EXPECT_TRUE(audioEvents().empty());
    EXPECT_FALSE(log().contains("Open Web View"));
    EXPECT_EQ(title_->getChildrenCount(), childrenBefore + 1);

    // 0.9 s after the press the fade begins, towards the chooser.
    advanceTo(3.1 + 0.88);
    EXPECT_EQ(runningScene(), titleScene);
    advanceTo(3.1 + 0.92);
    auto* fade = dynamic_cast<RoundFadeTransition*>(runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.5f);
    EXPECT_EQ(fade->getOutgoingScene(), titleScene);
    Scene* chooser = fade->getIncomingScene();
    ASSERT_EQ(chooser->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LevelScreen*>(chooser->getChildren().front()), nullptr);

    // The fade ends at 5.5 s; a little more makes sure the chooser has taken over.
    advanceTo(3.1 + 0.9 + 1.55);
    EXPECT_EQ(runningScene(), chooser);
    EXPECT_FALSE(titleScene->isRunning());
    EXPECT_FALSE(title_->isRunning());
    // Leaving the screen must clear its timers and actions, even the endless ones, or they would
    // go on driving a layer that is no longer shown.
    EXPECT_TRUE(timersOf(title_).empty());
    EXPECT_TRUE(actionsOf(title_->title()).empty());
    EXPECT_TRUE(actionsOf(title_->ring()).empty());
    // Gives back the two references taken above; the layer may be freed here, so nothing reads it
    // afterwards.
    title_->release();
    titleScene->release();
}

// The touch_On a title tap leaves pending must not bring touches back once
// play was pressed: the title is on its way out.
TEST_F(MainScreenTest, AfterPlayTouchesStayOffThoughATitleTapLeftATouchOnPending) {
    enter();
    advanceTo(3.2);
    tap(kTitleCentre);  // touches off, back on at 5.2 s
    ASSERT_FALSE(touchesOn());
    advanceTo(4.5);
    tap(kPlayAt);  // the fade starts at 5.4 s
    // Play removes the pending one-shot itself; switching touches off would not be enough, as the
    // timer would switch them on again at 5.2 s.
    EXPECT_FALSE(hasTimer(timersOf(title_), timerSelector(&Main_Screen::touch_On)));
    // Chosen between 5.2 s, when touches would have come back, and 5.4 s, when the fade begins.
    advanceTo(5.3);
    EXPECT_FALSE(touchesOn());
    const float scale = title_->title()->getScaleX();
    tap(kTitleCentre);
    advanceFrames(1);
    // Unchanged a frame later, so the tap did not squash the title, nor is a pulse running.
    EXPECT_FLOAT_EQ(title_->title()->getScaleX(), scale);
    EXPECT_EQ(title_->lastTouchPoint(), kTitleCentre);  // from the first tap
    advanceTo(5.45);
    EXPECT_NE(dynamic_cast<RoundFadeTransition*>(runningScene()), nullptr);
    EXPECT_FALSE(touchesOn());
}

TEST_F(MainScreenTest, TheBackKeyOnlyStopsTheMachineAndAsksForTheActivity) {
    enter();
    // The title is still growing at this point, which lets the test see below that its animation
    // goes on after the key press.
    advanceTo(1.0);
    AudioEngine::shared().clearEvents();
    clearHost();
    log().clear();
    Scene* scene = runningScene();
    const std::size_t timers = timersOf(title_).size();
    const float titleScale = title_->title()->getScaleX();

    backKey();
    // A reference to the live log, so it has to be read before the log is cleared further down.
    const std::vector<std::string>& lines = log().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Open Web View......"), std::string::npos);
    EXPECT_NE(lines[1].find("Back Key Click"), std::string::npos);

    const std::vector<HostCall> calls = HostStandIn::instance().calls();
    // One call, getInstance: the title asks for the activity and nothing more.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].classPath, "com/quillmoss/velvetine/velvetine");
    EXPECT_EQ(calls[0].method, "getInstance");
    EXPECT_EQ(calls[0].signature, "()Lcom/quillmoss/velvetine/velvetine;");

    const auto events = audioEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::EffectStopAll);
    EXPECT_TRUE(AudioEngine::shared().playingEffects().empty());
    // The tune goes on; stopping the effects does not reach the music.
    EXPECT_TRUE(AudioEngine::shared().isMusicPlaying());

    // Everything else goes on.
    EXPECT_EQ(runningScene(), scene);
    EXPECT_EQ(timersOf(title_).size(), timers);
    EXPECT_TRUE(touchesOn());
    EXPECT_TRUE(backKeyOn(title_));
    advanceFrames(1);
    EXPECT_GT(title_->title()->getScaleX(), titleScale);
    // Unlike on the level chooser, the back key here leads to no other screen.
    EXPECT_FALSE(Director::shared().isSceneChangePending());
    advanceTo(3.1);
    EXPECT_EQ(title_->playMenu()->getPosition(), Point(300, 458));

    // A host that lacks the method changes nothing for the title.
    HostStandIn::instance().failLookup("com/quillmoss/velvetine/velvetine", "getInstance");
    log().clear();
    backKey();
    // The handler must run to its end even when the lookup fails.
    EXPECT_EQ(log().count("Back Key Click"), 1u);
    EXPECT_EQ(runningScene(), scene);
}

TEST_F(MainScreenTest, ComingBackThroughTheFadeStartsItAllAgain) {
    enter();
    advanceTo(3.1);
    tap(kSoundAt);  // the setting survives the scene
    ASSERT_EQ(sound_flag, 0);
    // Dirties one part of the look, so that its return to 0 shows when the reset happens.
    hair_value = 3;
    AudioEngine::shared().clearEvents();
    clearHost();

    Scene* again = Main_Screen::scene();
    auto* second = static_cast<Main_Screen*>(again->getChildren().front());
    // Already reset although the new scene is not running yet: building the title is what clears
    // the look. The same goes for the music event checked next.
    EXPECT_EQ(hair_value, 0);
    {
        const auto events = audioEvents();
        ASSERT_GE(events.size(), 1u);
        EXPECT_EQ(events[0].kind, Kind::MusicPlay);
        EXPECT_EQ(events[0].file, "MUSIC.mp3");
    }
    EXPECT_EQ(normalPictureOf(second->soundItem()), "MainScreen_sound-off.png");
    Director::shared().replaceScene(RoundFadeTransition::create(1.5f, again));
    advanceFrames(1);
    // Taken after the frame that starts the fade, so the count below begins with the new title's
    // own entry.
    const std::uint64_t fadeStart = Director::shared().getTotalFrames();

    // Its clock runs from the start of the fade: the host calls come 0.7 s
    // in, while the fade still covers it.
    while (HostStandIn::instance().calls().empty() && Director::shared().getTotalFrames() < 600)
        advanceFrames(1);
    // 42 frames are 0.7 s. The loop above gives up at total frame 600, so a title that never calls
    // the host fails here and does not hang the run.
    EXPECT_EQ(Director::shared().getTotalFrames() - fadeStart, 42u);
    EXPECT_NE(dynamic_cast<RoundFadeTransition*>(runningScene()), nullptr);
    // Brings the count to 102 frames, past the 90 of the fade.
    advanceFrames(60);
    EXPECT_EQ(runningScene(), again);
    // Entry starts the tune but does not raise the volume, so a player who turned the sound off
    // still hears no music.
    EXPECT_FLOAT_EQ(AudioEngine::shared().musicVolume(), 0.0f);
}

// Uses the shell's fixture and not MainScreenTest, because the touches must come in through the
// native entry point that the host calls.
class MainScreenBadInputTest : public ShellFixture {};

// Found by fuzzing the host's events: on the title, one touch event naming
// touch 3 and then touch 0 three times, all at the surface's corner. The
// repeats began touch 0 again and freed its record under the dispatcher.
TEST_F(MainScreenBadInputTest, TheTitleSurvivesAHostEventNamingATouchThrice) {
    nativeInit();
    runScene(Main_Screen::scene());
    advanceFrames(2);
    ASSERT_NE(runningLayer<Main_Screen>(), nullptr);
    // Drops the start-up lines, so that the count below covers the two touch events.
    log().clear();

    using Phase = TouchPhase;
    const Point corner(0, 0);
    NativeEntry::touches(Phase::Began, {{3, corner}, {0, corner}, {0, corner}, {0, corner}});
    advanceFrames(3);
    NativeEntry::touches(Phase::Ended, {{0, corner}, {3, corner}, {0, corner}});
    advanceFrames(3);
    // The first event repeats touch 0 twice and the second once, which makes 3. Touch 3, named
    // once in each, is not counted.
    EXPECT_EQ(log().count("Touch: touch 0 comes twice in one event; the repeat is ignored"), 3u);
    // Both touches ended exactly once in spite of the repeats, so the dispatcher holds no record
    // of either.
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 0u);
    EXPECT_NE(runningLayer<Main_Screen>(), nullptr);
}

}  // namespace
