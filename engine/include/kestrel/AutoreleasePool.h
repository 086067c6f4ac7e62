#pragma once

#include <cstddef>

namespace kestrel {

class Ref;

// The per-tick pool: objects handed to it live until the end of the tick.
class AutoreleasePool {
  public:
    static void add(Ref* object);
    // Releases everything added so far (also what is added while draining).
    static void drain();
    static std::size_t pendingCount();
};

}  // namespace kestrel
