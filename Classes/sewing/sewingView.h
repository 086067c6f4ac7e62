#pragma once

#include "sewing/SewingPlay.h"

namespace kestrel {
class Scene;
class Sprite;
}  // namespace kestrel

class SettingPanel;

// The secret-sewing game, the chooser's page 5: the workshop, the
// instruction popup shown on a visit from the chooser, and the start of the
// game. The teacher's cycle and the play with its endings come from the base
// classes; every timer of the three runs on this one layer.
class sewingView : public SewingPlay {
  public:
    static constexpr int kSettingsZ = 100;
    static constexpr int kHintZ = 110;

    static kestrel::Scene* scene();
    static sewingView* create();
    bool init() override;
    ~sewingView() override;

    void start_game(float dt = 0);
    void welcome_Sound(float dt = 0);

    void touchesBegan(const kestrel::TouchSet& touches) override;
    void backKeyPressed() override;

    SettingPanel* getSettingsOverlay() const { return settingsOverlay_; }
    // The instruction popup and its close sprite; nothing when not shown.
    kestrel::Sprite* getHint() const { return hint_; }
    kestrel::Sprite* getHintClose() const { return hintClose_; }

  protected:
    sewingView() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    void buildWorkshop();
    void showHint();
    // The popup goes and the game starts half a second later.
    void closeHint();
    bool hintOpen() const;

    SettingPanel* settingsOverlay_ = nullptr;
    kestrel::Sprite* hint_ = nullptr;
    kestrel::Sprite* hintClose_ = nullptr;
};
