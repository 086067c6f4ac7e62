#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Layer.h"
#include "kestrel/Touch.h"

// A small scene for one component: the engine fixture (view and design
// resolution already set) with the audio model (which the tick advances) and
// the host stand-in fresh and recording. CTest runs each test in a process of
// its own, so the shared state starts as a new process has it.
class ComponentFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        kestrel::AudioEngine::shared().reset();
        kestrel::HostStandIn::instance().reset();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        kestrel::AudioEngine::shared().reset();
        kestrel::HostStandIn::instance().reset();
    }

    static std::vector<kestrel::AudioEngine::Event> audioEvents(
        kestrel::AudioEngine::Event::Kind kind) {
        std::vector<kestrel::AudioEngine::Event> found;
        for (const auto& e : kestrel::AudioEngine::shared().events())
            if (e.kind == kind) found.push_back(e);
        return found;
    }
    static std::vector<std::string> effectsPlayed() {
        std::vector<std::string> files;
        for (const auto& e : audioEvents(kestrel::AudioEngine::Event::Kind::EffectPlay))
            files.push_back(e.file);
        return files;
    }
};

// A scene layer as the mini-games have one: it takes touches through the
// standard delivery, after every targeted delegate, and lets a test act there.
class MiniGameLayer : public kestrel::Layer {
  public:
    static MiniGameLayer* create() {
        auto* layer = new MiniGameLayer();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    std::function<void(const kestrel::TouchSet&)> onBegan;
    int timerCalls = 0;
    void tickTimer(float) { ++timerCalls; }
    void touchesBegan(const kestrel::TouchSet& touches) override {
        if (onBegan) onBegan(touches);
    }

  protected:
    MiniGameLayer() = default;
};
