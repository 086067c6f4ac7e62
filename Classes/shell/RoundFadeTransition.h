#pragma once

#include "kestrel/Color.h"
#include "kestrel/TransitionScene.h"

namespace kestrel {
class Scene;
class Sprite;
}  // namespace kestrel

// The game's scene change: a black screen with a round hole closes over the
// outgoing scene, the scenes swap behind it, and it opens again on the
// incoming one. Half the duration each way.
class RoundFadeTransition : public kestrel::TransitionScene {
  public:
    // The picture is 1280 x 1280, its hole big enough at this scale for the
    // whole window to show through.
    static constexpr float kOpenScale = 17.0f;
    static constexpr int kPictureZ = 2;
    static constexpr const char* kPictureFile = "round_fade.png";

    // Nothing when there is no incoming scene or it is already running.
    static RoundFadeTransition* create(float duration, kestrel::Scene* scene);
    // The colour is accepted for callers that name one; the picture carries
    // the look, so it is not used.
    static RoundFadeTransition* create(float duration, kestrel::Scene* scene,
                                       const kestrel::Color3& colour);

    bool init(float duration, kestrel::Scene* scene) override;
    bool init(float duration, kestrel::Scene* scene, const kestrel::Color3& colour);

    void onEnter() override;
    void onExit() override;

    // While the transition is on the stage.
    kestrel::Sprite* picture() const { return picture_; }

  protected:
    RoundFadeTransition() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    void swapScenes();
    void endFade();

    kestrel::Sprite* picture_ = nullptr;  // a child while on the stage
    kestrel::Color3 colour_ = kestrel::Color3::black();
};
