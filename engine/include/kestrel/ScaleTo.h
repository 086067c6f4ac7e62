#pragma once

#include "kestrel/Action.h"

namespace kestrel {

// Scales the node to absolute factors, from the scale it had at the start.
// While it runs it sets the scale on every frame.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    std::string describe() const override;

  protected:
    ScaleTo() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

}  // namespace kestrel
