#pragma once

#include <vector>

#include "kestrel/Layer.h"

namespace kestrel {
class Menu;
class MenuItemImage;
}  // namespace kestrel

// The settings overlay every mini-game carries: a gear in the top-left corner
// that fans out home (back to the chooser), sound (music on or off) and share
// (a screenshot of the mini-game for the host's share sheet). The mini-game
// adds it as a child of its own layer.
class SettingPanel : public kestrel::Layer {
  public:
    enum ButtonTag { kGearTag = 1000, kHomeTag = 1001, kSoundTag = 1002, kShareTag = 1003 };

    static SettingPanel* create();
    bool init() override;

    // Hides and shows all four buttons.
    void SettingHide();
    void SettingShow();
    // Opens the fan as a tap on the closed gear does, whether it is open or not.
    void OpenSettingPannel();
    // The callback of all four buttons.
    void ActionOnSettingPanel(kestrel::Ref* sender);
    // Home, sound and share; the gear always answers.
    void EnabledPanel(float dt = 0);
    void DisabledPanel();
    // To the chooser through a round fade.
    void nevigate_Level(float dt = 0);
    void enable_share_btn(float dt = 0);

    kestrel::MenuItemImage* getGearButton() const { return gear_; }
    kestrel::MenuItemImage* getHomeButton() const { return home_; }
    kestrel::MenuItemImage* getSoundButton() const { return sound_; }
    kestrel::MenuItemImage* getShareButton() const { return share_; }
    kestrel::Menu* getMenu() const { return menu_; }
    bool isOpen() const { return open_ != 0; }
    unsigned getClickId() const { return clickId_; }
    kestrel::Point getTouchPoint() const { return touchPoint_; }

    // The screenshot's file in the writable folder.
    static constexpr const char* kScreenshotFile = "Image_Save.png";
    // The share every screen offers: the layer drawn into kScreenshotFile
    // with `hidden` out of sight meanwhile (shown again afterwards), then the
    // host's share sheet. False, with a log line and no sheet, when no file
    // was written.
    static bool shareScreenshotOf(kestrel::Node* layer, const std::vector<kestrel::Node*>& hidden);

    void touchesBegan(const kestrel::TouchSet& touches) override;
    void touchesMoved(const kestrel::TouchSet& touches) override;
    void touchesEnded(const kestrel::TouchSet& touches) override;

  protected:
    SettingPanel() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    void playClick();
    void openFan();
    void closeFan();
    void toggleSound();
    void goHome();
    void share();
    // Cancels the share button's pending return after a share.
    void dropShareComeback();
    // The parent's picture without the overlay and the mini-game's trays,
    // shared; false when no file was written.
    bool shareWithoutTrays();
    // Back to the resting scale, with nothing running.
    static void settle(kestrel::Node* button);

    kestrel::MenuItemImage* gear_ = nullptr;
    kestrel::MenuItemImage* home_ = nullptr;
    kestrel::MenuItemImage* sound_ = nullptr;
    kestrel::MenuItemImage* share_ = nullptr;
    kestrel::Menu* menu_ = nullptr;
    int open_ = 0;
    unsigned clickId_ = 0;
    kestrel::Point touchPoint_;
};
