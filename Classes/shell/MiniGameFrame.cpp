#include "shell/MiniGameFrame.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/Layer.h"
#include "kestrel/Scene.h"
#include "shell/LevelScreen.h"
#include "shell/RoundFadeTransition.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {
constexpr float kFadeSeconds = 1.5f;
}  // namespace

SettingPanel* MiniGameFrame::addSettingsOverlay(Layer* layer, int z) {
    SettingPanel* overlay = SettingPanel::create();
    if (overlay) layer->addChild(overlay, z);
    return overlay;
}

void MiniGameFrame::backToChooser(Layer* layer) {
    AudioEngine::shared().stopAllEffects();
    layer->setBackKeyEnabled(false);
    Director::shared().replaceScene(
        RoundFadeTransition::create(kFadeSeconds, LevelScreen::scene()));
}

bool MiniGameFrame::replaceAtOnce(Scene* (*build)()) {
    Director& director = Director::shared();
    if (director.isSceneChangePending() || director.isInTransition()) return false;
    Scene* next = build();
    if (!next) return false;
    director.replaceScene(next);
    return true;
}
