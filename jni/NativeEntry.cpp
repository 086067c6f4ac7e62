#include "NativeEntry.h"

#include "kestrel/Application.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/NotificationCenter.h"
#include "shell/AnalyticsSettings.h"
#include "shell/GameApp.h"

using namespace kestrel;

jint NativeEntry::onLoad(JavaVM* vm) {
    JavaBridge::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

void NativeEntry::init(int width, int height) {
    // The game is started once the application object exists: the first
    // surface makes it and it lives as long as the process.
    const bool started = GameApp::getInstance() != nullptr;
    if (!started) {
        GraphicsView::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
        AnalyticsSettings::start();
        new GameApp();  // the engine's application singleton refers to it from now on
        Application::shared()->run();
        return;
    }
    // The host recreated its graphics context; scenes, state and schedules
    // are all still here. The game hears of it before the director's
    // defaults are put back.
    GraphicsView& view = GraphicsView::shared();
    view.invalidateStateCache();
    view.reloadDefaultShaders();
    view.initPrimitiveDrawing();
    NotificationCenter::shared().post("event_come_to_foreground", nullptr);
    view.resetGraphicsDefaults();
}

void NativeEntry::render() { Director::shared().tick(); }

void NativeEntry::touches(TouchPhase phase, const std::vector<Director::TouchPoint>& points) {
    Director::shared().handleTouches(phase, points);
}

void NativeEntry::backKey() { Director::shared().handleBackKey(); }

void NativeEntry::pause() {
    if (Application* app = Application::shared()) app->enterBackground();
}

void NativeEntry::resume() {
    if (Application* app = Application::shared()) app->enterForeground();
}
