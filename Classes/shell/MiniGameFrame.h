#pragma once

namespace kestrel {
class Layer;
}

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
};
