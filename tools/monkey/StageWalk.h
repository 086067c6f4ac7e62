#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "kestrel/Geometry.h"

namespace kestrel {
class Node;
class Scene;
}  // namespace kestrel

namespace monkey {

// What is on the stage now: the running scene's tree, during a transition
// the trees of its outgoing and incoming scenes too, and the scene a change
// asked for, built already and waiting for the next tick to run it.
class StageWalk {
  public:
    // The running scene (a transition's too) followed by the outgoing and
    // incoming scenes of a transition, then the scene waiting to run (and a
    // waiting transition's incoming scene).
    static std::vector<const kestrel::Scene*> roots();
    // The scenes of the game among them: the running one, or a transition's
    // two; then the one waiting (a waiting transition's incoming scene).
    static std::vector<const kestrel::Scene*> gameScenes();
    // The layer class a player would say is showing: the incoming scene's
    // during a transition; empty with no scene.
    static std::string sceneClass();
    // Every node of every root's tree, the roots included.
    static void collect(std::unordered_set<const kestrel::Node*>& nodes);
    // Centres, in design units, of the menu buttons that would take a tap
    // now (but the settings overlay's) and of the visible pictures of a
    // reasonable size, on the screen.
    static std::vector<kestrel::Point> buttonCentres();
    static std::vector<kestrel::Point> nodeCentres();
};

}  // namespace monkey
