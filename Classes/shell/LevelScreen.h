#pragma once

#include "kestrel/Layer.h"

namespace kestrel {
class Scene;
}

// Stand-in for the chooser, so that the title's play button has somewhere to
// go. The chooser's own work replaces these two files as a whole.
class LevelScreen : public kestrel::Layer {
  public:
    static kestrel::Scene* scene();
    static LevelScreen* create();
    bool init() override;
};
