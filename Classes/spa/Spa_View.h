#pragma once

#include "kestrel/Layer.h"

namespace kestrel {
class Scene;
}

class SettingPanel;

// The spa: the chooser's page 1. For now only what every mini-game shares: the
// settings overlay and the back key to the chooser; the scene's own screen
// comes with its own work.
class Spa_View : public kestrel::Layer {
  public:
    static constexpr int kSettingsZ = 20;

    static kestrel::Scene* scene();
    static Spa_View* create();
    bool init() override;

    // Switches the back key on; the opening voice comes with the spa's own screen.
    void start_sound(float dt);
    void backKeyPressed() override;

    SettingPanel* getSettingsOverlay() const { return settingsOverlay_; }

  protected:
    Spa_View() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    SettingPanel* settingsOverlay_ = nullptr;
};
