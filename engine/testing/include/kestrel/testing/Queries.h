#pragma once

#include <cstddef>
#include <vector>

#include "kestrel/Scheduler.h"
#include "kestrel/TouchDispatcher.h"

namespace kestrel {
class Action;
class Layer;
class Node;
class Ref;
class Scene;
}  // namespace kestrel

namespace kestrel::testing {

// The scene a change asked for, which the next tick's scene-change point
// will run (already built, its actions and timers waiting); nothing when
// none waits.
Scene* pendingScene();

// The actions now running on the target, in order.
std::vector<const Action*> actionsOf(const Node* target);
// Nodes with running actions.
std::size_t actionTargetCount();
// The nodes themselves, in serving order.
std::vector<const Node*> actionTargets();

// The timers of the target, all of them when none is given, in scheduling order.
std::vector<Scheduler::TimerInfo> pendingTimers(const Ref* target = nullptr);
std::size_t timerCount();
std::size_t updateCount();
// The nodes with a per-frame update, in scheduling order.
std::vector<const Node*> updateTargets();

// In serving order: targeted first, then standard.
std::vector<TouchDispatcher::Registration> touchRegistrations();
bool isTargeted(const TouchDelegate* delegate);
bool isStandard(const TouchDelegate* delegate);
// In registration order.
std::vector<Layer*> backKeyDelegates();

}  // namespace kestrel::testing
