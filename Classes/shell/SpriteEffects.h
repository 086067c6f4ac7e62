#pragma once

namespace kestrel {
class MenuItemSprite;
class Sprite;
}  // namespace kestrel

// Short squash-and-stretch effects. Each runs one sequence of absolute scales
// on the node, so whatever scale it had, it ends at 1 on both axes. A second
// call while one runs adds a second sequence beside it; the later one sets
// the scale while both run.
class SpriteEffects {
  public:
    // Five steps of t seconds: 1.2; 1.0 x 1.2; 1.2 x 1.0; 1.0 x 1.2; 1.0.
    // The third argument is accepted for the callers' sake and not used.
    static void ShakingJelly(kestrel::Sprite* sprite, float t, float unused);
    // Stretched to 1.4 high in b seconds, then back to 1.0 in a seconds with
    // an overshoot.
    static void ShakingJelly_Square_inner(kestrel::MenuItemSprite* item, float a, float b);

    SpriteEffects() = delete;
};
