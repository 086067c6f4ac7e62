/*
 * Puts the engine's services to use, resets the whole engine and checks that they are back in
 * their starting state. One set of counters listens to audio, host calls, stored values, message
 * boxes and notifications. The services are then used a second time: the counters must stand
 * still, which shows that the listeners are gone and not merely that the records were emptied.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/DelayTime.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Layer.h"
#include "kestrel/MessageBox.h"
#include "kestrel/NotificationCenter.h"
#include "kestrel/Scene.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/HostStandIn.h"
#include "kestrel/testing/Queries.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

using TestingResetTest = EngineFixture;

namespace {

// Counts what every listener hears.
struct Heard {
    // The listeners capture this object's address, so it must stay in place and outlive them; the
    // reset removes them while the test's object still exists. A copy holds the numbers only and
    // hears nothing.
    int audio = 0, host = 0, writes = 0, boxes = 0, posts = 0;
    void listen() {
        AudioEngine::shared().setEventListener([this](const AudioEngine::Event&) { ++audio; });
        JavaBridge::setListener([this](const HostCall&) { ++host; });
        UserDefaults::shared().setWriteListener(
            [this](const std::string&, const Value&) { ++writes; });
        MessageBox::setListener([this](const std::string&, const std::string&) { ++boxes; });
        NotificationCenter::shared().setPostListener([this](const std::string&, Ref*) { ++posts; });
    }
    int total() const { return audio + host + writes + boxes + posts; }
};

void callHost() {
    // The call is made only if the lookup succeeds, so a failing lookup leaves no call behind and
    // the listener is not told of one.
    JavaMethodInfo info;
    if (JavaBridge::getStaticMethodInfo(info, "a/b/Host", "show", "()V"))
        JavaBridge::callStaticVoidMethod(info);
}

}  // namespace

TEST_F(TestingResetTest, ResetAllLeavesEveryServiceAsANewProcessHasIt) {
    Heard heard;
    heard.listen();
    Layer* layer = Layer::create();
    layer->setTouchEnabled(true);
    layer->setBackKeyEnabled(true);
    layer->scheduleUpdate();
    layer->runAction(DelayTime::create(5));
    runLayer(layer);
    advanceFrames(2);
    AudioEngine::shared().playMusic("music.mp3", true);
    AudioEngine::shared().playEffect("tap.wav", true);
    AudioEngine::shared().setEffectsVolume(0.5f);
    UserDefaults::shared().setInt("unflushed", 3);
    NotificationCenter::shared().addObserver("note", [](Ref*) {});
    NotificationCenter::shared().post("note");
    MessageBox::show("message", "title");
    callHost();
    HostStandIn::instance().failLookup("a/b/Host", "");
    const Heard before = heard;
    // Starting the music, starting the effect and setting the volume give one event each. The
    // other four services were used once each, hence the 4 below. Without these checks, silence
    // after the reset would prove nothing.
    ASSERT_EQ(before.audio, 3);
    ASSERT_EQ(before.host + before.writes + before.boxes + before.posts, 4);

    kestrel::testing::resetAll();

    Director& director = Director::shared();
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_EQ(director.getGraphicsView(), nullptr);
    EXPECT_EQ(director.getTotalFrames(), 0u);
    EXPECT_EQ(kestrel::testing::actionTargetCount(), 0u);
    EXPECT_EQ(kestrel::testing::timerCount(), 0u);
    EXPECT_EQ(kestrel::testing::updateCount(), 0u);
    EXPECT_TRUE(kestrel::testing::touchRegistrations().empty());
    EXPECT_TRUE(kestrel::testing::backKeyDelegates().empty());
    AudioEngine& audio = AudioEngine::shared();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.playingEffects().empty());
    EXPECT_TRUE(audio.events().empty());
    EXPECT_EQ(audio.effectsVolume(), 1.0f);
    EXPECT_FALSE(UserDefaults::shared().contains("unflushed"));
    EXPECT_EQ(NotificationCenter::shared().observerCount(), 0u);
    EXPECT_TRUE(NotificationCenter::shared().posts().empty());
    EXPECT_TRUE(MessageBox::shown().empty());
    EXPECT_TRUE(HostStandIn::instance().record().empty());

    // Nobody listens any more, and the host has every method again.
    AudioEngine::shared().playEffect("tap.wav", false);
    callHost();
    UserDefaults::shared().setBool("later", true);
    MessageBox::show("message", "title");
    NotificationCenter::shared().post("note");
    // Each of the five services has been used again, so a listener left in place would lift the
    // total above 7.
    EXPECT_EQ(heard.total(), before.total());
    // The one call is the one made after the reset: the earlier one was wiped, and the lookup set
    // to fail before the reset works again.
    EXPECT_EQ(HostStandIn::instance().calls().size(), 1u);
    EXPECT_TRUE(HostStandIn::instance().missing().empty());
}
