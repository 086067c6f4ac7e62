#include "hiddenobjects/HiddenObj.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/Scene.h"
#include "shell/LevelScreen.h"
#include "shell/RoundFadeTransition.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {
constexpr float kBackKeyDelay = 1.3f;
constexpr float kFadeSeconds = 1.5f;
}  // namespace

Scene* HiddenObj::scene() {
    Scene* scene = Scene::create();
    if (HiddenObj* layer = HiddenObj::create()) scene->addChild(layer);
    return scene;
}

HiddenObj* HiddenObj::create() {
    auto* layer = new HiddenObj();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool HiddenObj::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = SettingPanel::create();
    if (!settingsOverlay_) return false;
    addChild(settingsOverlay_, kSettingsZ);
    scheduleOnce(timerSelector(&HiddenObj::delay), kBackKeyDelay);
    return true;
}

void HiddenObj::delay(float) { setBackKeyEnabled(true); }

void HiddenObj::backKeyPressed() {
    AudioEngine::shared().stopAllEffects();
    setBackKeyEnabled(false);
    Director::shared().replaceScene(
        RoundFadeTransition::create(kFadeSeconds, LevelScreen::scene()));
}
