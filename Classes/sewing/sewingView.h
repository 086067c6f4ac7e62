#pragma once

#include "kestrel/Layer.h"

namespace kestrel {
class Scene;
}

class SettingPanel;

// The secret-sewing game: the chooser's page 5. For now only what every mini-game shares: the
// settings overlay and the back key to the chooser; the scene's own screen
// comes with its own work.
class sewingView : public kestrel::Layer {
  public:
    static constexpr int kSettingsZ = 100;

    static kestrel::Scene* scene();
    static sewingView* create();
    bool init() override;
    ~sewingView() override;

    // Switches the back key on.
    void start_key(float dt);
    void backKeyPressed() override;

    SettingPanel* getSettingsOverlay() const { return settingsOverlay_; }

  protected:
    sewingView() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    SettingPanel* settingsOverlay_ = nullptr;
};
