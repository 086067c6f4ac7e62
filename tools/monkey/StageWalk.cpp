/*
 * Reads the stage afresh at each call, from the director, the session and a scene change still
 * pending. The walk over a whole tree is shared: collect() sends it through the trees of all
 * roots(), waiting scenes included, while the two functions for centres start at the running scene
 * alone. The pointers handed out own nothing, so they are good only as long as the scenes they
 * point into.
 */
#include "StageWalk.h"

#include "Session.h"
#include "kestrel/Director.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItem.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "kestrel/TransitionScene.h"
#include "kestrel/testing/Queries.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace monkey {
namespace {

constexpr float kWidth = 768, kHeight = 1024;

// Both edges count as on the screen, so (0, 0) and (768, 1024) pass.
bool onScreen(const Point& p) { return p.x >= 0 && p.y >= 0 && p.x <= kWidth && p.y <= kHeight; }

// The centre of the node's box in world space.
Point worldCentre(const Node* node) {
    // The middle is taken in the node's own space first: a box of 100 by 40 gives (50, 20), which
    // the node then converts to world space.
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

// A parent is visited before its children. The visit must not add or remove children, since the
// loop below is still running over them.
template <class Visit>
void walk(const Node* node, const Visit& visit) {
    visit(node);
    for (const Node* child : node->getChildren()) walk(child, visit);
}

}  // namespace

std::vector<const Scene*> StageWalk::roots() {
    std::vector<const Scene*> out;
    const Scene* running = Director::shared().getRunningScene();
    if (!running) return out;
    out.push_back(running);
    if (dynamic_cast<const TransitionScene*>(running))
        for (const Scene* scene : runner::Session::scenesOnStage()) out.push_back(scene);
    if (const Scene* waiting = testing::pendingScene()) {
        out.push_back(waiting);
        if (const auto* transition = dynamic_cast<const TransitionScene*>(waiting))
            if (transition->getIncomingScene()) out.push_back(transition->getIncomingScene());
    }
    return out;
}

std::vector<const Scene*> StageWalk::gameScenes() {
    std::vector<const Scene*> out = runner::Session::scenesOnStage();
    if (const Scene* waiting = testing::pendingScene()) {
        const auto* transition = dynamic_cast<const TransitionScene*>(waiting);
        if (!transition)
            out.push_back(waiting);
        else if (transition->getIncomingScene())
            out.push_back(transition->getIncomingScene());
    }
    return out;
}

std::string StageWalk::sceneClass() {
    const std::vector<const Scene*> scenes = runner::Session::scenesOnStage();
    // The incoming scene is the last of the list, hence back(), which must not be called on an
    // empty list.
    return scenes.empty() ? std::string() : runner::Session::layerClass(scenes.back());
}

void StageWalk::collect(std::unordered_set<const Node*>& nodes) {
    // A set, so a node reached from two roots is kept once.
    for (const Scene* root : roots()) walk(root, [&](const Node* n) { nodes.insert(n); });
}

std::vector<Point> StageWalk::buttonCentres() {
    std::vector<Point> out;
    const Scene* running = Director::shared().getRunningScene();
    if (!running) return out;
    walk(running, [&](const Node* node) {
        const auto* item = dynamic_cast<const MenuItem*>(node);
        // This return ends the visit of one node only; walk() still goes on to its children.
        if (!item || !item->isEnabled() || !item->isVisibleWithAncestors()) return;
        const auto* menu = dynamic_cast<const Menu*>(item->getParent());
        // An enabled item under a disabled menu is left out too. An item whose parent is no Menu
        // has no such switch and stays in.
        if (menu && !menu->isEnabled()) return;
        // The settings overlay has its own hot spots: its share button is
        // costly (a picture of the screen, every texture read again after
        // it) and a player shares now and then, not every few seconds.
        if (menu && dynamic_cast<const SettingPanel*>(menu->getParent())) return;
        const Point centre = worldCentre(item);
        if (onScreen(centre)) out.push_back(centre);
    });
    return out;
}

std::vector<Point> StageWalk::nodeCentres() {
    std::vector<Point> out;
    const Scene* running = Director::shared().getRunningScene();
    if (!running) return out;
    walk(running, [&](const Node* node) {
        if (!dynamic_cast<const Sprite*>(node) || !node->isVisibleWithAncestors()) return;
        const Size size = node->getContentSize();
        // The largest area let in is 768 * 1024 / 4 = 196608: a picture of 768 by 256 just passes,
        // one of 512 by 512 (262144) does not. Empty sizes have no centre worth a tap.
        if (size.width <= 0 || size.height <= 0 || size.width * size.height > kWidth * kHeight / 4)
            return;
        const Point centre = worldCentre(node);
        if (onScreen(centre)) out.push_back(centre);
    });
    return out;
}

}  // namespace monkey
