#pragma once

namespace kestrel {
class Node;
}

namespace kestrel::testing {

// The next base initialisations of layers fail, as an out-of-memory would.
void failNextLayerInits(int count);
// The child names the parent as its own while the parent does not list it
// (or, with no parent, names none while a parent still lists it): the
// broken tree a checker has to catch.
void breakParentLink(Node& child, Node* parent);

}  // namespace kestrel::testing
