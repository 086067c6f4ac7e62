#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ComponentFixture.h"
#include "kestrel/Director.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Scene.h"
#include "shell/GameApp.h"
#include "shell/GameState.h"
#include "shell/RoundFadeTransition.h"

// Scenes of the game as the player meets them: the application object
// exists (the full-screen ad goes through it) and the shared state is that
// of a fresh process.
class ChooserFixture : public ComponentFixture {
  protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        app_ = std::make_unique<GameApp>();
        resetState();
    }
    void TearDown() override {
        ComponentFixture::TearDown();
        app_.reset();
        resetState();
    }
    static void resetState() {
        RunningPhase = 1;
        Which_Page = 1;
        isOpenMultiLanguage = 0;
        phase4_hint = 2;
        setting_pane = nullptr;
    }

    // Runs the scene and lets it come on the stage.
    template <class T>
    T* enter(kestrel::Scene* scene) {
        const bool first = kestrel::Director::shared().getRunningScene() == nullptr;
        runScene(scene);
        if (!first) advanceFrames(1);
        return layerOf<T>(scene);
    }
    template <class T>
    static T* layerOf(kestrel::Scene* scene) {
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren()[0]);
    }
    // The scene layer running now, when it is a T (not during a transition).
    template <class T>
    T* runningLayer() const {
        return layerOf<T>(kestrel::Director::shared().getRunningScene());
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

    static std::vector<std::string> hostMethods() {
        std::vector<std::string> methods;
        for (const auto& call : kestrel::HostStandIn::instance().calls())
            methods.push_back(call.method);
        return methods;
    }
    static int hostCount(const std::string& method) {
        const auto methods = hostMethods();
        return static_cast<int>(std::count(methods.begin(), methods.end(), method));
    }
    bool backKeyOn(const kestrel::Layer* layer) const {
        const auto layers = backKeyLayers();
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    }

  private:
    std::unique_ptr<GameApp> app_;
};
