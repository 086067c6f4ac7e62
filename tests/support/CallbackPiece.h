/*
 * Provides layers that write what reaches them into a journal, and a fixture with a running scene
 * to hold them. An entry reads name:event, so the journal shows both who was called and in what
 * order. Callbacks set by a test run after the entry is written.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/Layer.h"
#include "kestrel/Scene.h"
#include "kestrel/TouchDispatcher.h"

namespace callback_test {

using J = std::vector<std::string>;

// A layer that notes what reaches it and runs what a test gives it from its
// timer, its touch handlers and its back key.
class Piece : public kestrel::Layer {
  public:
    // Counts live pieces, so a test can see when one is really destroyed.
    inline static int alive = 0;
    static Piece* create(std::string name, J* journal) {
        auto* p = new Piece();
        p->init();
        p->autorelease();
        p->name_ = std::move(name);
        p->journal_ = journal;
        return p;
    }
    Piece() { ++alive; }
    ~Piece() override { --alive; }

    std::function<void()> onTimer, onTouch, onBack;

    void timer(float) {
        note("timer");
        if (onTimer) onTimer();
    }
    void onEnter() override {
        Layer::onEnter();
        if (claims) kestrel::TouchDispatcher::shared().addTargetedDelegate(this, 0, false);
    }
    bool touchBegan(kestrel::Touch*) override {
        note("began");
        if (onTouch) onTouch();
        return true;
    }
    void touchMoved(kestrel::Touch*) override { note("moved"); }
    void touchEnded(kestrel::Touch*) override { note("ended"); }
    // The capital letter tells a set of touches from the single touch above, which writes "began".
    void touchesBegan(const kestrel::TouchSet&) override { note("Began"); }
    void touchesEnded(const kestrel::TouchSet&) override { note("Ended"); }
    void backKeyPressed() override {
        note("back");
        if (onBack) onBack();
    }
    void note(const std::string& what) { journal_->push_back(name_ + ":" + what); }

    // Read in onEnter, so a change made later has no effect until the layer enters again.
    bool claims = false;

  private:
    std::string name_;
    J* journal_ = nullptr;
};

// A running scene to put pieces in, and the journal they write.
class PieceFixture : public EngineFixture {
  protected:
    // Pieces keep its address, so it must outlive them.
    J journal;
    kestrel::Scene* scene = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        // Zeroed after the engine's reset, so that pieces destroyed by the reset do not take the
        // count below 0.
        Piece::alive = 0;
        scene = kestrel::Scene::create();
        runScene(scene);
    }
    Piece* piece(const std::string& name, kestrel::Node* parent = nullptr) {
        Piece* p = Piece::create(name, &journal);
        (parent ? parent : scene)->addChild(p);
        return p;
    }
};

}  // namespace callback_test
