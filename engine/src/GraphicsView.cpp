/*
 * Holds the frame size in pixels and the design size the scenes are laid out in, and converts
 * points between the two. Until a design size is set, the frame size stands in for it and both
 * scales are 1.
 */
#include "kestrel/GraphicsView.h"

#include "BoundedRecord.h"
#include "EngineHooks.h"
#include "kestrel/Log.h"

namespace kestrel {

GraphicsView& GraphicsView::shared() {
    static GraphicsView* instance = new GraphicsView();
    return *instance;
}

// Zero, negative and NaN sizes are refused because the conversions divide by these values.
void GraphicsView::setFrameSize(float width, float height) {
    if (!(width > 0) || !(height > 0)) {
        KLOG("GraphicsView: frame size %gx%g refused", width, height);
        return;
    }
    frame_ = Size(width, height);
}

void GraphicsView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (!(width > 0) || !(height > 0)) {
        KLOG("GraphicsView: design resolution %gx%g refused", width, height);
        return;
    }
    design_ = Size(width, height);
    hasDesign_ = true;
}

Size GraphicsView::getDesignResolutionSize() const { return hasDesign_ ? design_ : frame_; }

// Each axis has its own scale, so a design whose proportions differ from the frame's is stretched.
float GraphicsView::scaleX() const { return frame_.width / getDesignResolutionSize().width; }

float GraphicsView::scaleY() const { return frame_.height / getDesignResolutionSize().height; }

// View y runs down and design y runs up. With a 768x1024 design on a 1536x2048 frame, view (100,
// 200) becomes (50, 924), and designToView() turns that back into (100, 200).
Point GraphicsView::viewToDesign(const Point& viewPoint) const {
    const Size design = getDesignResolutionSize();
    return Point(viewPoint.x * design.width / frame_.width,
                 design.height - viewPoint.y * design.height / frame_.height);
}

Point GraphicsView::designToView(const Point& designPoint) const {
    const Size design = getDesignResolutionSize();
    return Point(designPoint.x * frame_.width / design.width,
                 (design.height - designPoint.y) * frame_.height / design.height);
}

void GraphicsView::note(const char* step) { appendBounded(steps_, kMaxRecordedSteps, step); }

void GraphicsView::recoverGraphicsState() {
    ++recoveries_;
    invalidateStateCache();
    reloadDefaultShaders();
    initPrimitiveDrawing();
    resetGraphicsDefaults();
    KLOG("GraphicsView: graphics state recovered");
}

void EngineHooks::reset(GraphicsView& view) {
    view.frame_ = Size(768, 1024);
    view.design_ = Size(768, 1024);
    view.hasDesign_ = false;
    view.recoveries_ = 0;
    view.steps_.clear();
}

}  // namespace kestrel
