#include "sewing/sewingView.h"

#include "kestrel/Scene.h"
#include "shell/GameState.h"
#include "shell/MiniGameFrame.h"
#include "shell/SceneChange.h"

using namespace kestrel;

namespace {
constexpr float kBackKeyDelay = 1.3f;
}  // namespace

Scene* sewingView::scene() { return sceneWith<sewingView>(); }

sewingView* sewingView::create() { return createAutoreleased<sewingView>(); }

// The overlay goes with the scene; a newer sewing scene may hold the global
// by now, so only our own is let go.
sewingView::~sewingView() {
    if (setting_pane == settingsOverlay_) setting_pane = nullptr;
}

bool sewingView::init() {
    if (!Layer::init()) return false;
    settingsOverlay_ = MiniGameFrame::addSettingsOverlay(this, kSettingsZ);
    if (!settingsOverlay_) return false;
    setting_pane = settingsOverlay_;
    scheduleOnce(timerSelector(&sewingView::start_key), kBackKeyDelay);
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

void sewingView::start_key(float) { setBackKeyEnabled(true); }

void sewingView::backKeyPressed() {
    unscheduleAllSelectors();
    MiniGameFrame::backToChooser(this);
}
