/*
 * Passes a back key press to the registered layers that sit in the running scene, in order of
 * registration. The list holds plain pointers and keeps no layer alive, so a layer must be taken
 * off before it is destroyed.
 */
#include "kestrel/BackKeyDispatcher.h"

#include <algorithm>

#include "EngineHooks.h"
#include "kestrel/Layer.h"

namespace kestrel {

BackKeyDispatcher& BackKeyDispatcher::shared() {
    // Never destroyed: layers released at exit still take themselves off.
    static BackKeyDispatcher* instance = new BackKeyDispatcher();
    return *instance;
}

void BackKeyDispatcher::addDelegate(Layer* layer) {
    if (layer && std::find(layers_.begin(), layers_.end(), layer) == layers_.end())
        layers_.push_back(layer);
}

void BackKeyDispatcher::removeDelegate(Layer* layer) {
    layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
}

void BackKeyDispatcher::dispatch(const Node* runningScene) {
    if (!runningScene) return;
    const std::vector<Layer*> layers = layers_;
    for (Layer* layer : layers) {
        // A handler may switch other layers off, or take them off the stage.
        if (std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) continue;
        // Climbing to the topmost parent tells which scene the layer is in; a detached layer ends
        // at itself and is skipped.
        const Node* root = layer;
        while (root->getParent()) root = root->getParent();
        if (root != runningScene) continue;
        // Holds the layer while its handler runs, even if the handler takes it off the stage.
        RefPtr<Layer> keep(layer);
        layer->backKeyPressed();
    }
}

void EngineHooks::reset(BackKeyDispatcher& dispatcher) { dispatcher.layers_.clear(); }

std::vector<Layer*> EngineHooks::backKeyDelegates(const BackKeyDispatcher& dispatcher) {
    return dispatcher.layers_;
}

}  // namespace kestrel
