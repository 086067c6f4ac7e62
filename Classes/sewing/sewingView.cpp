/*
 * Sets up the sewing scene from one constant table and decides when its game begins. init adds the
 * settings overlay, then either puts up the instruction popup or schedules start_game, and last
 * fills w_, the node set shared with the base classes. With the popup up, gameState_ stays
 * kBeforeStart until a touch on the close sprite or the back key leads to closeHint. Both routes
 * end in start_game, which sets hands and cloth moving and leaves the rest to timers on this
 * layer. The global phase4_hint carries the choice of route from one scene to the next.
 */
#include "sewing/sewingView.h"

#include "kestrel/AudioEngine.h"
#include "kestrel/Label.h"
#include "kestrel/Menu.h"
#include "kestrel/ProgressTimer.h"
#include "kestrel/Repeat.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Scene.h"
#include "kestrel/SkeletonAnimation.h"
#include "kestrel/Sprite.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/MiniGameFrame.h"
#include "shell/SceneChange.h"
#include "shell/SettingPanel.h"
#include "shell/ZulMultiLanguageString.h"
#include "shell/demoClass.h"

using namespace kestrel;

namespace {

using Workshop = SewingTeacher::Workshop;

constexpr float kBackKeyDelay = 1.3f;
constexpr float kBackKeyAfterHint = 1;
constexpr float kStartDelay = 0.2f;
// Equal to kHintCloseSeconds, so start_game comes as the popup finishes shrinking. The delays used
// in start_game count from there: the first cycle and the welcome sound come about 1.5 s after the
// close and the clock about 2 s after it, against 1.2 s and 1.7 s after init when there is no
// popup.
constexpr float kStartAfterHint = 0.5f;
constexpr float kHintCloseSeconds = 0.5f;
constexpr float kWelcomeDelay = 1;
constexpr float kClockDelay = 1.5f;
constexpr float kFirstCycleDelay = 1;
// Shorter than a frame at 60 per second (about 0.017 s), so the interval does not hold the end
// check back.
constexpr float kEndCheckEvery = 0.01f;
constexpr float kExpressionEvery = 4;
constexpr float kFirstExpression = 3;
constexpr Point kCentre(384, 512);
constexpr Point kHintCloseAt(718, 971);

enum class Kind { Sprite, Skeleton, Clock, TopBar, DressFill, Popup };
enum class Start { Shown, Hidden, ScaledToZero };

// One element of the workshop, added in table order.
struct Piece {
    Kind kind;
    // Read according to kind: a picture file for sprites, bars and popup panels, the file name
    // without its ending for skeletons, and the font name for the clock.
    const char* content;
    Point at;
    int z;
    Start start;
    // The slot of w_ that receives the node. Sprites and popups set this one, skeletons the next;
    // for the clock and the two bars both are null, because buildWorkshop names their slots
    // itself.
    Sprite* Workshop::*sprite;
    SkeletonAnimation* Workshop::*skeleton;
    const char* animation;  // skeletons: set looping at build
    float scale;
    float timeScale;
    // It is -1 for every kind but Popup, and only the popup branch of buildWorkshop uses it as an
    // index.
    int popup;  // the row of kPopupTexts
};

constexpr Piece sprite(const char* name, Point at, int z, Start start, Sprite* Workshop::*member) {
    return {Kind::Sprite, name, at, z, start, member, nullptr, nullptr, 1, 1, -1};
}
constexpr Piece skeleton(const char* name, const char* animation, Point at, float scale,
                         float timeScale, int z, Start start,
                         SkeletonAnimation* Workshop::*member) {
    return {Kind::Skeleton, name, at, z, start, nullptr, member, animation, scale, timeScale, -1};
}
// Place, z and start are the same for the three results, so a row here differs only in its texts
// and in the slot that receives the panel.
constexpr Piece popup(int row, Sprite* Workshop::*member) {
    return {Kind::Popup, "popup-panel.png", kCentre, 50, Start::ScaledToZero,
            member,      nullptr,           nullptr, 1,  1,
            row};
}
constexpr Piece other(Kind kind, const char* content, Point at, int z) {
    return {kind, content, at, z, Start::Shown, nullptr, nullptr, nullptr, 1, 1, -1};
}

// The dress must stand before the DressFill row, because building the fill reads the size of
// w_.dress and adds the fill to it. The position in the DressFill row is not used; its z counts
// among the children of the dress.
constexpr Piece kWorkshop[] = {
    sprite("sewing_BG.png", kCentre, 0, Start::Shown, &Workshop::background),
    skeleton("Back_Side", "idal", Point(0, 0), 0.5f, 1, 5, Start::Hidden, &Workshop::awayFigure),
    sprite("sewing_Chair.png", Point(537, 365), 0, Start::Shown, &Workshop::chair),
    skeleton("Girl 2", "Sew", Point(503, 241), 0.8f, 0.5f, 5, Start::Shown, &Workshop::teacher),
    skeleton("Girl 1", "Sew", Point(503, 241), 0.8f, 1, 5, Start::Hidden, &Workshop::sewingGirl),
    skeleton("Girl 1", "Ideal", Point(200, 160), 0.8f, 1, 5, Start::Shown, &Workshop::idleGirl),
    sprite("hand_workt2.png", Point(389, 431), 50, Start::Shown, &Workshop::frontHand),
    sprite("hand_back.png", Point(422, 479), 0, Start::Shown, &Workshop::backHand),
    sprite("sewing_Status_Bar.png", Point(579, 970), 0, Start::Shown, &Workshop::statusBar),
    sprite("Machine_Object.png", Point(446, 378), 0, Start::Shown, &Workshop::machineObject),
    sprite("Table.png", Point(523, 285), 6, Start::Shown, &Workshop::table),
    other(Kind::Clock, "rial Rounded MT Bold", Point(459, 975), 30),
    sprite("sewing_button.png", Point(65, 177), 0, Start::Shown, &Workshop::sewButton),
    sprite("sewing_icon.png", Point(65, 177), 0, Start::Shown, &Workshop::sewIcon),
    sprite("sewing_icon_2.png", Point(65, 177), 0, Start::Hidden, &Workshop::sewingIcon),
    sprite("Machine.png", Point(514, 490), 6, Start::Shown, &Workshop::machine),
    sprite("machine1.png", Point(516, 375), 6, Start::Shown, &Workshop::needle),
    sprite("Hand.png", Point(633, 546), 6, Start::Shown, &Workshop::machineHand),
    other(Kind::TopBar, "loding.png", Point(610, 973), 0),
    sprite("sewing_machin-bubble.png", Point(637, 548), 10, Start::Hidden,
           &Workshop::machineBubble),
    sprite("sewing_Thinking_Bubble_1.png", Point(465, 830), 12, Start::Hidden,
           &Workshop::thinkingBubble1),
    sprite("sewing_Thinking_Bubble_2.png", Point(465, 830), 12, Start::Hidden,
           &Workshop::thinkingBubble2),
    sprite("sewing_dress_1.png", Point(376, 308), 10, Start::Shown, &Workshop::dress),
    other(Kind::DressFill, "sewing_dress_2.png", Point(0, 0), 10),
    sprite("Machine_Object.png", Point(415, 429), 10, Start::Shown, &Workshop::jumpingObject),
    popup(0, &Workshop::caughtPopup),
    popup(1, &Workshop::winPopup),
    popup(2, &Workshop::timeUpPopup),
    sprite("black-bg.png", kCentre, 30, Start::ScaledToZero, &Workshop::backdrop),
    sprite("phase_1_1.png", Point(391, 632), 1, Start::Hidden, &Workshop::effect),
    sprite("phase_1_1.png", Point(391, 732), 1, Start::Hidden, &Workshop::secondEffect),
    sprite("sewing_Shape.png", Point(637, 548), 10, Start::Hidden, &Workshop::warningShape),
    sprite("replay-button.png", Point(388, 389), 100, Start::ScaledToZero, &Workshop::replayButton),
};

// The two lines of each result popup: localisation keys as the game asks
// for them, and their sizes.
struct PopupText {
    const char* title;
    float titleSize;
    const char* line;
    float lineSize;
};
// The rows are picked by the numbers in kWorkshop: 0 caught, 1 won, 2 time up. Reordering them
// here alone would put the wrong words on a panel.
constexpr PopupText kPopupTexts[] = {
    {"Oh no!", 70, "You've been cauht!", 30},
    {"Well done!", 50, "The outfit is ruined!", 30},
    {"Oh no!", 80, "Time's up!", 30},
};
constexpr float kTitleRaise = 50;
constexpr float kLineDrop = 20;

// The label is a child of the panel, so its position is worked out from the panel's content size
// and not from the screen, and it takes part in the panel's scaling from zero.
Label* popupLabel(Sprite* panel, const char* key, float size, float dy) {
    Label* label = Label::create(ZulMultiLanguageString(key), "GROBOLD", size);
    label->setFontSize(size);
    label->setColor(Color3(255, 255, 255));
    const Size panelSize = panel->getContentSize();
    label->setPosition(panelSize.width / 2, panelSize.height / 2 + dy);
    panel->addChild(label);
    return label;
}

// The rate picks the axis along which the bar changes: (1, 0) for the top bar is x alone, (0, 1)
// for the dress fill is y alone. Both start empty at 0 percent.
ProgressTimer* bar(const char* picture, Point midpoint, Point rate) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::create(picture));
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint(midpoint);
    timer->setBarChangeRate(rate);
    timer->setPercentage(0);
    return timer;
}

// The two ways of being out of sight are undone differently: a Hidden node keeps its scale and
// needs setVisible(true), while a ScaledToZero node keeps its visible flag and needs a new scale.
// Scaling to zero also overwrites the scale from the table, so the skeletons, which have their own
// scales, use Hidden.
void applyStart(Node* node, Start start) {
    if (start == Start::Hidden) node->setVisible(false);
    if (start == Start::ScaledToZero) node->setScale(0);
}

}  // namespace

Scene* sewingView::scene() { return sceneWith<sewingView>(); }

// The constructor is protected; this compiles because the header makes createAutoreleased a
// friend.
sewingView* sewingView::create() { return createAutoreleased<sewingView>(); }

// The overlay goes with the scene; a newer sewing scene may hold the global
// by now, so only our own is let go.
sewingView::~sewingView() {
    // If init stopped before the overlay was made, settingsOverlay_ is still null and another
    // scene's overlay in the global stays untouched.
    if (setting_pane == settingsOverlay_) setting_pane = nullptr;
}

bool sewingView::init() {
    if (!Layer::init()) return false;

    GoogleAnalytics* analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics("VelvetineSewingView");
    demoClass::ZULPromotion_ShowHomeScreenPopup(false);
    setTouchEnabled(true);
    teacherPresent_ = true;
    barDirection_ = kBarIdle;

    // This has to come before the hint, since showHint switches off the menu of this overlay. The
    // global is set only once the overlay is known to exist.
    settingsOverlay_ = MiniGameFrame::addSettingsOverlay(this, kSettingsZ);
    if (!settingsOverlay_) return false;
    setting_pane = settingsOverlay_;

    if (phase4_hint == 1) {
        showHint();
    } else {
        // Without the popup the state is already kRunning during the 0.2 s before start_game runs.
        scheduleOnce(timerSelector(&sewingView::start_game), kStartDelay);
        gameState_ = kRunning;
    }
    scheduleOnce(timerSelector(&sewingView::start_key), kBackKeyDelay);
    // start_game works on the nodes in w_, yet it may be scheduled above: its timer cannot fire
    // until init has returned, and by then the nodes exist.
    buildWorkshop();
    schedule(timerSelector(&sewingView::girl2_Expression), kExpressionEvery, kRepeatForever,
             kFirstExpression);
    setAnchorPoint(Point(0.5f, 1.0f));
    return true;
}

void sewingView::buildWorkshop() {
    for (const Piece& piece : kWorkshop) {
        Node* node = nullptr;
        switch (piece.kind) {
            case Kind::Sprite:
            case Kind::Popup: {
                Sprite* s = Sprite::create(piece.content);
                // The member access binds tighter than the pointer-to-member operator, so this
                // stores into the slot of w_ that the row names.
                w_.*piece.sprite = s;
                node = s;
                if (piece.kind == Kind::Popup) {
                    const PopupText& text = kPopupTexts[piece.popup];
                    popupLabel(s, text.title, text.titleSize, kTitleRaise);
                    popupLabel(s, text.line, text.lineSize, -kLineDrop);
                }
                break;
            }
            case Kind::Skeleton: {
                // One name gives both files: "Girl 1" loads "Girl 1.json" and "Girl 1.atlas". That
                // pair serves two figures, the sewing girl with "Sew" and the idle girl with
                // "Ideal".
                const std::string name = piece.content;
                SkeletonAnimation* figure =
                    SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1);
                figure->setAnimation(0, piece.animation, true);
                figure->setScale(piece.scale);
                figure->setTimeScale(piece.timeScale);
                w_.*piece.skeleton = figure;
                node = figure;
                break;
            }
            case Kind::Clock:
                // The text matches the starting value of secondsLeft_, 60; the two must be changed
                // together.
                w_.clock = Label::create("60", piece.content, 40);
                node = w_.clock;
                break;
            case Kind::TopBar:
                w_.topBar = bar(piece.content, Point(0, 0), Point(1, 0));
                w_.topBar->setScale(0.87f, 1);
                node = w_.topBar;
                break;
            case Kind::DressFill: {
                // Inside the dress, so it swings with it.
                w_.dressFill = bar(piece.content, Point(0, 1), Point(0, 1));
                const Size dressSize = w_.dress->getContentSize();
                w_.dressFill->setPosition(dressSize.width / 2, dressSize.height / 2);
                w_.dress->addChild(w_.dressFill, piece.z);
                // Skips the shared steps below, which would place the fill by its table position
                // and add it to the layer although it already has the dress as its parent.
                continue;
            }
        }
        node->setPosition(piece.at);
        applyStart(node, piece.start);
        addChild(node, piece.z);
    }
    w_.thinkingBubble1->setFlipX(true);
    w_.thinkingBubble2->setFlipX(true);
}

void sewingView::showHint() {
    // While the popup is up the settings menu takes no touches; closeHint switches it on again, so
    // every way of closing the popup has to go through there.
    settingsOverlay_->getMenu()->setTouchEnabled(false);
    hint_ = Sprite::create("HINT.png");
    hint_->setPosition(kCentre);
    addChild(hint_, kHintZ);
    // The close sprite is a child of the layer and not of the popup, which is why closeHint has to
    // shrink it separately.
    hintClose_ = Sprite::create("PopUp_Close.png");
    hintClose_->setPosition(kHintCloseAt);
    hintClose_->setScale(1, ScaleY);
    addChild(hintClose_, kHintZ);
}

// Both tests are needed. closeHint leaves hint_ pointing to the shrunken sprite, so after closing
// only phase4_hint tells that the popup is gone; a scene that never showed it has a null hint_
// whatever the global says.
bool sewingView::hintOpen() const { return phase4_hint == 1 && hint_ != nullptr; }

// Both callers ask hintOpen first, because hint_ and hintClose_ are null when no popup was shown.
void sewingView::closeHint() {
    gameState_ = kRunning;
    hint_->runAction(ScaleTo::create(kHintCloseSeconds, 0));
    hintClose_->runAction(ScaleTo::create(kHintCloseSeconds, 0));
    scheduleOnce(timerSelector(&sewingView::start_game), kStartAfterHint);
    settingsOverlay_->getMenu()->setTouchEnabled(true);
    // Makes hintOpen false at once, while the sprites are still shrinking, so a second touch or
    // back key cannot schedule another start. The value outlives the scene: a later one starts
    // without the popup unless the global is set to 1 again.
    phase4_hint = 2;
}

void sewingView::touchesBegan(const TouchSet& touches) {
    if (!takeTouchPoint(touches)) return;
    if (hintOpen() && hintClose_->boundingBox().containsPoint(getTouchPoint())) {
        closeHint();
        AudioEngine::shared().playEffect("Other button.mp3", false);
    }
    // Reached by every touch that yields a point, including the one that has just closed the
    // popup; for that one gameState_ is already kRunning.
    replayOrPress();
}

void sewingView::backKeyPressed() {
    if (hintOpen()) {
        // With the popup up, the back key only closes it and stays in the scene. The key is then
        // switched off, and start_key is scheduled for a second later.
        closeHint();
        setBackKeyEnabled(false);
        scheduleOnce(timerSelector(&sewingView::start_key), kBackKeyAfterHint);
        return;
    }
    // The timers of the cycle, the play and this class all run on this layer, so this one call
    // stops them before the scene is left.
    unscheduleAllSelectors();
    MiniGameFrame::backToChooser(this);
}

// Runs once per scene, from whichever route scheduled it; a second run would add a second pair of
// endless swings to the hands.
void sewingView::start_game(float) {
    scheduleOnce(timerSelector(&sewingView::welcome_Sound), kWelcomeDelay);
    // Each swing ends on the hand's place in kWorkshop, so the hands set off without a jump: the
    // back hand moves 4 units, from x 422 to 418 and back, and the front hand 6, from 389 to 383
    // and back.
    w_.backHand->runAction(swingBetween(Point(418, 479), Point(422, 479)));
    w_.frontHand->runAction(swingBetween(Point(383, 431), Point(389, 431)));
    dress_proess();  // the cloth under the needle swings as it does whenever she sews
    scheduleOnce(timerSelector(&sewingView::time_mange), kClockDelay);
    scheduleOnce(timerSelector(&sewingView::rend_mange), kFirstCycleDelay);
    schedule(timerSelector(&sewingView::level_fail_and_level_complet), kEndCheckEvery);
    schedule(timerSelector(&sewingView::machine_animatioin), kBeatSeconds);
}

void sewingView::welcome_Sound(float) {
    AudioEngine::shared().playEffect("time to make a new dress.mp3", false);
}
