/*
 * Passes both fault requests straight on to EngineHooks and keeps no state of its own.
 */
#include "kestrel/testing/Faults.h"

#include "EngineHooks.h"

namespace kestrel::testing {

void failNextLayerInits(int count) { EngineHooks::failNextLayerInits(count); }

void breakParentLink(Node& child, Node* parent) { EngineHooks::setParentOnly(child, parent); }

}  // namespace kestrel::testing
