#pragma once

#include "kestrel/Scene.h"

namespace kestrel {

// A scene that runs between two others. It takes the running scene as the
// outgoing one; the incoming scene enters the stage when the transition does,
// and both keep ticking until finish(). They are drawn below the transition's
// own children, the outgoing one under the incoming one, and they move and
// scale with the transition.
class TransitionScene : public Scene {
  public:
    static TransitionScene* create(float duration, Scene* incoming);
    virtual bool init(float duration, Scene* incoming);
    ~TransitionScene() override;

    void onEnter() override;
    void onExit() override;
    void visit(Canvas& canvas, const AffineTransform& parentToCanvas) override;

    float getDuration() const { return duration_; }
    Scene* getIncomingScene() const { return incoming_; }
    Scene* getOutgoingScene() const { return outgoing_; }

    // Outgoing hidden, incoming shown.
    void hideOutShowIn();
    // Ends the transition at the frame's scene-change point: the outgoing
    // scene leaves the stage and goes, the incoming one runs on alone (it does
    // not enter the stage a second time).
    void finish();
    bool isFinishing() const { return finishing_; }

  protected:
    TransitionScene();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

  private:
    using Scene::init;
    friend class Director;
    // Called by the director at the scene-change point after finish().
    RefPtr<Scene> complete();

    float duration_ = 0;
    Scene* incoming_ = nullptr;
    Scene* outgoing_ = nullptr;
    bool finishing_ = false;
};

}  // namespace kestrel
