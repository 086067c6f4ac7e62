#include "kestrel/AutoreleasePool.h"

#include <vector>

#include "kestrel/Ref.h"

namespace kestrel {
namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}
}  // namespace

void AutoreleasePool::add(Ref* object) { pool().push_back(object); }

void AutoreleasePool::drain() {
    // A destructor may autorelease more objects; keep going until empty.
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* object : batch) object->release();
    }
}

std::size_t AutoreleasePool::pendingCount() { return pool().size(); }

}  // namespace kestrel
