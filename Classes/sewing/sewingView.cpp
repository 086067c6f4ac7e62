#include "sewing/sewingView.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/Scene.h"
#include "shell/GameState.h"
#include "shell/LevelScreen.h"
#include "shell/RoundFadeTransition.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {
constexpr float kBackKeyDelay = 1.3f;
constexpr float kFadeSeconds = 1.5f;
}  // namespace

Scene* sewingView::scene() {
    Scene* scene = Scene::create();
    if (sewingView* layer = sewingView::create()) scene->addChild(layer);
    return scene;
}

sewingView* sewingView::create() {
    auto* layer = new sewingView();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The overlay goes with the scene; a newer sewing scene may hold the global
// by now, so only our own is let go.
sewingView::~sewingView() {
    if (setting_pane == settingsOverlay_) setting_pane = nullptr;
}

bool sewingView::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = SettingPanel::create();
    if (!settingsOverlay_) return false;
    setting_pane = settingsOverlay_;
    addChild(settingsOverlay_, kSettingsZ);
    scheduleOnce(timerSelector(&sewingView::start_key), kBackKeyDelay);
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

void sewingView::start_key(float) { setBackKeyEnabled(true); }

void sewingView::backKeyPressed() {
    AudioEngine::shared().stopAllEffects();
    unscheduleAllSelectors();
    setBackKeyEnabled(false);
    Director::shared().replaceScene(
        RoundFadeTransition::create(kFadeSeconds, LevelScreen::scene()));
}
