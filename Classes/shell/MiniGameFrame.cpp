/*
 * Gives the mini-game layers a shared way to put up the settings overlay and to return to the
 * chooser.
 */
#include "shell/MiniGameFrame.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/Layer.h"
#include "shell/LevelScreen.h"
#include "shell/RoundFadeTransition.h"
#include "shell/SceneChange.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

SettingPanel* MiniGameFrame::addSettingsOverlay(Layer* layer, int z) {
    SettingPanel* overlay = SettingPanel::create();
    if (overlay) layer->addChild(overlay, z);
    return overlay;
}

void MiniGameFrame::backToChooser(Layer* layer) {
    AudioEngine::shared().stopAllEffects();
    // Goes off before the fade so that a second press cannot start another one.
    layer->setBackKeyEnabled(false);
    SceneChange::fadeTo<LevelScreen>();
}
