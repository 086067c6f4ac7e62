#pragma once

#include <string>
#include <vector>

namespace monkey {

// Where a player's fingers go in each scene: the buttons that lead between
// scenes and the scene's own main buttons and tools, in design units. The
// monkey aims at these more often than at random points.
struct HotSpot {
    enum class Kind {
        Tap,    // at (x, y)
        Swipe,  // from (x, y) to (x2, y2) in `seconds`
        Hold,   // down at (x, y), held `seconds`, moved to (x2, y2), up
    };
    Kind kind = Kind::Tap;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    double seconds = 0;
    int weight = 1;
};

struct SceneEntry {
    const char* layerClass;  // the class of the scene's layer, as the runner names it
    std::vector<HotSpot> spots;
    bool settings = false;  // a mini-game, with the settings overlay
};

class SceneTable {
  public:
    // Every scene class of the game, in the order a player meets them.
    static const std::vector<SceneEntry>& entries();
    // Nothing for a class that is not the game's.
    static const SceneEntry* find(const std::string& layerClass);
    static bool isGameScene(const std::string& layerClass);
    // The mini-games, which have the settings overlay.
    static bool hasSettings(const std::string& layerClass);
    // The overlay's gear, and its share button 2.715 gear widths to the right
    // once the fan is open and its buttons answer (1 s after the gear).
    static constexpr float kGearX = 60, kShareX = 358.6f, kSettingsY = 960;
    static constexpr double kFanSeconds = 1.1;
};

}  // namespace monkey
