#pragma once

// PLACEHOLDER, to be replaced by the chooser scene: only enough of it for the
// settings overlay's home button to have somewhere to go.
#include "kestrel/Layer.h"

namespace kestrel {
class Scene;
}

class LevelScreen : public kestrel::Layer {
  public:
    static kestrel::Scene* scene();
    static LevelScreen* create();
    bool init() override;

  protected:
    LevelScreen() = default;
};
