/*
 * Runs a gear button that fans three more buttons out and back, and carries out what they do. All
 * four report to ActionOnSettingPanel, which picks the action by the button's tag. open_ decides
 * whether a gear tap opens or closes the fan, and two one-shot timers, EnabledPanel and
 * enable_share_btn, switch buttons on later, so code that switches them off must cancel whichever
 * is pending. Sharing draws the parent layer into a file without the overlay and the mini-game's
 * trays, and opens the host's sheet only once that file is written.
 */
#include "shell/SettingPanel.h"

#include <vector>

#include "dressup/DressUp.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/Log.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/MoveActions.h"
#include "kestrel/RenderTexture.h"
#include "kestrel/TextureCache.h"
#include "kestrel/Touch.h"
#include "makeup/MakeUp_View.h"
#include "shell/GameState.h"
#include "shell/LevelScreen.h"
#include "shell/RoundFadeTransition.h"
#include "shell/SceneChange.h"
#include "shell/demoClass.h"

using namespace kestrel;

namespace {
constexpr float kRestX = 60;
constexpr float kRestY = 960;
constexpr float kFanSeconds = 1.0f;
// As long as kFanSeconds, so the buttons take taps only when they have reached their places.
constexpr float kFanEnableDelay = 1.0f;
constexpr float kHomeDelay = 0.6f;
constexpr float kShareEnableDelay = 1.0f;
// Home, sound and share stand this many gear widths right of the gear.
constexpr double kHomeSpacing = 0.97;
constexpr double kSoundSpacing = 1.84;
constexpr double kShareSpacing = 2.715;

const char* soundPicture() {
    return sound_flag == 1 ? "sound_on_Setting.png" : "sound_off_Setting.png";
}

// What the share hides of the mini-game under it, by tag: its trays, lists
// and buttons.
std::vector<int> tagsHiddenFromTheScreenshot() {
    // In the other phases the list is empty and only the overlay itself is hidden, which
    // shareWithoutTrays puts in first.
    switch (RunningPhase) {
        case 2:
            return {makeup_tag, MakeUp_View::kSidePanelTag};
        case 4: {
            const auto& bars = DressUp::kBarMenuTags;
            return {DressupTag, DressUp::kSidePanelTag, bars[4], bars[3], bars[2], bars[1],
                    bars[0],    DressUp::kDoneMenuTag};
        }
        default:
            return {};
    }
}
}  // namespace

SettingPanel* SettingPanel::create() { return createAutoreleased<SettingPanel>(); }

bool SettingPanel::init() {
    if (!Layer::init()) return false;
    open_ = 0;
    setTouchEnabled(true);

    const MenuSelector callback = menuSelector(&SettingPanel::ActionOnSettingPanel);
    gear_ = MenuItemImage::create("setting_button.png", "setting_button.png", this, callback);
    home_ = MenuItemImage::create("menu_Setting.png", "menu_Setting.png", this, callback);
    sound_ = MenuItemImage::create(soundPicture(), soundPicture(), this, callback);
    share_ = MenuItemImage::create("share_Setting.png", "share_Setting.png", this, callback);
    // One button that cannot be made fails the whole panel, so the other methods use the four
    // pointers without checking them.
    if (!gear_ || !home_ || !sound_ || !share_) return false;
    // The two arrays run in step: a tag must have the same index as its button, or
    // ActionOnSettingPanel would carry out another button's action.
    const int tags[] = {kGearTag, kHomeTag, kSoundTag, kShareTag};
    MenuItemImage* buttons[] = {gear_, home_, sound_, share_};
    for (int i = 0; i < 4; ++i) {
        buttons[i]->setTag(tags[i]);
        buttons[i]->setScaleX(1);
        buttons[i]->setScaleY(ScaleY);
        buttons[i]->setPosition(kRestX, kRestY + static_cast<float>(I5_Height));
    }
    // The gear last, so that it is drawn on top of the buttons resting under it.
    menu_ = Menu::create(home_, sound_, share_, gear_, nullptr);
    if (!menu_) return false;
    menu_->setPosition(0, 0);
    addChild(menu_);
    // The panel starts closed with the three buttons lying under the gear, so they must not take
    // taps yet.
    DisabledPanel();
    return true;
}

void SettingPanel::SettingHide() { menu_->setVisible(false); }

void SettingPanel::SettingShow() { menu_->setVisible(true); }

void SettingPanel::EnabledPanel(float dt) {
    home_->setEnabled(true);
    sound_->setEnabled(true);
    share_->setEnabled(true);
}

void SettingPanel::DisabledPanel() {
    // A share return still pending would switch the share button on again up to a second after
    // this call.
    dropShareComeback();
    home_->setEnabled(false);
    sound_->setEnabled(false);
    share_->setEnabled(false);
}

void SettingPanel::enable_share_btn(float dt) { share_->setEnabled(true); }

// A closed fan rests the share button under the gear, where the menu would
// give it the gear's taps; EnabledPanel brings it back with the others.
void SettingPanel::dropShareComeback() {
    unschedule(timerSelector(&SettingPanel::enable_share_btn));
}

void SettingPanel::playClick() {
    AudioEngine& audio = AudioEngine::shared();
    // Stops the previous click first, so quick taps do not pile up sounds.
    audio.stopEffect(clickId_);
    clickId_ = audio.playEffect("Other button.mp3", false);
}

void SettingPanel::settle(Node* button) {
    button->setScaleX(1);
    button->setScaleY(ScaleY);
    // Ends a move still under way; a gear tap in the middle of the fan would otherwise leave two
    // moves pulling the button to different places.
    button->stopAllActions();
}

void SettingPanel::OpenSettingPannel() { openFan(); }

void SettingPanel::openFan() {
    playClick();
    open_ = 1;
    DisabledPanel();
    // OpenSettingPannel can come here with the fan already open and this timer pending; cancelling
    // it makes the full delay start again.
    unschedule(timerSelector(&SettingPanel::EnabledPanel));
    scheduleOnce(timerSelector(&SettingPanel::EnabledPanel), kFanEnableDelay);
    const double gearX = gear_->getPositionX();
    const double gearWidth = gear_->boundingBox().size.width;
    const std::pair<MenuItemImage*, double> fan[] = {
        {home_, kHomeSpacing}, {sound_, kSoundSpacing}, {share_, kShareSpacing}};
    for (const auto& [button, spacing] : fan) {
        settle(button);
        // For a gear 100 wide at x 60, home goes to 157, sound to 244 and share to 331.5.
        const float x = static_cast<float>(gearX + gearWidth * spacing);
        button->runAction(MoveTo::create(kFanSeconds, Point(x, kRestY)));
    }
}

void SettingPanel::closeFan() {
    // A fan closed within a second of opening still has this timer pending; left alone, it would
    // enable the buttons on their way back under the gear.
    unschedule(timerSelector(&SettingPanel::EnabledPanel));
    dropShareComeback();
    playClick();
    open_ = 0;
    const Point rest(gear_->getPositionX(), kRestY);
    for (MenuItemImage* button : {home_, sound_, share_}) {
        settle(button);
        button->setEnabled(false);
        button->runAction(MoveTo::create(kFanSeconds, rest));
    }
}

void SettingPanel::ActionOnSettingPanel(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
        case kGearTag:
            if (open_ == 0)
                openFan();
            else
                closeFan();
            break;
        case kHomeTag:
            goHome();
            break;
        case kSoundTag:
            toggleSound();
            break;
        case kShareTag:
            share();
            break;
        default:
            break;
    }
}

void SettingPanel::goHome() {
    // Booked on the panel itself, while the clearing of timers below is asked of the parent. The
    // delay leaves the click time to sound before the fade.
    scheduleOnce(timerSelector(&SettingPanel::nevigate_Level), kHomeDelay);
    ValueForButtonTOuch = false;
    AudioEngine& audio = AudioEngine::shared();
    audio.stopAllEffects();
    // The mini-game's own timers stop now, not when its scene goes.
    if (Node* parent = getParent()) parent->unscheduleAllSelectors();
    // Played after stopAllEffects, which would otherwise silence it.
    clickId_ = audio.playEffect("Other button.mp3", false);
    // With home switched off, a second tap on it cannot start the wait again.
    DisabledPanel();
}

void SettingPanel::nevigate_Level(float dt) { SceneChange::fadeTo<LevelScreen>(); }

void SettingPanel::toggleSound() {
    playClick();
    // A value other than 0 or 1 stays as it is and counts as off, both for the volume and in
    // soundPicture.
    if (sound_flag == 1)
        sound_flag = 0;
    else if (sound_flag == 0)
        sound_flag = 1;
    // Only the music's volume changes; the music is not stopped, so turning the sound on again has
    // nothing to restart.
    AudioEngine::shared().setMusicVolume(sound_flag == 1 ? 1.0f : 0.0f);
    sound_->setNormalImageFile(soundPicture());
    sound_->setSelectedImageFile(soundPicture());
}

void SettingPanel::share() {
    playClick();
    if (!shareWithoutTrays()) {
        // The button answers again at once.
        share_->setEnabled(true);
        return;
    }
    // Off for a second after a successful share, so a repeated tap does not take another
    // screenshot and ask for a second sheet.
    share_->setEnabled(false);
    scheduleOnce(timerSelector(&SettingPanel::enable_share_btn), kShareEnableDelay);
}

bool SettingPanel::shareWithoutTrays() {
    // Despite the variable's name this is the layer the panel was added to, whose tagged children
    // are looked up below.
    Node* scene = getParent();
    if (!scene) {
        Log::write("Screenshot: the settings overlay is on no mini-game");
        Log::write("Image not saved; the share sheet is not opened");
        return false;
    }
    std::vector<Node*> hidden{this};
    for (int tag : tagsHiddenFromTheScreenshot()) {
        // A tray the mini-game has not built (yet) is simply not there.
        if (Node* child = scene->getChildByTag(tag)) hidden.push_back(child);
    }
    return shareScreenshotOf(scene, hidden);
}

// The nodes in hidden are used without a check, so the list must hold no null pointers;
// shareWithoutTrays adds only children it has found. An empty list is fine and draws the layer as
// it stands.
bool SettingPanel::shareScreenshotOf(Node* layer, const std::vector<Node*>& hidden) {
    if (!layer) {
        Log::write("Image not saved; the share sheet is not opened");
        return false;
    }
    // Pictures in use stay with their sprites; the rest are read again later.
    TextureCache::shared().removeAllTextures();
    const Size win = Director::shared().getWinSize();
    RenderTexture* picture =
        RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    bool saved = false;
    if (picture) {
        picture->setPosition(win.width / 2, win.height / 2);
        // Hiding, drawing and showing again happen within this one call, before control returns to
        // the main loop. When no render texture was made nothing has been hidden, so there is
        // nothing to bring back.
        for (Node* node : hidden) node->setVisible(false);
        picture->begin();
        picture->visitNode(layer);
        picture->end();
        for (Node* node : hidden) node->setVisible(true);
        saved = picture->saveToFile(kScreenshotFile, RenderTexture::ImageFormat::PNG);
    }
    if (!saved) {
        // Nothing to share: the host's sheet stays closed.
        Log::write("Image not saved; the share sheet is not opened");
        return false;
    }
    Log::write("Image Captured Successfully");
    // Must follow the save, as the file has to exist before the host offers it.
    demoClass::Open_Share_Sheet();
    return true;
}

// Only the first touch of a set counts; an empty set or a null first touch leaves the last point
// as it was.
void SettingPanel::touchesBegan(const TouchSet& touches) {
    if (!touches.empty() && touches.front()) touchPoint_ = touches.front()->getLocation();
}

void SettingPanel::touchesMoved(const TouchSet& touches) {
    if (touches.empty() || !touches.front()) return;
    touchPoint_ = touches.front()->getLocation();
    Log::write("POSX*%.0f,POSY*%.0f", touchPoint_.x, touchPoint_.y);
}

void SettingPanel::touchesEnded(const TouchSet& touches) {
    if (!touches.empty() && touches.front()) touchPoint_ = touches.front()->getLocation();
}
