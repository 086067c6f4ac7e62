/*
 * Checks two services shared by the whole process: the notification centre and the message boxes.
 * A post is recorded, told to one post listener and delivered to the observers of its name; a box
 * is logged, recorded and told to one box listener. Both records outlive a test, so the tests
 * start from a reset. Both are also bounded, which two long runs confirm by looking at what is
 * left at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventFormat.h"
#include "kestrel/Log.h"
#include "kestrel/MessageBox.h"
#include "kestrel/NotificationCenter.h"
#include "kestrel/Ref.h"
#include "kestrel/testing/Reset.h"

using kestrel::LogCapture;
using kestrel::MessageBox;
using kestrel::NotificationCenter;
using kestrel::Ref;

namespace {

struct Listener : Ref {
    std::vector<Ref*> received;
    void onForeground(Ref* object) { received.push_back(object); }
    // Leaves the centre from inside its own delivery.
    void onceOnly(Ref* object) {
        received.push_back(object);
        NotificationCenter::shared().removeAllObservers(this);
    }
};

struct Sender : Ref {};

class NotificationTest : public ::testing::Test {
  protected:
    void SetUp() override { kestrel::testing::reset(center()); }
    void TearDown() override {
        // The listener's lambda refers to locals of the test, which are gone by now, so it must
        // not stay behind for a later post.
        center().setPostListener(nullptr);
        kestrel::testing::reset(center());
    }
    static NotificationCenter& center() { return NotificationCenter::shared(); }
};

}  // namespace

TEST_F(NotificationTest, PostsAreRecordedAndReachTheirObservers) {
    std::vector<std::string> heard;
    center().setPostListener(
        [&](const std::string& name, Ref*) { heard.push_back(runner::EventFormat::note(name)); });

    Listener listener;
    center().addObserver(&listener, kestrel::notificationSelector(&Listener::onForeground),
                         "event_come_to_foreground");
    // Adding the same observer twice delivers once.
    center().addObserver(&listener, kestrel::notificationSelector(&Listener::onForeground),
                         "event_come_to_foreground");
    int calls = 0;
    // An observer given as a function has no target to name it by; this id is the handle for
    // removing it.
    const NotificationCenter::ObserverId id =
        center().addObserver("event_come_to_foreground", [&](Ref*) { ++calls; });
    EXPECT_NE(id, 0u);

    center().post("event_come_to_foreground");
    center().post("nobody listens");
    // A single entry, and a null one: the double registration counts once, and a post without a
    // sender hands over null.
    EXPECT_EQ(listener.received, std::vector<Ref*>{nullptr});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center().posts(),
              (std::vector<std::string>{"event_come_to_foreground", "nobody listens"}));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"note event_come_to_foreground", "note nobody listens"}));

    // The two kinds of observer leave by different ways, one by id and the other by target and
    // name. The count of 0 below covers both.
    center().removeObserver(id);
    center().removeObserver(&listener, "event_come_to_foreground");
    center().post("event_come_to_foreground");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(center().observerCount(), 0u);
}

TEST_F(NotificationTest, SenderFiltersAndChangesDuringAPost) {
    Sender a, b;
    Listener fromA, once;
    // Bound to one sender, so the post from b passes it by. The next observer names no sender and
    // hears both.
    center().addObserver(&fromA, kestrel::notificationSelector(&Listener::onForeground), "tick",
                         &a);
    center().addObserver(&once, kestrel::notificationSelector(&Listener::onceOnly), "tick");
    // An observer that removes a later one and adds another mid-post.
    int lateCalls = 0, addedCalls = 0;
    NotificationCenter::ObserverId late = 0;
    center().addObserver("tick", [&](Ref*) {
        // `late` gets its value only after this lambda has been made, so it has to be captured by
        // reference. The later observer is removed before its turn comes and must stay silent in
        // the very post that is under way.
        center().removeObserver(late);
        center().addObserver("tick", [&](Ref*) { ++addedCalls; });
    });
    late = center().addObserver("tick", [&](Ref*) { ++lateCalls; });

    center().post("tick", &b);
    EXPECT_TRUE(fromA.received.empty());
    EXPECT_EQ(once.received, std::vector<Ref*>{&b});
    EXPECT_EQ(lateCalls, 0);
    EXPECT_EQ(addedCalls, 0);

    center().post("tick", &a);
    EXPECT_EQ(fromA.received, std::vector<Ref*>{&a});
    EXPECT_EQ(once.received.size(), 1u);
    // The observer added during the first post hears the second one. That post adds another, which
    // has to wait for a third, so the count is 1 and not 2.
    EXPECT_EQ(addedCalls, 1);
}

TEST(MessageBoxTest, BoxesAreLoggedAndHandedToTheHost) {
    kestrel::testing::resetMessageBoxes();
    std::vector<std::string> printed;
    MessageBox::setListener([&](const std::string& message, const std::string& title) {
        printed.push_back(runner::EventFormat::box(message, title));
    });
    LogCapture log;
    MessageBox::show("AdColony ad Available", "AdColony ad Available");
    MessageBox::show("The video has ended", "AdColony Video Compelte");
    // Taken off before `printed` goes out of scope, since the lambda writes into it.
    MessageBox::setListener(nullptr);

    // The printed form puts the title first, whereas the listener's arguments and the recorded
    // pairs begin with the message. The second box, with two different texts, tells them apart.
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "box AdColony ad Available | AdColony ad Available",
                           "box AdColony Video Compelte | The video has ended",
                       }));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1], "message box \"AdColony Video Compelte\": The video has ended");
    ASSERT_EQ(MessageBox::shown().size(), 2u);
    EXPECT_EQ(MessageBox::shown()[1].first, "The video has ended");
    EXPECT_EQ(MessageBox::shown()[1].second, "AdColony Video Compelte");
    kestrel::testing::resetMessageBoxes();
    EXPECT_TRUE(MessageBox::shown().empty());
}

TEST(MessageBoxTest, ALongGameKeepsOnlyTheLatestBoxes) {
    kestrel::testing::resetMessageBoxes();
    // Keeps the long run of boxes off stderr; it is switched back on at the end because the
    // setting is shared.
    kestrel::Log::setEchoToStderr(false);
    LogCapture quiet;
    // More than three times the limit, so old boxes must be dropped again and again, and the odd 5
    // keeps the end from falling on a multiple of the limit.
    const std::size_t total = MessageBox::kMaxRecordedBoxes * 3 + 5;
    for (std::size_t i = 0; i < total; ++i) MessageBox::show("box " + std::to_string(i), "t");
    const auto& shown = MessageBox::shown();
    ASSERT_FALSE(shown.empty());
    // The limit is an upper bound, not an exact count: the record may hold fewer just after old
    // entries went.
    EXPECT_LE(shown.size(), MessageBox::kMaxRecordedBoxes);
    // If the last n boxes are kept, the oldest of them has number total - n. The loop then checks
    // that none is missing or out of order.
    const std::size_t first = total - shown.size();
    for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i].first, "box " + std::to_string(first + i));
    kestrel::testing::resetMessageBoxes();
    kestrel::Log::setEchoToStderr(true);
}

TEST_F(NotificationTest, ALongGameKeepsOnlyTheLatestPosts) {
    const std::size_t total = NotificationCenter::kMaxRecordedPosts * 3 + 7;
    for (std::size_t i = 0; i < total; ++i) center().post("post " + std::to_string(i));
    // A reference to the centre's own record, read only after the last post.
    const std::vector<std::string>& posts = center().posts();
    ASSERT_FALSE(posts.empty());
    EXPECT_LE(posts.size(), NotificationCenter::kMaxRecordedPosts);
    EXPECT_EQ(posts.back(), "post " + std::to_string(total - 1));
    // What is kept is the latest run, in order.
    const std::size_t first = total - posts.size();
    for (std::size_t i = 0; i < posts.size(); ++i)
        ASSERT_EQ(posts[i], "post " + std::to_string(first + i));
}
