#pragma once

#include <cstddef>
#include <vector>

#include "kestrel/Scheduler.h"
#include "kestrel/TouchDispatcher.h"

namespace kestrel {

class Action;
class ActionManager;
class AudioEngine;
class BackKeyDispatcher;
class Director;
class GraphicsView;
class Layer;
class Node;
class NotificationCenter;
class Ref;
class Scene;
class UserDefaults;

// The way in for the testing library (engine/testing) alone: it puts the
// shared services back as a new process has them and shows what they hold.
// The game never needs it, so it stays out of the public headers.
struct EngineHooks {
    // Scenes, timers, actions, touch and back-key registrations, textures,
    // the view, the clock and the frame services of the Other stage.
    static void reset(Director& director);
    // Drops everything without running hooks.
    static void reset(ActionManager& manager);
    // Drops every timer and update without calling anything.
    static void reset(Scheduler& scheduler);
    static void reset(TouchDispatcher& dispatcher);
    static void reset(BackKeyDispatcher& dispatcher);
    // Back to a 768 x 1024 surface with no design resolution.
    static void reset(GraphicsView& view);
    // Silence and defaults (volumes 1), a fresh id counter, no events, lengths
    // read again; the listener stays.
    static void reset(AudioEngine& audio);
    // Forgets the store in memory (unflushed values included, as a crash
    // would); the next use reads it again from the writable folder.
    static void reset(UserDefaults& defaults);
    // No observers, no recorded posts; the listener stays.
    static void reset(NotificationCenter& centre);
    // Forgets the boxes shown; the listener stays.
    static void resetMessageBoxes();
    // Closes the open font files and forgets which names were reported.
    static void resetTextRasterizer();

    // The next base initialisations of layers fail, as an out-of-memory would.
    static void failNextLayerInits(int count);

    // The scene the next scene-change point will run; nothing when none waits.
    static Scene* pendingScene(const Director& director);
    static std::vector<const Action*> actionsOf(const ActionManager& manager, const Node* target);
    static std::size_t targetCount(const ActionManager& manager);
    // Every node with an action running, in serving order.
    static std::vector<const Node*> actionTargets(const ActionManager& manager);
    static std::vector<Scheduler::TimerInfo> pendingTimers(const Scheduler& scheduler,
                                                           const Ref* target);
    static std::size_t timerCount(const Scheduler& scheduler);
    static std::size_t updateCount(const Scheduler& scheduler);
    // Every node with a per-frame update, in scheduling order.
    static std::vector<const Node*> updateTargets(const Scheduler& scheduler);
    // The child names the parent as its own, the parent knowing nothing of it.
    static void setParentOnly(Node& child, Node* parent);
    static std::vector<TouchDispatcher::Registration> registrations(
        const TouchDispatcher& dispatcher);
    static bool isTargeted(const TouchDispatcher& dispatcher, const TouchDelegate* delegate);
    static bool isStandard(const TouchDispatcher& dispatcher, const TouchDelegate* delegate);
    static std::vector<Layer*> backKeyDelegates(const BackKeyDispatcher& dispatcher);
};

}  // namespace kestrel
