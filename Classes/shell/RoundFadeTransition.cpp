/*
 * Plays the scene change as one action sequence on a single picture centred over the window. The
 * picture shrinks to its own size, swapScenes exchanges the two scenes through the base class, and
 * the picture grows back before endFade finishes the transition. onEnter builds the picture and
 * onExit takes it away again.
 */
#include "shell/RoundFadeTransition.h"

#include "kestrel/Director.h"
#include "kestrel/InstantActions.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Sequence.h"
#include "kestrel/Sprite.h"

using namespace kestrel;

RoundFadeTransition* RoundFadeTransition::create(float duration, Scene* scene) {
    return create(duration, scene, Color3::black());
}

RoundFadeTransition* RoundFadeTransition::create(float duration, Scene* scene,
                                                 const Color3& colour) {
    return createAutoreleased<RoundFadeTransition>(duration, scene, colour);
}

bool RoundFadeTransition::init(float duration, Scene* scene) {
    return init(duration, scene, Color3::black());
}

bool RoundFadeTransition::init(float duration, Scene* scene, const Color3& colour) {
    if (!TransitionScene::init(duration, scene)) return false;
    colour_ = colour;
    return true;
}

void RoundFadeTransition::onEnter() {
    // The base hides the incoming scene and puts it on the stage.
    TransitionScene::onEnter();

    Size win = Director::shared().getWinSize();
    picture_ = Sprite::create(kPictureFile);
    picture_->setPosition(win.width / 2, win.height / 2);
    picture_->setScale(kOpenScale);
    addChild(picture_, kPictureZ);

    // With SceneChange's 1.5 s each half lasts 0.75 s. The swap has to sit between the two
    // scalings, when the picture is at its smallest scale, and the finish has to come last, or the
    // opening would be cut off.
    float half = getDuration() / 2;
    picture_->runAction(
        Sequence::create(ScaleTo::create(half, 1.0f),
                         CallFunc::create(this, callSelector(&RoundFadeTransition::swapScenes)),
                         ScaleTo::create(half, kOpenScale),
                         CallFunc::create(this, callSelector(&RoundFadeTransition::endFade))));
}

void RoundFadeTransition::onExit() {
    TransitionScene::onExit();
    // Clearing the pointer keeps picture() from handing out a removed sprite, and the check lets
    // this run when no picture was made.
    if (picture_) {
        picture_->removeFromParent();
        picture_ = nullptr;
    }
}

void RoundFadeTransition::swapScenes() { hideOutShowIn(); }

void RoundFadeTransition::endFade() { finish(); }
