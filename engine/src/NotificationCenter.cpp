/*
 * Delivers named posts to observers, which are either a target with a member function or a
 * callback. Both kinds share one list in order of registration, and a null target marks the
 * callback kind. A post is recorded, shown to the post listener and then delivered to the
 * observers whose name and sender match.
 */
#include "kestrel/NotificationCenter.h"

#include <algorithm>

#include "BoundedRecord.h"
#include "EngineHooks.h"

namespace kestrel {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(Ref* target, NotificationSelector selector,
                                     const std::string& name, Ref* sender) {
    if (!target || !selector) return;
    // The sender is not compared: registering the same target, selector and name again does
    // nothing, even with another sender, and the first sender stays in force.
    for (const Observer& o : observers_)
        if (o.target == target && o.selector == selector && o.name == name) return;
    observers_.push_back(Observer{++lastId_, name, target, selector, sender, Callback()});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const Observer& o) {
                                        // Callback observers have a null target; without the first
                                        // test, a null argument would remove those of this name.
                                        return o.target && o.target == target && o.name == name;
                                    }),
                     observers_.end());
}

void NotificationCenter::removeAllObservers(Ref* target) {
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(),
                       [&](const Observer& o) { return o.target && o.target == target; }),
        observers_.end());
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const std::string& name,
                                                               Callback callback) {
    // lastId_ is raised before use, so 0 is free to mean that nothing was registered.
    if (!callback) return 0;
    observers_.push_back(Observer{++lastId_, name, nullptr, nullptr, nullptr, std::move(callback)});
    return lastId_;
}

void NotificationCenter::removeObserver(ObserverId id) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [id](const Observer& o) { return o.id == id; }),
                     observers_.end());
}

std::size_t NotificationCenter::observerCount() const { return observers_.size(); }

bool NotificationCenter::alive(ObserverId id) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::post(const std::string& name, Ref* object) {
    appendBounded(posts_, kMaxRecordedPosts, name);
    if (listener_) listener_(name, object);
    // Deliver to a snapshot: observers may add or remove observers.
    std::vector<Observer> snapshot;
    // An observer without a sender accepts posts with any object, null included.
    for (const Observer& o : observers_)
        if (o.name == name && (!o.sender || o.sender == object)) snapshot.push_back(o);
    for (const Observer& o : snapshot) {
        // An observer removed earlier in this round is skipped, as its target may be gone. One
        // added during the round is not in the snapshot and waits for the next post.
        if (!alive(o.id)) continue;
        if (o.callback)
            o.callback(object);
        else
            (o.target->*o.selector)(object);
    }
}

void NotificationCenter::setPostListener(PostListener listener) { listener_ = std::move(listener); }

// Leaves the post listener in place.
void EngineHooks::reset(NotificationCenter& centre) {
    centre.observers_.clear();
    centre.posts_.clear();
    centre.lastId_ = 0;
}

}  // namespace kestrel
