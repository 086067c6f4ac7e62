/*
 * Runs a make-up room: a girl's face built from stacked pictures, a bottom bar with six category
 * icons, and a tray of thumbnails for each category. A tap on an icon goes from touchesBegan
 * through iconAccepts to openTray, which slides that tray in; a tap on a thumbnail goes through
 * its handler to applyItem, which calls putOn or takeOff and ends in finaleCheck. The chosen items
 * sit in static variables reached through kCategories, so they outlast the scene object and are
 * read back when the face is built. VoiceLock keeps the category voices, the praise and the finale
 * from starting over one another, and timers hold touch back while things slide.
 */
#include "makeup/MakeUp_View.h"

#include <cstdio>
#include <string>

#include "kestrel/Arc4Random.h"
#include "kestrel/DelayTime.h"
#include "kestrel/LayerColor.h"
#include "kestrel/Log.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/MoveActions.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Repeat.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Scene.h"
#include "kestrel/ScrollView.h"
#include "kestrel/Sequence.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"
#include "kestrel/Touch.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/MenuTouchDown.h"
#include "shell/MiniGameFrame.h"
#include "shell/ParticleSetup.h"
#include "shell/SceneChange.h"
#include "shell/SettingPanel.h"
#include "shell/SoundAction.h"
#include "shell/SpriteEffects.h"
#include "shell/TrayScrollLayer.h"
#include "shell/demoClass.h"

using namespace kestrel;

namespace {

// How a thumbnail reacts to a tap; the two categories whose thumbs are drawn at 0.55 use
// ThumbSquash, because its steps are absolute scales.
enum class ButtonEffect { SquareInner, ThumbSquash };

// What tells the six categories apart, by category - 1.
struct Category {
    // 1 to 3, compared with Which_Page before an icon accepts a tap.
    int page;
    // The item now worn; it forms the picture name both here and when the face is built again.
    int* value;
    // One flag per item, at index item - 1, set while a second tap on that item would take it off.
    bool* changes;
    const char* thumbPattern;
    const char* picturePattern;
    // The value stored when an item is taken off. It is a picture number too, so lipstick falls
    // back to lips_1.png while the others fall back to their picture 0.
    int offValue;
    const char* voice;
    const char* logLine;
    float contentHeight;
    float itemScale;
    float menuX;
    float gap;
    // Strength of the wobble of the category's icon in the bar, not of its thumbnails.
    float squash;
    ButtonEffect effect;
    // In the units of the icon's page layer, so icons of different pages may share a place.
    Point iconPosition;
};

// Row order is the category number less one. The handler list in scroll_layer, the numbered icon
// pictures and the switch in putOn follow the same numbering, so a row cannot be moved alone.
constexpr Category kCategories[MakeUp_View::kCategoryCount] = {
    {1, &hair_value, isHairChange, "hair_thumb_%d.png", "makeup_view_hair_%d.png", 0,
     "let's make a nice hair style.mp3", "Hair_thumb", 1770, 1, 50, 1, 0.3f,
     ButtonEffect::SquareInner, Point(180, 180)},
    {1, &Eyecolor_value, isEyecolorChange, "EYEBALL_%d.png", "Eye-ball_%d.png", 0,
     "choose a different color eye lence .mp3", "Eye_thumb", 1680, 0.55f, 60, 70, 0.3f,
     ButtonEffect::ThumbSquash, Point(550, 175)},
    {2, &Lipstic_value, isLipstickChange, "LIps_thumb_%d.png", "lips_%d.png", 1,
     "put on nice shade of lips stick .mp3", "Lipstick_thumb", 1700, 1, 60, 70, 0.3f,
     ButtonEffect::SquareInner, Point(180, 190)},
    {2, &Eyeani_value, isEyeaniChange, "eyeani_thumb_%d.png", "eye-less-_%d.png", 0,
     "time to do some mascara .mp3", "Eyeani_thumb", 1680, 0.55f, 60, 70, 0.5f,
     ButtonEffect::ThumbSquash, Point(550, 190)},
    {3, &Eyebrow_value, isEyebrowChange, "eyebrow_thumb_%d.png", "eye-shedow_%d.png", 0,
     "apply some eye shadow .mp3", "Eyebrow_thumb", 1680, 1, 60, 70, 0.3f,
     ButtonEffect::SquareInner, Point(180, 180)},
    {3, &Cheek_value, isCheekChange, "cheek_thumb_%d.png", "cheek_image_%d.png", 0,
     "put on the blush .mp3", "cheek_thumb", 1680, 1, 60, 70, 0.5f, ButtonEffect::SquareInner,
     Point(580, 180)},
};

struct Praise {
    const char* voice;
    float seconds;
};
// The count must stay equal to the mask in random_appreciation plus one: & 7 yields 0 to 7, one
// index for each of these eight rows.
constexpr Praise kPraises[8] = {
    {"very beautiful.mp3", 2.0f},
    {"awesome .mp3", 2.0f},
    {"END - hey i am looking gorgeous.mp3", 4.0f},
    {"i just love this 1 .mp3", 2.0f},
    {"marvelous .mp3", 2.0f},
    {"Sound/so nice .mp3", 2.0f},
    {"Sound/superb .mp3", 2.0f},
    {"that's lovely.mp3", 2.0f},
};

// The front hair of each style, in the character layer's units.
constexpr Point kFrontHairPositions[11] = {
    Point(379, 127), Point(375, 130), Point(372, 135), Point(370, 136),
    Point(376, 131), Point(373, 129), Point(377, 139), Point(370, 146),
    Point(375, 134), Point(370, 152), Point(370, 136),
};

// A face part of the character layer; `value` forms the picture when set.
struct FacePart {
    // Which sprite field receives the part, so that one loop can fill the named fields that putOn
    // and the eye code use later.
    Sprite* MakeUp_View::*member;
    const char* picture;
    // Null means that the picture name is used as it stands, without a number.
    int* value;
    int z;
    Point position;
    Point scale;
    // The left eyeball is the right one's picture mirrored.
    bool flipX;
    // Pins the part by the point (0.41, 0.74) of its picture, so its position refers to that
    // point.
    bool browAnchor;
};

// In scene units, since the back hair hangs on the scene itself; the two eye positions below are
// in the character layer's units.
constexpr Point kBackHairRest(382, 485);
constexpr Point kLeftEyeRest(262, 177);
constexpr Point kRightEyeRest(486, 178);
constexpr Point kEyeCentre(384, 542);
// Share of the touch's distance from kEyeCentre that the eyeballs move. A touch at (584, 742) is
// 200 right and 200 up, so both eyeballs shift by (3.4, 3.4) and the left one stands at (265.4,
// 180.4).
constexpr float kEyeFollow = 0.017f;
constexpr Point kSparklePoint(384, 512);

constexpr float kSidePanelSlide = 2.5f;
// Equal to the side panel's slide, so the hair tray starts to rise when the panel has arrived.
constexpr float kMoveHairDelay = 2.5f;
// Entry timeline: the hair tray starts at 2.5 s, its slide ends at 3.8 s, its menu takes touches
// at 3.9 s, and the scene follows at 4.0 s.
constexpr float kSceneTouchDelay = 4.0f;
constexpr float kTrayMenuStartY = -1200;
constexpr float kTrayMenuOpenY = 850;
constexpr float kTrayMenuSlide = 1.3f;
// Must stay longer than kTrayMenuSlide, or thumbnails could be tapped while they are still moving.
constexpr float kMenuTouchDelay = 1.4f;
constexpr float kSceneTouchOffDelay = 0.1f;
constexpr float kCategoryVoiceLock = 1.0f;
constexpr float kPraiseLock = 3.0f;
constexpr float kPraiseDelay = 0.1f;
constexpr float kTapSeconds = 1.0f;
constexpr const char* kTapSound = "Tap button.mp3";
constexpr const char* kFinaleVoice = "i love the make up and hair style .mp3";
constexpr float kFinaleSeconds = 4.0f;

// The pattern must hold exactly one %d: "hair_thumb_%d.png" with 3 gives "hair_thumb_3.png". A
// result longer than 127 characters is cut off.
std::string formatted(const char* pattern, int value) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

// A null sprite is skipped; otherwise the sprite keeps its place and scale and changes its
// picture.
void showPicture(Sprite* sprite, const std::string& file) {
    if (sprite) sprite->setTexture(TextureCache::shared().addImage(file));
}

// Categories count from 1 while the arrays count from 0, so this check guards the category - 1
// index in the getters and in SetMenuTouch.
bool validCategory(int category) {
    return category >= 1 && category <= MakeUp_View::kCategoryCount;
}

}  // namespace

Scene* MakeUp_View::scene() { return sceneWith<MakeUp_View>(); }

MakeUp_View* MakeUp_View::create() { return createAutoreleased<MakeUp_View>(); }

// Builds the room, then leaves touch off until the entry has played out. The worn items are not
// reset, only the state of this visit. Returns false when the sparkle or the settings overlay
// cannot be made, since applyItem and finaleCheck use them without a null check.
bool MakeUp_View::init() {
    if (!Layer::init()) return false;

    GoogleAnalytics* analytics = GoogleAnalytics::create();
    if (analytics) {
        addChild(analytics);
        analytics->call_google_analytics("VelvetineMakeupView");
    }
    demoClass::ZULPromotion_ShowHomeScreenPopup(false);
    demoClass::ZULPromotion_HideMoreButton();

    RunningPhase = 2;
    FinalePlayed = false;
    VoiceLock = 0;
    // The finale asks for all six categories to be tried during this visit, whatever the girl
    // already wears from before.
    for (int& used : Used) used = 0;
    // Has to be set before scroll_layer runs, which takes it as the first height of the tray
    // menus.
    TrayMenuY = 50;
    setTouchEnabled(true);

    Backdrop = Sprite::create("makeup_view_bg_i-pad.png");
    Backdrop->setPosition(384, 512);
    addChild(Backdrop, 0);
    BottomPanel = Sprite::create("makeup_view_pannle.png");
    BottomPanel->setPosition(384, 145);
    addChild(BottomPanel, 2);

    // Comes before the category bar and trays, and sits at z 1, below the panels at z 2 and the
    // trays at z 3.
    character_create_character();

    SidePanel = Sprite::create("makeup_viewside-pannle.png");
    SidePanel->setPosition(1000, 575);
    addChild(SidePanel, 2, kSidePanelTag);
    SidePanel->runAction(MoveTo::create(kSidePanelSlide, Point(690, 575)));

    buildCategoryBar();
    for (int category = kHair; category <= kCheek; ++category) scroll_layer(category);

    scheduleOnce(timerSelector(&MakeUp_View::move_hair), kMoveHairDelay);

    ChandelierShine = ParticleSystem::create("shineOnChandelier.plist");
    ChandelierShine->setPosition(703, 950);
    addChild(ChandelierShine, 0);
    Shine = ParticleSystem::create("shineparticles2.plist");
    Shine->setPosition(80, 855);
    addChild(Shine, 0);

    SparkleBurst = ParticleSetup::create();
    if (!SparkleBurst) return false;
    addChild(SparkleBurst, kSparkleZ);
    SettingsOverlay = MiniGameFrame::addSettingsOverlay(this, kSettingsZ);
    if (!SettingsOverlay) return false;

    CategoryBar->SetTouchOff(true);
    // Icons stay dead during the entry; main_scroll_touch turns the scene's touch on after 4 s.
    setTouchEnabled(false);
    scheduleOnce(timerSelector(&MakeUp_View::main_scroll_touch), kSceneTouchDelay);
    // The welcome starts after 1 s with a length of 2 s, so it is over at 3 s, before the first
    // thumbnail or icon can be tapped. It does not take VoiceLock.
    runAction(Sequence::create(DelayTime::create(1.0f),
                               SoundAction::create("time to do some make up.mp3", 2.0f)));
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

// Sets up the girl from the stored choices, so a face made up earlier appears again. The back hair
// and body are children of the scene at z 0, behind the character layer at z 1 that holds the
// other parts, and do not share that layer's offset of (5, 280).
void MakeUp_View::character_create_character() {
    CharacterLayer = LayerColor::create(Color4(0, 0, 0, 0));
    CharacterLayer->setPosition(5, 280);
    CharacterLayer->setScale(1, 0.85f);
    addChild(CharacterLayer, 1);

    // The back hair is only the long hair of style 0: other styles hide it.
    BackHairSprite = Sprite::create("makeup_view_back_hair_0.png");
    addChild(BackHairSprite, 0);
    BackHairSprite->setScale(1, 0.9f);
    BackHairSprite->setVisible(hair_value == 0);

    Body = Sprite::create("makeup_view_body.png");
    Body->setPosition(384, 140);
    Body->setScale(1, 0.85f);
    addChild(Body, 0);

    static constexpr FacePart kParts[] = {
        {&MakeUp_View::EyePart, "makeup_eye_part_L.png", nullptr, 1, Point(255, 178), Point(1, 1),
         false, false},
        {&MakeUp_View::EyeWhites, "makeup_view_character--eye-white-part.png", nullptr, 1,
         Point(375, 196), Point(1, 1.24f), false, false},
        {&MakeUp_View::LeftEyeball, "Eye-ball_%d.png", &Eyecolor_value, 1, kLeftEyeRest,
         Point(1, 1), true, false},
        {&MakeUp_View::RightEyeball, "Eye-ball_%d.png", &Eyecolor_value, 1, kRightEyeRest,
         Point(1, 1), false, false},
        {&MakeUp_View::Face, "makeup_view_face2.png", nullptr, 1, Point(374, 205), Point(1, 1),
         false, false},
        {&MakeUp_View::BlushSprite, "cheek_image_%d.png", &Cheek_value, 3, Point(369, 83),
         Point(1, 1), false, false},
        {&MakeUp_View::EyeShadowSprite, "eye-shedow_%d.png", &Eyebrow_value, 3, Point(375, 218),
         Point(1, 1), false, false},
        {&MakeUp_View::FrontHairSprite, "makeup_view_hair_%d.png", &hair_value, 11,
         kFrontHairPositions[0], Point(1, 1), false, false},
        {&MakeUp_View::LipsSprite, "lips_%d.png", &Lipstic_value, 11, Point(372, 42), Point(1, 1),
         false, false},
        {&MakeUp_View::LashesSprite, "eye-less-_%d.png", &Eyeani_value, 10, Point(373, 199),
         Point(1, 1), false, false},
        {&MakeUp_View::LeftBrow, "makeup_view_left-side-eye-broww.png", nullptr, 10,
         Point(242, 302), Point(1, 1), false, true},
        {&MakeUp_View::RightBrow, "makeup_view_right-side-c-eyebrow.png", nullptr, 10,
         Point(480, 302), Point(1, 1), false, true},
    };
    // With Eyecolor_value at 3, both eyeball rows give "Eye-ball_3.png". The loop must finish
    // before the lines below it, which use the blush and front hair sprites it stores.
    for (const FacePart& part : kParts) {
        const std::string file = part.value ? formatted(part.picture, *part.value) : part.picture;
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(part.position);
        sprite->setScale(part.scale.x, part.scale.y);
        if (part.flipX) sprite->setFlipX(true);
        if (part.browAnchor) sprite->setAnchorPoint(Point(0.41f, 0.74f));
        CharacterLayer->addChild(sprite, part.z);
        this->*part.member = sprite;
    }

    // The blush stays invisible until a cheek item has been tapped once; applyItem then sets
    // isCheekOpen and full opacity.
    if (!isCheekOpen) BlushSprite->setOpacity(0);

    // The back hair stands in place only with the long hair of style 0 or
    // before style 10 ever cleared the mark; otherwise it stays hidden at the
    // origin. A style the hair table does not know keeps the place of style 0.
    if (back_hair_value == 100 || hair_value == 0) placeBackHairAtRest();
    // The table put the front hair at the place of style 0; this moves it to the place of the
    // style worn.
    placeFrontHair(hair_value);
}

// Styles 1 to 10 have their own place, and any other number takes entry 0, so the index cannot
// leave the table.
void MakeUp_View::placeFrontHair(int style) {
    FrontHairSprite->setPosition(kFrontHairPositions[style >= 1 && style <= 10 ? style : 0]);
}

void MakeUp_View::placeBackHairAtRest() { BackHairSprite->setPosition(kBackHairRest); }

// Makes the three page layers first, because the icons are then hung on them by page number, and
// hands the pages to the bar in that same order.
void MakeUp_View::buildCategoryBar() {
    std::vector<Node*> pages;
    for (Layer*& page : CategoryPages) {
        page = Layer::create();
        pages.push_back(page);
    }
    for (int category = 1; category <= kCategoryCount; ++category) {
        const Category& info = kCategories[category - 1];
        Sprite* icon = Sprite::create(formatted("makeup_view_main_pannel_%d.png", category));
        // Tags run from 100 for category 1 to 105 for category 6.
        icon->setTag(99 + category);
        icon->setPosition(info.iconPosition);
        CategoryPages[info.page - 1]->addChild(icon, 3);
        CategoryIcons[category - 1] = icon;
        Log::write("%d", icon->getTag());
    }
    CategoryBar = TrayScrollLayer::create(pages, 1, Rect(0, 0, 768, 250));
    addChild(CategoryBar, 2);
}

// Builds one category's tray, hidden, with a vertical menu of kItemCount thumbnails. openTray and
// move_hair later move the menu below its window and slide it up, so the height given here is not
// where it is first seen.
void MakeUp_View::scroll_layer(int category) {
    const Category& info = kCategories[category - 1];
    ScrollView* tray = ScrollView::create(Size(700, 650));
    addChild(tray, 3);
    tray->setPosition(650, 250);
    tray->setDirection(ScrollView::Direction::Vertical);
    tray->setContentSize(Size(700, info.contentHeight));
    tray->setViewSize(Size(200, 600));
    tray->setVisible(false);
    // The hair tray opens by itself after entry and keeps its touch.
    if (category != kHair) tray->setTouchEnabled(false);

    std::vector<MenuItem*> items;
    // Indexed by category - 1. Each handler does nothing but pass its own category to applyItem,
    // as the button's tag tells the item alone.
    static const MenuSelector handlers[kCategoryCount] = {
        menuSelector(&MakeUp_View::Hair_Thumb_Panel_Touch),
        menuSelector(&MakeUp_View::eyecolor_Thumb_Panel_Touch),
        menuSelector(&MakeUp_View::lipstick_Thumb_Panel_Touch),
        menuSelector(&MakeUp_View::Eyeani_Thumb_Panel_Touch),
        menuSelector(&MakeUp_View::Eyebrow_Thumb_Panel_Touch),
        menuSelector(&MakeUp_View::cheek_Thumb_Panel_Touch),
    };
    for (int k = 1; k <= kItemCount; ++k) {
        MenuItemImage* thumb = MenuItemImage::create(formatted(info.thumbPattern, k), "", this,
                                                     handlers[category - 1]);
        thumb->setScale(info.itemScale);
        // The tag carries the item number: item 4 gets 1004, and applyItem subtracts 1000 again.
        thumb->setTag(1000 + k);
        Thumbs[category - 1][k - 1] = thumb;
        items.push_back(thumb);
    }
    MenuTouchDown* menu = MenuTouchDown::createWithItems(items);
    menu->setPosition(info.menuX, static_cast<float>(TrayMenuY));
    menu->alignItemsVerticallyWithPadding(info.gap);
    tray->addChild(menu, 3, Node::kNoTag);
    Trays[category - 1] = tray;
    TrayMenus[category - 1] = menu;
}

// Hides and silences all trays, so the caller must show the new one afterwards, as openTray does.
void MakeUp_View::hide_all_scroll_layer() {
    for (ScrollView* tray : Trays) {
        tray->setVisible(false);
        tray->setTouchEnabled(false);
    }
    for (ScrollView* tray : Trays) tray->setTag(kHiddenTrayTag);
}

// Whether the last touch should open this category. The page test is needed because the hair and
// eyebrow icons both stand at (180, 180) in their pages, so the place alone cannot tell them
// apart. A tray that is already open, or whose menu is still sliding, refuses.
bool MakeUp_View::iconAccepts(int category) const {
    const Category& info = kCategories[category - 1];
    return CategoryIcons[category - 1]->boundingBox().containsPoint(TouchPoint) &&
           Which_Page == info.page && TrayOpen[category - 1] == 0 &&
           TrayMenus[category - 1]->numberOfRunningActions() == 0;
}

// Switches to one category's tray: marks it open, hides the rest, and slides its menu up while
// touch is held back.
void MakeUp_View::openTray(int category) {
    const Category& info = kCategories[category - 1];
    // Forgets which item a second tap would take off. If style 4 is worn and the tray is opened
    // again, the first tap on 4 puts it on anew and the next one removes it.
    for (int k = 0; k < kItemCount; ++k) info.changes[k] = false;
    playFor(kTapSound, kTapSeconds);
    // The tap sound plays regardless, but the category's voice is dropped while another voice
    // holds the lock; the lock opens again after 1 s.
    if (VoiceLock == 0) {
        VoiceLock = 1;
        playFor(info.voice, 2.0f);
        scheduleOnce(timerSelector(&MakeUp_View::sound_value), kCategoryVoiceLock);
    }
    Log::write("%s", info.logLine);
    // Exactly one entry is 1 after this, so a further tap on the same icon is refused until
    // another category opens.
    for (int c = 1; c <= kCategoryCount; ++c) TrayOpen[c - 1] = c == category ? 1 : 0;
    hide_all_scroll_layer();
    SpriteEffects::ShakingJelly(CategoryIcons[category - 1], info.squash, 0.1f);

    ScrollView* tray = Trays[category - 1];
    tray->setVisible(true);
    tray->setTouchEnabled(true);
    // Returns the list to its starting offset, so scrolling from an earlier visit to the tray does
    // not carry over.
    tray->setContentOffset(Point(0, 0));
    MenuTouchDown* menu = TrayMenus[category - 1];
    menu->setPosition(menu->getPositionX(), kTrayMenuStartY);
    menu->runAction(MoveTo::create(kTrayMenuSlide, Point(menu->getPositionX(), kTrayMenuOpenY)));
    tray->setTag(kOpenTrayTag);
    makeup_tag = kOpenTrayTag;
    // Thumbnails ignore taps on their way up, until SetMenuTouch runs.
    menu->setTouchEnabled(false);

    // The menu's own timer starts again from this tap; the scene's two keep
    // the due times of a tap just before, so the slide window is not stretched.
    unschedule(timerSelector(&MakeUp_View::SetMenuTouch));
    // The timer passes no category, so it is kept here. If a second icon is tapped before the
    // scene's touch goes off at 0.1 s, its number replaces this one and only that menu is enabled.
    PendingMenu = category;
    scheduleOnce(timerSelector(&MakeUp_View::SetMenuTouch), kMenuTouchDelay);
    scheduleOnce(timerSelector(&MakeUp_View::main_scroll_touch_off), kSceneTouchOffDelay);
    scheduleOnce(timerSelector(&MakeUp_View::main_scroll_touch), kMenuTouchDelay);
}

// Opens the hair tray without a tap at the end of the entry, with no voice and no change to
// TrayOpen. The back key is turned on here, at 2.5 s, ahead of the scene's touch at 4 s.
void MakeUp_View::move_hair(float) {
    setBackKeyEnabled(true);
    ScrollView* tray = Trays[kHair - 1];
    tray->setVisible(true);
    tray->setTouchEnabled(true);
    MenuTouchDown* menu = TrayMenus[kHair - 1];
    menu->setPosition(menu->getPositionX(), kTrayMenuStartY);
    menu->runAction(MoveTo::create(kTrayMenuSlide, Point(50, kTrayMenuOpenY)));
    tray->setTag(kOpenTrayTag);
    makeup_tag = kOpenTrayTag;
    menu->setTouchEnabled(false);
    unschedule(timerSelector(&MakeUp_View::SetMenuTouch));
    PendingMenu = kHair;
    // Runs 1.4 s after this call, just past the end of the 1.3 s slide.
    scheduleOnce(timerSelector(&MakeUp_View::SetMenuTouch), kMenuTouchDelay);
}

void MakeUp_View::SetMenuTouch(float) {
    if (validCategory(PendingMenu)) TrayMenus[PendingMenu - 1]->setTouchEnabled(true);
}

// Gives the floor back, so that the next category voice, praise or finale may start.
void MakeUp_View::sound_value(float) { VoiceLock = 0; }

void MakeUp_View::main_scroll_touch(float) { setTouchEnabled(true); }

void MakeUp_View::main_scroll_touch_off(float) { setTouchEnabled(false); }

// Sounds run as actions on this layer, with the length in seconds given by the caller.
void MakeUp_View::playFor(const char* file, float seconds) {
    runAction(SoundAction::create(file, seconds));
}

// Does not look at VoiceLock: applyItem has already taken it before scheduling this call.
void MakeUp_View::random_appreciation(float) {
    const Praise& praise = kPraises[arc4random() & 7];
    playFor(praise.voice, praise.seconds);
}

void MakeUp_View::Hair_Thumb_Panel_Touch(Ref* sender) { applyItem(kHair, sender); }
void MakeUp_View::eyecolor_Thumb_Panel_Touch(Ref* sender) { applyItem(kEyecolor, sender); }
void MakeUp_View::lipstick_Thumb_Panel_Touch(Ref* sender) { applyItem(kLipstick, sender); }
void MakeUp_View::Eyeani_Thumb_Panel_Touch(Ref* sender) { applyItem(kEyeani, sender); }
void MakeUp_View::Eyebrow_Thumb_Panel_Touch(Ref* sender) { applyItem(kEyebrow, sender); }
void MakeUp_View::cheek_Thumb_Panel_Touch(Ref* sender) { applyItem(kCheek, sender); }

// Toggles one item: the first tap puts it on, a second tap on the same item takes it off. Steps
// shared by both come first, and finaleCheck comes last because it needs Used and VoiceLock as
// this tap leaves them.
void MakeUp_View::applyItem(int category, Ref* sender) {
    const Category& info = kCategories[category - 1];
    auto* button = dynamic_cast<MenuItemImage*>(sender);
    const int k = button ? button->getTag() - 1000 : 0;
    // A sender that is not a thumbnail gives 0, so it is turned away here together with tags
    // outside the range, before k - 1 is used as an index.
    if (k < 1 || k > kItemCount) {
        Log::write("MakeUp_View: a tray button without an item number (tag %d) is ignored",
                   button ? button->getTag() : -1);
        return;
    }

    if (info.effect == ButtonEffect::SquareInner) {
        SpriteEffects::ShakingJelly_Square_inner(button, 0.5f, 0.1f);
    } else {
        // Ends at 0.55, the resting scale of the thumbnails in both categories that use this
        // effect. A new scale in kCategories would need the same change here.
        button->runAction(
            Sequence::create(ScaleTo::create(0.1f, 0.8f), ScaleTo::create(0.1f, 0.55f, 0.8f),
                             ScaleTo::create(0.1f, 0.8f, 0.55f), ScaleTo::create(0.1f, 0.55f, 0.8f),
                             ScaleTo::create(0.1f, 0.55f)));
    }

    // Marks the category as tried, and taking the item off later does not undo it.
    Used[category - 1] = 1;
    if (category == kCheek) {
        isCheekOpen = true;
        BlushSprite->setOpacity(255);
    }
    // Leaves at most one flag set, that of the tapped item, so going from 3 to 5 and back to 3
    // puts 3 on again and does not remove it.
    for (int j = 0; j < kItemCount; ++j)
        if (j != k - 1) info.changes[j] = false;

    // Items 2, 6 and 10 earn praise, also on the tap that takes them off. The lock is taken now,
    // not when the praise starts 0.1 s later, so nothing else can speak in between.
    if ((k == 2 || k == 6 || k == 10) && VoiceLock == 0) {
        VoiceLock = 1;
        scheduleOnce(timerSelector(&MakeUp_View::random_appreciation), kPraiseDelay);
        scheduleOnce(timerSelector(&MakeUp_View::sound_value), kPraiseLock);
    }

    playFor(kTapSound, kTapSeconds);
    if (!info.changes[k - 1]) {
        SparkleBurst->ResetParticle(false, kSparklePoint, 0.1f);
        info.changes[k - 1] = true;
        *info.value = k;
        // Lets the next build of the face leave the back hair unplaced unless style 0 is worn.
        if (category == kHair && k == 10) back_hair_value = 0;
        putOn(category, k);
    } else {
        info.changes[k - 1] = false;
        *info.value = info.offValue;
        takeOff(category);
    }
    finaleCheck();
}

// Shows an item's picture on its sprite or sprites. The number may also be an off value, since
// takeOff comes through here for every category but hair.
void MakeUp_View::putOn(int category, int item) {
    const std::string picture = formatted(kCategories[category - 1].picturePattern, item);
    switch (category) {
        case kHair:
            placeFrontHair(item);
            showPicture(FrontHairSprite, picture);
            // Any chosen style hides the long back hair; takeOff brings it back.
            BackHairSprite->setVisible(false);
            break;
        case kEyecolor:
            showPicture(LeftEyeball, picture);
            showPicture(RightEyeball, picture);
            break;
        case kLipstick:
            showPicture(LipsSprite, picture);
            break;
        case kEyeani:
            showPicture(LashesSprite, picture);
            break;
        case kEyebrow:
            showPicture(EyeShadowSprite, picture);
            break;
        case kCheek:
            showPicture(BlushSprite, picture);
            break;
        default:
            break;
    }
}

void MakeUp_View::takeOff(int category) {
    const Category& info = kCategories[category - 1];
    // Hair needs its own path, because going back to style 0 must show the back hair, which putOn
    // hides.
    if (category == kHair) {
        placeFrontHair(0);
        // The back hair may still stand at the origin if the face was built with another style, so
        // it is placed before it is shown.
        placeBackHairAtRest();
        BackHairSprite->setVisible(true);
        showPicture(FrontHairSprite, formatted(info.picturePattern, 0));
        showPicture(BackHairSprite, formatted("makeup_view_back_hair_%d.png", 0));
        return;
    }
    putOn(category, info.offValue);
}

// Does nothing until all six categories have been tried, then opens the settings overlay at that
// tap and at each later one.
void MakeUp_View::finaleCheck() {
    for (int used : Used)
        if (used != 1) return;
    // The finale is spoken once per visit. If the completing tap was on item 2, 6 or 10, the
    // praise already holds the lock, so FinalePlayed stays false and a later tap with the lock
    // free speaks it.
    if (VoiceLock == 0 && !FinalePlayed) {
        FinalePlayed = true;
        VoiceLock = 1;
        playFor(kFinaleVoice, kFinaleSeconds);
    }
    scheduleOnce(timerSelector(&MakeUp_View::sound_value), kPraiseLock);
    SettingsOverlay->OpenSettingPannel();
    // Every later tap opens the overlay again, which puts the home button at
    // rest, and starts the pulse anew.
    SettingsOverlay->getHomeButton()->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f))));
}

void MakeUp_View::StopEyeRotation() {
    LeftEyeball->setPosition(kLeftEyeRest);
    RightEyeball->setPosition(kRightEyeRest);
}

// Turns the eyes towards the touch. Touches at a height of 287 or less, or at x 618 or more, leave
// the eyes as they are.
void MakeUp_View::DoEyeRotation() {
    if (!(TouchPoint.y > 287 && TouchPoint.x < 618)) return;
    const Point offset((TouchPoint.x - kEyeCentre.x) * kEyeFollow,
                       (TouchPoint.y - kEyeCentre.y) * kEyeFollow);
    LeftEyeball->setPosition(kLeftEyeRest + offset);
    RightEyeball->setPosition(kRightEyeRest + offset);
}

// Puts the eyes at rest when the touch is over the bar or the side panel, but reports only the
// side panel. Over the bar, at (300, 200) for example, touchesMoved still calls DoEyeRotation,
// whose height limit of 287 then leaves the eyes at rest.
bool MakeUp_View::restEyesOverPanels() {
    const float x = TouchPoint.x, y = TouchPoint.y;
    const bool onBar = 1 < x && x <= 768 && 1 <= y && y <= 250;
    const bool onSidePanel = 650 < x && x <= 768 && 250 <= y && y <= 750;
    if (onBar || onSidePanel) {
        LeftEyeball->stopAllActions();
        RightEyeball->stopAllActions();
        StopEyeRotation();
    }
    return onSidePanel;
}

// Records the first non-null touch in this layer's coordinates. Without one it returns false and
// TouchPoint keeps its old value, which is why the callers stop there.
bool MakeUp_View::takeTouch(const TouchSet& touches) {
    for (Touch* touch : touches) {
        if (!touch) continue;
        TouchPoint = convertTouchToNodeSpace(*touch);
        return true;
    }
    return false;
}

Layer* MakeUp_View::getCategoryPage(int page) const {
    return page >= 1 && page <= 3 ? CategoryPages[page - 1] : nullptr;
}

void MakeUp_View::touchesBegan(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    restEyesOverPanels();
    Log::write("ActionOnPannel");
    // At most one tray opens for a touch, as the loop ends with the first icon that accepts.
    for (int category = 1; category <= kCategoryCount; ++category) {
        if (iconAccepts(category)) {
            openTray(category);
            break;
        }
    }
}

void MakeUp_View::touchesMoved(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    if (restEyesOverPanels()) return;
    DoEyeRotation();
}

void MakeUp_View::touchesEnded(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    StopEyeRotation();
    Log::write("ccp(POSX*%2.0f,POSY*%2.0f)", TouchPoint.x, TouchPoint.y);
}

// A touch the system takes away leaves the eyes at rest, as a lifted one does.
void MakeUp_View::touchesCancelled(const TouchSet& touches) {
    // The result is ignored on purpose of the next line: the eyes go to rest even when there is no
    // usable touch.
    takeTouch(touches);
    StopEyeRotation();
}

void MakeUp_View::backKeyPressed() { MiniGameFrame::backToChooser(this); }

Sprite* MakeUp_View::getCategoryIcon(int category) const {
    return validCategory(category) ? CategoryIcons[category - 1] : nullptr;
}

ScrollView* MakeUp_View::getTray(int category) const {
    return validCategory(category) ? Trays[category - 1] : nullptr;
}

MenuTouchDown* MakeUp_View::getTrayMenu(int category) const {
    return validCategory(category) ? TrayMenus[category - 1] : nullptr;
}

// Both numbers count from 1; a number out of range gives null, as the other sprite and tray
// getters do.
MenuItemImage* MakeUp_View::getThumb(int category, int item) const {
    if (!validCategory(category) || item < 1 || item > kItemCount) return nullptr;
    return Thumbs[category - 1][item - 1];
}

// 1 for the tray last opened by an icon; an unknown category reads as closed.
int MakeUp_View::isTrayOpen(int category) const {
    return validCategory(category) ? TrayOpen[category - 1] : 0;
}

int MakeUp_View::isUsed(int category) const {
    return validCategory(category) ? Used[category - 1] : 0;
}
