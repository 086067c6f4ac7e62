#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Layer.h"
#include "kestrel/Scene.h"
#include "kestrel/Touch.h"
#include "kestrel/testing/HostStandIn.h"
#include "shell/GameApp.h"
#include "shell/GameState.h"
#include "shell/RoundFadeTransition.h"

namespace kestrel {
class Image;
class MenuItemImage;
}  // namespace kestrel

// A look left over from earlier visits: every part of it off its default.
// The make-up change arrays are left alone.
void wearAnOldLook();
// Every part of the look as a new look starts it.
void expectANewLook();

// A small scene for one component: the engine fixture (view and design
// resolution set, every service fresh, the host stand-in recording) with the
// game's shared state as a new process has it, before and after each test.
// The helpers every shell test uses live here.
class ComponentFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The first child of the scene, as the class it should be; nothing when
    // there is none or it is another class.
    template <class T>
    static T* layerOf(kestrel::Scene* scene) {
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    // The scene layer running now, when it is a T (not during a transition).
    template <class T>
    T* runningLayer() const {
        return layerOf<T>(runningScene());
    }
    bool backKeyOn(const kestrel::Layer* layer) const;

    // One touch event of the finger at the point, by number, for tests that
    // play at random: 0 down, 1 move, 2 up, 3 cancel.
    void touchEvent(unsigned kind, kestrel::Point at, int finger);
    // A finger put down at `from`, moved halfway, on to `to` and lifted there.
    void slide(kestrel::Point from, kestrel::Point to);

    // Every sound event so far, or those of one kind.
    static std::vector<kestrel::AudioEngine::Event> audioEvents();
    static std::vector<kestrel::AudioEngine::Event> audioEvents(
        kestrel::AudioEngine::Event::Kind kind);
    static std::vector<std::string> effectsPlayed();

    // "host ..." and "host-missing ..." lines since the last clear.
    static std::vector<std::string> hostLines();
    static void clearHost();
    // The host methods called since the last clear, in order, and how often one was.
    static std::vector<std::string> hostMethods();
    static int hostCount(const std::string& method);
    // Log lines since the last clear, in order.
    std::vector<std::string> logLines() { return log().lines(); }

    // The name of the picture a sprite shows; empty for anything else.
    static std::string pictureOf(const kestrel::Node* node);
    static std::string normalPictureOf(const kestrel::MenuItemImage* item);

    // Straight colour of a loaded picture's pixel at (x, y) from the bottom left.
    static kestrel::Color4 imagePixel(const kestrel::Image& image, int x, int y);
    // The host's share sheet opened so far, as host lines.
    static std::vector<std::string> shareSheetCalls();
};

// Scenes of the game as the player meets them: the application object exists
// (the full-screen ad goes through it).
class ChooserFixture : public ComponentFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the scene and lets it come on the stage.
    template <class T>
    T* enter(kestrel::Scene* scene) {
        const bool first = runningScene() == nullptr;
        runScene(scene);
        if (!first) advanceFrames(1);
        return layerOf<T>(scene);
    }
    static RoundFadeTransition* runningFade() {
        return dynamic_cast<RoundFadeTransition*>(kestrel::Director::shared().getRunningScene());
    }
    // The layer the running round fade brings in, when it is a T.
    template <class T>
    T* fadingInLayer() const {
        RoundFadeTransition* fade = runningFade();
        return fade ? layerOf<T>(fade->getIncomingScene()) : nullptr;
    }

  private:
    std::unique_ptr<GameApp> app_;
};

// The game started the way the host starts it: no graphics view until the
// first native initialisation, and no Java VM, so the host stand-in answers.
class ShellFixture : public ComponentFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The host's first (or a later) native initialisation.
    void nativeInit(int width = 768, int height = 1024);
    // The user-default store as a fresh process reads it from the file.
    void reloadDefaults() const;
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
