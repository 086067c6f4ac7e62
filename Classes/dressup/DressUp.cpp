#include "dressup/DressUp.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/Scene.h"
#include "shell/LevelScreen.h"
#include "shell/RoundFadeTransition.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {
constexpr float kBackKeyDelay = 1.5f;
constexpr float kFadeSeconds = 1.5f;
}  // namespace

Scene* DressUp::scene() {
    Scene* scene = Scene::create();
    if (DressUp* layer = DressUp::create()) scene->addChild(layer);
    return scene;
}

DressUp* DressUp::create() {
    auto* layer = new DressUp();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool DressUp::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = SettingPanel::create();
    if (!settingsOverlay_) return false;
    addChild(settingsOverlay_, kSettingsZ);
    scheduleOnce(timerSelector(&DressUp::delay), kBackKeyDelay);
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

void DressUp::delay(float) { setBackKeyEnabled(true); }

void DressUp::backKeyPressed() {
    AudioEngine::shared().stopAllEffects();
    setBackKeyEnabled(false);
    Director::shared().replaceScene(
        RoundFadeTransition::create(kFadeSeconds, LevelScreen::scene()));
}
