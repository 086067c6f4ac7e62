/*
 * Keeps an ordered list of objects and holds one reference on each entry while it is listed:
 * adding retains, and removal, clearing or destruction releases. The same object may be listed
 * twice, with one reference per entry.
 */
#include "kestrel/Array.h"

#include <algorithm>

#include "kestrel/Log.h"

namespace kestrel {

Array* Array::create() { return createWithCapacity(0); }

Array* Array::createWithCapacity(std::size_t capacity) {
    return createAutoreleased<Array>([capacity](Array& array) {
        array.objects_.reserve(capacity);
        return true;
    });
}

Array::~Array() { removeAllObjects(); }

void Array::addObject(Ref* object) {
    if (!object) {
        KLOG("Array: no object to add");
        return;
    }
    object->retain();
    objects_.push_back(object);
}

void Array::insertObject(Ref* object, std::size_t index) {
    if (!object) return;
    object->retain();
    // An index past the end appends: with 3 entries, index 10 becomes 3.
    objects_.insert(objects_.begin() + std::ptrdiff_t(std::min(index, objects_.size())), object);
}

void Array::removeObject(Ref* object) {
    auto it = std::find(objects_.begin(), objects_.end(), object);
    if (it == objects_.end()) return;
    // Only the first match goes. It leaves the list before the release, whose destructor may come
    // back to this array.
    objects_.erase(it);
    object->release();
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= objects_.size()) return;
    Ref* object = objects_[index];
    objects_.erase(objects_.begin() + std::ptrdiff_t(index));
    object->release();
}

void Array::removeAllObjects() {
    // The list is emptied before anything is released, so code run by a release sees an empty
    // array.
    std::vector<Ref*> objects;
    objects.swap(objects_);
    for (Ref* object : objects) object->release();
}

bool Array::containsObject(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

Ref* Array::objectAtIndex(std::size_t index) const {
    return index < objects_.size() ? objects_[index] : nullptr;
}

Ref* Array::lastObject() const { return objects_.empty() ? nullptr : objects_.back(); }

}  // namespace kestrel
