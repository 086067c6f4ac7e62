#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Layer.h"
#include "kestrel/Touch.h"

// The game started the way the host starts it: the engine fresh, no graphics
// view yet, the services empty and the host stand-in recording. The shared
// game state is put back to what a new process has.
class ShellFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The host's first (or a later) native initialisation.
    void nativeInit(int width = 768, int height = 1024);
    // The layer of the running scene, as the class it should be; nothing
    // when the scene holds no such layer.
    template <class T>
    T* runningLayer() const;
    // "host ..." and "host-missing ..." lines since the last clear.
    std::vector<std::string> hostLines() const;
    void clearHost() const;
    // Log lines since the last clear, in order.
    std::vector<std::string> logLines() { return log().lines(); }
    // The user-default store as a fresh process reads it from the file.
    void reloadDefaults() const;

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

void restoreInitialGameState();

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

#include "kestrel/Scene.h"

template <class T>
T* ShellFixture::runningLayer() const {
    kestrel::Scene* scene = runningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front());
}
