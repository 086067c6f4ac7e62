#pragma once

#include "kestrel/Layer.h"

namespace kestrel {
class Scene;
}

class SettingPanel;

// The make-up studio: the chooser's page 2. For now only what every mini-game shares: the
// settings overlay and the back key to the chooser; the scene's own screen
// comes with its own work.
class MakeUp_View : public kestrel::Layer {
  public:
    // The side panel behind the item trays; the settings overlay's screenshot
    // hides it (and the tray tagged makeup_tag).
    static constexpr int kSidePanelTag = 11111;

    static constexpr int kSettingsZ = 20;

    static kestrel::Scene* scene();
    static MakeUp_View* create();
    bool init() override;

    // Switches the back key on; the hair tray comes with the studio's own screen.
    void move_hair(float dt);
    void backKeyPressed() override;

    SettingPanel* getSettingsOverlay() const { return settingsOverlay_; }

  protected:
    MakeUp_View() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    SettingPanel* settingsOverlay_ = nullptr;
};
