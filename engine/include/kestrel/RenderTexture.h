#pragma once

#include <memory>
#include <string>

#include "kestrel/Color.h"
#include "kestrel/Node.h"

namespace kestrel {

class Canvas;

// An off-screen picture in design units (one pixel per unit, origin bottom
// left). visitNode() draws a node into it where the node appears on the screen.
class RenderTexture : public Node {
  public:
    enum class ImageFormat { PNG };

    static RenderTexture* create(int width, int height);
    virtual bool initWithSize(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(const Color4& color);
    void end();
    void clear(const Color4& color);
    // Draws the node (and what is below it) into the picture now.
    void visitNode(Node* node);

    // Into the writable folder under that name, with alpha. False, with a
    // log line, when it could not be written.
    bool saveToFile(const std::string& fileName, ImageFormat format = ImageFormat::PNG);

    Canvas* getCanvas() const { return canvas_.get(); }
    // The render texture between begin() and end(), if any.
    static Canvas* currentTarget();

    void draw(Canvas& canvas, const AffineTransform& nodeToCanvas) override;

  protected:
    RenderTexture();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

  private:
    std::unique_ptr<Canvas> canvas_;
    RenderTexture* previous_ = nullptr;
    bool begun_ = false;
};

}  // namespace kestrel
