#pragma once

#include "kestrel/Scene.h"

// A new scene holding a new layer of T: every scene class's scene(). The
// scene stays empty when the layer cannot be made.
template <class T>
kestrel::Scene* sceneWith() {
    kestrel::Scene* scene = kestrel::Scene::create();
    if (T* layer = T::create()) scene->addChild(layer);
    return scene;
}

// Every way from one scene to the next goes through here. The next scene is
// built only when the director will take it: a scene that would be dropped
// (a change is pending or a transition runs) must not start its music, loops
// and analytics hit while it is thrown away. The refusal is logged as the
// director logs it.
class SceneChange {
  public:
    using Builder = kestrel::Scene* (*)();
    static constexpr float kRoundFadeSeconds = 1.5f;

    // Inside the round fade of 1.5 s. False when nothing changes.
    static bool fadeTo(Builder build);
    // Straight away, at the next scene-change point.
    static bool cutTo(Builder build);

    template <class T>
    static bool fadeTo() {
        return fadeTo(&T::scene);
    }
    template <class T>
    static bool cutTo() {
        return cutTo(&T::scene);
    }
};
