#pragma once

#include "kestrel/Geometry.h"
#include "kestrel/Layer.h"
#include "shell/SceneChange.h"

namespace kestrel {
class Menu;
class MenuItemImage;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace kestrel

class ScrollLayer;

// The mini-game chooser: one picture per mini-game on a carousel, opened on
// the page of the mini-game played last. A tap on the centred picture opens
// its mini-game; the back button and the back key lead to the title.
class LevelScreen : public kestrel::Layer {
  public:
    static constexpr int kLevelCount = 6;
    static constexpr int kBackTag = 10;

    static kestrel::Scene* scene();
    static LevelScreen* create();
    bool init() override;

    // The level items' callback: tag n is page n and RunningPhase n.
    void ActionOnLevel(kestrel::Ref* sender);
    // The back item's callback.
    void ActionOnButton(kestrel::Ref* sender);

    void FullAd(float dt);
    void Navigation(float dt);
    void NavigationToHome(float dt);
    void disabledLevel();

    void touchesBegan(const kestrel::TouchSet& touches) override;
    void touchesMoved(const kestrel::TouchSet& touches) override;
    void touchesEnded(const kestrel::TouchSet& touches) override;
    void backKeyPressed() override;

    ScrollLayer* getScrollLayer() const { return scrollLayer_; }
    // Page 1 to 6; nothing outside.
    kestrel::MenuItemImage* getLevelItem(int page) const;
    kestrel::MenuItemImage* getBackItem() const { return backItem_; }
    kestrel::Menu* getBackMenu() const { return backMenu_; }
    kestrel::Sprite* getBackground() const { return background_; }
    kestrel::Sprite* getRing() const { return ring_; }
    kestrel::ParticleSystem* getSparkle() const { return sparkle_; }
    kestrel::Point getTouchPoint() const { return touchPoint_; }
    // A way out (a mini-game or the title) has been chosen.
    bool isLeaving() const { return wayOut_ != WayOut::None; }

  protected:
    LevelScreen() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    // What builds the scene of a page's mini-game; nothing outside 1 to 6.
    static SceneChange::Builder sceneForPhase(int phase);

    kestrel::Sprite* background_ = nullptr;
    kestrel::Sprite* ring_ = nullptr;
    kestrel::ParticleSystem* sparkle_ = nullptr;
    kestrel::MenuItemImage* levels_[kLevelCount] = {};
    ScrollLayer* scrollLayer_ = nullptr;
    kestrel::MenuItemImage* backItem_ = nullptr;
    kestrel::Menu* backMenu_ = nullptr;
    kestrel::Point touchPoint_;
    // The first way out the player chose is the one taken; the back button
    // alone may be tapped again, as its navigation is pending already.
    enum class WayOut { None, MiniGame, BackButton, BackKey };
    WayOut wayOut_ = WayOut::None;
};
