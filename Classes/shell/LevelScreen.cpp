/*
 * Builds the mini-game carousel and turns the player's first choice into a scene change. A level
 * tap or the back button records the way out in wayOut_ and schedules the fade, while the back key
 * fades at once; each of them checks that field before acting. The chosen page travels in the
 * global RunningPhase, which Navigation reads when its timer fires and init reads to pick the
 * opening page.
 */
#include "shell/LevelScreen.h"

#include <cstdio>

#include "dressup/DressUp.h"
#include "hairsalon/HairSalon.h"
#include "hiddenobjects/HiddenObj.h"
#include "kestrel/Array.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/DelayTime.h"
#include "kestrel/Director.h"
#include "kestrel/Log.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Repeat.h"
#include "kestrel/RotateActions.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Scene.h"
#include "kestrel/Sequence.h"
#include "kestrel/Sprite.h"
#include "kestrel/Touch.h"
#include "makeup/MakeUp_View.h"
#include "sewing/sewingView.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/Main_Screen.h"
#include "shell/RoundFadeTransition.h"
#include "shell/SceneChange.h"
#include "shell/ScrollLayer.h"
#include "shell/demoClass.h"
#include "spa/Spa_View.h"

using namespace kestrel;

namespace {
constexpr float kFullAdDelay = 1.5f;
constexpr float kNavigationDelay = 0.5f;
constexpr float kHomeDelay = 0.3f;
// Half of the 768 by 1024 area that init gives the scroll layer.
const Point kCentre(384, 512);
// Where a burst of a tap that opens nothing waits, out of sight.
const Point kParkedBurst(100000, 100000);
constexpr int kBurstZ = 10000;
constexpr int kBackMenuZ = 1000;
}  // namespace

Scene* LevelScreen::scene() { return sceneWith<LevelScreen>(); }

LevelScreen* LevelScreen::create() { return createAutoreleased<LevelScreen>(); }

bool LevelScreen::init() {
    if (!Layer::init()) return false;

    GoogleAnalytics* analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics("VelvetineLevelScreen");

    demoClass::ZULPromotion_ShowHomeScreenPopup(false);
    // The back key is not enabled in init; FullAd does that when this timer fires, unless a way
    // out was chosen first.
    scheduleOnce(timerSelector(&LevelScreen::FullAd), kFullAdDelay);
    setTouchEnabled(true);
    phase4_hint = 1;

    background_ = Sprite::create("level_screen_bg.png");
    background_->setPosition(kCentre);
    addChild(background_);

    ring_ = Sprite::create("round.png");
    ring_->setPosition(kCentre);
    ring_->setScale(1);
    addChild(ring_);
    ring_->runAction(RepeatForever::create(RotateBy::create(10, 360)));

    sparkle_ = ParticleSystem::create("shine_level.plist");
    sparkle_->setPosition(kCentre);
    sparkle_->setScale(1, 1);
    addChild(sparkle_);

    Array* items = Array::createWithCapacity(kLevelCount);
    // Pages count from 1 and the array from 0: page 3 shows level_3.png, has tag 3 and sits in
    // levels_[2]. The tag must stay equal to the page, as ActionOnLevel compares it with the
    // current page and then uses it as the phase.
    for (int page = 1; page <= kLevelCount; ++page) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "level_%d.png", page);
        MenuItemImage* item = MenuItemImage::create(picture, picture, this,
                                                    menuSelector(&LevelScreen::ActionOnLevel));
        item->setTag(page);
        item->setScale(1);
        levels_[page - 1] = item;
        items->addObject(item);
    }

    scrollLayer_ = ScrollLayer::create(items, Rect(0, 0, 768, 1024));
    // Checked before moveToPage uses the pointer; init then fails as a whole.
    if (!scrollLayer_) return false;
    addChild(scrollLayer_);
    scrollLayer_->moveToPage(RunningPhase);

    backItem_ = MenuItemImage::create("Setting_Previous.png", "Setting_Previous.png", this,
                                      menuSelector(&LevelScreen::ActionOnButton));
    backItem_->setTag(kBackTag);
    backItem_->setPosition(70, 960);
    backItem_->setScaleY(ScaleY);
    // One beat takes 1.3 s: 0.2 s shrinking, 0.1 s growing back and 1.0 s at rest.
    backItem_->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.1f, 1, 0.9f), DelayTime::create(1.0f))));
    backMenu_ = Menu::create();
    backMenu_->setPosition(0, 0);
    addChild(backMenu_, kBackMenuZ);
    backMenu_->addChild(backItem_);

    isOpenMultiLanguage = 0;
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

MenuItemImage* LevelScreen::getLevelItem(int page) const {
    if (page < 1 || page > kLevelCount) return nullptr;
    return levels_[page - 1];
}

// The chooser goes on running through the fade that takes it away, so this
// may come after the way out was chosen: then the back key stays off (the
// chosen scene comes), and the more-button is left alone, as the mini-game
// has it hidden and the title shows it itself.
void LevelScreen::FullAd(float) {
    if (!isLeaving()) setBackKeyEnabled(true);
    demoClass::ShowFullScreenAd();
    if (!isLeaving()) demoClass::ZULPromotion_ShowMoreButton();
}

void LevelScreen::ActionOnLevel(Ref* sender) {
    auto* item = static_cast<MenuItemImage*>(sender);

    // The burst is made before the tap is judged. A refused tap leaves it parked; an accepted one
    // restarts it and moves it to the centre.
    ParticleSystem* burst = ParticleSystem::create("Tool_Completion_Particle.plist");
    burst->setScale(1, 1);
    burst->setPosition(kParkedBurst);
    addChild(burst, kBurstZ);

    KLOG("value of currenrt scren is=%d", scrollLayer_->getCurrentPage());
    // With page 3 current, a tap on the item with tag 2 ends here and opens nothing.
    if (item->getTag() != scrollLayer_->getCurrentPage()) return;
    if (isLeaving()) return;
    // Set at once, not when the fade starts, so that a second tap or the back button is refused
    // during the 0.5 s wait.
    wayOut_ = WayOut::MiniGame;

    const int phase = item->getTag();
    setBackKeyEnabled(false);
    AudioEngine::shared().playEffect("particle.mp3", false);
    burst->resetSystem();
    burst->setPosition(kCentre);
    disabledLevel();
    // Navigation receives only a time step, so the phase must be stored before it runs.
    RunningPhase = phase;
    isOpenMultiLanguage = 1;
    scheduleOnce(timerSelector(&LevelScreen::Navigation), kNavigationDelay);
}

// Entries are null until init has filled them, hence the check.
void LevelScreen::disabledLevel() {
    for (MenuItemImage* item : levels_)
        if (item) item->setEnabled(false);
}

// Hands back a function, not a scene, so choosing a phase builds nothing yet.
SceneChange::Builder LevelScreen::sceneForPhase(int phase) {
    switch (phase) {
        case 1:
            return &Spa_View::scene;
        case 2:
            return &MakeUp_View::scene;
        case 3:
            return &HairSalon::scene;
        case 4:
            return &DressUp::scene;
        case 5:
            return &sewingView::scene;
        case 6:
            return &HiddenObj::scene;
        default:
            return nullptr;
    }
}

void LevelScreen::Navigation(float) {
    demoClass::ZULPromotion_HideMoreButton();
    // For a phase outside 1 to 6 the builder is null and no fade starts.
    if (SceneChange::Builder next = sceneForPhase(RunningPhase)) SceneChange::fadeTo(next);
}

void LevelScreen::ActionOnButton(Ref* sender) {
    auto* item = static_cast<MenuItemImage*>(sender);
    // Every tap runs the steps; the navigation already pending keeps its
    // first due time, so one title follows however often it is tapped.
    if (item->getTag() != kBackTag) return;
    // A repeated tap on the back button passes, but once a mini-game or the back key has been
    // chosen the button does nothing.
    if (isLeaving() && wayOut_ != WayOut::BackButton) return;
    wayOut_ = WayOut::BackButton;
    item->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.1f, 1, 0.9f)));
    AudioEngine::shared().stopAllEffects();
    AudioEngine::shared().playEffect("Other button.mp3", false);
    // The 0.3 s wait equals the press animation above, 0.2 s plus 0.1 s, so the fade starts as it
    // ends.
    scheduleOnce(timerSelector(&LevelScreen::NavigationToHome), kHomeDelay);
}

void LevelScreen::NavigationToHome(float) { SceneChange::fadeTo<Main_Screen>(); }

// There is no press animation to wait for here, so the fade starts directly.
void LevelScreen::backKeyPressed() {
    if (isLeaving()) return;
    wayOut_ = WayOut::BackKey;
    AudioEngine::shared().stopAllEffects();
    setBackKeyEnabled(false);
    SceneChange::fadeTo<Main_Screen>();
}

void LevelScreen::touchesBegan(const TouchSet& touches) {
    // Only the first touch of a set counts; an empty set leaves the last point as it was.
    if (!touches.empty()) touchPoint_ = convertTouchToNodeSpace(*touches.front());
}

void LevelScreen::touchesMoved(const TouchSet& touches) {
    if (!touches.empty()) touchPoint_ = convertTouchToNodeSpace(*touches.front());
}

void LevelScreen::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint_ = convertTouchToNodeSpace(*touches.front());
    KLOG("\n%1f*POSX,%1f*POSY", touchPoint_.x, touchPoint_.y);
}
