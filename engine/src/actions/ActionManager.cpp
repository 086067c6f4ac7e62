#include "kestrel/ActionManager.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "EngineHooks.h"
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
    // The slots in start order. Most nodes run one action at a time, so the
    // first slot is kept here and the tick finds it without another pointer.
    RefPtr<Action> first;
    std::vector<RefPtr<Action>> more;
    unsigned slots = 0;
    unsigned live = 0;
    // Actions added during a tick wait for the next one. The first addition
    // in a tick notes which tick it was and how many slots there were before
    // it; in any other tick every slot is stepped.
    std::uint64_t addedInTick = 0;
    unsigned stepping = 0;
    bool paused = false;
    bool gone = false;

    RefPtr<Action>& slot(std::size_t i) { return i == 0 ? first : more[i - 1]; }
    const RefPtr<Action>& slot(std::size_t i) const { return i == 0 ? first : more[i - 1]; }

    void add(Action* action) {
        if (slots == 0)
            first = action;
        else
            more.emplace_back(action);
        ++slots;
        ++live;
    }

    // Hands over every slot, emptied ones included, and leaves none.
    std::vector<RefPtr<Action>> takeAll() {
        std::vector<RefPtr<Action>> all;
        all.reserve(slots);
        for (std::size_t i = 0; i < slots; ++i) all.push_back(std::move(slot(i)));
        more.clear();
        slots = 0;
        live = 0;
        return all;
    }

    // Drops the slots emptied during a tick, keeping the order of the rest.
    void removeEmpty() {
        std::vector<RefPtr<Action>> kept;
        for (RefPtr<Action>& action : takeAll())
            if (action) kept.push_back(std::move(action));
        for (RefPtr<Action>& action : kept) add(action.get());
    }
};

// Entries are carved from blocks rather than allocated one by one, so that
// the tick finds them packed together instead of strewn among the nodes and
// actions allocated around them. Entries of retired nodes are reused.
class EntryPool {
  public:
    Entry* acquire() {
        if (free_.empty()) grow();
        Entry* entry = free_.back();
        free_.pop_back();
        return entry;
    }

    // The entry must hold no action any more.
    void release(Entry* entry) {
        *entry = Entry();
        free_.push_back(entry);
    }

  private:
    static constexpr std::size_t kBlock = 256;

    void grow() {
        blocks_.emplace_back(new Entry[kBlock]);
        // Handed out from the lowest address up.
        for (std::size_t i = kBlock; i-- > 0;) free_.push_back(&blocks_.back()[i]);
    }

    std::vector<std::unique_ptr<Entry[]>> blocks_;
    std::vector<Entry*> free_;
};

}  // namespace

struct ActionManager::Impl {
    EntryPool pool;
    // In serving order.
    std::vector<Entry*> entries;
    std::unordered_map<const Node*, Entry*> byTarget;
    bool updating = false;
    bool untidy = false;
    // Numbers the ticks, so that an entry can tell whether its note of the
    // slots it had is about this tick; wide enough never to come round.
    std::uint64_t tick = 0;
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
        std::size_t kept = 0;
        for (Entry* entry : entries) {
            if (entry->gone) {
                pool.release(entry);
                continue;
            }
            if (entry->live != entry->slots) entry->removeEmpty();
            entries[kept++] = entry;
        }
        entries.resize(kept);
    }

    // One step of the action in slot j of the entry.
    void step(Entry& entry, std::size_t j, Action* action, float dt) {
        action->step(dt);
        // Call-backs may have stopped every action of the node; nothing else
        // empties a slot during a tick.
        if (entry.gone || !action->isDone()) return;
        RefPtr<Action> finished = std::move(entry.slot(j));
        --entry.live;
        untidy = true;
        if (entry.live == 0) retire(&entry);
        action->stop();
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
        entry = impl_->pool.acquire();
        impl_->entries.push_back(entry);
        entry->target = target;
        entry->paused = paused;
        impl_->byTarget.emplace(target, entry);
    }
    if (impl_->updating && entry->addedInTick != impl_->tick) {
        entry->addedInTick = impl_->tick;
        entry->stepping = entry->slots;
    }
    entry->add(action);
    // The hold keeps the action alive should its start hook stop it.
    RefPtr<Action> hold(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = impl_->find(target);
    if (!entry) return;
    std::vector<RefPtr<Action>> stopping = entry->takeAll();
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

std::vector<const Action*> EngineHooks::actionsOf(const ActionManager& manager,
                                                  const Node* target) {
    std::vector<const Action*> result;
    if (const Entry* entry = manager.impl_->find(target)) {
        for (std::size_t i = 0; i < entry->slots; ++i) {
            if (const Action* action = entry->slot(i).get()) result.push_back(action);
        }
    }
    return result;
}

std::vector<const Node*> EngineHooks::actionTargets(const ActionManager& manager) {
    std::vector<const Node*> out;
    for (const Entry* entry : manager.impl_->entries)
        if (!entry->gone && entry->live > 0) out.push_back(entry->target);
    return out;
}

std::size_t EngineHooks::targetCount(const ActionManager& manager) {
    return manager.impl_->byTarget.size();
}

void ActionManager::update(float dt) {
    Impl& impl = *impl_;
    if (impl.updating) {
        KLOG("The action manager does not tick inside its own tick");
        return;
    }
    impl.tidy();
    impl.updating = true;
    ++impl.tick;
    // Nodes and actions that start during this tick take their first step at
    // the next, so only what is here now is stepped.
    const std::size_t entryCount = impl.entries.size();
    for (std::size_t i = 0; i < entryCount; ++i) {
        // Entries stay where they are even when call-backs add others.
        Entry& entry = *impl.entries[i];
        const std::size_t slots = entry.addedInTick == impl.tick ? entry.stepping : entry.slots;
        for (std::size_t j = 0; j < slots; ++j) {
            if (entry.gone || entry.paused) break;
            if (Action* action = entry.slot(j).get()) impl.step(entry, j, action, dt);
        }
    }
    impl.updating = false;
    impl.tidy();
    // Their destructors may reach the manager again.
    std::vector<RefPtr<Action>> released;
    released.swap(impl.released);
}

void EngineHooks::reset(ActionManager& manager) {
    ActionManager::Impl& impl = *manager.impl_;
    if (impl.updating) {
        for (Entry* entry : impl.entries) {
            entry->gone = true;
            for (auto& action : entry->takeAll())
                if (action) impl.released.push_back(std::move(action));
        }
        impl.byTarget.clear();
        impl.untidy = true;
        return;
    }
    // Releasing may destroy actions whose destructors touch the manager, so
    // the manager is left empty first.
    std::vector<Entry*> dropped;
    dropped.swap(impl.entries);
    impl.byTarget.clear();
    impl.untidy = false;
    std::vector<RefPtr<Action>> actions;
    for (Entry* entry : dropped) {
        for (auto& action : entry->takeAll()) actions.push_back(std::move(action));
        impl.pool.release(entry);
    }
    actions.clear();
}

}  // namespace kestrel
