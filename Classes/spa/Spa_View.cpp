#include "spa/Spa_View.h"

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

Scene* Spa_View::scene() {
    Scene* scene = Scene::create();
    if (Spa_View* layer = Spa_View::create()) scene->addChild(layer);
    return scene;
}

Spa_View* Spa_View::create() {
    auto* layer = new Spa_View();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Spa_View::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = SettingPanel::create();
    if (!settingsOverlay_) return false;
    addChild(settingsOverlay_, kSettingsZ);
    scheduleOnce(timerSelector(&Spa_View::start_sound), kBackKeyDelay);
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

void Spa_View::start_sound(float) { setBackKeyEnabled(true); }

void Spa_View::backKeyPressed() {
    AudioEngine::shared().stopAllEffects();
    setBackKeyEnabled(false);
    Director::shared().replaceScene(
        RoundFadeTransition::create(kFadeSeconds, LevelScreen::scene()));
}
