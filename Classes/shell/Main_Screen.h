/*
 * Declares a layer that is made through scene() or create() and filled by init(). The sprite, menu
 * and skeleton pointers are null until init() has set them, and they point at nodes added to the
 * layer's own tree, so the getters lend them out without passing on ownership. The methods that
 * take dt are timer callbacks that ignore its value and partly start one another: title_Sound
 * leads to touch_On, all_Action to button_Action, and girl_Expression to girl_EyeBlink.
 */
#pragma once

#include "kestrel/Geometry.h"
#include "kestrel/Layer.h"

namespace kestrel {
class Menu;
class MenuItemImage;
class Scene;
class SkeletonAnimation;
class Sprite;
}  // namespace kestrel

// The title: the girl at her sewing machine in the workshop, the game's
// title, and the play and sound buttons that slide in after two seconds.
// Play leads to the chooser.
class Main_Screen : public kestrel::Layer {
  public:
    // The tags must differ from each other, because menu_Action switches on them.
    static constexpr int kPlayTag = 101;
    static constexpr int kSoundTag = 103;
    // Where the buttons wait before they slide in: off the left edge.
    static constexpr float kOffScreenX = -500;

    static kestrel::Scene* scene();
    static Main_Screen* create();
    ~Main_Screen() override;
    bool init() override;

    void touchesBegan(const kestrel::TouchSet& touches) override;
    void touchesMoved(const kestrel::TouchSet& touches) override;
    void touchesEnded(const kestrel::TouchSet& touches) override;
    void backKeyPressed() override;

    // The sender must be a menu item, since it is cast without a check; an unknown tag does
    // nothing.
    void menu_Action(kestrel::Ref* sender);

    void title_Sound(float dt);
    void all_Action(float dt);
    void title_Effect(float dt);
    void button_Action(float dt);
    void girl_Expression(float dt);
    void girl_EyeBlink(float dt);
    // Ends the pause in touch input that a tap on the title begins.
    void touch_On(float dt);
    void play_Action(float dt);

    kestrel::Sprite* background() const { return background_; }
    kestrel::Sprite* ring() const { return ring_; }
    kestrel::Sprite* title() const { return title_; }
    kestrel::Sprite* chair() const { return chair_; }
    kestrel::Sprite* machine() const { return machine_; }
    kestrel::Sprite* hand() const { return hand_; }
    kestrel::Sprite* dress() const { return dress_; }
    kestrel::Sprite* handBack() const { return handBack_; }
    kestrel::Sprite* handWork() const { return handWork_; }
    kestrel::MenuItemImage* playItem() const { return playItem_; }
    kestrel::Menu* playMenu() const { return playMenu_; }
    kestrel::MenuItemImage* soundItem() const { return soundItem_; }
    kestrel::Menu* soundMenu() const { return soundMenu_; }
    kestrel::SkeletonAnimation* girl() const { return girl_; }
    const kestrel::Point& lastTouchPoint() const { return location_; }

  protected:
    // Not public, so that layers come from create(); the friend declaration below lets the
    // engine's factory reach it.
    Main_Screen() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    kestrel::Sprite* addSprite(const char* file, kestrel::Point at, float scale, int z = 0);

    kestrel::Sprite* background_ = nullptr;
    kestrel::Sprite* ring_ = nullptr;
    kestrel::Sprite* title_ = nullptr;
    kestrel::Sprite* chair_ = nullptr;
    kestrel::Sprite* machine_ = nullptr;
    kestrel::Sprite* hand_ = nullptr;
    kestrel::Sprite* dress_ = nullptr;
    kestrel::Sprite* handBack_ = nullptr;
    kestrel::Sprite* handWork_ = nullptr;
    // The menu carries the position and the item carries scale, rotation and picture, so a slide
    // goes on the menu and a squeeze on the item.
    kestrel::MenuItemImage* playItem_ = nullptr;
    kestrel::Menu* playMenu_ = nullptr;
    kestrel::MenuItemImage* soundItem_ = nullptr;
    kestrel::Menu* soundMenu_ = nullptr;
    kestrel::SkeletonAnimation* girl_ = nullptr;
    // The latest touch in this layer's own coordinates; an empty touch set leaves it as it was.
    kestrel::Point location_;
};
