#include "makeup/MakeUp_View.h"

#include "kestrel/Scene.h"
#include "shell/MiniGameFrame.h"
#include "shell/SceneChange.h"

using namespace kestrel;

namespace {
constexpr float kBackKeyDelay = 2.5f;
}  // namespace

Scene* MakeUp_View::scene() { return sceneWith<MakeUp_View>(); }

MakeUp_View* MakeUp_View::create() { return createAutoreleased<MakeUp_View>(); }

bool MakeUp_View::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = MiniGameFrame::addSettingsOverlay(this, kSettingsZ);
    if (!settingsOverlay_) return false;
    scheduleOnce(timerSelector(&MakeUp_View::move_hair), kBackKeyDelay);
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

void MakeUp_View::move_hair(float) { setBackKeyEnabled(true); }

void MakeUp_View::backKeyPressed() { MiniGameFrame::backToChooser(this); }
