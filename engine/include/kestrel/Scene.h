#pragma once

#include "kestrel/Node.h"

namespace kestrel {

// The root of what is on the screen. Its content is the window; it is placed
// by its lower-left corner and scales and rotates about its anchor.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  protected:
    Scene();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

}  // namespace kestrel
