#pragma once

#include "kestrel/Layer.h"

namespace kestrel {
class Scene;
}

class SettingPanel;

// The hair salon: the chooser's page 3. For now only what every mini-game shares: the
// settings overlay and the back key to the chooser; the scene's own screen
// comes with its own work.
class HairSalon : public kestrel::Layer {
  public:
    static constexpr int kSettingsZ = 10000;

    static kestrel::Scene* scene();
    static HairSalon* create();
    bool init() override;

    // Switches the back key on.
    void delay(float dt);
    void backKeyPressed() override;

    SettingPanel* getSettingsOverlay() const { return settingsOverlay_; }

  protected:
    HairSalon() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    SettingPanel* settingsOverlay_ = nullptr;
};
