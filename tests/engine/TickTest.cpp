#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ServicesTestSupport.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/HttpClient.h"
#include "kestrel/InstantActions.h"
#include "kestrel/Repeat.h"
#include "kestrel/Scene.h"

using namespace kestrel;

namespace {

using J = std::vector<std::string>;

// Something autoreleased during the frame: it says when the pool lets it go.
class Leftover : public Ref {
  public:
    explicit Leftover(J* journal) : journal_(journal) {}
    ~Leftover() override { journal_->push_back("pool"); }

  private:
    J* journal_;
};

// A scene that notes its life on the stage.
class Named : public Scene {
  public:
    static Named* create(std::string name, J* journal) {
        auto* s = new Named();
        s->init();
        s->autorelease();
        s->name_ = std::move(name);
        s->journal_ = journal;
        return s;
    }
    ~Named() override { journal_->push_back(name_ + ":destroyed"); }
    void onEnter() override {
        Scene::onEnter();
        journal_->push_back(name_ + ":enter");
    }
    void onExit() override {
        journal_->push_back(name_ + ":exit");
        Scene::onExit();
    }

  private:
    std::string name_;
    J* journal_ = nullptr;
};

// A node that uses every step of the frame: an action, the per-frame update,
// a timer, drawing and an answer from the network. It counts its own lives.
class Busy : public Node {
  public:
    static int alive;
    static Busy* create(J* journal) {
        auto* n = new Busy();
        n->init();
        n->autorelease();
        n->journal_ = journal;
        return n;
    }
    Busy() { ++alive; }
    ~Busy() override { --alive; }

    void keepBusy() {
        runAction(
            RepeatForever::create(CallFunc::create([this] { journal_->push_back("action"); })));
        scheduleUpdate();
        schedule(timerSelector(&Busy::beat), 0);
    }
    void update(float) override { journal_->push_back("update"); }
    void beat(float) {
        journal_->push_back("timer");
        (new Leftover(journal_))->autorelease();
    }
    void draw(Canvas&, const AffineTransform&) override { journal_->push_back("draw"); }
    void onHttpRequestCompleted(HttpClient*, HttpResponse* response) {
        journal_->push_back("http " + response->getHttpRequest()->getTag() + " " +
                            std::to_string(response->getResponseCode()) +
                            (isRunning() ? " on the stage" : " off the stage"));
    }

    // A GET whose completion comes back to this node; nothing else keeps the request.
    void send(const std::string& url, const std::string& tag) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback(this, httpSelector(&Busy::onHttpRequestCompleted));
        HttpClient::shared().send(request);
    }

  private:
    J* journal_ = nullptr;
};
int Busy::alive = 0;

HttpOutcome answer(int code) {
    HttpOutcome outcome;
    outcome.completed = true;
    outcome.code = code;
    return outcome;
}

class TickTest : public EngineFixture {
  protected:
    J journal;
    void SetUp() override {
        EngineFixture::SetUp();
        Busy::alive = 0;
    }
    void TearDown() override {
        // Lets a transport still waiting go before the client joins its worker.
        if (!gateOpened_) gate_.set_value();
        EngineFixture::TearDown();
    }
    // The network answers only once the test opens the gate.
    void answerAfterTheGate(int code) {
        std::shared_future<void> opened = gate_.get_future().share();
        HttpClient::shared().setTransport([opened, code](const std::string&) {
            opened.wait_for(std::chrono::seconds(10));
            return answer(code);
        });
    }
    void openTheGate() {
        gateOpened_ = true;
        gate_.set_value();
    }

  private:
    std::promise<void> gate_;
    bool gateOpened_ = false;
};

// Tests that talk to a real socket on 127.0.0.1 (CTest label network).
class TickNetworkTest : public TickTest {};

}  // namespace

TEST_F(TickNetworkTest, EachStepOfTheFrameComesInItsOrder) {
    runScene(Named::create("a", &journal));
    Busy* busy = Busy::create(&journal);
    runningScene()->addChild(busy);
    busy->keepBusy();
    advanceFrames(1);
    Scene* next = Named::create("b", &journal);
    next->addChild(Busy::create(&journal));  // only drawn
    HttpClient::shared().setTransport([](const std::string&) { return answer(200); });
    busy->send("http://127.0.0.1:9/collect?v=1", "POST test1");
    ASSERT_TRUE(HttpClient::shared().waitUntilIdle(10.0));
    ASSERT_EQ(HttpClient::shared().arrivedCount(), 1u);
    Director::shared().replaceScene(next);
    Director::shared().requestFrame();
    journal.clear();
    advanceFrames(1);
    // The answer reaches its node while the node is still on the stage, and
    // the outgoing scene goes at the swap, before the new one is drawn.
    EXPECT_EQ(journal, (J{"action", "update", "timer", "http POST test1 200 on the stage", "a:exit",
                          "b:enter", "a:destroyed", "draw", "pool"}));
    EXPECT_EQ(Busy::alive, 1);
}

TEST_F(TickNetworkTest, AnAnswerAfterItsSceneHasGoneStillReachesItsTarget) {
    runScene(Named::create("a", &journal));
    Busy* busy = Busy::create(&journal);
    runningScene()->addChild(busy);
    answerAfterTheGate(404);
    busy->send("http://127.0.0.1:9/collect?cd=VelvetineLevelScreen", "POST test1");
    runScene(Named::create("b", &journal));
    journal.clear();
    advanceFrames(3);
    EXPECT_EQ(journal, (J{"a:exit", "b:enter", "a:destroyed"}));
    // Its scene is gone; the request alone keeps it.
    EXPECT_EQ(Busy::alive, 1);
    EXPECT_FALSE(busy->isRunning());
    EXPECT_EQ(busy->getParent(), nullptr);
    journal.clear();
    openTheGate();
    ASSERT_TRUE(HttpClient::shared().waitUntilIdle(10.0));
    EXPECT_EQ(Busy::alive, 1);  // arrived, not yet handed over
    advanceFrames(1);
    EXPECT_EQ(journal, (J{"http POST test1 404 off the stage"}));
    EXPECT_EQ(Busy::alive, 0);
    advanceFrames(1);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(TickTest, SoundsAdvanceWithTheFramesAndOnlyWithThem) {
    writeContentFile("Other button.mp3", services_test::makeWav(4000, 8000, 1));  // 0.5 s
    writeContentFile("Spa_shower.mp3", services_test::makeWav(4000, 8000, 1));
    runScene(Scene::create());
    AudioEngine& audio = AudioEngine::shared();
    const AudioEngine::EffectId click = audio.playEffect("Other button.mp3", false);
    const AudioEngine::EffectId shower = audio.playEffect("Spa_shower.mp3", true);
    advanceFrames(20);
    // In the background no frame runs, and the first one back is an ordinary frame.
    Director::shared().stopAnimation();
    advanceFrames(600);
    Director::shared().startAnimation();
    advanceFrames(9);
    EXPECT_TRUE(audio.isEffectPlaying(click));
    advanceFrames(1);
    EXPECT_FALSE(audio.isEffectPlaying(click));
    advanceSeconds(10);
    EXPECT_TRUE(audio.isEffectPlaying(shower));
}
