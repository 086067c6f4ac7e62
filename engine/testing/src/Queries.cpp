/*
 * Lets tests look into the shared engine services: each function hands one shared instance to
 * EngineHooks and returns its answer. Nothing is cached here, so every call asks the service
 * again. The scene, action, node and layer pointers that come back are plain ones and do not keep
 * their objects alive.
 */
#include "kestrel/testing/Queries.h"

#include "EngineHooks.h"
#include "kestrel/ActionManager.h"
#include "kestrel/BackKeyDispatcher.h"
#include "kestrel/Director.h"

namespace kestrel::testing {

Scene* pendingScene() { return EngineHooks::pendingScene(Director::shared()); }

std::vector<const Action*> actionsOf(const Node* target) {
    return EngineHooks::actionsOf(ActionManager::shared(), target);
}

// Counts nodes, not actions: a node running three actions counts once.
std::size_t actionTargetCount() { return EngineHooks::targetCount(ActionManager::shared()); }

std::vector<const Node*> actionTargets() {
    return EngineHooks::actionTargets(ActionManager::shared());
}

// A null target is passed on as it is; the choice of all timers is made in the hook.
std::vector<Scheduler::TimerInfo> pendingTimers(const Ref* target) {
    return EngineHooks::pendingTimers(Scheduler::shared(), target);
}

std::size_t timerCount() { return EngineHooks::timerCount(Scheduler::shared()); }

std::size_t updateCount() { return EngineHooks::updateCount(Scheduler::shared()); }

std::vector<const Node*> updateTargets() { return EngineHooks::updateTargets(Scheduler::shared()); }

std::vector<TouchDispatcher::Registration> touchRegistrations() {
    return EngineHooks::registrations(TouchDispatcher::shared());
}

bool isTargeted(const TouchDelegate* delegate) {
    return EngineHooks::isTargeted(TouchDispatcher::shared(), delegate);
}

bool isStandard(const TouchDelegate* delegate) {
    return EngineHooks::isStandard(TouchDispatcher::shared(), delegate);
}

std::vector<Layer*> backKeyDelegates() {
    return EngineHooks::backKeyDelegates(BackKeyDispatcher::shared());
}

}  // namespace kestrel::testing
