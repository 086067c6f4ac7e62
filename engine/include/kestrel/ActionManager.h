#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace kestrel {

class Action;
class Node;
struct EngineHooks;

// Runs every action of every node, once per tick. Nodes are served in the
// order their first running action was started, and within a node the
// actions in the order they were started. Targets are not retained: a node
// that is destroyed removes its own actions first.
//
// Call-backs run from inside update() may stop, run and look up actions of
// any node, remove or destroy nodes and change scenes: what is stopped stops
// at once, what is started takes its first step at the next tick.
class ActionManager {
  public:
    static ActionManager& shared();

    // The action is retained; its start hook runs at once, its first step
    // comes at the next tick. A paused target's actions wait. An action that
    // is already running (here or inside another action) is refused.
    void addAction(Action* action, Node* target, bool paused);
    // Runs the stop hook of each action of the target.
    void removeAllActionsFromTarget(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    unsigned numberOfRunningActionsInTarget(const Node* target) const;

    void update(float dt);

    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

  private:
    friend struct EngineHooks;
    ActionManager();
    ~ActionManager();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel
