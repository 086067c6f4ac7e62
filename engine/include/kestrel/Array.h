/*
 * Keeps an ordered, growable list of counted objects, created through the autorelease factories
 * because the constructor is protected from outside use.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "kestrel/Ref.h"

namespace kestrel {

// A list of objects that holds a reference on each of them.
class Array : public Ref {
  public:
    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);
    ~Array() override;

    void addObject(Ref* object);
    void insertObject(Ref* object, std::size_t index);
    void removeObject(Ref* object);
    void removeObjectAtIndex(std::size_t index);
    void removeAllObjects();
    bool containsObject(const Ref* object) const;
    // Nothing past the end.
    Ref* objectAtIndex(std::size_t index) const;
    Ref* lastObject() const;
    std::size_t count() const { return objects_.size(); }
    std::size_t capacity() const { return objects_.capacity(); }

    // These are plain vector iterators: adding or removing an object inside a range-for can
    // invalidate them.
    std::vector<Ref*>::const_iterator begin() const { return objects_.begin(); }
    std::vector<Ref*>::const_iterator end() const { return objects_.end(); }

  private:
    Array() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    // Raw pointers count nothing by themselves, so every change to this list must pair its own
    // retain and release.
    std::vector<Ref*> objects_;
};

}  // namespace kestrel
