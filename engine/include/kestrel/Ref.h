#pragma once

#include <functional>
#include <type_traits>

namespace kestrel {

// Reference-counted base of every engine object. A new object starts with one
// reference owned by its creator; autorelease() hands that reference to the
// per-tick pool, which drops it at the end of the tick.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned referenceCount() const { return references_; }

  protected:
    Ref() = default;

  private:
    unsigned references_ = 1;
};

// Holds a reference for as long as it lives; the engine's internal owner type.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit on purpose, like a raw pointer
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        T* t = p_;
        p_ = o.p_;
        o.p_ = t;
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator!=(const RefPtr& o) const { return p_ != o.p_; }

  private:
    T* p_ = nullptr;
};

namespace detail {
template <class T>
bool initialise(T& object) {
    return object.init();
}
template <class T, class First, class... Rest>
bool initialise(T& object, First&& first, Rest&&... rest) {
    if constexpr (std::is_invocable_r_v<bool, First, T&, Rest...>)
        return std::invoke(static_cast<First&&>(first), object, static_cast<Rest&&>(rest)...);
    else
        return object.init(static_cast<First&&>(first), static_cast<Rest&&>(rest)...);
}
}  // namespace detail

// The create pattern: allocate, initialise, autorelease; nothing when the
// initialisation fails (the object is deleted then). init(args...)
// initialises, unless the first argument is what initialises instead: a
// member function such as &Sprite::initWithFile, or a function of the new
// object, either given the rest of the arguments and returning success.
// Classes whose constructor is not public make this function a friend.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!detail::initialise(*object, static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace kestrel
