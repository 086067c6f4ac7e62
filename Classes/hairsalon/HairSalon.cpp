#include "hairsalon/HairSalon.h"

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

Scene* HairSalon::scene() {
    Scene* scene = Scene::create();
    if (HairSalon* layer = HairSalon::create()) scene->addChild(layer);
    return scene;
}

HairSalon* HairSalon::create() {
    auto* layer = new HairSalon();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool HairSalon::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = SettingPanel::create();
    if (!settingsOverlay_) return false;
    addChild(settingsOverlay_, kSettingsZ);
    scheduleOnce(timerSelector(&HairSalon::delay), kBackKeyDelay);
    return true;
}

void HairSalon::delay(float) { setBackKeyEnabled(true); }

void HairSalon::backKeyPressed() {
    AudioEngine::shared().stopAllEffects();
    setBackKeyEnabled(false);
    Director::shared().replaceScene(
        RoundFadeTransition::create(kFadeSeconds, LevelScreen::scene()));
}
