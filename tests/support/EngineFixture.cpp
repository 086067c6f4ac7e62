/*
 * Rebuilds the engine around one test and turns the test's calls into what a host would send.
 * SetUp resets the shared services before configuring them, and TearDown resets them again before
 * the folders are deleted. Touches and time both go through the Director: a touch is converted
 * from design units to view pixels, and time moves in whole ticks. Pictures a test makes go to a
 * scratch folder that is created on first use.
 */
#include "EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kestrel/GraphicsView.h"
#include "kestrel/Image.h"
#include "kestrel/Layer.h"
#include "kestrel/Paths.h"
#include "kestrel/Random.h"
#include "kestrel/Scene.h"
#include "kestrel/testing/Queries.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

void EngineFixture::SetUp() {
    Log::setEchoToStderr(false);
    kestrel::testing::resetAll();
    // The old capture must go first: a new one forwards to whatever listens now.
    log_.reset();
    log_ = std::make_unique<LogCapture>();
    Paths::setContentFolder(TEST_CONTENT_DIR);
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-test-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself. On failure FAIL returns from SetUp with
    // writable_ still empty, so TearDown has no folder to delete.
    if (!mkdtemp(pattern.data())) FAIL() << "no temporary folder";
    writable_ = pattern + "/";
    Paths::setWritableFolder(writable_);
    Random::seed(1);
    GraphicsView& view = GraphicsView::shared();
    // Frame and design are equal, so one design unit is one pixel until a test calls setFrameSize.
    view.setFrameSize(768, 1024);
    view.setDesignResolutionSize(768, 1024, GraphicsView::ResolutionPolicy::ExactFit);
    Director::shared().setGraphicsView(&view);
}

void EngineFixture::resetServices() { kestrel::testing::resetAll(); }

void EngineFixture::TearDown() {
    // The log capture is still in place here and takes in what the reset logs.
    kestrel::testing::resetAll();
    log_.reset();
    // Given an error code, remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ec;
    if (!writable_.empty()) std::filesystem::remove_all(writable_, ec);
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);
    writable_.clear();
    scratch_.clear();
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
    // Rounded because the quotient can land just below a whole number: at an interval of 1/60, 0.7
    // s make 42 frames, where cutting off could give 41.
    advanceFrames(
        static_cast<int>(std::lround(seconds / Director::shared().getAnimationInterval())));
}

void EngineFixture::touch(TouchPhase phase, Point at, int finger) {
    Director& director = Director::shared();
    director.handleTouches(phase, {{finger, director.convertToUI(at)}});
}

void EngineFixture::touchDown(Point at, int finger) { touch(TouchPhase::Began, at, finger); }
void EngineFixture::touchMove(Point to, int finger) { touch(TouchPhase::Moved, to, finger); }
void EngineFixture::touchUp(Point at, int finger) { touch(TouchPhase::Ended, at, finger); }
void EngineFixture::touchCancel(Point at, int finger) { touch(TouchPhase::Cancelled, at, finger); }
void EngineFixture::tap(Point at, int finger) {
    touchDown(at, finger);
    touchUp(at, finger);
}

void EngineFixture::backKey() { Director::shared().handleBackKey(); }

Node* EngineFixture::childByTagPath(std::initializer_list<int> tags, Node* from) const {
    Node* node = from ? from : runningScene();
    for (int tag : tags) {
        // Checked before each step, so a missing scene gives nothing as well; with no tags the
        // starting node itself comes back.
        if (!node) return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}

std::vector<const Action*> EngineFixture::actionsOf(const Node* node) const {
    return kestrel::testing::actionsOf(node);
}

std::vector<Scheduler::TimerInfo> EngineFixture::timersOf(const Node* node) const {
    return kestrel::testing::pendingTimers(node);
}

std::vector<TouchDispatcher::Registration> EngineFixture::touchRegistrations() const {
    return kestrel::testing::touchRegistrations();
}

std::vector<TouchDispatcher::Registration> EngineFixture::registrationsOf(
    const TouchDelegate* delegate) const {
    std::vector<TouchDispatcher::Registration> found;
    for (const auto& r : touchRegistrations())
        if (r.delegate == delegate) found.push_back(r);
    return found;
}

std::vector<Layer*> EngineFixture::backKeyLayers() const {
    return kestrel::testing::backKeyDelegates();
}

void EngineFixture::writeContentFile(const std::string& name, const std::string& bytes) {
    if (scratch_.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrel-content-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern + "/";
        Paths::setContentFolder(scratch_);
    }
    const std::filesystem::path path = scratch_ + name;
    // A name may hold folders, as in "a/b.png", and opening the stream would not create them.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void EngineFixture::writePicture(const std::string& name, int width, int height, Color4 color) {
    // An empty file is written first for its side effect: it creates the scratch folder and any
    // subfolders that savePng needs, and savePng then writes over it.
    writeContentFile(name, "");
    Image image;
    image.resize(width, height);
    std::vector<uint8_t>& rgba = image.rgba();
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = color.r;
        rgba[i + 1] = color.g;
        rgba[i + 2] = color.b;
        rgba[i + 3] = color.a;
    }
    ASSERT_TRUE(image.savePng(scratch_ + name)) << image.error();
}

std::unique_ptr<Canvas> EngineFixture::renderFrame() const {
    return Director::shared().renderFrame();
}

Color4 EngineFixture::pixelAt(const Canvas& canvas, int x, int y) {
    if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height()) return Color4(0, 0, 0, 0);
    // Canvas rows run from the top, so y is turned over: at height 1024, y = 0 reads row 1023.
    const uint32_t p = canvas.pixels()[std::size_t(canvas.height() - 1 - y) * canvas.width() + x];
    const uint8_t a = uint8_t(p >> 24);
    auto straight = [a](uint32_t c) {
        // Colours are stored multiplied by alpha, and this divides it out: with a = 128, a stored
        // 64 gives (64 * 255 + 64) / 128 = 128. Adding a / 2 rounds, min caps a channel that
        // exceeds alpha, and the test of a avoids dividing by zero. The mask drops the higher
        // channels that the shift leaves in c.
        return a ? uint8_t(std::min<uint32_t>(255, ((c & 0xff) * 255 + a / 2) / a)) : uint8_t(0);
    };
    return Color4(straight(p >> 16), straight(p >> 8), straight(p), a);
}
