/*
 * Lays out the tools, bottles and page buttons, and turns the end of a touch into a page step, a
 * new choice or a putting away. A choice starts with ResetAllFlag, which brings everything home
 * and clears the active tool, then sets the new item wobbling, and ends with Check_Shadow. Running
 * actions double as the mark of the chosen item: while it wobbles it takes no tap and has no
 * shadow. Sprites are children of the salon, whose flags and in-hand sprites are changed here too.
 */
#include "hairsalon/ToolPanel.h"

#include "hairsalon/HairSalon.h"
#include "kestrel/Actions.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Log.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Sprite.h"
#include "kestrel/SpriteBatchNode.h"

using namespace kestrel;

namespace {
// A tool's picture and its resting place. The row number is also the SalonTool value, since
// selection casts the index straight to that type, so rows cannot be reordered alone.
struct ToolEntry {
    const char* picture;
    Point home;
};
// In SalonTool order.
constexpr ToolEntry kTools[ToolPanel::kToolCount] = {
    {"Panel_ShampooBottle.png", {93.58f, 214.61f}},
    {"Panel_Towel.png", {413.99f, 112}},
    {"Panel_Shower.png", {741.42f, 159}},
    {"Panel_Hairoil.png", {113, 187}},
    {"Panel_Comb.png", {370, 175}},
    {"Panel_Dryer.png", {645, 175}},
    {"Panel_Scissor.png", {150, 165}},
    {"Panel_Trimmer.png", {400, 165}},
    {"Panel_Straightner.png", {175, 175}},
    {"Panel_Curlytool.png", {417, 190}},
    {"Panel_SoftCurly.png", {627, 190}},
    {"ToolRazor.png", {627, 165}},
};
constexpr int kShower = static_cast<int>(SalonTool::Shower);

constexpr Color3 BottleColors[ToolPanel::kBottleCount] = {
    {26, 159, 202}, {6, 68, 185}, {65, 0, 112},  {76, 231, 41},  {255, 240, 205}, {255, 0, 0},
    {251, 81, 0},   {10, 10, 10}, {219, 0, 168}, {204, 253, 76}, {60, 14, 8},     {250, 222, 130},
};
constexpr float kBottleX0 = 93, kBottleStep = 115, kBottleY = 155;
constexpr float kBottleScale = 0.75f;

// The items of a page; the first is selected when the page comes up.
struct PageEntry {
    // Tells whether items index the bottles or the tools.
    bool bottles;
    int items[6];
    // Rows shorter than six are filled up with zeros, and 0 is a real item, so loops have to stop
    // at count.
    int count;
};
constexpr PageEntry kPages[ToolPanel::kPageCount] = {
    {false, {0, 1, 2}, 3},  {false, {3, 4, 5}, 3},         {false, {6, 7, 11}, 3},
    {false, {8, 9, 10}, 3}, {true, {0, 1, 2, 3, 4, 5}, 6}, {true, {6, 7, 8, 9, 10, 11}, 6},
};

constexpr Point kNextButtonAt(736, 270);
constexpr Point kPrevButtonAt(30, 270);
constexpr Point kBarAt(384, 50);
constexpr float kBarScale = 2;  // the window factor plus one
constexpr Point kRestAnchor(0.5f, 0.5f);
constexpr Point kLiftedAnchor(0.5f, 0.3f);
constexpr Point kShowerAnchor(0.7f, 0.85f);
constexpr float kLiftSeconds = 0.3f;
constexpr float kShowerLift = 35;
constexpr float kWobbleSeconds = 1, kWobbleDegrees = 10;
constexpr float kPulseSeconds = 0.15f, kPulseScale = 0.9f;
const char* const kTapSound = "tap button.mp3";
const char* const kShadowPicture = "Panel_Tool_Shadow.png";

// The wobble repeats forever, so a selected item is not at rest until its actions are stopped.
bool atRest(const Sprite* item) { return item->numberOfRunningActions() == 0; }
// Hidden items keep their place and box, and both bottle pages use the same six places, so without
// the visibility test a tap could choose something from another page.
bool takesTap(const Sprite* item, Point point) {
    return item->boundingBox().containsPoint(point) && atRest(item) && item->isVisible();
}
// Counts from where the item is now, not from its home. Callers reset the panel first, or repeated
// lifts would add up.
Point liftedBy(const Sprite* item, float dy) {
    return Point(item->getPositionX(), item->getPositionY() + dy);
}
}  // namespace

Point ToolPanel::toolHome(int index) { return kTools[index].home; }
Point ToolPanel::bottleHome(int index) {
    // The two bottle pages share one row of places: bottle 1 and bottle 7 both stand at x 208 (93
    // + 115), and bottle 5 at 668.
    return Point(kBottleX0 + kBottleStep * float(index % 6), kBottleY);
}
Color3 ToolPanel::bottleColor(int index) { return BottleColors[index]; }
const char* ToolPanel::toolPicture(int index) { return kTools[index].picture; }

void ToolPanel::addBar() {
    Bar = Sprite::create("Tool_Panel.png");
    Bar->setPosition(kBarAt);
    Bar->setScale(kBarScale);
    salon_.addChild(Bar, kBarZ);
}

void ToolPanel::addPageButtons() {
    NextButton = Sprite::create("Next_Button.png");
    NextButton->setPosition(kNextButtonAt);
    salon_.addChild(NextButton, kButtonZ);
    PrevButton = Sprite::create("Prev_Button.png");
    PrevButton->setPosition(kPrevButtonAt);
    salon_.addChild(PrevButton, kButtonZ);
}

void ToolPanel::addToolsAndShadows() {
    for (int k = 0; k < kToolCount; ++k) {
        ToolShadows[k] = Sprite::create(kShadowPicture);
        ToolShadows[k]->setPosition(ToolPanel::kHitProbePark);
        ToolShadows[k]->setVisible(false);
        salon_.addChild(ToolShadows[k], kShadowZ);
    }
    for (int k = 0; k < kToolCount; ++k) {
        Tools[k] = Sprite::create(kTools[k].picture);
        Tools[k]->setPosition(kTools[k].home);
        if (k == kShower) Tools[k]->setAnchorPoint(kShowerAnchor);
        // Works because the first page holds tools 0, 1 and 2. If that page listed other tools,
        // its items would have to be looked up here as showPage does.
        Tools[k]->setVisible(k < kPages[0].count);
        salon_.addChild(Tools[k], kItemZ);
    }
}

void ToolPanel::addBottles() {
    for (int k = 0; k < kBottleCount; ++k) {
        BottleShadows[k] = Sprite::create(kShadowPicture);
        BottleShadows[k]->setVisible(false);
        salon_.addChild(BottleShadows[k], kItemZ);
        // Both parts share a z, and Part1 is added second so that it is drawn over Part2.
        BottlePart2[k] = Sprite::create("Color_Bottle_Part2.png");
        BottlePart1[k] = Sprite::create("Color_Bottle_Part1.png");
        for (Sprite* part : {BottlePart2[k], BottlePart1[k]}) {
            part->setPosition(bottleHome(k));
            part->setScale(kBottleScale);
            part->setVisible(false);
            salon_.addChild(part, kItemZ);
        }
    }
    // Only Part2 is tinted. The selection reads CurrentColor back from this tint, so the bottle's
    // look and the dye it gives stay the same.
    for (int k = 0; k < kBottleCount; ++k) BottlePart2[k]->setColor(BottleColors[k]);
}

// Swings between 10 degrees either side of upright. It has no end of its own; ResetAllFlag stops
// it and sets the rotation back to 0.
void ToolPanel::wobble(Sprite* item) {
    item->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(kWobbleSeconds, -kWobbleDegrees),
                                               RotateTo::create(kWobbleSeconds, kWobbleDegrees))));
}

// Expects ResetAllFlag to have run, as it neither stops the former tool nor brings it home. It
// sets the lifted anchor without an exception for the shower, whose own anchor ResetAllFlag would
// not restore, so the shower should not be the first item of a page.
void ToolPanel::autoSelectTool(int index) {
    Sprite* item = Tools[index];
    activeTool_ = static_cast<SalonTool>(index);
    wobble(item);
    item->runAction(MoveTo::create(kLiftSeconds, liftedBy(item, 1)));
    // The position now holds a lower point of the picture, so the picture itself rises by a fifth
    // of its height: 20 units for one 100 units tall.
    item->setAnchorPoint(kLiftedAnchor);
}

void ToolPanel::autoSelectBottle(int index) {
    activeTool_ = SalonTool::Color;
    // Both parts get the same actions and anchor, or the bottle would come apart.
    for (Sprite* part : {BottlePart2[index], BottlePart1[index]}) {
        wobble(part);
        part->runAction(MoveTo::create(kLiftSeconds, liftedBy(part, 1)));
        part->setAnchorPoint(kLiftedAnchor);
    }
    CurrentColor = BottlePart2[index]->getColor();
}

void ToolPanel::parkInHand() {
    salon_.ShampooHand->setPosition(kShampooHandPark);
    salon_.TowelOnFace->setPosition(kTowelPark);
    salon_.ShowerHead->setPosition(kShowerHeadPark);
    salon_.ShowerParticle->setPosition(kShowerParticlePark);
    salon_.DryerParticle->setPosition(kDryerParticlePark);
    salon_.OilParticle->setPosition(kOilParticlePark);
}

// Brings the panel to a state with nothing chosen. Which items are visible is left alone; that is
// for showPage to decide.
void ToolPanel::ResetAllFlag() {
    salon_.stopAllEffects();

    Sprite* hand = salon_.HintHand;
    // Stopping a hint halfway skips the Hide at its end, so the hand has to be hidden by hand
    // below.
    hand->stopAllActions();
    hand->setPosition(kHintHandPark);
    hand->setVisible(false);
    salon_.HintArmed = true;

    parkInHand();

    for (int k = 0; k < kToolCount; ++k) {
        // Actions stop before the rotation and position are set; a wobble or lift still running
        // would overwrite both.
        Tools[k]->stopAllActions();
        Tools[k]->setRotation(0);
        Tools[k]->setPosition(kTools[k].home);
        // The shower is held by its own anchor on the panel as well, so it is left out here and in
        // tapTool.
        if (k != kShower) Tools[k]->setAnchorPoint(kRestAnchor);
        const float half = Tools[k]->getContentSize().height / 2;
        // Sets the shadow half a picture height below the tool's home: a tool 100 units tall with
        // its home at y 175 has its shadow at y 125.
        ToolShadows[k]->setPosition(kTools[k].home.x, kTools[k].home.y - half);
    }
    for (int k = 0; k < kBottleCount; ++k) {
        for (Sprite* part : {BottlePart2[k], BottlePart1[k]}) {
            part->stopAllActions();
            part->setPosition(bottleHome(k));
            part->setAnchorPoint(kRestAnchor);
            part->setRotation(0);
        }
        const float half = BottlePart1[k]->getContentSize().height / 2;
        BottleShadows[k]->setPosition(bottleHome(k).x, kBottleY - half);
    }
    // Callers that choose a tool must set activeTool_ after this call, not before.
    activeTool_ = SalonTool::None;
}

// Derives every shadow afresh from visibility and running actions, so it belongs after both have
// been changed.
void ToolPanel::Check_Shadow() {
    for (int k = 0; k < kToolCount; ++k)
        ToolShadows[k]->setVisible(Tools[k]->isVisible() && atRest(Tools[k]));
    for (int k = 0; k < kBottleCount; ++k)
        BottleShadows[k]->setVisible(BottlePart2[k]->isVisible() && atRest(BottlePart2[k]));
}

// Strands still moving under their own actions halt where they are when the touch ends or is
// cancelled.
void ToolPanel::stopStrandActions() {
    HairStrands& strands = salon_.strands_;
    strands.forEachBack([](const HairStrands::Strand& strand) { strand.sprite->stopAllActions(); });
    strands.forEachFront(
        [](const HairStrands::Strand& strand) { strand.sprite->stopAllActions(); });
}

void ToolPanel::touchEnded(Point point) {
    KLOG("ccp(%0.2f*POSX, %0.2f*POSY);", point.x, point.y);
    stopStrandActions();
    // A touch during which a tool worked never chooses anything.
    const bool tapsPanel = !salon_.ToolApplied;
    // The page limits are kept here: stepPage itself does not check them, and showPage would index
    // outside kPages.
    if (tapsPanel && ToolPage < kPageCount && takesTap(NextButton, point)) return stepPage(+1);
    if (tapsPanel && ToolPage > 1 && takesTap(PrevButton, point)) return stepPage(-1);
    // The first match wins and returns. A tap on the item already chosen matches nothing, since
    // that item is wobbling, and falls through to putAway with the choice unchanged.
    if (tapsPanel) {
        for (int k = 0; k < kToolCount; ++k)
            if (takesTap(Tools[k], point)) return tapTool(k);
        for (int k = 0; k < kBottleCount; ++k)
            if (takesTap(BottlePart2[k], point)) return tapBottle(k);
    }
    putAway();
}

void ToolPanel::touchCancelled() {
    stopStrandActions();
    putAway();
}

// Ends the use of a tool but not its selection: activeTool_ stays, so the next touch can go on
// with the same tool. Clearing ToolApplied lets a later touch choose from the panel again.
void ToolPanel::putAway() {
    parkInHand();
    salon_.ToolApplied = false;
    salon_.ToolSoundReady = true;
    salon_.stopAllEffects();
    salon_.HitProbe->setScale(1);
    salon_.HitProbe->setPosition(kHitProbePark);
}

void ToolPanel::stepPage(int by) {
    ResetAllFlag();
    // Played after ResetAllFlag, which stops all effects and would cut the tap sound off.
    AudioEngine::shared().playEffect(kTapSound, false);
    salon_.removeBubbles(nullptr);
    salon_.removeDrops(nullptr);
    Sprite* pressed = by > 0 ? NextButton : PrevButton;
    // For the 0.3 seconds of this pulse the button is not at rest, so a second quick tap on it
    // does not turn another page.
    pressed->runAction(Sequence::create(ScaleTo::create(kPulseSeconds, kPulseScale),
                                        ScaleTo::create(kPulseSeconds, 1)));
    (by > 0 ? PrevButton : NextButton)->setVisible(true);
    // The opposite button is shown first, and the ends are handled below. Going from page 6 to 5
    // brings the next button back; going from 5 to 6 hides it.
    ToolPage += by;
    showPage(ToolPage);
    if (ToolPage == kPageCount) NextButton->setVisible(false);
    if (ToolPage == 1) PrevButton->setVisible(false);
    Check_Shadow();
}

void ToolPanel::showPage(int page) {
    for (Sprite* item : Tools) item->setVisible(false);
    for (int k = 0; k < kBottleCount; ++k) {
        BottlePart2[k]->setVisible(false);
        BottlePart1[k]->setVisible(false);
    }
    // Pages count from 1 and the table from 0: page 3 reads entry 2, shows tools 6, 7 and 11, and
    // selects tool 6.
    const PageEntry& entry = kPages[page - 1];
    for (int i = 0; i < entry.count; ++i) {
        const int k = entry.items[i];
        if (entry.bottles) {
            BottlePart2[k]->setVisible(true);
            BottlePart1[k]->setVisible(true);
        } else {
            Tools[k]->setVisible(true);
        }
    }
    if (entry.bottles)
        autoSelectBottle(entry.items[0]);
    else
        autoSelectTool(entry.items[0]);
}

void ToolPanel::tapTool(int index) {
    ResetAllFlag();
    AudioEngine::shared().playEffect(kTapSound, false);
    activeTool_ = static_cast<SalonTool>(index);
    Sprite* item = Tools[index];
    wobble(item);
    item->runAction(MoveTo::create(kLiftSeconds, liftedBy(item, 1)));
    item->setRotation(0);
    ToolShadows[index]->setVisible(false);
    // The shower keeps its anchor, so the shift of the picture that lifts the other tools is
    // missing. It is given a higher target instead, from its home at y 159 to y 194.
    if (index == kShower)
        item->runAction(MoveTo::create(kLiftSeconds, liftedBy(item, kShowerLift)));
    else
        item->setAnchorPoint(kLiftedAnchor);
    Check_Shadow();
}

// Unlike autoSelectBottle this starts no move; the change of anchor alone raises the bottle.
void ToolPanel::tapBottle(int index) {
    ResetAllFlag();
    AudioEngine::shared().playEffect(kTapSound, false);
    for (Sprite* part : {BottlePart2[index], BottlePart1[index]}) wobble(part);
    activeTool_ = SalonTool::Color;
    CurrentColor = BottlePart2[index]->getColor();
    for (Sprite* part : {BottlePart2[index], BottlePart1[index]}) {
        part->setRotation(0);
        part->setAnchorPoint(kLiftedAnchor);
    }
    BottleShadows[index]->setVisible(false);
    // Runs once the wobble has started, so the chosen bottle stays without a shadow while the
    // others on the page get theirs back.
    Check_Shadow();
}
