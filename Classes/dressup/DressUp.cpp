#include "dressup/DressUp.h"

#include "kestrel/Scene.h"
#include "shell/MiniGameFrame.h"
#include "shell/SceneChange.h"

using namespace kestrel;

namespace {
constexpr float kBackKeyDelay = 1.5f;
}  // namespace

Scene* DressUp::scene() { return sceneWith<DressUp>(); }

DressUp* DressUp::create() { return createAutoreleased<DressUp>(); }

bool DressUp::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = MiniGameFrame::addSettingsOverlay(this, kSettingsZ);
    if (!settingsOverlay_) return false;
    scheduleOnce(timerSelector(&DressUp::delay), kBackKeyDelay);
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

void DressUp::delay(float) { setBackKeyEnabled(true); }

void DressUp::backKeyPressed() { MiniGameFrame::backToChooser(this); }
