#include "kestrel/ActionManager.h"

#include <algorithm>
#include <unordered_map>

#include "kestrel/Action.h"
#include "kestrel/Log.h"
#include "kestrel/Ref.h"

namespace kestrel {
namespace {

// The actions of one node. While a tick runs nothing is erased: stopped
// actions leave an empty slot and a node whose actions all stopped is marked
// gone; the lists are tidied once the tick is over.
struct Entry {
    Node* target = nullptr;
    bool paused = false;
    bool gone = false;
    unsigned live = 0;
    // How many of the actions were there when the tick began.
    std::size_t stepping = 0;
    std::vector<RefPtr<Action>> actions;
};

}  // namespace

struct ActionManager::Impl {
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Node*, Entry*> byTarget;
    bool updating = false;
    bool untidy = false;
    // Actions let go of during a tick; one of them may be the one stepping.
    std::vector<RefPtr<Action>> released;

    Entry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // The node no longer runs anything: a new action puts it last again.
    void retire(Entry* entry) {
        entry->gone = true;
        byTarget.erase(entry->target);
        untidy = true;
    }

    void tidy() {
        if (!untidy) return;
        untidy = false;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const std::unique_ptr<Entry>& e) { return e->gone; }),
                      entries.end());
        for (auto& entry : entries) {
            if (entry->live == entry->actions.size()) continue;
            auto& actions = entry->actions;
            actions.erase(std::remove_if(actions.begin(), actions.end(),
                                         [](const RefPtr<Action>& a) { return !a; }),
                          actions.end());
        }
    }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() = default;

ActionManager& ActionManager::shared() {
    // Never destroyed: actions released at exit could reach into services
    // that are already gone.
    static ActionManager* manager = new ActionManager();
    return *manager;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        KLOG("An action needs an action and a node to run on");
        return;
    }
    if (action->isRunning()) {
        KLOG("%s is already running; an action runs on one node at a time",
             action->describe().c_str());
        return;
    }
    Entry* entry = impl_->find(target);
    if (!entry) {
        impl_->entries.push_back(std::make_unique<Entry>());
        entry = impl_->entries.back().get();
        entry->target = target;
        entry->paused = paused;
        impl_->byTarget.emplace(target, entry);
    }
    entry->actions.emplace_back(action);
    ++entry->live;
    // The hold keeps the action alive should its start hook stop it.
    RefPtr<Action> hold(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = impl_->find(target);
    if (!entry) return;
    std::vector<RefPtr<Action>> stopping;
    stopping.swap(entry->actions);
    if (impl_->updating) {
        // The tick may still be looking at this entry's slots.
        entry->actions.resize(stopping.size());
    }
    entry->live = 0;
    // Tidied at the next tick: tearing down a big scene stays linear.
    impl_->retire(entry);
    // Stop hooks may run new actions, on this node too: those go to a new entry.
    for (auto& action : stopping) {
        if (action && action->isRunning()) action->stop();
    }
    if (impl_->updating) {
        for (auto& action : stopping)
            if (action) impl_->released.push_back(std::move(action));
    }
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = impl_->find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = impl_->find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = impl_->find(target);
    return entry && entry->paused;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = impl_->find(target);
    return entry ? entry->live : 0;
}

std::vector<const Action*> ActionManager::actionsOf(const Node* target) const {
    std::vector<const Action*> result;
    if (const Entry* entry = impl_->find(target)) {
        for (const auto& action : entry->actions) {
            if (action) result.push_back(action.get());
        }
    }
    return result;
}

std::size_t ActionManager::targetCount() const { return impl_->byTarget.size(); }

void ActionManager::update(float dt) {
    Impl& impl = *impl_;
    if (impl.updating) {
        KLOG("The action manager does not tick inside its own tick");
        return;
    }
    impl.tidy();
    impl.updating = true;
    // Nodes and actions that start during this tick take their first step at
    // the next, so only what is here now is stepped.
    const std::size_t entryCount = impl.entries.size();
    for (auto& entry : impl.entries) entry->stepping = entry->actions.size();
    for (std::size_t i = 0; i < entryCount; ++i) {
        Entry* entry = impl.entries[i].get();
        const std::size_t actionCount = entry->stepping;
        for (std::size_t j = 0; j < actionCount; ++j) {
            if (entry->gone || entry->paused) break;
            Action* action = entry->actions[j].get();
            if (!action) continue;
            action->step(dt);
            if (entry->gone) break;
            if (entry->actions[j].get() != action || !action->isDone()) continue;
            RefPtr<Action> finished = std::move(entry->actions[j]);
            --entry->live;
            impl.untidy = true;
            if (entry->live == 0) impl.retire(entry);
            action->stop();
        }
    }
    impl.updating = false;
    impl.tidy();
    // Their destructors may reach the manager again.
    std::vector<RefPtr<Action>> released;
    released.swap(impl.released);
}

void ActionManager::reset() {
    Impl& impl = *impl_;
    if (impl.updating) {
        for (auto& entry : impl.entries) {
            entry->gone = true;
            for (auto& action : entry->actions)
                if (action) impl.released.push_back(std::move(action));
            entry->live = 0;
        }
        impl.byTarget.clear();
        impl.untidy = true;
        return;
    }
    // Releasing may destroy actions whose destructors touch the manager.
    std::vector<std::unique_ptr<Entry>> dropped;
    dropped.swap(impl.entries);
    impl.byTarget.clear();
    impl.untidy = false;
    dropped.clear();
}

}  // namespace kestrel
