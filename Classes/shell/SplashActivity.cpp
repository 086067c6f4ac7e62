/*
 * Builds the opening screen and turns a lifted finger on the play picture into the music and the
 * title scene. init() places the pictures and switches on the touch and back key callbacks; the
 * touch methods then keep the last point in location_, in the layer's own space, and only
 * touchesEnded() acts on it.
 */
#include "shell/SplashActivity.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/Log.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "shell/Main_Screen.h"
#include "shell/SceneChange.h"
#include "shell/demoClass.h"

using namespace kestrel;

Scene* SplashActivity::scene() { return sceneWith<SplashActivity>(); }

SplashActivity* SplashActivity::create() { return createAutoreleased<SplashActivity>(); }

bool SplashActivity::init() {
    if (!Layer::init()) return false;
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    winSize_ = Director::shared().getWinSize();
    demoClass::ZULPromotion_HideMoreButton();

    // Only a portrait window can occur under the fixed design resolution.
    if (winSize_.height > winSize_.width) {
        // The artwork is drawn for 768 x 1024 and each axis gets its own factor, so the picture
        // fills the window: 1536 x 2048 gives 2 and 2, while 768 x 1280 gives 1 and 1.25.
        scaleX_ = winSize_.width / 768;
        scaleY_ = winSize_.height / 1024;
        splash_ = Sprite::create("splash_quillmoss_portarit.png");
        splash_->setPosition(winSize_.width / 2, winSize_.height / 2);
        splash_->setScale(scaleX_, scaleY_);
        addChild(splash_);
        play_ = Sprite::create("play_portrait.png");
        // The x is in artwork units, so a window 1536 wide puts the button at 398 * 2 = 796.
        play_->setPosition(398 * scaleX_, 236 * winSize_.width / 1024);
        play_->setScale(scaleX_, scaleY_);
        addChild(play_);
    }
    return true;
}

void SplashActivity::touchesBegan(const TouchSet& touches) {
    if (!touches.empty()) location_ = convertTouchToNodeSpace(*touches.front());
}

void SplashActivity::touchesMoved(const TouchSet& touches) {
    if (!touches.empty()) location_ = convertTouchToNodeSpace(*touches.front());
}

// Only the first touch of the set is tested. play_ stays null when init() met a window that is not
// portrait, hence the check before its box is read.
void SplashActivity::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    location_ = convertTouchToNodeSpace(*touches.front());
    // A second finger lifting in the same frame finds the title on its way;
    // starting the splash music again would take the title's music away.
    if (play_ && play_->boundingBox().containsPoint(location_) &&
        Director::shared().willTakeScene()) {
        AudioEngine& audio = AudioEngine::shared();
        audio.playMusic("Background_Sound.m4a", true);
        audio.setMusicVolume(0.1f);
        SceneChange::cutTo<Main_Screen>();
        KLOG("method called");
    }
    KLOG("ccp(POSX*%2.0f,POSY*%2.0f)", location_.x, location_.y);
}

// The back key does not leave the scene; the instance asked for is dropped.
void SplashActivity::backKeyPressed() {
    KLOG("Open Web View......");
    demoClass::RequestActivityInstance();
    KLOG("Back Key Click");
    KLOG("Back Key Click");
}
