#pragma once

namespace kestrel {
class Layer;
class Scene;
}  // namespace kestrel

class SettingPanel;

// What the mini-game layers do alike so far: the settings overlay on top of
// the scene and the back key that fades to the chooser. The depth of the
// overlay and the wait before the back key works are each game's own.
class MiniGameFrame {
  public:
    // The settings overlay, added to the layer at z; nothing when it cannot
    // be made.
    static SettingPanel* addSettingsOverlay(kestrel::Layer* layer, int z);
    // The way home: the sound effects stop, the back key goes off and the
    // chooser fades in.
    static void backToChooser(kestrel::Layer* layer);
    // The running scene replaced without a transition by the one `build`
    // makes, built only when no other change is pending or running (the
    // first change wins, and a scene built for nothing would still run its
    // initialisation's side effects). False when nothing was asked for.
    static bool replaceAtOnce(kestrel::Scene* (*build)());
};
