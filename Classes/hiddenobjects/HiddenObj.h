#pragma once

#include "kestrel/Layer.h"

namespace kestrel {
class Scene;
}

class SettingPanel;

// The hidden-object search: the chooser's page 6. For now only what every mini-game shares: the
// settings overlay and the back key to the chooser; the scene's own screen
// comes with its own work.
class HiddenObj : public kestrel::Layer {
  public:
    static constexpr int kSettingsZ = 20;

    static kestrel::Scene* scene();
    static HiddenObj* create();
    bool init() override;

    // Switches the back key on; the start voice comes with the scene's own screen.
    void delay(float dt);
    void backKeyPressed() override;

    SettingPanel* getSettingsOverlay() const { return settingsOverlay_; }

  protected:
    HiddenObj() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    SettingPanel* settingsOverlay_ = nullptr;
};
