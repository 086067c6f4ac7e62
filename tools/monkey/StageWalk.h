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

// What is on the stage now: the running scene's tree, and during a
// transition the trees of its outgoing and incoming scenes too.
class StageWalk {
  public:
    // The running scene (a transition's too) followed by the outgoing and
    // incoming scenes of a transition.
    static std::vector<const kestrel::Scene*> roots();
    // The layer class a player would say is showing: the incoming scene's
    // during a transition; empty with no scene.
    static std::string sceneClass();
    // Every node of every root's tree, the roots included.
    static void collect(std::unordered_set<const kestrel::Node*>& nodes);
    // Centres, in design units, of the menu buttons that would take a tap
    // now and of the visible pictures of a reasonable size, on the screen.
    static std::vector<kestrel::Point> buttonCentres();
    static std::vector<kestrel::Point> nodeCentres();
};

}  // namespace monkey
