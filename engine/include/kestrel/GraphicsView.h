#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kestrel/Geometry.h"

namespace kestrel {

struct EngineHooks;

// The surface the host draws into. It exists before the director is given it:
// the host sets its frame size first, and the first native start-up tells
// itself from later ones by whether the director has a view yet.
class GraphicsView {
  public:
    enum class ResolutionPolicy { ExactFit };

    static GraphicsView& shared();

    // The surface in view pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }

    // Exact fit stretches the whole design area over the surface; from then on
    // the window size is the design size.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    bool hasDesignResolution() const { return hasDesign_; }
    // The design size, or the frame size while none is set.
    Size getDesignResolutionSize() const;

    // View pixels (origin top left) to design units (origin bottom left), and back.
    Point viewToDesign(const Point& viewPoint) const;
    Point designToView(const Point& designPoint) const;
    // Pixels per design unit on each axis.
    float scaleX() const;
    float scaleY() const;

    // After the host recreated its graphics context. Nothing is held on a GPU
    // here, so each step is only noted (in order) for whoever checks.
    void invalidateStateCache() { note("invalidate state cache"); }
    void reloadDefaultShaders() { note("reload default shaders"); }
    void initPrimitiveDrawing() { note("init primitive drawing"); }
    void resetGraphicsDefaults() { note("reset graphics defaults"); }
    // All four, in that order.
    void recoverGraphicsState();
    // The latest kMaxRecordedSteps steps, in order.
    static constexpr std::size_t kMaxRecordedSteps = 4096;
    const std::vector<std::string>& recoverySteps() const { return steps_; }
    std::size_t graphicsRecoveries() const { return recoveries_; }

    GraphicsView(const GraphicsView&) = delete;
    GraphicsView& operator=(const GraphicsView&) = delete;

  private:
    friend struct EngineHooks;
    GraphicsView() = default;
    void note(const char* step);
    Size frame_{768, 1024};
    Size design_{768, 1024};
    bool hasDesign_ = false;
    std::size_t recoveries_ = 0;
    std::vector<std::string> steps_;
};

}  // namespace kestrel
