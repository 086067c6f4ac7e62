#include "hiddenobjects/HiddenObj.h"

#include "kestrel/Scene.h"
#include "shell/MiniGameFrame.h"
#include "shell/SceneChange.h"

using namespace kestrel;

namespace {
constexpr float kBackKeyDelay = 1.3f;
}  // namespace

Scene* HiddenObj::scene() { return sceneWith<HiddenObj>(); }

HiddenObj* HiddenObj::create() { return createAutoreleased<HiddenObj>(); }

bool HiddenObj::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = MiniGameFrame::addSettingsOverlay(this, kSettingsZ);
    if (!settingsOverlay_) return false;
    scheduleOnce(timerSelector(&HiddenObj::delay), kBackKeyDelay);
    return true;
}

void HiddenObj::delay(float) { setBackKeyEnabled(true); }

void HiddenObj::backKeyPressed() { MiniGameFrame::backToChooser(this); }
