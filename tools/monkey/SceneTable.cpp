#include "SceneTable.h"

namespace monkey {
namespace {

using Kind = HotSpot::Kind;

HotSpot tap(float x, float y, int weight) { return {Kind::Tap, x, y, x, y, 0, weight}; }
HotSpot swipe(float x, float y, float x2, float y2, double seconds, int weight) {
    return {Kind::Swipe, x, y, x2, y2, seconds, weight};
}
HotSpot hold(float x, float y, float x2, float y2, double seconds, int weight) {
    return {Kind::Hold, x, y, x2, y2, seconds, weight};
}

// The settings overlay of every mini-game: the gear (110 wide) at (60, 960)
// and home and sound fanned out 0.97 and 1.84 gear widths to its right once
// it is open. Its share button is a gesture of its own (SceneTable::share).
SceneEntry miniGame(const char* layerClass, std::vector<HotSpot> spots) {
    spots.push_back(tap(60, 960, 4));
    spots.push_back(tap(166.7f, 960, 2));
    spots.push_back(tap(262.4f, 960, 1));
    return {layerClass, std::move(spots), true};
}

std::vector<SceneEntry> makeTable() {
    return {
        {"SplashActivity", {tap(398, 177, 6)}},
        {"Main_Screen", {tap(300, 458, 6), tap(68, 494, 1), tap(389, 805, 1)}},
        {"LevelScreen",
         {tap(384, 537, 6), tap(70, 960, 1), swipe(600, 537, 200, 537, 0.2, 3),
          swipe(200, 537, 600, 537, 0.2, 2)}},
        // The tools lie in the tray along the bottom; they are dragged up to
        // the face and held there.
        miniGame("Spa_View", {swipe(100, 165, 480, 760, 2, 2), hold(370, 165, 500, 520, 4.5, 2),
                              swipe(620, 165, 300, 700, 1, 2), swipe(250, 165, 380, 640, 1.5, 1),
                              swipe(500, 165, 390, 600, 1.5, 1), tap(384, 165, 1)}),
        // The hair tray on the right, the category bar along the bottom.
        miniGame("MakeUp_View", {tap(700, 519, 3), tap(700, 700, 1), tap(700, 350, 1),
                                 swipe(700, 30, 300, 30, 0.3, 2), swipe(300, 30, 700, 30, 0.3, 1),
                                 tap(180, 190, 2), tap(550, 180, 2), tap(710, 505, 2),
                                 swipe(700, 300, 700, 700, 0.4, 1)}),
        // The tool panel on the right; the tools work by dragging over the hair.
        miniGame("HairSalon",
                 {tap(720, 100, 2), tap(736, 270, 3), tap(645, 175, 2), tap(668, 155, 2),
                  swipe(250, 700, 500, 700, 1, 2), swipe(300, 640, 480, 770, 0.8, 1),
                  swipe(450, 650, 650, 750, 1, 1), swipe(150, 470, 620, 470, 1, 1),
                  swipe(230, 640, 540, 640, 1, 1), swipe(250, 980, 500, 980, 1, 1)}),
        // The item lists on the right, the categories down the left, done at the top.
        miniGame("DressUp", {tap(700, 565, 2), tap(700, 519, 2), tap(63, 681, 2), tap(63, 531, 2),
                             tap(63, 381, 2), tap(63, 231, 2), tap(700, 975, 1),
                             swipe(700, 300, 700, 700, 0.4, 1)}),
        // The instructions' close button, then the sewing button held down.
        miniGame("sewingView", {tap(718, 971, 3), hold(65, 177, 65, 177, 4.5, 3),
                                hold(65, 177, 65, 177, 1, 2), tap(384, 512, 1)}),
        miniGame("HiddenObj", {tap(641, 544, 1), tap(665, 946, 1), tap(97, 757, 1)}),
    };
}

}  // namespace

const std::vector<SceneEntry>& SceneTable::entries() {
    static const std::vector<SceneEntry> table = makeTable();
    return table;
}

const SceneEntry* SceneTable::find(const std::string& layerClass) {
    for (const SceneEntry& entry : entries())
        if (layerClass == entry.layerClass) return &entry;
    return nullptr;
}

bool SceneTable::isGameScene(const std::string& layerClass) { return find(layerClass) != nullptr; }

bool SceneTable::hasSettings(const std::string& layerClass) {
    const SceneEntry* entry = find(layerClass);
    return entry && entry->settings;
}

}  // namespace monkey
