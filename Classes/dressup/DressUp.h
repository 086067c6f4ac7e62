#pragma once

#include "kestrel/Layer.h"

namespace kestrel {
class Scene;
}

class SettingPanel;

// The dress-up scene: the chooser's page 4. For now only what every mini-game shares: the
// settings overlay and the back key to the chooser; the scene's own screen
// comes with its own work.
class DressUp : public kestrel::Layer {
  public:
    // What the settings overlay's screenshot hides besides the node tagged
    // DressupTag: the side panel, the five category bar menus and the done
    // button's menu.
    static constexpr int kSidePanelTag = 4321;
    static constexpr int kBarMenuTags[5] = {11111, 2222, 333, 4444, 55555};
    static constexpr int kDoneMenuTag = 1919191;

    static constexpr int kSettingsZ = 20;

    static kestrel::Scene* scene();
    static DressUp* create();
    bool init() override;

    // Switches the back key on; the voice comes with the scene's own screen.
    void delay(float dt);
    void backKeyPressed() override;

    SettingPanel* getSettingsOverlay() const { return settingsOverlay_; }

  protected:
    DressUp() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    SettingPanel* settingsOverlay_ = nullptr;
};
