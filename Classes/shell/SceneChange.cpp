/*
 * Checks the builder and the director before building, so a refused change costs nothing, then
 * hands over the new scene, bare or wrapped in the fade.
 */
#include "shell/SceneChange.h"

#include "kestrel/Director.h"
#include "shell/RoundFadeTransition.h"

using namespace kestrel;

bool SceneChange::fadeTo(Builder build) {
    Director& director = Director::shared();
    if (!build || !director.willTakeScene()) return false;
    Scene* next = build();
    // A builder may give no scene; the director is then left alone.
    if (!next) return false;
    director.replaceScene(RoundFadeTransition::create(kRoundFadeSeconds, next));
    return true;
}

bool SceneChange::cutTo(Builder build) {
    Director& director = Director::shared();
    if (!build || !director.willTakeScene()) return false;
    Scene* next = build();
    if (!next) return false;
    director.replaceScene(next);
    return true;
}
