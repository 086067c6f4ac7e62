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
