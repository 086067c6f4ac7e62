#pragma once

#include <cstddef>
#include <vector>

namespace kestrel {

class Action;
class Node;

// Runs every action of every node, once per tick. Nodes are served in the
// order their first running action was started, and within a node the
// actions in the order they were started. Targets are not retained: a node
// that is destroyed removes its own actions first.
class ActionManager {
public:
    static ActionManager& shared();

    // The action is retained; its start hook runs at once, its first step
    // comes at the next tick. A paused target's actions wait.
    void addAction(Action* action, Node* target, bool paused);
    // Runs the stop hook of each action of the target.
    void removeAllActionsFromTarget(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    unsigned numberOfRunningActionsInTarget(const Node* target) const;
    // For tests and dumps: the actions now running on the target, in order.
    std::vector<const Action*> actionsOf(const Node* target) const;
    std::size_t targetCount() const;

    void update(float dt);
    // Drops everything without running hooks (between tests).
    void reset();

private:
    ActionManager() = default;
};

}  // namespace kestrel
