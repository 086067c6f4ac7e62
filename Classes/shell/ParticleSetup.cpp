/*
 * Plays a delayed sound and particle burst for a finished step. ResetParticle stores the request
 * and starts a timer, and ResetTimer reads the stored kind and point when it fires. Touches are
 * only recorded and do not affect the bursts.
 */
#include "shell/ParticleSetup.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Touch.h"

using namespace kestrel;

namespace {
// Both depths are high so that bursts are drawn over the layer's lower children.
constexpr int kPhaseCompleteZ = 9990;
constexpr int kToolCompletionZ = 10000;
constexpr float kConclusionDelay = 1.0f;
}  // namespace

ParticleSetup* ParticleSetup::create() { return createAutoreleased<ParticleSetup>(); }

bool ParticleSetup::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ParticleSetup::ResetParticle(bool phaseComplete, Point point, float delay) {
    // Stored outside the timer: if a request with delay 1.0 is followed 0.4 seconds later by
    // another, the burst comes at 1.0 with the second one's values.
    phaseComplete_ = phaseComplete;
    point_ = point;
    scheduleOnce(timerSelector(&ParticleSetup::ResetTimer), delay);
}

void ParticleSetup::ResetTimer(float dt) {
    // Comes before the particles are made, so it is heard even if no burst can be created.
    AudioEngine::shared().playEffect("particle.mp3", false);
    if (phaseComplete_) {
        const Size win = Director::shared().getWinSize();
        ParticleSystem* burst = ParticleSystem::create("PhaseCompleteParticle.plist");
        if (!burst) return;
        burst->setScaleX(1);
        burst->setScaleY(1);
        burst->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(burst, kPhaseCompleteZ);
        burst->resetSystem();
        scheduleOnce(timerSelector(&ParticleSetup::CallConclusion), kConclusionDelay);
    } else {
        ParticleSystem* burst = ParticleSystem::create("Tool_Completion_Particle.plist");
        if (!burst) return;
        burst->setScaleX(1);
        burst->setScaleY(1);
        burst->setPosition(point_);
        addChild(burst, kToolCompletionZ);
        burst->resetSystem();
    }
}

void ParticleSetup::CallConclusion(float dt) {}

void ParticleSetup::recordTouch(const TouchSet& touches) {
    // Without a usable first touch the last recorded point stays.
    if (touches.empty() || !touches.front()) return;
    touchPoint_ = touches.front()->getLocation();
}

void ParticleSetup::touchesBegan(const TouchSet& touches) { recordTouch(touches); }
void ParticleSetup::touchesMoved(const TouchSet& touches) { recordTouch(touches); }
void ParticleSetup::touchesEnded(const TouchSet& touches) { recordTouch(touches); }
