#pragma once

#include "kestrel/Layer.h"

namespace kestrel {
class Scene;
class Sprite;
}  // namespace kestrel

// The first scene: the splash picture and a play button that starts the
// music and opens the title.
class SplashActivity : public kestrel::Layer {
  public:
    static kestrel::Scene* scene();
    static SplashActivity* create();
    bool init() override;

    void touchesBegan(const kestrel::TouchSet& touches) override;
    void touchesMoved(const kestrel::TouchSet& touches) override;
    void touchesEnded(const kestrel::TouchSet& touches) override;
    void backKeyPressed() override;

    kestrel::Sprite* splashSprite() const { return splash_; }
    kestrel::Sprite* playSprite() const { return play_; }
    const kestrel::Point& lastTouchPoint() const { return location_; }

  private:
    kestrel::Size winSize_;
    kestrel::Sprite* splash_ = nullptr;
    kestrel::Sprite* play_ = nullptr;
    kestrel::Point location_;
    float scaleX_ = 0;
    float scaleY_ = 0;
};
