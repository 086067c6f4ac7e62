#include "EngineFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "kestrel/AutoreleasePool.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/Layer.h"
#include "kestrel/Paths.h"
#include "kestrel/Random.h"
#include "kestrel/Scene.h"

using namespace kestrel;

void EngineFixture::SetUp() {
    Log::setEchoToStderr(false);
    Director::shared().reset();
    log_ = std::make_unique<LogCapture>();
    Paths::setContentFolder(TEST_CONTENT_DIR);
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) FAIL() << "no temporary folder";
    writable_ = pattern + "/";
    Paths::setWritableFolder(writable_);
    Random::seed(1);
    GraphicsView& view = GraphicsView::shared();
    view.setFrameSize(768, 1024);
    view.setDesignResolutionSize(768, 1024, GraphicsView::ResolutionPolicy::ExactFit);
    Director::shared().setGraphicsView(&view);
}

void EngineFixture::TearDown() {
    Director::shared().reset();
    AutoreleasePool::drain();
    log_.reset();
    std::error_code ec;
    if (!writable_.empty()) std::filesystem::remove_all(writable_, ec);
    Log::setEchoToStderr(true);
}

void EngineFixture::setFrameSize(float width, float height) {
    GraphicsView::shared().setFrameSize(width, height);
}

Scene* EngineFixture::runScene(Scene* scene) {
    if (Director::shared().getRunningScene())
        Director::shared().replaceScene(scene);
    else
        Director::shared().runWithScene(scene);
    return scene;
}

Scene* EngineFixture::runLayer(Layer* layer) {
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return runScene(scene);
}

Scene* EngineFixture::runningScene() const { return Director::shared().getRunningScene(); }

void EngineFixture::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::shared().tick();
}

void EngineFixture::advanceSeconds(double seconds) {
    advanceFrames(
        static_cast<int>(std::lround(seconds / Director::shared().getAnimationInterval())));
}

void EngineFixture::touch(Director::TouchPhase phase, Point at, int finger) {
    Director& director = Director::shared();
    director.handleTouches(phase, {{finger, director.convertToUI(at)}});
}

void EngineFixture::touchDown(Point at, int finger) {
    touch(Director::TouchPhase::Began, at, finger);
}
void EngineFixture::touchMove(Point to, int finger) {
    touch(Director::TouchPhase::Moved, to, finger);
}
void EngineFixture::touchUp(Point at, int finger) {
    touch(Director::TouchPhase::Ended, at, finger);
}
void EngineFixture::touchCancel(Point at, int finger) {
    touch(Director::TouchPhase::Cancelled, at, finger);
}
void EngineFixture::tap(Point at, int finger) {
    touchDown(at, finger);
    touchUp(at, finger);
}

void EngineFixture::backKey() { Director::shared().handleBackKey(); }

Node* EngineFixture::childByTagPath(std::initializer_list<int> tags, Node* from) const {
    Node* node = from ? from : runningScene();
    for (int tag : tags) {
        if (!node) return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}

std::vector<const Action*> EngineFixture::actionsOf(const Node* node) const {
    return ActionManager::shared().actionsOf(node);
}

std::vector<Scheduler::TimerInfo> EngineFixture::timersOf(const Node* node) const {
    return Scheduler::shared().pendingTimers(node);
}

std::vector<TouchDispatcher::Registration> EngineFixture::touchRegistrations() const {
    return TouchDispatcher::shared().registrations();
}

std::vector<Layer*> EngineFixture::backKeyLayers() const {
    return TouchDispatcher::shared().backKeyDelegates();
}
