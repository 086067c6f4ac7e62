#pragma once

#include "kestrel/Layer.h"

namespace kestrel {
class Scene;
}

// The title scene. For now only its frame: the splash opens it, and the
// title's own screen comes with its own work.
class Main_Screen : public kestrel::Layer {
  public:
    static kestrel::Scene* scene();
    static Main_Screen* create();
    bool init() override;
};
