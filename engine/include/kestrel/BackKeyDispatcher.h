#pragma once

#include <vector>

namespace kestrel {

class Layer;
class Node;
struct EngineHooks;

// The back key goes to the layers whose back-key flag is on, in the order
// they registered, as long as they are in the running scene.
class BackKeyDispatcher {
  public:
    static BackKeyDispatcher& shared();

    // Registering a layer twice changes nothing.
    void addDelegate(Layer* layer);
    void removeDelegate(Layer* layer);
    // To the registered layers of the given scene. A layer switched off or
    // removed by an earlier one's handler is not called.
    void dispatch(const Node* runningScene);

    BackKeyDispatcher(const BackKeyDispatcher&) = delete;
    BackKeyDispatcher& operator=(const BackKeyDispatcher&) = delete;

  private:
    friend struct EngineHooks;
    BackKeyDispatcher() = default;
    std::vector<Layer*> layers_;
};

}  // namespace kestrel
