#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/Action.h"
#include "kestrel/Director.h"
#include "kestrel/Node.h"
#include "kestrel/Scene.h"

namespace kestrel {
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace kestrel

namespace actiontest {

// A running scene; frames advance through the director's tick.
class ActionFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene(kestrel::Scene::create());
    }

    // A node on the stage.
    kestrel::Node* addNode(kestrel::Point at = kestrel::Point()) {
        kestrel::Node* node = kestrel::Node::create();
        node->setPosition(at);
        scene_->addChild(node);
        return node;
    }
    void frames(int n) { advanceFrames(n); }

    kestrel::Scene* scene_ = nullptr;
    // Outlives every action of the test (they may go at the tear-down).
    std::vector<std::string> hooks_;
};

// Records its hooks, the way the game's sound action plays a sound at its
// start and stops it at its stop.
class RecordingAction : public kestrel::ActionInterval {
  public:
    static RecordingAction* create(std::vector<std::string>* log, const std::string& name,
                                   float duration) {
        auto* action = new RecordingAction();
        ++alive;
        action->initWithDuration(duration);
        action->log_ = log;
        action->name_ = name;
        action->autorelease();
        return action;
    }
    ~RecordingAction() override { --alive; }
    void startWithTarget(kestrel::Node* target) override {
        ActionInterval::startWithTarget(target);
        log_->push_back(name_ + " start");
    }
    void stop() override {
        ActionInterval::stop();
        log_->push_back(name_ + " stop");
        if (onStop) onStop();
    }
    void update(float t) override {
        ++updates_;
        lastT_ = t;
    }
    RecordingAction* reverse() const override { return create(log_, name_ + "'", duration_); }
    RecordingAction* clone() const override { return create(log_, name_, duration_); }
    // Not in the base: a game subclass may add virtuals of its own.
    virtual const std::string& name() const { return name_; }

    int updates() const { return updates_; }
    float lastT() const { return lastT_; }
    inline static int alive = 0;
    std::function<void()> onStop;

  private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
    int updates_ = 0;
    float lastT_ = -1;
};

}  // namespace actiontest
