#pragma once

#include "kestrel/Geometry.h"
#include "kestrel/Layer.h"

namespace kestrel {
class LayerColor;
class MenuItemImage;
class ParticleSystem;
class Scene;
class ScrollView;
class Sprite;
}  // namespace kestrel

class MenuTouchDown;
class ParticleSetup;
class SettingPanel;
class TrayScrollLayer;

// The make-up studio, the chooser's page 2: a girl built from the shared look,
// six categories of ten items picked from trays that slide in at the right,
// and the finale that invites the player home once every category was used.
// What is put on is written to the shared look at once, for the dress-up scene.
class MakeUp_View : public kestrel::Layer {
  public:
    static constexpr int kSettingsZ = 20;
    // Tags the settings overlay's screenshot hides: the side panel and the
    // tray opened last (a tray hidden again carries kHiddenTrayTag).
    static constexpr int kSidePanelTag = 11111;
    static constexpr int kOpenTrayTag = 50000;
    static constexpr int kHiddenTrayTag = 25000;
    static constexpr int kSparkleZ = 10;

    // The categories, numbered as their icons.
    enum MakeupCategory {
        kHair = 1,
        kEyecolor = 2,
        kLipstick = 3,
        kEyeani = 4,
        kEyebrow = 5,
        kCheek = 6,
    };
    static constexpr int kCategoryCount = 6;
    static constexpr int kItemCount = 10;

    static kestrel::Scene* scene();
    static MakeUp_View* create();
    bool init() override;

    // Built once by init from the shared look.
    void character_create_character();
    void StopEyeRotation();
    void DoEyeRotation();

    // Timers.
    void sound_value(float dt);
    void main_scroll_touch(float dt);
    void main_scroll_touch_off(float dt);
    void move_hair(float dt);
    void SetMenuTouch(float dt);
    void random_appreciation(float dt);

    void hide_all_scroll_layer();

    // The item buttons' callbacks, one per category.
    void Hair_Thumb_Panel_Touch(kestrel::Ref* sender);
    void eyecolor_Thumb_Panel_Touch(kestrel::Ref* sender);
    void lipstick_Thumb_Panel_Touch(kestrel::Ref* sender);
    void Eyeani_Thumb_Panel_Touch(kestrel::Ref* sender);
    void Eyebrow_Thumb_Panel_Touch(kestrel::Ref* sender);
    void cheek_Thumb_Panel_Touch(kestrel::Ref* sender);

    void touchesBegan(const kestrel::TouchSet& touches) override;
    void touchesMoved(const kestrel::TouchSet& touches) override;
    void touchesEnded(const kestrel::TouchSet& touches) override;
    void touchesCancelled(const kestrel::TouchSet& touches) override;
    void backKeyPressed() override;

    SettingPanel* getSettingsOverlay() const { return SettingsOverlay; }
    ParticleSetup* getSparkleBurst() const { return SparkleBurst; }
    kestrel::Sprite* getBackdrop() const { return Backdrop; }
    kestrel::Sprite* getBottomPanel() const { return BottomPanel; }
    kestrel::Sprite* getSidePanel() const { return SidePanel; }
    kestrel::LayerColor* getCharacterLayer() const { return CharacterLayer; }
    kestrel::Sprite* getBackHair() const { return BackHairSprite; }
    kestrel::Sprite* getBody() const { return Body; }
    kestrel::Sprite* getEyePart() const { return EyePart; }
    kestrel::Sprite* getEyeWhites() const { return EyeWhites; }
    kestrel::Sprite* getLeftEyeball() const { return LeftEyeball; }
    kestrel::Sprite* getRightEyeball() const { return RightEyeball; }
    kestrel::Sprite* getFace() const { return Face; }
    kestrel::Sprite* getBlush() const { return BlushSprite; }
    kestrel::Sprite* getEyeShadow() const { return EyeShadowSprite; }
    kestrel::Sprite* getFrontHair() const { return FrontHairSprite; }
    kestrel::Sprite* getLips() const { return LipsSprite; }
    kestrel::Sprite* getLashes() const { return LashesSprite; }
    kestrel::Sprite* getLeftBrow() const { return LeftBrow; }
    kestrel::Sprite* getRightBrow() const { return RightBrow; }
    kestrel::ParticleSystem* getChandelierShine() const { return ChandelierShine; }
    kestrel::ParticleSystem* getShine() const { return Shine; }
    TrayScrollLayer* getCategoryBar() const { return CategoryBar; }
    // Categories 1..6; nothing for any other number.
    kestrel::Layer* getCategoryPage(int page) const;
    kestrel::Sprite* getCategoryIcon(int category) const;
    kestrel::ScrollView* getTray(int category) const;
    MenuTouchDown* getTrayMenu(int category) const;
    // Item 1..10 of the category.
    kestrel::MenuItemImage* getThumb(int category, int item) const;
    int isTrayOpen(int category) const;
    int isUsed(int category) const;
    int getVoiceLock() const { return VoiceLock; }
    bool isFinalePlayed() const { return FinalePlayed; }
    int getPendingMenu() const { return PendingMenu; }
    kestrel::Point getTouchPoint() const { return TouchPoint; }

  protected:
    MakeUp_View() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    void buildCategoryBar();
    // One tray of the category table, hidden.
    void scroll_layer(int category);
    bool iconAccepts(int category) const;
    void openTray(int category);
    // The shared flow of the six item callbacks.
    void applyItem(int category, kestrel::Ref* sender);
    void putOn(int category, int item);
    void takeOff(int category);
    void finaleCheck();
    void playFor(const char* file, float seconds);
    // Eyes at rest when the point is on the category bar or the side panel;
    // true when it is on the side panel.
    bool restEyesOverPanels();
    void placeFrontHair(int style);
    void placeBackHairAtRest();
    bool takeTouch(const kestrel::TouchSet& touches);

    kestrel::Sprite* Backdrop = nullptr;
    kestrel::Sprite* BottomPanel = nullptr;
    kestrel::Sprite* SidePanel = nullptr;
    kestrel::LayerColor* CharacterLayer = nullptr;
    kestrel::Sprite* BackHairSprite = nullptr;
    kestrel::Sprite* Body = nullptr;
    kestrel::Sprite* EyePart = nullptr;
    kestrel::Sprite* EyeWhites = nullptr;
    kestrel::Sprite* LeftEyeball = nullptr;
    kestrel::Sprite* RightEyeball = nullptr;
    kestrel::Sprite* Face = nullptr;
    kestrel::Sprite* BlushSprite = nullptr;
    kestrel::Sprite* EyeShadowSprite = nullptr;
    kestrel::Sprite* FrontHairSprite = nullptr;
    kestrel::Sprite* LipsSprite = nullptr;
    kestrel::Sprite* LashesSprite = nullptr;
    kestrel::Sprite* LeftBrow = nullptr;
    kestrel::Sprite* RightBrow = nullptr;
    kestrel::ParticleSystem* ChandelierShine = nullptr;
    kestrel::ParticleSystem* Shine = nullptr;

    // By category - 1: the hair tray, its menu and thumbnails first, then
    // eye colour, lipstick, lashes, eye shadow and blush.
    kestrel::Layer* CategoryPages[3] = {};
    kestrel::Sprite* CategoryIcons[kCategoryCount] = {};
    TrayScrollLayer* CategoryBar = nullptr;
    kestrel::ScrollView* Trays[kCategoryCount] = {};
    MenuTouchDown* TrayMenus[kCategoryCount] = {};
    kestrel::MenuItemImage* Thumbs[kCategoryCount][kItemCount] = {};
    int TrayOpen[kCategoryCount] = {};
    int Used[kCategoryCount] = {};

    ParticleSetup* SparkleBurst = nullptr;
    SettingPanel* SettingsOverlay = nullptr;
    int VoiceLock = 0;
    bool FinalePlayed = false;
    int PendingMenu = 0;
    int TrayMenuY = 0;
    kestrel::Point TouchPoint;
};
