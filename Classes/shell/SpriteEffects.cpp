/*
 * Plays short scale sequences on a sprite or menu item to make it wobble, and does nothing when
 * given null.
 */
#include "shell/SpriteEffects.h"

#include "kestrel/EaseActions.h"
#include "kestrel/MenuItemSprite.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Sequence.h"
#include "kestrel/Sprite.h"

using namespace kestrel;

void SpriteEffects::ShakingJelly(Sprite* sprite, float t, float unused) {
    if (!sprite) return;
    sprite->runAction(Sequence::create(ScaleTo::create(t, 1.2f), ScaleTo::create(t, 1.0f, 1.2f),
                                       ScaleTo::create(t, 1.2f, 1.0f),
                                       ScaleTo::create(t, 1.0f, 1.2f), ScaleTo::create(t, 1.0f)));
}

void SpriteEffects::ShakingJelly_Square_inner(MenuItemSprite* item, float a, float b) {
    if (!item) return;
    // The stretch uses b and the return uses a: with a at 0.3 and b at 0.1 the whole effect lasts
    // 0.4 seconds.
    item->runAction(Sequence::create(ScaleTo::create(b, 1.0f, 1.4f),
                                     EaseBackOut::create(ScaleTo::create(a, 1.0f, 1.0f))));
}
