#include "kestrel/testing/Faults.h"

#include "EngineHooks.h"

namespace kestrel::testing {

void failNextLayerInits(int count) { EngineHooks::failNextLayerInits(count); }

}  // namespace kestrel::testing
