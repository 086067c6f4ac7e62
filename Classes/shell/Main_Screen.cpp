/*
 * Builds the animated title scene and drives it with timers. init places the pictures, leaves both
 * menus off screen and schedules the later steps: all_Action slides the menus in, and title_Effect
 * starts the title's endless wobble. Both buttons report to menu_Action, which tells them apart by
 * tag; play leads through play_Action to LevelScreen. The global sound_flag outlives the scene, so
 * a new entry shows the sound button as it was left. Touch on the layer, used for tapping the
 * title, goes off after each such tap until touch_On runs.
 */
#include "shell/Main_Screen.h"

#include "kestrel/Actions.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/Log.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Scene.h"
#include "kestrel/SkeletonAnimation.h"
#include "kestrel/Sprite.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/LevelScreen.h"
#include "shell/RoundFadeTransition.h"
#include "shell/SceneChange.h"
#include "shell/demoClass.h"

using namespace kestrel;

namespace {

const char* const kSoundOn = "MainScreen_sound-on.png";
const char* const kSoundOff = "MainScreen_sound-off.png";
const char* const kMachineFrame1 = "MainScreen_mashine-1].png";
const char* const kMachineFrame2 = "MainScreen_machine-2].png";

// Two moves of 1.0 s, there and back, for ever.
Action* drift(Point there, Point back) {
    return RepeatForever::create(
        Sequence::create(MoveTo::create(1.0f, there), MoveTo::create(1.0f, back)));
}

}  // namespace

Scene* Main_Screen::scene() { return sceneWith<Main_Screen>(); }

Main_Screen* Main_Screen::create() { return createAutoreleased<Main_Screen>(); }

Main_Screen::~Main_Screen() = default;

// Files, places and scales a child in one go; the returned pointer is for later animation, while
// the layer holds the sprite as its child.
Sprite* Main_Screen::addSprite(const char* file, Point at, float scale, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(at);
    sprite->setScale(scale);
    addChild(sprite, z);
    return sprite;
}

bool Main_Screen::init() {
    if (!Layer::init()) return false;

    GoogleAnalytics* analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics("VelvetineMainScreen");

    resetLook();

    setBackKeyEnabled(true);
    setTouchEnabled(true);

    // Every entry starts the tune again; its volume is the sound setting's
    // (or the splash's 0.1 before a sound button was used).
    AudioEngine& audio = AudioEngine::shared();
    audio.playMusic("MUSIC.mp3", true);

    background_ = addSprite("MainScreen_bg.png", Point(384, 512), 1);
    // Scale 0 keeps the ring invisible until all_Action sets it to 1.
    ring_ = addSprite("MainScreen_round.png", Point(377, 817), 0);

    // Until effects are stopped: the play button and the back key do that.
    audio.playEffect("sewing machine tap.mp3", true);

    title_ = addSprite("game_title_1.png", Point(389, 805), 0, 2);
    // The two sequences run side by side: after the same 0.5 s delay the title turns for 0.5 s and
    // grows from nothing for 1.0 s. Both are over at 1.5 s, well before title_Effect stops the
    // title's actions at 3.5 s.
    title_->runAction(Sequence::create(DelayTime::create(0.5f), RotateTo::create(0.5f, 1080)));
    title_->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(1.0f, 1.0f)));

    // Each item in a menu of its own; the menus, not the items, are placed.
    playItem_ = MenuItemImage::create("MainScreen_play-button.png", "MainScreen_play-button.png",
                                      this, menuSelector(&Main_Screen::menu_Action));
    playItem_->setTag(kPlayTag);
    playItem_->setScale(1, ScaleY);
    playMenu_ = Menu::create(playItem_, nullptr);
    // Out of sight until all_Action moves the menu to x 300.
    playMenu_->setPosition(kOffScreenX, 458);
    addChild(playMenu_);

    soundItem_ =
        MenuItemImage::create(kSoundOn, kSoundOn, this, menuSelector(&Main_Screen::menu_Action));
    // The item is created with the "on" picture, so the picture for a muted game has to be set
    // here.
    soundItem_->setNormalImageFile(sound_flag == 1 ? kSoundOn : kSoundOff);
    soundItem_->setTag(kSoundTag);
    soundItem_->setScale(1, ScaleY);
    soundMenu_ = Menu::create(soundItem_, nullptr);
    soundMenu_->setPosition(kOffScreenX, 494);
    addChild(soundMenu_);

    chair_ = addSprite("MainScreen_chair.png", Point(561, 268), 1);

    girl_ = SkeletonAnimation::createWithFile("Girl 2.json", "Girl 2.atlas", 1.0f);
    girl_->setPosition(526, 53);
    girl_->setAnchorPoint(Point(0.5f, 0));
    girl_->setScale(0.8f);
    addChild(girl_);
    girl_->setSlotsToSetupPose();
    girl_->setTimeScale(1.0f);
    girl_->setAnimation(0, "Sew", true);
    schedule(timerSelector(&Main_Screen::girl_Expression), 4.0f, kRepeatForever, 3.0f);

    // The back hand and the machine share the default depth, so the order of adding keeps this
    // hand behind the machine; the working hand gets depth 2.
    handBack_ = addSprite("hand_back.png", Point(438, 295), 0.8f);
    machine_ = addSprite(kMachineFrame1, Point(549, 178), 1);
    handWork_ = addSprite("hand_work.png", Point(410, 258), 0.8f, 2);
    handWork_->runAction(drift(Point(405, 258), Point(410, 258)));
    handBack_->runAction(drift(Point(432, 295), Point(438, 295)));
    machine_->runAction(RepeatForever::create(
        Animate::create(Animation::create({kMachineFrame1, kMachineFrame2}, 0.1f))));

    hand_ = addSprite("MainScreen_Hand.png", Point(662, 354), 1);
    hand_->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 0.9f, 0.9f), ScaleTo::create(0.5f, 1, 1))));
    dress_ = addSprite("MainSceen_dress.png", Point(348, 132), 1);
    // The dress starts at x 348 but then swings between 360 and 350, so it does not return to its
    // first place.
    dress_->runAction(drift(Point(360, 135), Point(350, 132)));

    // Counted from init: title_Sound at 0.7 s, the menus at 2.0 s, touch_On at 2.7 s (0.7 plus the
    // 2.0 that title_Sound adds) and the title's wobble at 3.5 s.
    scheduleOnce(timerSelector(&Main_Screen::title_Effect), 3.5f);
    scheduleOnce(timerSelector(&Main_Screen::title_Sound), 0.7f);
    scheduleOnce(timerSelector(&Main_Screen::all_Action), 2.0f);

    ParticleSystem* shine = ParticleSystem::create("shineOnChandelier.plist");
    shine->setPosition(205, 695);
    addChild(shine, 1);
    shine = ParticleSystem::create("shineOnChandelier.plist");
    shine->setPosition(370, 150);
    addChild(shine, 10);

    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

// Plays no sound: it brings up the promotion popup and the more-button, then schedules touch_On.
void Main_Screen::title_Sound(float) {
    demoClass::ZULPromotion_ShowHomeScreenPopup(true);
    demoClass::ZULPromotion_ShowMoreButton();
    scheduleOnce(timerSelector(&Main_Screen::touch_On), 2.0f);
}

void Main_Screen::all_Action(float) {
    schedule(timerSelector(&Main_Screen::button_Action), 4.0f);

    ring_->setScale(1);
    ring_->runAction(RepeatForever::create(RotateTo::create(11.0f, 720)));

    // The menu slides while the item inside it rocks, so the two motions do not disturb each
    // other. The rocking turns by -2, 2, 2 and -2 degrees, which add up to 0, so the button does
    // not creep round as it repeats.
    playMenu_->runAction(EaseElasticOut::create(MoveTo::create(1.0f, Point(300, 458))));
    // The plain elastic ease passes its action through as it is.
    playItem_->runAction(RepeatForever::create(
        Sequence::create(EaseElastic::create(RotateBy::create(1.0f, -2), 1.0f),
                         EaseElastic::create(RotateBy::create(1.0f, 2), 1.0f),
                         EaseElastic::create(RotateBy::create(1.0f, 2), 1.0f),
                         EaseElastic::create(RotateBy::create(1.0f, -2), 1.0f))));
    soundMenu_->runAction(EaseElasticOut::create(MoveTo::create(1.0f, Point(68, 494))));
}

void Main_Screen::button_Action(float) {
    // Delay and jump take 3.5 s, less than the 4.0 s between calls, so one round ends before the
    // next begins. The jump has no offset and lands where it started.
    soundItem_->runAction(
        Sequence::create(DelayTime::create(3.0f), JumpBy::create(0.5f, Point(0, 0), 15, 2)));
}

void Main_Screen::title_Effect(float) {
    // Clears the entry or tap animation first, as two actions setting the same scale or rotation
    // would fight. One round then lasts 3.3 s: 0.2, three wobbles of 0.4, 0.2, 0.2 and a 1.5 s
    // pause.
    title_->stopAllActions();
    title_->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.2f, 1.1f),
        Repeat::create(Sequence::create(RotateTo::create(0.2f, 10), RotateTo::create(0.2f, -10)),
                       3),
        RotateTo::create(0.2f, 0), ScaleTo::create(0.2f, 1.0f), DelayTime::create(1.5f))));
}

void Main_Screen::girl_Expression(float) {
    // Queued behind the running "Sew" loop instead of replacing it, and played once. girl_EyeBlink
    // queues the loop again 0.8 s later; without that the sewing would not resume.
    girl_->addAnimation(0, "Sew_EB", false, 0);
    scheduleOnce(timerSelector(&Main_Screen::girl_EyeBlink), 0.8f);
}

void Main_Screen::girl_EyeBlink(float) { girl_->addAnimation(0, "Sew", true, 0); }

void Main_Screen::touch_On(float) { setTouchEnabled(true); }

void Main_Screen::play_Action(float) { SceneChange::fadeTo<LevelScreen>(); }

void Main_Screen::touchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    location_ = convertTouchToNodeSpace(*touches.front());
    // The title is a direct child, so its bounding box is in this layer's coordinates, the same
    // space as location_.
    if (!title_->boundingBox().containsPoint(location_)) return;

    title_->stopAllActions();
    // Stopping the wobble can leave the title tilted or enlarged, so both values are reset before
    // the press animation.
    title_->setScale(1, 1);
    title_->setRotation(0);
    title_->runAction(
        Sequence::create(ScaleTo::create(0.2f, 0.7f, 0.7f), ScaleTo::create(1.0f, 1, 1)));
    // A title effect or a touch_On still pending keeps its first due time.
    setTouchEnabled(false);
    // For a tap at 2.0 s after init, for example, the earlier timers win: touch is back at 2.7 s
    // and the wobble starts at 3.5 s, not both at 4.0 s.
    scheduleOnce(timerSelector(&Main_Screen::title_Effect), 2.0f);
    scheduleOnce(timerSelector(&Main_Screen::touch_On), 2.0f);
}

void Main_Screen::touchesMoved(const TouchSet& touches) {
    if (!touches.empty()) location_ = convertTouchToNodeSpace(*touches.front());
}

void Main_Screen::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    location_ = convertTouchToNodeSpace(*touches.front());
    KLOG("ccp(POSX*%2.0f,POSY*%2.0f)", location_.x, location_.y);
}

void Main_Screen::menu_Action(Ref* sender) {
    MenuItem* item = static_cast<MenuItem*>(sender);
    AudioEngine& audio = AudioEngine::shared();
    switch (item->getTag()) {
        case kPlayTag: {
            // Ends the looping sewing machine sound; it must come before playEffect, or it would
            // cut off the new sound too.
            audio.stopAllEffects();
            audio.playEffect("particle.mp3", false);

            playItem_->stopAllActions();
            playItem_->setRotation(0);
            playItem_->runAction(
                Sequence::create(ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.2f, 1, ScaleY)));
            // Off for good: a touch_On left pending by a title tap stays away.
            setTouchEnabled(false);
            unschedule(timerSelector(&Main_Screen::touch_On));
            // Prevents a second play tap during the 0.9 s before the fade; the sound button stays
            // usable.
            playItem_->setEnabled(false);

            ParticleSystem* burst = ParticleSystem::create("Tool_Completion_Particle.plist");
            // The menu's position is used because the menu, not the item, was placed on the layer.
            burst->setPosition(playMenu_->getPosition());
            burst->setScale(1, 1);
            addChild(burst, 20);

            setBackKeyEnabled(false);
            scheduleOnce(timerSelector(&Main_Screen::play_Action), 0.9f);
            break;
        }
        case kSoundTag:
            soundItem_->runAction(
                Sequence::create(ScaleTo::create(0.1f, 0, 1), ScaleTo::create(0.1f, 1, ScaleY)));
            // Only the music volume changes; the tune is not stopped. Any flag value other than 1
            // counts as off, so the next tap turns the sound on at full volume.
            if (sound_flag == 1) {
                soundItem_->setNormalImageFile(kSoundOff);
                sound_flag = 0;
                audio.setMusicVolume(0.0f);
            } else {
                audio.playEffect("Other button.mp3", false);
                soundItem_->setNormalImageFile(kSoundOn);
                sound_flag = 1;
                audio.setMusicVolume(1.0f);
            }
            break;
        default:
            break;
    }
}

// Changes no scene itself: it silences the effects and passes the key on to demoClass.
void Main_Screen::backKeyPressed() {
    AudioEngine::shared().stopAllEffects();
    KLOG("Open Web View......");
    demoClass::RequestActivityInstance();
    KLOG("Back Key Click");
}
