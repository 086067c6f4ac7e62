#pragma once

#include "kestrel/Geometry.h"
#include "kestrel/Layer.h"

// Celebrates a finished step a moment after it: a sound and a particle burst,
// either a large one in the middle of the screen when a whole phase is done or
// a small one where a tool did its work. The bursts stay on the layer.
class ParticleSetup : public kestrel::Layer {
  public:
    static ParticleSetup* create();
    bool init() override;

    // Shows the burst after `delay` seconds. A request made while one is
    // still waiting replaces its kind and point but not its time, so only one
    // burst shows, the latest asked for.
    void ResetParticle(bool phaseComplete, kestrel::Point point, float delay);
    void ResetTimer(float dt);
    // Runs a second after a phase-complete burst; nothing depends on it yet.
    void CallConclusion(float dt);

    bool isPhaseComplete() const { return phaseComplete_; }
    kestrel::Point getBurstPoint() const { return point_; }
    kestrel::Point getTouchPoint() const { return touchPoint_; }

    void touchesBegan(const kestrel::TouchSet& touches) override;
    void touchesMoved(const kestrel::TouchSet& touches) override;
    void touchesEnded(const kestrel::TouchSet& touches) override;

  protected:
    ParticleSetup() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    void recordTouch(const kestrel::TouchSet& touches);

    bool phaseComplete_ = false;
    kestrel::Point point_;
    kestrel::Point touchPoint_;
};
