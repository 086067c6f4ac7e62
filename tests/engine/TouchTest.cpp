/*
 * Feeds touches and back key presses to a running engine and compares what the layers hear with an
 * exact, ordered list of strings. A layer can be registered as targeted, where the result of
 * touchBegan decides touch by touch whether its later events follow, or as standard, where it gets
 * whole sets of touches that no targeted layer has swallowed. Flags and priorities are set on a
 * layer first and turn into registrations when it enters the stage. Scene changes wait for the
 * next frame, so tests that replace a scene advance one frame before they check what is left.
 */
#include <functional>
#include <string>
#include <vector>

#include "CallbackPiece.h"
#include "EngineFixture.h"
#include "kestrel/Layer.h"
#include "kestrel/Scene.h"
#include "kestrel/TransitionScene.h"
#include "kestrel/testing/Queries.h"

using namespace kestrel;

namespace {

// A layer that writes every touch event it gets into a shared journal.
class Listener : public Layer {
  public:
    // The result belongs to the autorelease pool, so it has to get a parent or a RefPtr before a
    // frame ends. The journal is only borrowed and must outlive the layer.
    static Listener* create(std::string name, std::vector<std::string>* journal) {
        auto* l = new Listener();
        l->init();
        l->autorelease();
        l->name_ = std::move(name);
        l->journal_ = journal;
        return l;
    }
    // Targeted registration of its own, made on entering the stage.
    void targetOnEnter(int priority, bool swallows) {
        // Nothing is registered here. The values are read in onEnter, so a layer already on the
        // stage must leave and come back before they count.
        selfTargeted_ = true;
        priority_ = priority;
        swallows_ = swallows;
    }
    // The answer becomes the result of touchBegan: false means this layer gets no moved, ended or
    // cancelled for that touch. Standard delivery does not ask it.
    std::function<bool(Touch*)> claim = [](Touch*) { return true; };
    std::function<void()> onBegan;

    void onEnter() override {
        // The base class goes first and registers a layer whose touch flag is on, so one layer can
        // hold a standard and a targeted registration together.
        Layer::onEnter();
        if (selfTargeted_)
            TouchDispatcher::shared().addTargetedDelegate(this, priority_, swallows_);
    }
    bool touchBegan(Touch* t) override {
        // The claim is settled and noted before onBegan runs. That callback may change
        // registrations or take this layer out of the tree, so nothing of the layer is read after
        // it.
        const bool claimed = claim(t);
        note("began", t, claimed ? "+" : "-");
        if (onBegan) onBegan();
        return claimed;
    }
    void touchMoved(Touch* t) override { note("moved", t); }
    void touchEnded(Touch* t) override { note("ended", t); }
    void touchCancelled(Touch* t) override { note("cancelled", t); }
    // The case of the first letter tells the two routes apart in the journal: "began0+" is a
    // targeted call that claimed touch 0, "Began0" a standard call with a set holding touch 0.
    void touchesBegan(const TouchSet& s) override {
        notes("Began", s);
        if (onBegan) onBegan();
    }
    void touchesMoved(const TouchSet& s) override { notes("Moved", s); }
    void touchesEnded(const TouchSet& s) override { notes("Ended", s); }
    void touchesCancelled(const TouchSet& s) override { notes("Cancelled", s); }
    void backKeyPressed() override { journal_->push_back(name_ + ":back"); }

  private:
    void note(const char* what, Touch* t, const char* extra = "") {
        journal_->push_back(name_ + ":" + what + std::to_string(t->getID()) + extra);
    }
    void notes(const char* what, const TouchSet& s) {
        // The ids are joined without a separator, in the order of the set: touches 0 and 1 give
        // "Began01". Only single-digit ids stay readable this way.
        std::string ids;
        for (Touch* t : s) ids += std::to_string(t->getID());
        journal_->push_back(name_ + ":" + what + ids);
    }
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
    bool selfTargeted_ = false;
    int priority_ = 0;
    bool swallows_ = false;
};

class TouchTest : public EngineFixture {
  protected:
    std::vector<std::string> journal;
    Scene* scene = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        runScene(scene);
    }
    Listener* standard(const std::string& name) {
        Listener* l = Listener::create(name, &journal);
        // The flag is set while the layer is still off the stage, so addChild on the running scene
        // does the registering. The order of calls to this helper is therefore the registration
        // order.
        l->setTouchEnabled(true);
        scene->addChild(l);
        return l;
    }
    Listener* targeted(const std::string& name, int priority, bool swallows) {
        Listener* l = Listener::create(name, &journal);
        // The touch flag stays off, so the only registration is the targeted one made in
        // Listener::onEnter.
        l->targetOnEnter(priority, swallows);
        scene->addChild(l);
        return l;
    }
    using J = std::vector<std::string>;
};

}  // namespace

TEST_F(TouchTest, ASwallowedTouchNeverReachesTheSceneLayer) {
    // The scene layer registers first and still hears nothing, because targeted layers are asked
    // before standard ones and the button swallows what it claims.
    standard("scene");
    targeted("button", -128, true);
    touchDown({10, 10});
    touchMove({12, 10});
    touchUp({12, 10});
    EXPECT_EQ(journal, (J{"button:began0+", "button:moved0", "button:ended0"}));
}

TEST_F(TouchTest, MovesAndEndsReachOnlyTheDelegatesThatHadTheBegan) {
    Listener* refuser = targeted("refuser", -10, false);
    // A refusal costs only the refuser its later events. The claimer does not swallow, so the
    // standard layer gets the same touch as well.
    refuser->claim = [](Touch*) { return false; };
    targeted("claimer", 0, false);
    standard("scene");
    touchDown({1, 1});
    touchMove({2, 2});
    touchUp({2, 2});
    EXPECT_EQ(journal, (J{"refuser:began0-", "claimer:began0+", "scene:Began0", "claimer:moved0",
                          "scene:Moved0", "claimer:ended0", "scene:Ended0"}));
    journal.clear();
    // A layer that starts listening in the middle of a touch never hears its end.
    touchDown({1, 1}, 3);
    standard("late");
    touchUp({1, 1}, 3);
    // Only this one entry is counted, since the claimer and the first standard layer still write
    // their own ends for touch 3.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late:Ended3"), 0);
}

TEST_F(TouchTest, TargetedByPriorityThenRegistrationThenStandardInRegistrationOrder) {
    // Registered as s1, t0a, tm5, t0b, s2 and called as tm5, t0a, t0b, s1, s2: the lowest priority
    // number comes first, equal numbers keep their order, and standard layers follow even when
    // they registered earlier.
    standard("s1");
    Listener* t0 = targeted("t0a", 0, false);
    targeted("tm5", -5, false);
    targeted("t0b", 0, false);
    standard("s2");
    (void)t0;
    touchDown({1, 1});
    EXPECT_EQ(journal, (J{"tm5:began0+", "t0a:began0+", "t0b:began0+", "s1:Began0", "s2:Began0"}));
}

TEST_F(TouchTest, FingersAreToldApartByIdAndSwallowingIsPerTouch) {
    Listener* button = targeted("button", -128, true);
    // Touch 1 at x 50 is claimed and swallowed, touch 2 at x 500 is refused and falls through to
    // the scene. Each later event follows the decision made for its own id, wherever the finger
    // has moved.
    button->claim = [](Touch* t) { return t->getLocation().x < 100; };
    standard("scene");
    touchDown({50, 500}, 1);   // on the button
    touchDown({500, 500}, 2);  // elsewhere
    touchMove({60, 500}, 1);
    touchMove({510, 500}, 2);
    touchUp({60, 500}, 1);
    touchCancel({510, 500}, 2);
    EXPECT_EQ(journal, (J{"button:began1+", "button:began2-", "scene:Began2", "button:moved1",
                          "scene:Moved2", "button:ended1", "scene:Cancelled2"}));
    // An end and a cancel both release the dispatcher's record of the touch.
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 0u);
}

TEST_F(TouchTest, RegistrationChangesDuringAnEventCountFromTheNextEvent) {
    Listener* first = targeted("first", -1, false);
    Listener* leaving = standard("leaving");
    Listener* newcomer = Listener::create("newcomer", &journal);
    first->onBegan = [&] {
        newcomer->targetOnEnter(-50, false);
        scene->addChild(newcomer);  // registers during the event
        leaving->setTouchEnabled(false);
    };
    // At -50 the newcomer would come before "first", yet it misses this event and, having no
    // began, the end too. The leaving layer still gets the Began already under way but no longer
    // the end.
    touchDown({1, 1});
    touchUp({1, 1});
    EXPECT_EQ(journal, (J{"first:began0+", "leaving:Began0", "first:ended0"}));
    journal.clear();
    // Without this the second touch would run the callback again and add the newcomer to the scene
    // twice.
    first->onBegan = nullptr;
    touchDown({1, 1});
    EXPECT_EQ(journal, (J{"newcomer:began0+", "first:began0+"}));
}

TEST_F(TouchTest, TheTouchFlagSetToItsCurrentValueChangesNothing) {
    // A layer that registers itself on entry and never switches its flag on.
    Listener* tray = targeted("tray", 0, false);
    // The flag is already false. If this call removed registrations anyway, the tray would lose
    // the targeted one it made for itself.
    tray->setTouchEnabled(false);
    EXPECT_TRUE(kestrel::testing::isTargeted(tray));
    Listener* layer = standard("layer");
    layer->setTouchEnabled(true);
    // One for the tray and one for the layer: switching the flag on a second time must not
    // register the layer twice.
    ASSERT_EQ(touchRegistrations().size(), 2u);
    touchDown({1, 1});
    EXPECT_EQ(journal, (J{"tray:began0+", "layer:Began0"}));
    layer->setTouchEnabled(false);
    layer->setTouchEnabled(false);
    EXPECT_FALSE(kestrel::testing::isStandard(layer));
    // Switched on before entering the stage: registered at entry.
    Listener* early = Listener::create("early", &journal);
    early->setTouchEnabled(true);
    EXPECT_FALSE(kestrel::testing::isStandard(early));
    scene->addChild(early);
    EXPECT_TRUE(kestrel::testing::isStandard(early));
    // Leaving the stage removes every registration, its own ones included.
    tray->removeFromParent();
    early->removeFromParent();
    EXPECT_TRUE(touchRegistrations().empty());
}

TEST_F(TouchTest, AStandardDelegateGetsNoCallForAnEmptySet) {
    // The button swallows the only touch, so the set left for the standard layer is empty. The
    // Began event sent below without touches is the same case reached directly.
    targeted("button", -128, true);
    standard("scene");
    Director::shared().handleTouches(TouchPhase::Began, {});
    touchDown({1, 1});
    touchUp({1, 1});
    for (const std::string& line : journal) EXPECT_EQ(line.find("scene"), std::string::npos);
}

TEST_F(TouchTest, ViewPixelsBecomeDesignUnitsWithTheOriginBottomLeft) {
    setFrameSize(384, 512);
    Listener* l = standard("scene");
    Point seen, seenInView;
    l->claim = [&](Touch* t) {
        seen = t->getLocation();
        seenInView = t->getLocationInView();
        return true;
    };
    // claim is asked only on the targeted route, and this setting takes effect at entry, hence the
    // removal and the return to the scene.
    l->targetOnEnter(0, false);
    l->removeFromParent();
    scene->addChild(l);
    touchDown({100, 200});
    EXPECT_EQ(seen, Point(100, 200));
    // One view pixel is two design units here, and y is flipped: x is 100 / 2 = 50, y is 512 - 200
    // / 2 = 412. The view's top left corner is therefore 1024 units up.
    EXPECT_EQ(seenInView, Point(50, 412));
    EXPECT_EQ(Director::shared().convertToGL({0, 0}), Point(0, 1024));
}

TEST_F(TouchTest, ALayerMayTakeItselfOutOfTheTreeInItsHandler) {
    Listener* l = standard("scene");
    l->onBegan = [l] { l->removeFromParent(); };
    touchDown({1, 1});
    touchUp({1, 1});
    // The frame lets the pool release the layer, so a late call to it would show up here.
    advanceFrames(1);
    EXPECT_EQ(journal, (J{"scene:Began0"}));
}

TEST_F(TouchTest, TheBackKeyGoesToFlaggedLayersOfTheRunningSceneOnly) {
    Listener* on = standard("on");
    on->setBackKeyEnabled(true);
    standard("off");
    Listener* loose = Listener::create("loose", &journal);
    loose->setBackKeyEnabled(true);  // never on the stage
    backKey();
    EXPECT_EQ(journal, (J{"on:back"}));
    on->setBackKeyEnabled(false);
    backKey();
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(TouchTest, OffTheStageALayerHearsNoBackKeyUntilItReturns) {
    // Once the layer has left its parent, this reference is what keeps it alive across the events
    // below.
    RefPtr<Listener> l(standard("layer"));
    l->setBackKeyEnabled(true);
    l->removeFromParent(false);
    EXPECT_TRUE(backKeyLayers().empty());
    EXPECT_FALSE(kestrel::testing::isStandard(l.get()));
    backKey();
    touchDown({1, 1});
    touchUp({1, 1});
    EXPECT_TRUE(journal.empty());
    // Its flags still stand: back on the stage, it hears again.
    scene->addChild(l.get());
    backKey();
    tap({1, 1});
    EXPECT_EQ(journal, (J{"layer:back", "layer:Began0", "layer:Ended0"}));
}

TEST_F(TouchTest, NothingIsDeliveredWhileATransitionRuns) {
    Listener* old = standard("old");
    old->setBackKeyEnabled(true);
    Scene* next = Scene::create();
    Listener* fresh = Listener::create("new", &journal);
    fresh->setTouchEnabled(true);
    fresh->setBackKeyEnabled(true);
    next->addChild(fresh);
    TransitionScene* transition = TransitionScene::create(1.0f, next);
    runScene(transition);
    // The transition becomes the running scene only with this frame. Until then the old scene
    // would still hear events.
    advanceFrames(1);
    ASSERT_TRUE(Director::shared().isInTransition());
    touchDown({1, 1});
    backKey();
    touchUp({1, 1});
    EXPECT_TRUE(journal.empty());
    // Finishing only asks for the change; the next frame puts the new scene on the stage, and from
    // there events are delivered again.
    transition->finish();
    advanceFrames(1);
    touchDown({1, 1});
    backKey();
    EXPECT_EQ(journal, (J{"new:Began0", "new:back"}));
}

namespace {

class TouchBadInputTest : public EngineFixture {};

// A layer that takes touches both ways, targeted (claiming every touch) and
// standard, and writes down what it is told.
class TouchJournal : public Layer {
  public:
    static TouchJournal* create() {
        auto* layer = new TouchJournal();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void onEnter() override {
        Layer::onEnter();
        // Not swallowing lets a touch claimed here reach the standard registration too, so every
        // began shows up once on each route.
        TouchDispatcher::shared().addTargetedDelegate(this, 0, false);
    }
    bool touchBegan(Touch* t) override { return note("began", t), true; }
    void touchMoved(Touch* t) override { note("moved", t); }
    void touchEnded(Touch* t) override { note("ended", t); }
    void touchCancelled(Touch* t) override { note("cancelled", t); }
    void touchesBegan(const TouchSet& s) override { notes("Began", s); }
    void touchesEnded(const TouchSet& s) override { notes("Ended", s); }
    std::vector<std::string> journal;

  private:
    void note(const char* what, Touch* t) {
        // The x position is cut to a whole number, so touch 0 at x 100 reads "began0@100".
        journal.push_back(what + std::to_string(t->getID()) + "@" +
                          std::to_string(int(t->getLocation().x)));
    }
    void notes(const char* what, const TouchSet& s) {
        std::string ids;
        for (Touch* t : s) ids += std::to_string(t->getID());
        journal.push_back(what + ids);
    }
};

}  // namespace

// A host event naming one touch twice began it again while its first record
// was still in use (freed under the dispatcher), or ended one record twice.
TEST_F(TouchBadInputTest, ATouchNamedTwiceInOneEventCountsOnce) {
    TouchJournal* layer = TouchJournal::create();
    runLayer(layer);
    // handleTouches takes view coordinates, so the design points are converted first and come back
    // as x 100 and 300 in the journal.
    const Point a = Director::shared().convertToUI(Point(100, 500));
    const Point b = Director::shared().convertToUI(Point(300, 500));
    using Phase = TouchPhase;
    // Four entries make two touches. The first entry for id 0 wins, so it begins at 100 and both
    // repeats at 300 are dropped, each with its own log line.
    Director::shared().handleTouches(Phase::Began, {{0, a}, {1, a}, {0, b}, {0, b}});
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 2u);
    // Touch 1 ends at 300, its first entry, and the repeat at 100 is dropped. The standard set
    // keeps the order of the event, which gives "Ended10".
    Director::shared().handleTouches(Phase::Ended, {{1, b}, {0, b}, {1, a}});
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 0u);
    EXPECT_EQ(layer->journal, (std::vector<std::string>{"began0@100", "began1@100", "Began01",
                                                        "ended1@300", "ended0@300", "Ended10"}));
    EXPECT_EQ(log().count("Touch: touch 0 comes twice in one event; the repeat is ignored"), 2u);
    EXPECT_EQ(log().count("Touch: touch 1 comes twice in one event; the repeat is ignored"), 1u);
    // The ids are free again.
    Director::shared().handleTouches(Phase::Began, {{0, b}});
    EXPECT_EQ(layer->journal.back(), "Began0");
}

using TouchCallbackTest = callback_test::PieceFixture;
using callback_test::J;
using callback_test::Piece;

TEST_F(TouchCallbackTest, AClaimerWhoseSceneWentHearsNothingMoreOfItsTouch) {
    Piece* claimer = piece("claimer");
    claimer->claims = true;
    // Leaving and coming back runs the claimer's entry again, now with claims set.
    claimer->removeFromParent(false);
    scene->addChild(claimer);
    touchDown({10, 10});
    Scene* next = Scene::create();
    Piece* fresh = piece("fresh", next);
    fresh->setTouchEnabled(true);
    runScene(next);
    advanceFrames(1);
    EXPECT_EQ(Piece::alive, 1);  // the claimer went with its scene
    // The touch is still down but its claimer is gone. The fresh layer never had its Began, so
    // neither the move nor the end goes to it, while the dispatcher still drops the record at the
    // end.
    touchMove({12, 10});
    touchUp({12, 10});
    EXPECT_EQ(journal, (J{"claimer:began"}));
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 0u);
    tap({10, 10});
    EXPECT_EQ(journal, (J{"claimer:began", "fresh:Began", "fresh:Ended"}));
}

TEST_F(TouchCallbackTest, ATouchHandlerMayEndItsOwnScene) {
    Piece* claimer = piece("claimer");
    claimer->claims = true;
    claimer->removeFromParent(false);
    scene->addChild(claimer);
    // replaceScene does not swap at once, so the watcher in the same scene still gets its Began
    // from this event. By the touchUp both pieces are destroyed and nobody is called.
    claimer->onTouch = [] { Director::shared().replaceScene(Scene::create()); };
    Piece* watcher = piece("watcher");
    watcher->setTouchEnabled(true);
    touchDown({10, 10});
    advanceFrames(1);
    touchUp({10, 10});
    EXPECT_EQ(journal, (J{"claimer:began", "watcher:Began"}));
    EXPECT_EQ(Piece::alive, 0);
}

TEST_F(TouchCallbackTest, ABackKeyHandlerMayLeaveTheSceneOrSilenceAnother) {
    Piece* first = piece("first");
    Piece* second = piece("second");
    Piece* third = piece("third");
    for (Piece* p : {first, second, third}) p->setBackKeyEnabled(true);
    // The first takes the second off the stage and leaves the scene.
    first->onBack = [second] {
        second->removeFromParent();
        Director::shared().replaceScene(Scene::create());
    };
    // The frame empties the pool, so removing the second piece in the handler destroys it while
    // the back key is still being delivered. The delivery must skip it and go on to the third.
    advanceFrames(1);  // nothing holds the second but its parent
    backKey();
    EXPECT_EQ(journal, (J{"first:back", "third:back"}));
    // Only the second is gone so far. The first and the third live until the next frame swaps the
    // scene.
    EXPECT_EQ(Piece::alive, 2);
    advanceFrames(1);
    EXPECT_EQ(Piece::alive, 0);
    EXPECT_TRUE(backKeyLayers().empty());
    backKey();
    EXPECT_EQ(journal.size(), 2u);
}
