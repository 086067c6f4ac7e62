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
}  // namespace kestrel

namespace kestrel::testing {

// The actions now running on the target, in order.
std::vector<const Action*> actionsOf(const Node* target);
// Nodes with running actions.
std::size_t actionTargetCount();

// The timers of the target, all of them when none is given, in scheduling order.
std::vector<Scheduler::TimerInfo> pendingTimers(const Ref* target = nullptr);
std::size_t timerCount();
std::size_t updateCount();

// In serving order: targeted first, then standard.
std::vector<TouchDispatcher::Registration> touchRegistrations();
bool isTargeted(const TouchDelegate* delegate);
bool isStandard(const TouchDelegate* delegate);
// In registration order.
std::vector<Layer*> backKeyDelegates();

}  // namespace kestrel::testing
