#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "kestrel/ActionManager.h"
#include "kestrel/Canvas.h"
#include "kestrel/Color.h"
#include "kestrel/Director.h"
#include "kestrel/Geometry.h"
#include "kestrel/Log.h"
#include "kestrel/Scheduler.h"
#include "kestrel/TouchDispatcher.h"

namespace kestrel {
class Layer;
class Node;
class Scene;
}  // namespace kestrel

// The engine, fresh for every test: content from TEST_CONTENT_DIR, an empty
// writable folder of its own, a 768 x 1024 view with the design resolution
// set, and the log captured. Touches are given in design units and handed to
// the director in view pixels, so the engine's own conversion is used.
class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Every service forgets what an earlier test left in it, the scenes included.
    static void resetServices();

    // A surface other than 768 x 1024 pixels (the design stays 768 x 1024).
    void setFrameSize(float width, float height);

    // Runs the scene now (the first scene) or replaces the running one at the
    // next frame's scene-change point.
    kestrel::Scene* runScene(kestrel::Scene* scene);
    // Runs a new scene holding the layer.
    kestrel::Scene* runLayer(kestrel::Layer* layer);
    kestrel::Scene* runningScene() const;

    void advanceFrames(int frames);
    // Whole frames: the number of frames that T seconds take, rounded.
    void advanceSeconds(double seconds);

    // Touches in design units (origin bottom left).
    void touchDown(kestrel::Point at, int finger = 0);
    void touchMove(kestrel::Point to, int finger = 0);
    void touchUp(kestrel::Point at, int finger = 0);
    void touchCancel(kestrel::Point at, int finger = 0);
    void tap(kestrel::Point at, int finger = 0);
    void backKey();

    // The node reached from `from` (the running scene when none) by following
    // child tags in order; nothing when a step is missing.
    kestrel::Node* childByTagPath(std::initializer_list<int> tags,
                                  kestrel::Node* from = nullptr) const;
    std::vector<const kestrel::Action*> actionsOf(const kestrel::Node* node) const;
    std::vector<kestrel::Scheduler::TimerInfo> timersOf(const kestrel::Node* node) const;
    std::vector<kestrel::TouchDispatcher::Registration> touchRegistrations() const;
    // Those of one delegate, in serving order.
    std::vector<kestrel::TouchDispatcher::Registration> registrationsOf(
        const kestrel::TouchDelegate* delegate) const;
    std::vector<kestrel::Layer*> backKeyLayers() const;

    // Pictures made by the test: the content folder becomes a scratch folder
    // of the test's own (TEST_CONTENT_DIR no longer applies), and the file
    // is written there: a PNG of one colour, or any bytes.
    void writePicture(const std::string& name, int width, int height, kestrel::Color4 color);
    void writeContentFile(const std::string& name, const std::string& bytes);

    // The running scene drawn as the screen shows it, in view pixels.
    std::unique_ptr<kestrel::Canvas> renderFrame() const;
    // Straight colour of the pixel at (x, y), counted from the bottom left.
    static kestrel::Color4 pixelAt(const kestrel::Canvas& canvas, int x, int y);

    kestrel::LogCapture& log() { return *log_; }
    // The writable folder, ending with '/'.
    const std::string& writableFolder() const { return writable_; }

  private:
    void touch(kestrel::TouchPhase phase, kestrel::Point at, int finger);
    std::unique_ptr<kestrel::LogCapture> log_;
    std::string writable_;
    std::string scratch_;
};
