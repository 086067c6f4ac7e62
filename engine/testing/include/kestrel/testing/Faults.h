#pragma once

namespace kestrel::testing {

// The next base initialisations of layers fail, as an out-of-memory would.
void failNextLayerInits(int count);

}  // namespace kestrel::testing
