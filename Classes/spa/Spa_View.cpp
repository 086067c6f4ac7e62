#include "spa/Spa_View.h"

#include "kestrel/Scene.h"
#include "shell/MiniGameFrame.h"
#include "shell/SceneChange.h"

using namespace kestrel;

namespace {
constexpr float kBackKeyDelay = 1.3f;
}  // namespace

Scene* Spa_View::scene() { return sceneWith<Spa_View>(); }

Spa_View* Spa_View::create() { return createAutoreleased<Spa_View>(); }

bool Spa_View::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = MiniGameFrame::addSettingsOverlay(this, kSettingsZ);
    if (!settingsOverlay_) return false;
    scheduleOnce(timerSelector(&Spa_View::start_sound), kBackKeyDelay);
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

void Spa_View::start_sound(float) { setBackKeyEnabled(true); }

void Spa_View::backKeyPressed() { MiniGameFrame::backToChooser(this); }
