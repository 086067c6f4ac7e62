#pragma once

#include <array>

#include "kestrel/Geometry.h"
#include "kestrel/Layer.h"

namespace kestrel {
class ActionInterval;
class Menu;
class MenuItem;
class MenuItemImage;
class ScrollView;
class Scene;
class Sprite;
}  // namespace kestrel

class MenuTouchDown;
class SettingPanel;

// The dress-up scene: the chooser's page 4. The girl wears the make-up of the
// studio and the outfit kept from earlier visits; a bar of five categories on
// the left opens a list of thumbnails on the right, a thumbnail puts its item
// on or takes it off, and done clears the screen down to the girl for a
// picture to share.
class DressUp : public kestrel::Layer {
  public:
    // What the settings overlay's screenshot hides besides the node tagged
    // DressupTag: the side panel, the five category bar menus and the done
    // button's menu.
    static constexpr int kSidePanelTag = 4321;
    // By category, dress first.
    static constexpr int kBarMenuTags[5] = {11111, 2222, 333, 4444, 55555};
    static constexpr int kDoneMenuTag = 1919191;

    static constexpr int kSettingsZ = 20;

    // Categories, numbered as their bar buttons are tagged.
    enum Category { kDress = 1, kHair = 2, kNecklace = 3, kHairBand = 4, kShoes = 5 };
    static constexpr int kCategories = 5;

    // The lists by category; DressupTag holds the one opened last.
    static constexpr int kDressViewTag = 1234;
    static constexpr int kHairViewTag = 12341;
    static constexpr int kNecklaceViewTag = 12342;
    static constexpr int kHairBandViewTag = 12343;
    static constexpr int kShoesViewTag = 12344;
    // The finish's buttons.
    static constexpr int kDoneTag = 1000;
    static constexpr int kMenuTag = 500;
    static constexpr int kShareTag = 600;
    // A thumbnail is tagged this plus its item number.
    static constexpr int kThumbTagBase = 1000;

    static kestrel::Scene* scene();
    static DressUp* create();
    bool init() override;

    // Timers. StopTouch locks the lists when the buttons are off for good,
    // scrollOnce opens the dress list, delay switches the back key on and
    // welcomes, setOnce switches the bar on, OpenSettingPannel sets done
    // pulsing once all five are picked; checkTouch unlocks the list opened
    // last and makeAppreciationOn ends the praise lock.
    void StopTouch(float dt);
    void scrollOnce(float dt);
    void delay(float dt);
    void setOnce(float dt);
    void OpenSettingPannel(float dt);
    void checkTouch(float dt);
    void makeAppreciationOn(float dt);

    // The bar's buttons and the done, menu and share buttons.
    void menuAction(kestrel::Ref* sender);
    // Every list hidden and out of touch.
    void beforeCallingScroll();
    void scroll_once_helper();

    // Thumbnails, one callback per category.
    void Dress_Thumb_Panel_Touch(kestrel::Ref* sender);
    void Hair_Thumb_Panel_Touch(kestrel::Ref* sender);
    void necklace_Thumb_Panel_Touch(kestrel::Ref* sender);
    void hairBand_Thumb_Panel_Touch(kestrel::Ref* sender);
    void shoes_Thumb_Panel_Touch(kestrel::Ref* sender);
    // A new pick's sparkle and sound, with a praise at most every 3 s.
    void Particle();
    void Appreciation();

    // The eyeballs towards the last touch point, and back to rest.
    void DoEyeRotation();
    void StopEyeRotation();

    void backKeyPressed() override;
    void touchesBegan(const kestrel::TouchSet& touches) override;
    void touchesMoved(const kestrel::TouchSet& touches) override;
    void touchesEnded(const kestrel::TouchSet& touches) override;
    void touchesCancelled(const kestrel::TouchSet& touches) override;

    SettingPanel* getSettingsOverlay() const { return settingsOverlay_; }
    kestrel::Layer* getFigureLayer() const { return figure_; }
    kestrel::Sprite* getFace() const { return face_; }
    kestrel::Sprite* getBody() const { return body_; }
    kestrel::Sprite* getBlush() const { return blush_; }
    kestrel::Sprite* getEyeShadow() const { return eyeShadow_; }
    kestrel::Sprite* getLashes() const { return lashes_; }
    kestrel::Sprite* getLips() const { return lips_; }
    kestrel::Sprite* getLeftEyeball() const { return leftEyeball_; }
    kestrel::Sprite* getRightEyeball() const { return rightEyeball_; }
    kestrel::Sprite* getFrontHair() const { return frontHair_; }
    kestrel::Sprite* getBackHair() const { return backHair_; }
    kestrel::Sprite* getHairBand() const { return hairBand_; }
    kestrel::Sprite* getShoes() const { return shoes_; }
    kestrel::Sprite* getDress() const { return dress_; }
    kestrel::Sprite* getNecklace() const { return necklace_; }
    kestrel::Sprite* getUpperHair() const { return upperHair_; }
    kestrel::Sprite* getSidePanel() const { return sidePanel_; }
    // By category number 1 to 5; nothing for any other number.
    kestrel::MenuItemImage* getBarButton(int category) const;
    kestrel::Menu* getBarMenu(int category) const;
    kestrel::ScrollView* getListView(int category) const;
    MenuTouchDown* getListMenu(int category) const;
    bool isOpen(int category) const;
    bool isPicked(int category) const;
    bool isFirstOpeningDone(int category) const;
    kestrel::MenuItemImage* getDoneButton() const { return done_; }
    kestrel::MenuItemImage* getMenuButton() const { return menuButton_; }
    kestrel::MenuItemImage* getShareButton() const { return shareButton_; }
    bool isPraiseAllowed() const { return praiseAllowed_; }
    bool isFinished() const { return finished_; }
    kestrel::Point getTouchPoint() const { return touchPoint_; }

  protected:
    DressUp() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    struct CategoryNodes {
        kestrel::MenuItemImage* button = nullptr;
        kestrel::Menu* barMenu = nullptr;
        kestrel::ScrollView* view = nullptr;
        MenuTouchDown* list = nullptr;
        bool open = false;
        bool picked = false;
        bool firstOpeningDone = false;
    };

    bool buildFigure();
    bool buildList(int category);
    bool buildBar();
    bool buildFinish();
    void openCategory(int category);
    void spinButton(int category, kestrel::ActionInterval* pulse);
    void slideIn(int category);
    void thumbTapped(int category, kestrel::Ref* sender);
    // The category's sprite showing the shared value, as a pick leaves it.
    void wear(int category, int value);
    void wearHair(int style);
    void finish();
    void share();
    void noteTouch(const kestrel::TouchSet& touches);
    void followFinger();
    CategoryNodes& nodes(int category) { return categories_[category - 1]; }
    const CategoryNodes& nodes(int category) const { return categories_[category - 1]; }

    SettingPanel* settingsOverlay_ = nullptr;
    kestrel::Layer* figure_ = nullptr;
    kestrel::Sprite* face_ = nullptr;
    kestrel::Sprite* body_ = nullptr;
    kestrel::Sprite* blush_ = nullptr;
    kestrel::Sprite* eyeShadow_ = nullptr;
    kestrel::Sprite* lashes_ = nullptr;
    kestrel::Sprite* lips_ = nullptr;
    kestrel::Sprite* leftEyeball_ = nullptr;
    kestrel::Sprite* rightEyeball_ = nullptr;
    kestrel::Sprite* frontHair_ = nullptr;
    kestrel::Sprite* backHair_ = nullptr;
    kestrel::Sprite* hairBand_ = nullptr;
    kestrel::Sprite* shoes_ = nullptr;
    kestrel::Sprite* dress_ = nullptr;
    kestrel::Sprite* necklace_ = nullptr;
    kestrel::Sprite* upperHair_ = nullptr;
    kestrel::Sprite* sidePanel_ = nullptr;
    std::array<CategoryNodes, kCategories> categories_;
    kestrel::MenuItemImage* done_ = nullptr;
    kestrel::Menu* doneMenu_ = nullptr;
    kestrel::MenuItemImage* menuButton_ = nullptr;
    kestrel::Menu* menuMenu_ = nullptr;
    kestrel::MenuItemImage* shareButton_ = nullptr;
    kestrel::Menu* shareMenu_ = nullptr;

    std::array<bool, 11> backHairTable_{};
    int listMenuBaseHeight_ = 0;
    int openCategory_ = 0;
    int particlePlace_ = 0;
    unsigned voiceId_ = 0;
    bool praiseAllowed_ = false;
    bool finished_ = false;
    kestrel::Point touchPoint_;
};
