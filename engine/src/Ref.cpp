/*
 * Keeps an intrusive reference count: release() deletes the object when it reaches zero, and
 * autorelease() registers it with the pool.
 */
#include "kestrel/Ref.h"

#include <cassert>

#include "kestrel/AutoreleasePool.h"

namespace kestrel {

Ref::~Ref() = default;

void Ref::retain() { ++references_; }

void Ref::release() {
    assert(references_ > 0);
    if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

}  // namespace kestrel
