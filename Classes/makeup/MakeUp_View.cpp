#include "makeup/MakeUp_View.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/Scene.h"
#include "shell/LevelScreen.h"
#include "shell/RoundFadeTransition.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {
constexpr float kBackKeyDelay = 2.5f;
constexpr float kFadeSeconds = 1.5f;
}  // namespace

Scene* MakeUp_View::scene() {
    Scene* scene = Scene::create();
    if (MakeUp_View* layer = MakeUp_View::create()) scene->addChild(layer);
    return scene;
}

MakeUp_View* MakeUp_View::create() {
    auto* layer = new MakeUp_View();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MakeUp_View::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = SettingPanel::create();
    if (!settingsOverlay_) return false;
    addChild(settingsOverlay_, kSettingsZ);
    scheduleOnce(timerSelector(&MakeUp_View::move_hair), kBackKeyDelay);
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

void MakeUp_View::move_hair(float) { setBackKeyEnabled(true); }

void MakeUp_View::backKeyPressed() {
    AudioEngine::shared().stopAllEffects();
    setBackKeyEnabled(false);
    Director::shared().replaceScene(
        RoundFadeTransition::create(kFadeSeconds, LevelScreen::scene()));
}
