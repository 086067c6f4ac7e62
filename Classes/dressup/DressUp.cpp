/*
 * Shows a figure built from layered sprites and lets the player swap five kinds of item on it. One
 * table row per category supplies its bar button, thumbnail list, prompt and the shared value that
 * remembers the pick, so the same code serves all five. A bar tap goes through menuAction and
 * openCategory to slideIn; a thumbnail tap goes through thumbTapped, which updates the shared
 * value and then calls wear to redraw the sprite. Timers stagger the opening and keep a list
 * locked while it slides. Touches on the layer itself move the eyeballs, and finish hides the
 * controls and leaves the menu and share buttons.
 */
#include "dressup/DressUp.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kestrel/Actions.h"
#include "kestrel/Arc4Random.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Log.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Scene.h"
#include "kestrel/ScrollView.h"
#include "kestrel/Sprite.h"
#include "kestrel/TextureCache.h"
#include "kestrel/Touch.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/MenuTouchDown.h"
#include "shell/MiniGameFrame.h"
#include "shell/SceneChange.h"
#include "shell/SettingPanel.h"
#include "shell/demoClass.h"

using namespace kestrel;

namespace {
constexpr float kStopTouchDelay = 0;
constexpr float kScrollOnceDelay = 1.3f;
constexpr float kBackKeyDelay = 1.5f;
// The dress list opens at 1.3 s, stops sliding at 2.6 s and unlocks at 2.7 s, so the bar, coming
// on at 3 s, meets a list already at rest. Keep that order when changing any of these delays.
constexpr float kBarDelay = 3;
// Must stay longer than kSlideSeconds: the list then unlocks 0.1 s after it has come to rest.
constexpr float kUnlockDelay = 1.4f;
constexpr float kSlideSeconds = 1.3f;
constexpr float kSlideStartY = -1200;
constexpr float kPraiseLock = 3;
constexpr float kFigureSquash = 0.8f;
constexpr float kBarX = 63;
// The eyeballs move by this share of the finger's distance from kEyeCentre.
constexpr float kEyeFollow = 0.015f;
// In the layer's coordinates, unlike the two rest points below, which are in the face's.
const Point kEyeCentre(384, 542);
const Point kLeftEyeRest(83, 103);
const Point kRightEyeRest(184, 104);
const Point kListViewAt(650, 250);
const Size kListViewSize(200, 600);
constexpr float kContainerWidth = 700;
// Also the length of kFrontHairAt and of backHairTable_ in the class, so a new style needs all
// three extended, as well as the last item of the hair row.
constexpr int kHairStyles = 11;

const char* const kClick = "Other button.mp3";
const char* const kTakeOff = "Spa_Tap button.mp3";
const char* const kSparkle = "make up sparkle.mp3";

// The five categories in bar order; the index is the category number less 1.
struct CategoryRow {
    // Used for both the normal and the pressed look of the button.
    const char* barPicture;
    float barY;
    int barMenuTag;
    int viewTag;
    float contentHeight;
    // A printf pattern with one %d for the item number.
    const char* thumbPattern;
    // Items run from here to lastItem inclusive. Shoes start at 2 because their number 1 stands
    // for the pair shown when nothing is picked.
    int firstItem;
    int lastItem;
    float padding;
    // The height at which the list comes to rest after sliding up from kSlideStartY.
    float openY;
    const char* firstVoice;
    // Points at the shared variable itself, so a pick outlives this scene and is worn again by the
    // next one.
    int* value;
    // What value becomes when the worn item is tapped again. It must lie below firstItem, since
    // thumbTapped takes anything above it as an item being worn.
    int offValue;
    // Counts from 1 into kSparkleAt and differs from the category number: dress, category 1, uses
    // place 2, and hair, category 2, uses place 1.
    int particlePlace;
};

// Rows must stay in the order of the Category enum, because rowOf finds them by position.
const CategoryRow kCategoryRows[DressUp::kCategories] = {
    {"dresup_dress.png", 826, DressUp::kBarMenuTags[0], DressUp::kDressViewTag, 1250,
     "dressup_dressthumb%d.png", 1, 10, 15, 615, "select a nice dress.mp3", &dressValue, 0, 2},
    {"dresup_hair.png", 681, DressUp::kBarMenuTags[1], DressUp::kHairViewTag, 1770,
     "dressup_hairthumb%d.png", 1, 10, 1, 850, "choose a nice hair style .mp3", &hair_value, 0, 1},
    {"dresup_neackless.png", 531, DressUp::kBarMenuTags[2], DressUp::kNecklaceViewTag, 1100,
     "thumb_dressup_necklace%d.png", 1, 10, 10, 550, "select a matching neckless.mp3",
     &NecklaceValue, 0, 3},
    {"dresup_hair--band.png", 381, DressUp::kBarMenuTags[3], DressUp::kHairBandViewTag, 1100,
     "thumb_dressup_hairband%d.png", 1, 10, 40, 575, "let's pick some hair accesories .mp3",
     &hairBandValue, 0, 4},
    {"dresup_shoes.png", 231, DressUp::kBarMenuTags[4], DressUp::kShoesViewTag, 1100,
     "thumb_dressup_shoes%d.png", 2, 10, 41, 556, "select matching foot wear .mp3", &shoesValue, 1,
     5},
};

// Takes 1 to 5 without checking; kShoes, 5, reads index 4.
const CategoryRow& rowOf(int category) { return kCategoryRows[category - 1]; }

// Where a new pick sparkles, by particle place 1 to 5.
const Point kSparkleAt[] = {Point(395, 855), Point(386, 384), Point(387, 593), Point(381, 855),
                            Point(381, 191)};

// The front hair's place on the face, by style.
const Point kFrontHairAt[kHairStyles] = {
    Point(129.49f, -118.58f), Point(127.55f, -117.5f),  Point(129.49f, -118.58f),
    Point(129.49f, -118.58f), Point(128.52f, -114.47f), Point(128.52f, -114.47f),
    Point(125.6f, -123.55f),  Point(125.6f, -113.6f),   Point(127.55f, -119.44f),
    Point(126.58f, -101.5f),  Point(126.58f, -116.41f)};

// Appreciation draws an index below 9, so the number there must change with the length of this
// list.
const char* const kPraise[] = {
    "ah that's nice .mp3", "fantastic .mp3",         "hey that's gorgeous .mp3",
    "it's sparkling .mp3", "loved your choice .mp3", "that's superb .mp3",
    "very beautiful.mp3",  "wonderful .mp3",         "wow i loved it .mp3"};

// The pattern must hold exactly one %d. A result longer than 127 characters is cut off. For
// example, "dressup lips_%d.png" with 3 gives "dressup lips_3.png".
std::string numbered(const char* pattern, int number) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

void showPicture(Sprite* sprite, const std::string& name) {
    sprite->setTexture(TextureCache::shared().addImage(name));
}

// The position is in the parent's coordinates, so a part hung on the face or body follows it,
// including the squash of the whole figure. The returned pointer is kept only for later changes to
// the part.
Sprite* addPart(Node* parent, const char* picture, Point at, float scale, int z) {
    Sprite* part = Sprite::create(picture);
    part->setPosition(at);
    part->setScale(scale);
    parent->addChild(part, z);
    return part;
}

// Needs a list with a first touch in it; the touch handlers check that before they get here.
// Further fingers are ignored.
Point firstLocation(const Node* layer, const TouchSet& touches) {
    return layer->convertTouchToNodeSpace(*touches.front());
}
}  // namespace

Scene* DressUp::scene() { return sceneWith<DressUp>(); }

DressUp* DressUp::create() { return createAutoreleased<DressUp>(); }

// Returns false as soon as a checked part can't be built. The timers started here only fire later,
// so they may use nodes that are built further down, such as the done button.
bool DressUp::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics* analytics = GoogleAnalytics::create();
    if (analytics) {
        addChild(analytics);
        analytics->call_google_analytics("VelvetineDressup");
    }
    demoClass::ZULPromotion_ShowHomeScreenPopup(false);
    RunningPhase = 4;
    // Set here because the automatic first opening leaves the tag alone, so it names the dress
    // list until the player opens another one.
    DressupTag = kDressViewTag;
    demoClass::ZULPromotion_HideMoreButton();

    // Only these styles have hair behind the head. The table must be filled before buildFigure,
    // which puts on the saved style and looks it up.
    for (int style : {0, 2, 3, 5}) backHairTable_[style] = true;
    // Read by buildList, so it has to be set before the lists are built.
    listMenuBaseHeight_ = 50;
    praiseAllowed_ = true;
    setTouchEnabled(true);

    addPart(this, "Dressup_i-pad.png", Point(384, 512), 1, 0);
    if (!buildFigure()) return false;
    sidePanel_ = addPart(this, "makeup_viewside-pannle.png", Point(690, 580), 1, 2);
    sidePanel_->setTag(kSidePanelTag);
    for (int category = kDress; category <= kShoes; ++category)
        if (!buildList(category)) return false;
    if (!buildBar()) return false;
    schedule(timerSelector(&DressUp::OpenSettingPannel));
    scheduleOnce(timerSelector(&DressUp::setOnce), kBarDelay);

    ParticleSystem* chandelier = ParticleSystem::create("shineOnChandelier.plist");
    chandelier->setScale(1);
    chandelier->setPosition(205, 695);
    addChild(chandelier, 10);
    scheduleOnce(timerSelector(&DressUp::scrollOnce), kScrollOnceDelay);

    settingsOverlay_ = MiniGameFrame::addSettingsOverlay(this, kSettingsZ);
    if (!settingsOverlay_) return false;
    if (!buildFinish()) return false;

    scheduleOnce(timerSelector(&DressUp::StopTouch), kStopTouchDelay);
    scheduleOnce(timerSelector(&DressUp::delay), kBackKeyDelay);
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

// Builds the sprites with default pictures first and then lays the shared values over them, since
// wear and showPicture need the sprites to exist.
bool DressUp::buildFigure() {
    figure_ = Layer::create();
    if (!figure_) return false;
    figure_->setScaleY(kFigureSquash);
    addChild(figure_, 0);
    body_ = addPart(figure_, "dressup_character-body.png", Point(369, 398), 1, 1);
    face_ = addPart(figure_, "dressup_face.png", Point(390, 744), 1, 1);

    blush_ = addPart(face_, "dressup glowes5.png", Point(130, 63), 1, 0);
    eyeShadow_ = addPart(face_, "dressup eye-shedow_9.png", Point(134, 119), 1, 0);
    lashes_ = addPart(face_, "dressup eye-less-_1.png", Point(133.6f, 112.02f), 1, 0);
    lips_ = addPart(face_, "dressup lips_1.png", Point(132, 36), 1, 0);
    // The whites and eyeballs sit at -1, beneath the make-up and hair, which are at 0 on the same
    // face. The whites are added before the eyeballs that lie on them.
    addPart(face_, "dressup_eye-white-part.png", Point(85, 106), 1.2f, -1);
    addPart(face_, "dressup_right-side-eye-whirte-part.png", Point(184, 106), 1.2f, -1);
    rightEyeball_ = addPart(face_, "dressup_eye-ball_0.jpg", kRightEyeRest, 1.1f, -1);
    leftEyeball_ = addPart(face_, "dressup_eye-ball_0.jpg", kLeftEyeRest, 1.1f, -1);
    // The face has order 1, so the back hair gets 0 and lies under both the face and the body.
    backHair_ =
        addPart(figure_, "Dressup_back_hair_0.png", Point(384, 511), 1, face_->getZOrder() - 1);
    frontHair_ = addPart(face_, "Dressup_Front_hair_0.png", kFrontHairAt[0], 1, 0);
    hairBand_ = addPart(face_, "Hair_band_inuse1.png", Point(146, 206), 1, 0);
    shoes_ = addPart(body_, "dressup Shoes in use1.png", Point(174, 32), 1, 0);
    dress_ =
        addPart(body_, numbered("dressup dress in use%d.png", 0).c_str(), Point(164, 354), 1, 0);
    necklace_ = addPart(body_, "dress up neckless in use1.png", Point(169, 418), 1, 0);
    upperHair_ = addPart(body_, "character-up-side-hair.png", Point(248, 323), 1, 0);

    // The make-up the studio left, or its defaults.
    blush_->setVisible(Cheek_value != 0);
    // A value of 0 means no blush; the sprite is then hidden and keeps the picture it was created
    // with.
    if (Cheek_value != 0) showPicture(blush_, numbered("dressup glowes%d.png", Cheek_value));
    eyeShadow_->setVisible(Eyebrow_value != 0);
    if (Eyebrow_value != 0)
        showPicture(eyeShadow_, numbered("dressup eye-shedow_%d.png", Eyebrow_value));
    showPicture(lashes_, numbered("dressup eye-less-_%d.png", Eyeani_value));
    // Number 1 is the picture the sprite already has.
    if (Lipstic_value != 1) showPicture(lips_, numbered("dressup lips_%d.png", Lipstic_value));
    Log::write("Eyecolor_value= %d", Eyecolor_value);
    // Zero or less keeps picture 0 on both eyeballs, as set above.
    if (Eyecolor_value > 0) {
        const std::string eyes = numbered("dressup_eye-ball_%d.jpg", Eyecolor_value);
        showPicture(rightEyeball_, eyes);
        showPicture(leftEyeball_, eyes);
    }
    Log::write("Eyecolor_value 1= %d", Eyecolor_value);

    // The outfit of earlier visits.
    wear(kHair, hair_value);
    wear(kHairBand, hairBandValue);
    wear(kNecklace, NecklaceValue);
    // The sprite was created with dress 0, so there is nothing to change for that value.
    if (dressValue != 0) wear(kDress, dressValue);
    // Any value outside 1 to 10 leaves the pair numbered 1 on the feet.
    if (shoesValue >= 1 && shoesValue <= 10) wear(kShoes, shoesValue);
    return true;
}

// Makes one hidden, untouchable list with a thumbnail per item. slideIn is what later shows it.
bool DressUp::buildList(int category) {
    const CategoryRow& c = rowOf(category);
    CategoryNodes& n = nodes(category);
    n.view = ScrollView::create(kListViewSize);
    if (!n.view) return false;
    addChild(n.view, 3);
    n.view->setPosition(kListViewAt);
    n.view->setDirection(ScrollView::Direction::Vertical);
    n.view->setContentSize(Size(kContainerWidth, c.contentHeight));
    n.view->setViewSize(kListViewSize);
    n.view->setVisible(false);
    n.view->setTouchEnabled(false);
    n.view->setTag(c.viewTag);

    // In category order, like the table, since it is indexed by the category number less 1.
    static const MenuSelector kThumbCallbacks[kCategories] = {
        menuSelector(&DressUp::Dress_Thumb_Panel_Touch),
        menuSelector(&DressUp::Hair_Thumb_Panel_Touch),
        menuSelector(&DressUp::necklace_Thumb_Panel_Touch),
        menuSelector(&DressUp::hairBand_Thumb_Panel_Touch),
        menuSelector(&DressUp::shoes_Thumb_Panel_Touch)};
    std::vector<MenuItem*> thumbs;
    for (int item = c.firstItem; item <= c.lastItem; ++item) {
        MenuItemImage* thumb = MenuItemImage::create(numbered(c.thumbPattern, item), "", this,
                                                     kThumbCallbacks[category - 1]);
        if (!thumb) return false;
        thumb->setScale(1);
        // thumbTapped subtracts the base again: item 3 is tagged 1003. The first possible tag,
        // 1001, is clear of the base itself.
        thumb->setTag(kThumbTagBase + item);
        thumbs.push_back(thumb);
    }
    n.list = MenuTouchDown::createWithItems(thumbs);
    if (!n.list) return false;
    const auto base = static_cast<float>(listMenuBaseHeight_);
    // The x set here, 50, stays for good, because slideIn reads it back and changes only the
    // height.
    n.list->setPosition(base, base);
    n.list->alignItemsVerticallyWithPadding(c.padding);
    n.view->addChild(n.list, 3);
    if (category == kHairBand) {
        // Slides in at once, out of sight; the first opening slides it again.
        n.list->setPosition(base, kSlideStartY);
        // openCategory ignores a list that still has an action running, so this move has to be
        // over before the bar comes on: 1.3 s against 3 s.
        n.list->runAction(MoveTo::create(kSlideSeconds, Point(base, c.openY)));
    }
    return true;
}

// Each button gets a menu of its own, so that each can be placed, locked and hidden separately.
// The button's tag is the category number that menuAction passes on.
bool DressUp::buildBar() {
    for (int category = kDress; category <= kShoes; ++category) {
        const CategoryRow& c = rowOf(category);
        CategoryNodes& n = nodes(category);
        n.button = MenuItemImage::create(c.barPicture, c.barPicture, this,
                                         menuSelector(&DressUp::menuAction));
        if (!n.button) return false;
        n.button->setScale(1);
        n.button->setTag(category);
        n.barMenu = Menu::create(n.button, nullptr);
        if (!n.barMenu) return false;
        n.barMenu->setPosition(kBarX, c.barY);
        addChild(n.barMenu, 1, c.barMenuTag);
        // Locked until setOnce, so that the player can't open a list during the automatic first
        // opening.
        n.barMenu->setTouchEnabled(false);
    }
    return true;
}

// Creates the three buttons of the finish. They sit at order 21, one above the settings overlay at
// 20.
bool DressUp::buildFinish() {
    const MenuSelector callback = menuSelector(&DressUp::menuAction);
    done_ = MenuItemImage::create("done-button.png", "done-button.png", this, callback);
    menuButton_ = MenuItemImage::create("menu-button.png", "menu-button.png", this, callback);
    shareButton_ = MenuItemImage::create("share-button.png", "share-button.png", this, callback);
    if (!done_ || !menuButton_ || !shareButton_) return false;
    done_->setTag(kDoneTag);
    done_->setScaleX(1);
    done_->setScaleY(ScaleY);
    menuButton_->setTag(kMenuTag);
    shareButton_->setTag(kShareTag);
    // Out of reach until done.
    menuButton_->setScale(0);
    shareButton_->setScale(0);
    doneMenu_ = Menu::create(done_, nullptr);
    menuMenu_ = Menu::create(menuButton_, nullptr);
    shareMenu_ = Menu::create(shareButton_, nullptr);
    if (!doneMenu_ || !menuMenu_ || !shareMenu_) return false;
    doneMenu_->setPosition(700, 975);
    addChild(doneMenu_, 21, kDoneMenuTag);
    menuMenu_->setPosition(62, 961);
    addChild(menuMenu_, 21);
    shareMenu_->setPosition(162, 961);
    addChild(shareMenu_, 21);
    return true;
}

// The range check matters because nodes indexes the array unchecked; 0 or 6 gives nullptr here.
// The getters below follow the same rule, the flags answering false.
MenuItemImage* DressUp::getBarButton(int category) const {
    return category >= kDress && category <= kShoes ? nodes(category).button : nullptr;
}

Menu* DressUp::getBarMenu(int category) const {
    return category >= kDress && category <= kShoes ? nodes(category).barMenu : nullptr;
}

ScrollView* DressUp::getListView(int category) const {
    return category >= kDress && category <= kShoes ? nodes(category).view : nullptr;
}

MenuTouchDown* DressUp::getListMenu(int category) const {
    return category >= kDress && category <= kShoes ? nodes(category).list : nullptr;
}

bool DressUp::isOpen(int category) const {
    return category >= kDress && category <= kShoes && nodes(category).open;
}

bool DressUp::isPicked(int category) const {
    return category >= kDress && category <= kShoes && nodes(category).picked;
}

bool DressUp::isFirstOpeningDone(int category) const {
    return category >= kDress && category <= kShoes && nodes(category).firstOpeningDone;
}

// --- timers ---

void DressUp::StopTouch(float) {
    // Any nonzero value leaves the lists as they are.
    if (ValueForButtonTOuch) return;
    for (CategoryNodes& n : categories_) {
        n.list->setTouchEnabled(false);
        n.view->setTouchEnabled(false);
    }
}

void DressUp::scrollOnce(float) {
    if (!nodes(kDress).open) scroll_once_helper();
}

void DressUp::delay(float) {
    setBackKeyEnabled(true);
    // The id of this sound isn't kept, so later prompts and praises don't cut it short.
    AudioEngine::shared().playEffect("time to dress up now .mp3", false);
}

void DressUp::setOnce(float) {
    for (CategoryNodes& n : categories_) n.barMenu->setTouchEnabled(true);
}

// Runs repeatedly until each category has been picked at least once, then stops itself so that the
// endless pulse is started a single time. Taking an item off again doesn't clear picked.
void DressUp::OpenSettingPannel(float) {
    for (const CategoryNodes& n : categories_)
        if (!n.picked) return;
    done_->setScale(1);
    done_->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 0.95f), ScaleTo::create(0.2f, 1), nullptr)));
    unschedule(timerSelector(&DressUp::OpenSettingPannel));
}

void DressUp::checkTouch(float) {
    // openCategory_ is 0 until a list has slid in, so there is nothing to unlock yet.
    if (openCategory_ < kDress || openCategory_ > kShoes) return;
    CategoryNodes& n = nodes(openCategory_);
    n.list->setTouchEnabled(true);
    if (openCategory_ == kDress) n.view->setTouchEnabled(true);
}

void DressUp::makeAppreciationOn(float) { praiseAllowed_ = true; }

// --- the bar and the lists ---

void DressUp::menuAction(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    Log::write("%d", tag);
    if (tag >= kDress && tag <= kShoes) {
        openCategory(tag);
        return;
    }
    switch (tag) {
        case kDoneTag:
            finish();
            break;
        case kMenuTag:
            MiniGameFrame::backToChooser(this);
            AudioEngine::shared().playEffect(kClick, false);
            break;
        case kShareTag:
            share();
            break;
        default:
            break;
    }
}

// The player's way to open a list; scroll_once_helper is the automatic one. Neither the flags nor
// the lists change if the category is already open.
void DressUp::openCategory(int category) {
    const CategoryRow& c = rowOf(category);
    CategoryNodes& n = nodes(category);
    AudioEngine& audio = AudioEngine::shared();
    // A tap while this list is still sliding is dropped before any sound, so the slide can't
    // restart from the bottom halfway through.
    if (n.list->numberOfRunningActions() > 0) return;
    const bool voiceDue = !n.firstOpeningDone;
    // Stops the previous category's prompt so that two voices don't overlap, and keeps the new id
    // so that the next prompt or praise can stop this one.
    auto playVoice = [&] {
        n.firstOpeningDone = true;
        audio.stopEffect(voiceId_);
        voiceId_ = audio.playEffect(c.firstVoice, false);
    };
    // The dress prompts before its click and stays silent when open; the
    // others click first, even when their list is already open.
    if (category == kDress) {
        // The automatic opening sets open but not firstOpeningDone. The dress prompt is therefore
        // heard when the player first comes back to the dress from another list.
        if (n.open) return;
        if (voiceDue) playVoice();
        audio.playEffect(kClick, false);
    } else {
        audio.playEffect(kClick, false);
        if (n.open) return;
        if (voiceDue) playVoice();
    }
    // Clearing all flags first keeps at most one category open.
    for (CategoryNodes& other : categories_) other.open = false;
    n.open = true;

    for (CategoryNodes& other : categories_) {
        // The previous button pulses forever and may be caught mid-turn, so it is stopped and put
        // back upright at full size. Resetting the angle also lets the next spin start from 0, as
        // its end is a fixed 720.
        other.button->stopAllActions();
        other.button->setRotation(0);
        other.button->setScale(1);
    }
    spinButton(category,
               Sequence::create(ScaleTo::create(1.0f, 0.95f), ScaleTo::create(1.0f, 1), nullptr));

    // Hides the list shown so far; slideIn shows its own list but doesn't hide the others.
    beforeCallingScroll();
    DressupTag = c.viewTag;
    slideIn(category);
}

// Runs a 0.75 s flourish and the endless pulse side by side. The caller must have stopped the
// button's actions first, or an older pulse would go on beneath the new one.
void DressUp::spinButton(int category, ActionInterval* pulse) {
    MenuItemImage* button = nodes(category).button;
    button->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.25f, 0.95f), RotateTo::create(0.25f, 720), nullptr),
        ScaleTo::create(0.5f, 1), nullptr));
    button->runAction(RepeatForever::create(pulse));
}

// Expects the other lists to be hidden already. For the dress, the list climbs from -1200 to 615,
// which is 1815 units in 1.3 s.
void DressUp::slideIn(int category) {
    const CategoryRow& c = rowOf(category);
    CategoryNodes& n = nodes(category);
    n.view->setVisible(true);
    n.view->setTouchEnabled(true);
    if (category == kDress) n.view->setContentSize(Size(kContainerWidth, c.contentHeight));
    const float x = n.list->getPositionX();
    n.list->setPosition(x, kSlideStartY);
    n.list->runAction(MoveTo::create(kSlideSeconds, Point(x, c.openY)));
    // Undoes the scrolling of an earlier visit, so the list always opens at the same place.
    n.view->setContentOffset(Point(0, 0));
    n.list->setTouchEnabled(false);
    openCategory_ = category;
    // Restarts the wait. If hair is opened 1 s after the dress, an unlock left over from the dress
    // would free the hair list after 0.4 s, while it is still moving.
    unschedule(timerSelector(&DressUp::checkTouch));
    scheduleOnce(timerSelector(&DressUp::checkTouch), kUnlockDelay);
}

// Leaves the open flags and the lists' own touch setting alone; callers handle those.
void DressUp::beforeCallingScroll() {
    for (CategoryNodes& n : categories_) {
        n.view->setVisible(false);
        n.view->setTouchEnabled(false);
    }
}

void DressUp::scroll_once_helper() {
    // Done may come before the list: the finished screen stays clear.
    if (finished_) return;
    setTouchEnabled(true);
    for (CategoryNodes& n : categories_) {
        n.button->stopAllActions();
        n.button->setScale(1);
    }
    spinButton(kDress,
               Sequence::create(ScaleTo::create(0.25f, 0.95f), ScaleTo::create(0.5f, 1), nullptr));
    for (CategoryNodes& n : categories_) n.open = false;
    nodes(kDress).open = true;
    beforeCallingScroll();
    // Not the player's opening: no click, no prompt, DressupTag as it is.
    slideIn(kDress);
}

// --- choosing ---

void DressUp::Dress_Thumb_Panel_Touch(Ref* sender) { thumbTapped(kDress, sender); }
void DressUp::Hair_Thumb_Panel_Touch(Ref* sender) { thumbTapped(kHair, sender); }
void DressUp::necklace_Thumb_Panel_Touch(Ref* sender) { thumbTapped(kNecklace, sender); }
void DressUp::hairBand_Thumb_Panel_Touch(Ref* sender) { thumbTapped(kHairBand, sender); }
void DressUp::shoes_Thumb_Panel_Touch(Ref* sender) { thumbTapped(kShoes, sender); }

// Picks and removals both come here. The shared value is changed before wear runs, so the sprite
// and the remembered outfit agree.
void DressUp::thumbTapped(int category, Ref* sender) {
    auto* thumb = dynamic_cast<Node*>(sender);
    if (!thumb) return;
    const CategoryRow& c = rowOf(category);
    const int tag = thumb->getTag();
    Log::write("%d", tag);
    // Set for a removal too: any tap in a list counts towards the done button's pulse.
    nodes(category).picked = true;
    // Has to be set before Particle, which reads it to place the sparkle.
    particlePlace_ = c.particlePlace;
    const int item = tag - kThumbTagBase;
    // Tapping the worn item takes it off. With shoes 4 on, tag 1004 gives item 4, so shoesValue
    // drops to 1, wear shows pair 1, and since 1 is not above 1 the take-off sound plays. Tag 1006
    // would give 6, with a sparkle and a bouncing thumbnail.
    if (*c.value == item) {
        *c.value = c.offValue;
    } else {
        Particle();
        *c.value = item;
    }
    wear(category, *c.value);
    if (*c.value > c.offValue) {
        thumb->runAction(
            Sequence::create(ScaleTo::create(0.25f, 0.7f), ScaleTo::create(0.25f, 1), nullptr));
    } else {
        AudioEngine::shared().playEffect(kTakeOff, false);
    }
}

// Taking off differs by category: the necklace and hair band are hidden, while dress 0, shoes 1
// and hair style 0 are pictures of their own. Other category numbers do nothing.
void DressUp::wear(int category, int value) {
    switch (category) {
        case kDress:
            showPicture(dress_, numbered("dressup dress in use%d.png", value));
            break;
        case kHair:
            wearHair(value);
            break;
        case kNecklace:
            necklace_->setVisible(value != 0);
            if (value != 0) showPicture(necklace_, numbered("dressup_necklace_inuse%d.png", value));
            break;
        case kHairBand:
            hairBand_->setVisible(value != 0);
            if (value != 0) showPicture(hairBand_, numbered("Hair_band_inuse%d.png", value));
            break;
        case kShoes:
            showPicture(shoes_, numbered("dressup Shoes in use%d.png", value));
            break;
        default:
            break;
    }
}

void DressUp::wearHair(int style) {
    // Guards the two tables of 11 entries indexed below. Only the local copy falls back to 0;
    // hair_value keeps what it had.
    if (style < 0 || style >= kHairStyles) {
        Log::write("DressUp: hair style %d unknown, style 0 shown", style);
        style = 0;
    }
    showPicture(frontHair_, numbered("Dressup_Front_hair_%d.png", style));
    frontHair_->setPosition(kFrontHairAt[style]);
    backHair_->setVisible(backHairTable_[style]);
    // A style such as 4 has no back hair, so the sprite is hidden and no picture is asked for.
    if (backHairTable_[style]) showPicture(backHair_, numbered("Dressup_back_hair_%d.png", style));
}

void DressUp::Particle() {
    ParticleSystem* sparkle = ParticleSystem::create("Tool_Completion_Particle.plist");
    Appreciation();
    AudioEngine::shared().playEffect(kSparkle, false);
    sparkle->setScale(1);
    addChild(sparkle, 20);
    // Any other place leaves the sparkle at its default position.
    if (particlePlace_ >= 1 && particlePlace_ <= kCategories)
        sparkle->setPosition(kSparkleAt[particlePlace_ - 1]);
}

// At most one praise per lock, however fast the picks come; the sparkle and its sound still play
// for each. Its id isn't stored, so a prompt that follows doesn't stop it.
void DressUp::Appreciation() {
    if (!praiseAllowed_) return;
    praiseAllowed_ = false;
    scheduleOnce(timerSelector(&DressUp::makeAppreciationOn), kPraiseLock);
    AudioEngine& audio = AudioEngine::shared();
    audio.stopEffect(voiceId_);
    audio.playEffect(kPraise[arc4random() % 9], false);
}

// --- the finish ---

void DressUp::finish() {
    ParticleSystem* burst = ParticleSystem::create("PhaseCompleteParticle.plist");
    burst->setScale(1);
    addChild(burst);
    burst->setPosition(512, 384);
    reorderChild(burst, 100);
    AudioEngine& audio = AudioEngine::shared();
    audio.playEffect(kSparkle, false);
    audio.playEffect(kClick, false);

    settingsOverlay_->setVisible(false);
    settingsOverlay_->SettingHide();
    settingsOverlay_->setTouchEnabled(false);

    // The pulse must stop first, or it would scale the button up again.
    done_->stopAllActions();
    done_->setScale(0);
    doneMenu_->setScale(0);
    for (CategoryNodes& n : categories_) n.barMenu->setScale(0);
    sidePanel_->setScale(0);
    menuButton_->setScale(1);
    shareButton_->setScale(1);
    beforeCallingScroll();

    // A list still due to open or unlock would come back onto the finished
    // screen, to be picked from and shared.
    finished_ = true;
    unschedule(timerSelector(&DressUp::scrollOnce));
    unschedule(timerSelector(&DressUp::checkTouch));
}

void DressUp::share() {
    AudioEngine& audio = AudioEngine::shared();
    audio.playEffect(kClick, false);
    audio.playEffect(kClick, false);
    // Passes the two menus that are still on screen along with the layer.
    SettingPanel::shareScreenshotOf(this, {menuMenu_, shareMenu_});
    setVisible(true);
}

void DressUp::backKeyPressed() { MiniGameFrame::backToChooser(this); }

// --- the eyes ---

void DressUp::noteTouch(const TouchSet& touches) { touchPoint_ = firstLocation(this, touches); }

void DressUp::touchesBegan(const TouchSet& touches) {
    if (touches.empty() || !touches.front()) return;
    noteTouch(touches);
    leftEyeball_->stopAllActions();
    rightEyeball_->stopAllActions();
    upperHair_->stopAllActions();
    followFinger();
}

void DressUp::touchesMoved(const TouchSet& touches) {
    if (touches.empty() || !touches.front()) return;
    noteTouch(touches);
    // Worked out for the log only; the eyes follow the point in the layer's coordinates.
    const Point onFace = face_->convertToNodeSpace(convertToWorldSpace(touchPoint_));
    Log::write("x=%f  y= %f", onFace.x, onFace.y);
    followFinger();
}

void DressUp::touchesEnded(const TouchSet& touches) {
    if (touches.empty() || !touches.front()) return;
    noteTouch(touches);
    // Lifting the finger brings the eyes back to rest wherever it was, even over a list.
    StopEyeRotation();
    Log::write("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint_.x, touchPoint_.y);
}

// A lost finger lets the eyes rest as a lifted one does.
void DressUp::touchesCancelled(const TouchSet& touches) {
    if (touches.empty() || !touches.front()) return;
    noteTouch(touches);
    StopEyeRotation();
}

// A finger over those areas leaves the eyes where they last were; it doesn't send them back to
// rest.
void DressUp::followFinger() {
    // The lists and their panel take the finger, shown or not.
    for (const CategoryNodes& n : categories_)
        if (n.view->boundingBox().containsPoint(touchPoint_)) return;
    if (sidePanel_->boundingBox().containsPoint(touchPoint_)) return;
    DoEyeRotation();
}

void DressUp::DoEyeRotation() {
    // A touch at (584, 742) is (200, 200) from the centre, so the pull is (3, 3) and the left
    // eyeball goes to (86, 106). Adding the same pull to both rest points keeps the eyes parallel,
    // and starting from rest each time keeps moves from adding up.
    const Point pull = (touchPoint_ - kEyeCentre) * kEyeFollow;
    leftEyeball_->setPosition(kLeftEyeRest + pull);
    rightEyeball_->setPosition(kRightEyeRest + pull);
}

void DressUp::StopEyeRotation() {
    leftEyeball_->setPosition(kLeftEyeRest);
    rightEyeball_->setPosition(kRightEyeRest);
}
