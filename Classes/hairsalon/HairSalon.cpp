#include "hairsalon/HairSalon.h"

#include "kestrel/Scene.h"
#include "shell/MiniGameFrame.h"
#include "shell/SceneChange.h"

using namespace kestrel;

namespace {
constexpr float kBackKeyDelay = 1.3f;
}  // namespace

Scene* HairSalon::scene() { return sceneWith<HairSalon>(); }

HairSalon* HairSalon::create() { return createAutoreleased<HairSalon>(); }

bool HairSalon::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = MiniGameFrame::addSettingsOverlay(this, kSettingsZ);
    if (!settingsOverlay_) return false;
    scheduleOnce(timerSelector(&HairSalon::delay), kBackKeyDelay);
    return true;
}

void HairSalon::delay(float) { setBackKeyEnabled(true); }

void HairSalon::backKeyPressed() { MiniGameFrame::backToChooser(this); }
