/*
 * Runs per-frame updates and interval timers, keyed by the address of their target. Two ordered
 * lists own the entries, and a record per target points into them for lookup and pausing.
 * beginTick() arms what is scheduled at that moment; update() then walks the updates first and the
 * timers second, so whatever a callback schedules waits for the next beginTick(). Removal marks an
 * entry dead, and the lists are compacted only when no walk is running. Scheduling does not retain
 * the target, so a target must be unscheduled before it is destroyed.
 */
#include "kestrel/Scheduler.h"

#include <algorithm>
#include <unordered_map>

#include "EngineHooks.h"
#include "kestrel/Node.h"

namespace kestrel {
namespace {
// Timers compare their clock with due times in double precision; the slack
// absorbs the rounding of a float frame interval summed over many frames.
constexpr double kSlack = 1e-6;
}  // namespace

struct Scheduler::Impl {
    struct Timer {
        Ref* target;
        TimerSelector selector;
        double interval;
        // Moves only in update() and only while the timer is armed and not paused, so paused time
        // never counts towards a call.
        double elapsed = 0;   // the target's clock since scheduling
        double nextDue = 0;   // on that clock
        double lastDue = 0;   // the due time of the last call, when fired
        double lastCall = 0;  // the clock at the last call
        unsigned callsLeft;   // kRepeatForever: no end
        bool fired = false;
        bool armed = false;  // false until the next tick begins
        bool dead = false;
        bool paused = false;
    };
    struct Update {
        Node* target;
        bool armed = false;
        bool dead = false;
        bool paused = false;
    };
    // These raw pointers lead into the owning lists below, so an entry must leave this record
    // before collect() frees it. A record exists only while it has a timer or an update; the
    // paused flag goes with the last of them.
    struct Target {
        bool paused = false;
        std::vector<Timer*> timers;
        Update* update = nullptr;
    };

    std::vector<std::unique_ptr<Timer>> timers;    // in scheduling order
    std::vector<std::unique_ptr<Update>> updates;  // in scheduling order
    std::unordered_map<const Ref*, Target> targets;
    bool updating = false;
    bool needsCompaction = false;

    Timer* find(const Ref* target, TimerSelector selector) const {
        auto it = targets.find(target);
        if (it == targets.end()) return nullptr;
        for (Timer* t : it->second.timers)
            if (t->selector == selector) return t;
        return nullptr;
    }

    // The paused argument counts only for a new record. A known target keeps its state, so that
    // all its entries stay paused or running together.
    Target& entry(const Ref* target, bool paused) {
        auto it = targets.find(target);
        if (it != targets.end()) return it->second;
        Target& t = targets[target];
        t.paused = paused;
        return t;
    }

    void dropIfEmpty(const Ref* target) {
        auto it = targets.find(target);
        if (it != targets.end() && it->second.timers.empty() && !it->second.update)
            targets.erase(it);
    }

    // Outside a walk collect() frees the timer at once, and the target's record may go too, so
    // neither may be touched after this returns.
    void kill(Timer* timer) {
        timer->dead = true;
        auto it = targets.find(timer->target);
        if (it != targets.end()) {
            auto& list = it->second.timers;
            list.erase(std::remove(list.begin(), list.end(), timer), list.end());
            dropIfEmpty(timer->target);
        }
        collect();
    }

    void kill(Update* update) {
        update->dead = true;
        auto it = targets.find(update->target);
        if (it != targets.end()) {
            it->second.update = nullptr;
            dropIfEmpty(update->target);
        }
        collect();
    }

    // Dead entries stay in the lists while a tick walks them.
    void collect() {
        // update() holds an index and a raw pointer into these lists; erasing now would shift
        // entries past the index or free the one in use.
        if (updating) {
            needsCompaction = true;
            return;
        }
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                     timers.end());
        updates.erase(std::remove_if(updates.begin(), updates.end(),
                                     [](const std::unique_ptr<Update>& u) { return u->dead; }),
                      updates.end());
        needsCompaction = false;
    }
};

Scheduler& Scheduler::shared() {
    // Never destroyed: nodes released during static destruction still unschedule.
    static Scheduler* instance = new Scheduler();
    return *instance;
}

Scheduler::Scheduler() : impl_(new Impl) {}
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Ref* target, TimerSelector selector, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !selector) return;
    // A negative interval becomes 0, which calls on every tick.
    const double step = std::max(0.0f, interval);
    if (Impl::Timer* existing = impl_->find(target, selector)) {
        // Only the interval changes: a pending first call keeps its due time,
        // a repeating timer keeps its phase from its last call.
        existing->interval = step;
        // With a last due time of 2.0, a new interval of 0.5 makes the next call due at 2.5, even
        // if the clock has already passed that.
        if (existing->fired) existing->nextDue = existing->lastDue + step;
        return;
    }
    auto timer = std::make_unique<Impl::Timer>();
    timer->target = target;
    timer->selector = selector;
    timer->interval = step;
    // A delay replaces the first interval and is not added to it: interval 1 with delay 0.25 calls
    // at 0.25, 1.25 and 2.25.
    timer->nextDue = delay > 0 ? double(delay) : step;
    // repeat counts the calls after the first, so 0 means a single call.
    timer->callsLeft = repeat >= kRepeatForever ? kRepeatForever : repeat + 1;
    Impl::Target& owner = impl_->entry(target, paused);
    timer->paused = owner.paused;
    // Moving the unique_ptr into the list does not move the Timer, so this pointer stays good,
    // also when the list grows.
    owner.timers.push_back(timer.get());
    impl_->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(Ref* target, TimerSelector selector) {
    if (Impl::Timer* t = impl_->find(target, selector)) impl_->kill(t);
}

bool Scheduler::isScheduled(const Ref* target, TimerSelector selector) const {
    return impl_->find(target, selector) != nullptr;
}

// Returns -1 when nothing is scheduled and 0 when a call is overdue. The value stands still while
// the timer is paused.
double Scheduler::timeUntilCall(const Ref* target, TimerSelector selector) const {
    const Impl::Timer* t = impl_->find(target, selector);
    return t && !t->dead ? std::max(0.0, t->nextDue - t->elapsed) : -1.0;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    // Marked here rather than through kill(), which would erase from the very list this loop
    // walks.
    for (Impl::Timer* t : it->second.timers) t->dead = true;
    if (it->second.update) it->second.update->dead = true;
    impl_->targets.erase(it);
    impl_->collect();
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) return;
    Impl::Target& owner = impl_->entry(target, paused);
    if (owner.update) return;
    auto update = std::make_unique<Impl::Update>();
    update->target = target;
    update->paused = owner.paused;
    owner.update = update.get();
    impl_->updates.push_back(std::move(update));
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = impl_->targets.find(target);
    if (it != impl_->targets.end() && it->second.update) impl_->kill(it->second.update);
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    auto it = impl_->targets.find(target);
    return it != impl_->targets.end() && it->second.update;
}

void Scheduler::pauseTarget(Ref* target) { setTargetPaused(target, true); }

void Scheduler::resumeTarget(Ref* target) { setTargetPaused(target, false); }

// The flag is copied into each entry so that update() needs no lookup. A target with nothing
// scheduled has no record, so pausing it has no effect on what it schedules later.
void Scheduler::setTargetPaused(Ref* target, bool paused) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    it->second.paused = paused;
    for (Impl::Timer* t : it->second.timers) t->paused = paused;
    if (it->second.update) it->second.update->paused = paused;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = impl_->targets.find(target);
    return it != impl_->targets.end() && it->second.paused;
}

// Must run before update() for new entries to take part; until then they are skipped and their
// clocks stay at 0.
void Scheduler::beginTick() {
    for (auto& t : impl_->timers) t->armed = true;
    for (auto& u : impl_->updates) u->armed = true;
}

void Scheduler::update(float dt) {
    Impl& s = *impl_;
    // A callback may call update() again. The inner call finds the flag set and leaves both the
    // flag and the compaction to the outermost one.
    const bool outer = !s.updating;
    s.updating = true;
    // Indexes, not iterators: callbacks may schedule more (appended, unarmed).
    for (std::size_t i = 0; i < s.updates.size(); ++i) {
        // Stays valid through the callback: growing the list moves only the owning pointers, and
        // dead entries are not freed before the walk ends.
        Impl::Update* u = s.updates[i].get();
        if (u->dead || !u->armed || u->paused) continue;
        // The callback may remove its own node; keep it alive until it returns.
        RefPtr<Node> keep(u->target);
        u->target->update(dt);
    }
    for (std::size_t i = 0; i < s.timers.size(); ++i) {
        Impl::Timer* t = s.timers[i].get();
        if (t->dead || !t->armed || t->paused) continue;
        t->elapsed += dt;
        // A timer is called at most once per tick. With interval 0.1 and a first dt of 0.35, the
        // call leaves the next due time at 0.2, so the late calls follow one per tick.
        if (t->elapsed + kSlack < t->nextDue) continue;
        // The callback gets the clock time since its last call, not the nominal interval.
        const double sinceLast = t->elapsed - t->lastCall;
        t->lastCall = t->elapsed;
        t->lastDue = t->nextDue;
        t->fired = true;
        Ref* target = t->target;
        const TimerSelector selector = t->selector;
        if (t->callsLeft != kRepeatForever && --t->callsLeft == 0)
            s.kill(t);  // before the call, so the callback may schedule it anew
        else
            t->nextDue = t->lastDue + t->interval;
        RefPtr<Ref> keep(target);
        (target->*selector)(static_cast<float>(sinceLast));
    }
    if (outer) {
        s.updating = false;
        if (s.needsCompaction) s.collect();
    }
}

// A null target lists the timers of all targets, in scheduling order. Dead ones are left out
// because they may linger during a walk.
std::vector<Scheduler::TimerInfo> EngineHooks::pendingTimers(const Scheduler& scheduler,
                                                             const Ref* target) {
    std::vector<Scheduler::TimerInfo> out;
    for (const auto& t : scheduler.impl_->timers) {
        if (t->dead || (target && t->target != target)) continue;
        out.push_back({t->target, t->selector, static_cast<float>(t->interval),
                       std::max(0.0, t->nextDue - t->elapsed), t->callsLeft, t->paused});
    }
    return out;
}

std::size_t EngineHooks::timerCount(const Scheduler& scheduler) {
    std::size_t n = 0;
    for (const auto& t : scheduler.impl_->timers) n += t->dead ? 0 : 1;
    return n;
}

std::size_t EngineHooks::updateCount(const Scheduler& scheduler) {
    std::size_t n = 0;
    for (const auto& u : scheduler.impl_->updates) n += u->dead ? 0 : 1;
    return n;
}

std::vector<const Node*> EngineHooks::updateTargets(const Scheduler& scheduler) {
    std::vector<const Node*> out;
    for (const auto& u : scheduler.impl_->updates)
        if (!u->dead) out.push_back(u->target);
    return out;
}

// May also run inside a callback: the records go at once, while the entries are only marked and
// are freed when the walk ends.
void EngineHooks::reset(Scheduler& scheduler) {
    Scheduler::Impl& impl = *scheduler.impl_;
    for (auto& t : impl.timers) t->dead = true;
    for (auto& u : impl.updates) u->dead = true;
    impl.targets.clear();
    impl.collect();
}

}  // namespace kestrel
