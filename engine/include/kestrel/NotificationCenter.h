#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "kestrel/Ref.h"

namespace kestrel {

struct EngineHooks;

// A notification selector gets the object that was posted with the name.
using NotificationSelector = void (Ref::*)(Ref* object);

template <class T>
constexpr NotificationSelector notificationSelector(void (T::*member)(Ref*)) {
    return static_cast<NotificationSelector>(member);
}

// Named broadcasts on the main thread. Observers are not retained: one that
// goes away removes itself first. Observers added or removed while a post is
// being delivered take effect from the next post, except that a removed one
// is never called again.
class NotificationCenter {
  public:
    using Callback = std::function<void(Ref* object)>;
    using ObserverId = unsigned;
    using PostListener = std::function<void(const std::string& name, Ref* object)>;

    static constexpr std::size_t kMaxRecordedPosts = 4096;

    static NotificationCenter& shared();

    // With a sender, only posts of that object reach the observer. A
    // (target, selector, name) already observed is not added twice.
    void addObserver(Ref* target, NotificationSelector selector, const std::string& name,
                     Ref* sender = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);
    // Returns a non-zero id for removeObserver(id).
    ObserverId addObserver(const std::string& name, Callback callback);
    void removeObserver(ObserverId id);
    std::size_t observerCount() const;

    void post(const std::string& name, Ref* object = nullptr);

    // The latest kMaxRecordedPosts posts, observed or not, in order.
    const std::vector<std::string>& posts() const { return posts_; }
    void setPostListener(PostListener listener);

  private:
    friend struct EngineHooks;
    NotificationCenter() = default;
    struct Observer {
        ObserverId id;
        std::string name;
        Ref* target;
        NotificationSelector selector;
        Ref* sender;
        Callback callback;
    };
    bool alive(ObserverId id) const;

    std::vector<Observer> observers_;
    ObserverId lastId_ = 0;
    std::vector<std::string> posts_;
    PostListener listener_;
};

}  // namespace kestrel
