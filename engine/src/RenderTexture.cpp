/*
 * Keeps an off-screen canvas for nodes to be drawn into, and shows it as a picture when the object
 * itself is in the tree. begin makes this the target that currentTarget reports and end puts the
 * former one back, so pairs can nest through one shared pointer. visitNode and clear go straight
 * to the object's own canvas, whether or not begin was called.
 */
#include "kestrel/RenderTexture.h"

#include "kestrel/Canvas.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Texture.h"

namespace kestrel {
namespace {
RenderTexture*& current() {
    static RenderTexture* target = nullptr;
    return target;
}
}  // namespace

RenderTexture::RenderTexture() { setAnchorPoint(Point(0.5f, 0.5f)); }

RenderTexture::~RenderTexture() {
    // A target destroyed between begin and end must not stay behind in current().
    if (begun_) end();
}

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>(&RenderTexture::initWithSize, width, height);
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        KLOG("RenderTexture: size %dx%d refused", width, height);
        return false;
    }
    canvas_ = std::make_unique<Canvas>(width, height);
    canvas_->clear(Color4(0, 0, 0, 0));
    // The size is read back from the canvas, not taken from the arguments.
    setContentSize(Size(float(canvas_->width()), float(canvas_->height())));
    return true;
}

Canvas* RenderTexture::currentTarget() { return current() ? current()->canvas_.get() : nullptr; }

void RenderTexture::begin() {
    if (begun_) return;
    begun_ = true;
    previous_ = current();
    current() = this;
}

void RenderTexture::beginWithClear(const Color4& color) {
    begin();
    clear(color);
}

void RenderTexture::end() {
    if (!begun_) return;
    begun_ = false;
    // Only the current target restores its predecessor; ending another one leaves the pointer
    // alone.
    if (current() == this) current() = previous_;
    previous_ = nullptr;
}

void RenderTexture::clear(const Color4& color) { canvas_->clear(color); }

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    AffineTransform parentToWorld;
    // The ancestors' transform is handed in because the visit starts at this node, not at the
    // root.
    if (node->getParent()) parentToWorld = node->getParent()->nodeToWorldTransform();
    node->visit(*canvas_, parentToWorld);
}

bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat) {
    const std::string path = Paths::writableFolder() + fileName;
    std::string error;
    // PNG is written whatever format the caller passes.
    if (!canvas_->savePng(path, &error)) {
        KLOG("RenderTexture: cannot save \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

void RenderTexture::draw(Canvas& canvas, const AffineTransform& nodeToCanvas) {
    // Shown like a sprite of its picture when it is put in the tree.
    RefPtr<Texture> picture(canvas_->toTexture("RenderTexture"));
    if (picture)
        canvas.drawTexture(*picture, Rect(Point(), picture->contentSize()), nodeToCanvas,
                           getOpacity(), getColor());
}

}  // namespace kestrel
