/*
 * Routes touch events to registered delegates. Each touch has a record from Began until Ended or
 * Cancelled, which remembers who took it. Targeted delegates are asked first, one touch at a time
 * in priority order, and may claim a touch and swallow it; standard delegates then get the
 * remaining touches of the event as a set. Adding or removing a delegate inside a handler is
 * queued until the outermost dispatch finishes, so the lists keep their shape while they are
 * walked.
 */
#include "kestrel/TouchDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "EngineHooks.h"
#include "kestrel/Log.h"
#include "kestrel/Ref.h"

namespace kestrel {

TouchDelegate::~TouchDelegate() = default;

// Entries are never erased while depth is above zero; they are marked dead and skipped, which
// keeps the indices used by dispatch valid.
struct TouchDispatcher::Impl {
    struct Entry {
        TouchDelegate* delegate;
        Ref* object;  // the delegate as a Ref, when it is one
        int priority;
        bool swallows;
        std::uint64_t order;
        bool dead = false;
    };
    struct Change {
        enum Kind { AddTargeted, AddStandard, RemoveTargeted, RemoveStandard } kind;
        TouchDelegate* delegate;
        int priority;
        bool swallows;
    };
    // Registrations are told apart by their order number, so one that is
    // removed and made again does not inherit a touch under way.
    struct Record {
        // Held on the heap, so handlers get the same Touch pointer in every phase of one touch.
        std::unique_ptr<Touch> touch;
        std::vector<std::uint64_t> claimers;   // targeted
        std::vector<std::uint64_t> receivers;  // standard, ascending
    };

    std::vector<Entry> targeted;  // by priority, then registration
    std::vector<Entry> standard;  // by registration
    std::vector<Change> changes;  // made during a dispatch
    std::map<int, Record> active;
    std::uint64_t nextOrder = 1;
    // Number of dispatch calls in their delivery part; above 1 when a handler dispatches again.
    int depth = 0;

    // Dead entries do not match, so a delegate removed and added again within one batch of changes
    // gets a fresh entry.
    static Entry* find(std::vector<Entry>& list, const TouchDelegate* d) {
        for (Entry& e : list)
            if (e.delegate == d && !e.dead) return &e;
        return nullptr;
    }

    void apply(const Change& c) {
        switch (c.kind) {
            case Change::AddTargeted: {
                // Adding a delegate twice keeps the first registration, with its old priority and
                // swallow flag.
                if (find(targeted, c.delegate)) return;
                Entry e{c.delegate, asRef(c.delegate), c.priority, c.swallows, nextOrder++};
                // Lower numbers come first and ties keep registration order: a new entry of
                // priority 0 put into priorities -1, 0, 5 lands between 0 and 5.
                auto at = std::upper_bound(
                    targeted.begin(), targeted.end(), e, [](const Entry& a, const Entry& b) {
                        return a.priority < b.priority ||
                               (a.priority == b.priority && a.order < b.order);
                    });
                targeted.insert(at, e);
                return;
            }
            case Change::AddStandard:
                if (!find(standard, c.delegate))
                    standard.push_back({c.delegate, asRef(c.delegate), 0, false, nextOrder++});
                return;
            case Change::RemoveTargeted:
                if (Entry* e = find(targeted, c.delegate)) e->dead = true;
                return;
            case Change::RemoveStandard:
                if (Entry* e = find(standard, c.delegate)) e->dead = true;
                return;
        }
    }

    void change(const Change& c) {
        if (depth > 0)
            changes.push_back(c);
        else {
            apply(c);
            sweep();
        }
    }

    // Called only at depth 0, because erasing shifts the entries that a running dispatch reaches
    // by index.
    void sweep() {
        auto deadEntry = [](const Entry& e) { return e.dead; };
        targeted.erase(std::remove_if(targeted.begin(), targeted.end(), deadEntry), targeted.end());
        standard.erase(std::remove_if(standard.begin(), standard.end(), deadEntry), standard.end());
    }

    // Null for a delegate that is not a Ref; dispatch then has no reference with which to keep it
    // alive during a handler.
    static Ref* asRef(TouchDelegate* d) { return dynamic_cast<Ref*>(d); }

    bool registeredTargeted(const TouchDelegate* d) { return find(targeted, d) != nullptr; }
    bool registeredStandard(const TouchDelegate* d) { return find(standard, d) != nullptr; }
};

namespace {
// Claimers stand in priority order, not by number, so this search is linear. If order 5 has
// priority -1 and order 2 has priority 0, the list can read 5, 2.
bool claimedBy(const std::vector<std::uint64_t>& claimers, std::uint64_t order) {
    return std::find(claimers.begin(), claimers.end(), order) != claimers.end();
}
// A binary search works here because standard entries are appended with rising order numbers and
// Began records them in that same sequence.
bool receivedBy(const std::vector<std::uint64_t>& receivers, std::uint64_t order) {
    return std::binary_search(receivers.begin(), receivers.end(), order);
}
}  // namespace

TouchDispatcher& TouchDispatcher::shared() {
    // Allocated once and never deleted, so it can still be reached while other static objects are
    // being destroyed at exit.
    static TouchDispatcher* instance = new TouchDispatcher();
    return *instance;
}

TouchDispatcher::TouchDispatcher() : impl_(new Impl) {}
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (delegate) impl_->change({Impl::Change::AddTargeted, delegate, priority, swallowsTouches});
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate) {
    if (delegate) impl_->change({Impl::Change::AddStandard, delegate, 0, false});
}

void TouchDispatcher::removeTargetedDelegate(TouchDelegate* delegate) {
    impl_->change({Impl::Change::RemoveTargeted, delegate, 0, false});
}

void TouchDispatcher::removeStandardDelegate(TouchDelegate* delegate) {
    impl_->change({Impl::Change::RemoveStandard, delegate, 0, false});
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    removeTargetedDelegate(delegate);
    removeStandardDelegate(delegate);
}

// Unlike the remove methods this takes effect at once, even in the middle of a dispatch: the
// entries die in place, and queued changes naming this address are dropped so that they cannot
// register it again later.
void TouchDispatcher::forgetDelegate(TouchDelegate* delegate) {
    Impl& s = *impl_;
    for (Impl::Entry& e : s.targeted)
        if (e.delegate == delegate) e.dead = true;
    for (Impl::Entry& e : s.standard)
        if (e.delegate == delegate) e.dead = true;
    // A later add of the same address is another object.
    s.changes.erase(std::remove_if(s.changes.begin(), s.changes.end(),
                                   [&](const Impl::Change& c) { return c.delegate == delegate; }),
                    s.changes.end());
    if (s.depth == 0) s.sweep();
}

void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Touch>& given) {
    Impl& s = *impl_;
    if (given.empty()) return;
    // A host may name one touch twice in an event. Only the first counts: a
    // repeat would begin the touch again (ending the record just taken) or
    // end one record twice.
    std::vector<Touch> input;
    input.reserve(given.size());
    std::set<int> ids;
    for (const Touch& t : given) {
        if (ids.insert(t.id).second)
            input.push_back(t);
        else
            KLOG("Touch: touch %d comes twice in one event; the repeat is ignored", t.id);
    }
    // The touches of this event, as records that live until they end.
    std::vector<Impl::Record*> records;
    for (const Touch& t : input) {
        if (phase == TouchPhase::Began) {
            if (s.active.count(t.id)) {
                KLOG("Touch: touch %d began again; the earlier one is cancelled", t.id);
                // Copied because the nested dispatch erases the record that owns the original. The
                // cancel goes to those who took the earlier touch, and the new record then starts
                // with no claimers.
                Touch stale = *s.active[t.id].touch;
                dispatch(TouchPhase::Cancelled, {stale});
            }
            Impl::Record& r = s.active[t.id];
            r.touch = std::make_unique<Touch>(t);
            r.touch->previousLocation = t.location;
            r.touch->startLocation = t.location;
            // Pointers to map elements stay valid when other touches are inserted, so the list can
            // be built while the map grows.
            records.push_back(&r);
        } else {
            auto it = s.active.find(t.id);
            if (it == s.active.end()) continue;  // never began: nobody may see it
            Touch& touch = *it->second.touch;
            // The old location must be saved before it is overwritten: a move from x = 10 to x =
            // 14 leaves 10 as previous, while startLocation stays as Began set it.
            touch.previousLocation = touch.location;
            touch.location = t.location;
            touch.viewLocation = t.viewLocation;
            records.push_back(&it->second);
        }
    }
    if (records.empty()) return;

    ++s.depth;
    // Runs parallel to records: one flag for each touch of this event, shared by the targeted and
    // the standard pass.
    std::vector<bool> swallowed(records.size(), false);
    // Targeted: the list does not change under us, only entries die.
    for (std::size_t e = 0; e < s.targeted.size(); ++e) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Looked up anew for each touch, since the handler for the previous touch may have
            // killed this entry through forgetDelegate.
            Impl::Entry& entry = s.targeted[e];
            if (entry.dead || swallowed[i]) continue;
            Impl::Record& r = *records[i];
            TouchDelegate* d = entry.delegate;
            const bool swallows = entry.swallows;
            const std::uint64_t order = entry.order;
            // After Began, only delegates that returned true from touchBegan hear about the touch.
            if (phase != TouchPhase::Began && !claimedBy(r.claimers, order)) continue;
            // Alive until the handler returns, so it may take itself out of the tree.
            RefPtr<Ref> keep(entry.object);
            if (phase == TouchPhase::Began) {
                if (d->touchBegan(r.touch.get())) {
                    r.claimers.push_back(order);
                    if (swallows) swallowed[i] = true;
                }
                continue;
            }
            if (phase == TouchPhase::Moved)
                d->touchMoved(r.touch.get());
            else if (phase == TouchPhase::Ended)
                d->touchEnded(r.touch.get());
            else
                d->touchCancelled(r.touch.get());
            // A swallowing claimer also hides the later phases, so standard delegates do not see a
            // touch whose start was kept from them.
            if (swallows) swallowed[i] = true;
        }
    }
    // Standard: each gets the touches of this event that are its own.
    TouchSet set;
    for (std::size_t e = 0; e < s.standard.size(); ++e) {
        if (s.standard[e].dead) continue;
        TouchDelegate* d = s.standard[e].delegate;
        const std::uint64_t order = s.standard[e].order;
        set.clear();
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (swallowed[i]) continue;
            Impl::Record& r = *records[i];
            if (phase == TouchPhase::Began) {
                // Receivers are fixed at Began. A standard delegate added while the finger is down
                // gets a new order number that is not in this list, and first hears of the next
                // touch.
                r.receivers.push_back(order);
                set.push_back(r.touch.get());
            } else if (receivedBy(r.receivers, order)) {
                set.push_back(r.touch.get());
            }
        }
        if (set.empty()) continue;
        RefPtr<Ref> keep(s.standard[e].object);
        switch (phase) {
            case TouchPhase::Began:
                d->touchesBegan(set);
                break;
            case TouchPhase::Moved:
                d->touchesMoved(set);
                break;
            case TouchPhase::Ended:
                d->touchesEnded(set);
                break;
            case TouchPhase::Cancelled:
                d->touchesCancelled(set);
                break;
        }
    }
    --s.depth;

    // Records go only after both passes, since handlers were given pointers into them.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        for (Impl::Record* r : records) s.active.erase(r->touch->id);
    if (s.depth == 0) {
        std::vector<Impl::Change> changes;
        // Applied in the order they were asked for. If a delegate with order 3 removes and adds
        // itself during a move, entry 3 dies and a new entry gets the next number; the record
        // still names 3, so the rest of that touch does not reach it.
        changes.swap(s.changes);
        for (const Impl::Change& c : changes) s.apply(c);
        s.sweep();
    }
}

std::size_t TouchDispatcher::activeTouchCount() const { return impl_->active.size(); }

void TouchDispatcher::forgetTouch(int id) {
    // Does nothing during a dispatch, which holds pointers to the records.
    if (impl_->depth == 0) impl_->active.erase(id);
}

// Lists targeted delegates in the order they are asked, then standard ones. Changes still queued
// by a running dispatch do not show yet.
std::vector<TouchDispatcher::Registration> EngineHooks::registrations(
    const TouchDispatcher& dispatcher) {
    std::vector<TouchDispatcher::Registration> out;
    for (const TouchDispatcher::Impl::Entry& e : dispatcher.impl_->targeted)
        if (!e.dead) out.push_back({e.delegate, true, e.priority, e.swallows});
    for (const TouchDispatcher::Impl::Entry& e : dispatcher.impl_->standard)
        if (!e.dead) out.push_back({e.delegate, false, 0, false});
    return out;
}

bool EngineHooks::isTargeted(const TouchDispatcher& dispatcher, const TouchDelegate* d) {
    return dispatcher.impl_->registeredTargeted(d);
}

bool EngineHooks::isStandard(const TouchDispatcher& dispatcher, const TouchDelegate* d) {
    return dispatcher.impl_->registeredStandard(d);
}

// Leaves nextOrder counting on, so numbers given out earlier are not used again.
void EngineHooks::reset(TouchDispatcher& dispatcher) {
    TouchDispatcher::Impl& s = *dispatcher.impl_;
    s.targeted.clear();
    s.standard.clear();
    s.changes.clear();
    s.active.clear();
}

}  // namespace kestrel
