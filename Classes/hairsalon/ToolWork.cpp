/*
 * Turns a finger's drag into the work of the armed tool on the hair. touchBegan records where the
 * drag starts; touchMoved drops steps that are too short, finds the panel's armed mode in a table
 * and calls that mode's method through a member pointer. The method moves what is held in the hand
 * and then tests the strands against the finger or the hit probe. Results live in the strand
 * sprites themselves, as rotation, picture, colour, scale and visibility, so one tool picks up
 * where another left off. The probe, the tag counters and the sound and hint flags belong to the
 * salon and are shared between the methods.
 */
#include "hairsalon/ToolWork.h"

#include <math.h>

#include <cmath>

#include "hairsalon/HairSalon.h"
#include "kestrel/Actions.h"
#include "kestrel/Animation.h"
#include "kestrel/Arc4Random.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Log.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Sprite.h"
#include "kestrel/SpriteBatchNode.h"

using namespace kestrel;

namespace {
using Strand = HairStrands::Strand;

// Ties a mode to its method and sound. SalonTool::None has no row, so a drag with nothing armed
// matches nothing and starts neither work nor sound.
struct ModeEntry {
    SalonTool mode;
    void (ToolWork::*method)(Point);
    const char* sound;
    bool loop;
};
// Rows are found by mode, so their order does not matter. A new mode needs a row here or its drag
// does nothing. The razor is the one tool whose sound does not loop.
constexpr ModeEntry kModes[] = {
    {SalonTool::Shampoo, &ToolWork::Shampoo_Method, "shampoo rub.mp3", true},
    {SalonTool::Towel, &ToolWork::Towel_Method, "towel.mp3", true},
    {SalonTool::Shower, &ToolWork::Shower_Method, "shower.mp3", true},
    {SalonTool::Comb, &ToolWork::CombMethod, "comb.mp3", true},
    {SalonTool::Blower, &ToolWork::BlowerMethod, "blower.mp3", true},
    {SalonTool::Scissor, &ToolWork::SccisorMethod, "scissor cut.mp3", true},
    {SalonTool::Trimmer, &ToolWork::TrimmerMethod, "hair trimmer.mp3", true},
    {SalonTool::HairOil, &ToolWork::HairOilMethod, "hair restoration.mp3", true},
    {SalonTool::Straight, &ToolWork::StraightMethod, "hair straightener.mp3", true},
    {SalonTool::Curl, &ToolWork::CurlMethod, "hair design machine sound.mp3", true},
    {SalonTool::SoftCurl, &ToolWork::SoftCurlMethod, "hair design machine sound.mp3", true},
    {SalonTool::Color, &ToolWork::ColorMethod, "spray.mp3", true},
    {SalonTool::Razor, &ToolWork::RazorMethod, "razer.mp3", false},
};

constexpr float kDegreesPerRadian = 57.29578f;
constexpr double kDragDegreesPerRadian = 57.295780181884766;
// A front strand's z order under the dryer is this less its distance from the finger: 300 units
// away gives 1500.
constexpr float kDryerZBase = 1800;
constexpr float kShampooRightEdge = 700;
constexpr Point kShowerProbeOffset(-120, 11);
constexpr Point kShowerSprayOffset(-90, 115);
constexpr float kShowerProbeScale = 2;
constexpr float kRazorStubbleProbeScale = 3;
// Doubles as the mark of a rinsed strand: Shower_Method skips a strand whose rotation equals this
// value.
constexpr float kHangingDown = 180;
// At or below this vertical scale cutAt refuses to shorten a strand further.
constexpr float kShortestCut = 0.2f;
constexpr float kOilGrowth = 0.1f;
constexpr float kSplashSeconds = 0.15f;
constexpr float kPieceSeconds = 0.5f;
constexpr float kPieceFall = 100;

// 0 to 1, both included.
float unitInclusive() { return float(arc4random() / 4294967295.0); }
// 0 to 1, 1 excluded.
float unitExclusive() { return float(arc4random() / 4294967296.0); }
// A random time from 0.3 to 0.6 seconds, so that neighbouring bubbles and drops do not pulse in
// step.
float pulseSeconds() { return 0.3f + unitInclusive() * 0.3f; }

bool rootInPicture(const Sprite* strand) {
    const Size& size = strand->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(strand->getPosition());
}
}  // namespace

float ToolWork::changingAngleAccordingToCoordinateSystem(Point, Point, float angle) {
    return angle + 270;
}

// Gives the cut in the same measure as a strand's scaleY, because it divides by the unscaled
// picture height. A finger 57.8 units from the root of a picture 200 high gives 57 / 200 = 0.285.
// Past the picture's full length the result exceeds 1, and an empty picture gives 0 instead of a
// division by zero.
float ToolWork::cutFraction(const Sprite* strand, Point point) {
    const float height = strand->getContentSize().height;
    if (height <= 0) return 0;
    return std::trunc(strand->getPosition().distance(point)) / height;
}

void ToolWork::touchBegan(Point point) {
    TouchStartPoint = LastMovePoint = point;
    const SalonTool mode = salon_.panel_.activeTool();
    if (mode == SalonTool::Blower) {
        salon_.strands_.forEach([](const Strand& strand) {
            if (!HairStrands::isUnshaved(strand.sprite)) return;
            // Each strand gets its own frame time, from 0.05 to 0.2 seconds, so the hair flutters
            // unevenly.
            Animation* frames = Animation::create(
                {HairStrands::stillPicture(strand.style), HairStrands::secondPicture(strand.style)},
                0.05f + unitInclusive() * 0.15f);
            // This has no end of its own and is not stopped in this class, so it must be stopped
            // from outside when the drying ends.
            strand.sprite->runAction(RepeatForever::create(Animate::create(frames)));
        });
    } else if (mode == SalonTool::Comb) {
        salon_.HitProbe->setPosition(point);
    }
}

void ToolWork::touchMoved(Point point) {
    // LastMovePoint advances only on accepted steps, so slow movement adds up: points 4, 8 and 12
    // units along a line are dropped, dropped and then handled.
    if (LastMovePoint.distance(point) < kMoveStep) return;
    LastMovePoint = point;
    const SalonTool mode = salon_.panel_.activeTool();
    for (const ModeEntry& entry : kModes) {
        if (entry.mode != mode) continue;
        if (mode == SalonTool::Blower) {
            salon_.DryerParticle->setPosition(point);
            // The angle is copied from the front strand at index 1, hence the count check. It is
            // read before BlowerMethod runs, so it shows that strand's turn from the step before.
            if (salon_.strands_.frontCount() > 1)
                salon_.DryerParticle->setRotation(salon_.strands_.front(1)->getRotation());
        }
        (this->*entry.method)(point);
        salon_.ToolApplied = true;
        // Clearing the flag after the first start keeps later steps from stacking the same looping
        // sound.
        if (salon_.ToolSoundReady) {
            salon_.toolSound_ = AudioEngine::shared().playEffect(entry.sound, entry.loop);
            salon_.ToolSoundReady = false;
        }
        break;
    }
    if (salon_.ToolApplied) {
        salon_.HintArmed = false;
        // Stop the actions before parking the hand: a movement still running would pull it back
        // from the parking place.
        salon_.HintHand->stopAllActions();
        salon_.HintHand->setPosition(ToolPanel::kHintHandPark);
        salon_.HintHand->setVisible(false);
    }
}

// --- washing and drying ---

void ToolWork::addBubble(Point point) {
    SpriteBatchNode* batch = salon_.BubbleBatch;
    Sprite* bubble = Sprite::createWithTexture(batch->getTexture());
    bubble->setPosition(point);
    batch->addChild(bubble, 0, salon_.NextBubbleTag);
    // Starts at nothing, swells to 0.9 and then pulses between 0.7 and 0.9 until the bubble is
    // removed.
    bubble->setScale(0);
    const float grow = pulseSeconds();
    const float shrink = pulseSeconds();
    bubble->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(grow, 0.9f), ScaleTo::create(shrink, 0.7f))));
    ++salon_.NextBubbleTag;
}

// Puts the drop straight below the root, which fits a strand that Shower_Method has just turned to
// hang down. With the root at y 500, a height of 200 and a draw of 0.25, the drop sits at y 450.
void ToolWork::addDrop(const Sprite* strand) {
    SpriteBatchNode* batch = salon_.DropBatch;
    const Point root = strand->getPosition();
    const float along = unitExclusive() * strand->getContentSize().height;
    Sprite* drop = Sprite::createWithTexture(batch->getTexture());
    drop->setPosition(root.x, root.y - along);
    batch->addChild(drop, 0, salon_.NextDropTag);
    drop->setScale(0);
    const float grow = pulseSeconds();
    const float settle = pulseSeconds();
    const float size = unitExclusive();
    drop->runAction(Sequence::create(ScaleTo::create(grow, 0.9f), ScaleTo::create(settle, size)));
    ++salon_.NextDropTag;
}

void ToolWork::Shampoo_Method(Point point) {
    salon_.ShampooHand->setPosition(point);
    // Beyond this edge the hand still follows the finger but makes no bubbles.
    if (point.x >= kShampooRightEdge) return;
    HairStrands& strands = salon_.strands_;
    for (int k = 0; k < strands.frontCount(); ++k) {
        if (HairStrands::isHit(strands.front(k), point)) {
            addBubble(point);
            // One bubble per step is enough; going on would stack another for each overlapping
            // strand.
            return;
        }
    }
}

// Turns the touched strands towards the drag, measured from where the touch began. atan2 takes x
// first, so straight up is 0 and right is 90 degrees. A drag by (30, 30) gives 45, and a strand
// whose rotation and previousRotation are both 10 turns by 35 and ends at 45. Shaved and hidden
// strands stay as they are.
void ToolWork::dragDirectionRule(Point point) {
    const Point d = point - TouchStartPoint;
    const float angle = float(std::atan2(double(d.x), double(d.y)) * kDragDegreesPerRadian);
    HairStrands& strands = salon_.strands_;
    strands.forEach([&](const Strand& strand) {
        Sprite* s = strand.sprite;
        if (!HairStrands::isHit(s, point) || !s->isVisible() || !HairStrands::isUnshaved(s)) return;
        s->setRotation(s->getRotation() + (angle - strand.previousRotation));
        strands.SetPreviousRotation();
    });
}

void ToolWork::Towel_Method(Point point) {
    Sprite* towel = salon_.TowelOnFace;
    towel->setPosition(point);
    dragDirectionRule(point);
    // Read after the towel has moved, so that the wipe covers its new place.
    const Rect wipe = towel->boundingBox();
    salon_.removeBubbles(&wipe);
    salon_.removeDrops(&wipe);
}

void ToolWork::Shower_Method(Point point) {
    salon_.ShowerHead->setPosition(point);
    Sprite* probe = salon_.HitProbe;
    probe->setPosition(point + kShowerProbeOffset);
    probe->setScale(kShowerProbeScale);
    salon_.ShowerParticle->setPosition(point + kShowerSprayOffset);

    // The box depends on the position and the doubled scale set above, so it must be read after
    // both.
    const Rect reach = probe->boundingBox();
    salon_.removeBubbles(&reach);
    // One front and one back strand per move hangs down and may drip.
    auto rinseFirst = [&](bool front) {
        HairStrands& strands = salon_.strands_;
        const int count = front ? strands.frontCount() : strands.backCount();
        for (int k = 0; k < count; ++k) {
            Sprite* s = front ? strands.front(k) : strands.back(k);
            // Skipping strands that already hang down lets the next step reach another one;
            // otherwise the first strand in reach would be chosen again and again.
            if (!s->boundingBox().intersectsRect(reach) || !s->isVisible() ||
                !HairStrands::isUnshaved(s) || s->getRotation() == kHangingDown)
                continue;
            s->setRotation(kHangingDown);
            // One rinsed strand in three drips on average.
            if (arc4random() % 3 == 1) addDrop(s);
            return;
        }
    };
    rinseFirst(true);
    rinseFirst(false);
    salon_.strands_.SetPreviousRotation();
}

void ToolWork::BlowerMethod(Point point) {
    // Points a strand away from the dryer. With the finger straight above the root, a is 90
    // degrees and the rotation becomes -90 + 270 = 180, the same value that the shower uses for
    // hanging down.
    auto turnAway = [point](Sprite* s) {
        if (!s->isVisible() || !HairStrands::isUnshaved(s)) return;
        const Point d = point - s->getPosition();
        const float a = atan2f(d.y, d.x);
        s->setRotation(changingAngleAccordingToCoordinateSystem(s->getPosition(), point,
                                                                -a * kDegreesPerRadian));
    };
    salon_.strands_.forEachFront([&](const Strand& strand) {
        turnAway(strand.sprite);
        const float z = kDryerZBase - strand.sprite->getPosition().distance(point);
        // Strands nearer the finger come further forward. Beyond 1799 units z falls below 1 and
        // the strand keeps its old order.
        if (z >= 1) salon_.reorderChild(strand.sprite, int(z));
        KLOG("%0.2f", z);
    });
    salon_.strands_.forEachBack([&](const Strand& strand) { turnAway(strand.sprite); });
}

// --- shaping and colouring ---

void ToolWork::HairOilMethod(Point point) {
    salon_.OilParticle->setPosition(point);
    Sprite* probe = salon_.HitProbe;
    probe->setPosition(point);
    const Rect reach = probe->boundingBox();
    salon_.strands_.forEach([&](const Strand& strand) {
        Sprite* s = strand.sprite;
        // A strand cut to nothing cannot be touched, but the probe still finds its root.
        const bool counts = HairStrands::isHit(s, point) || reach.containsPoint(s->getPosition());
        // Only shortened strands grow, a tenth per step. The test comes before the step, so 0.95
        // still grows to 1.05 and then stops.
        if (!counts || s->getScaleY() >= 1) return;
        // Full width ends the stubble state that RazorMethod reads from scaleX, and setVisible
        // below brings back a strand the razor hid.
        s->setScaleX(1);
        s->setScaleY(s->getScaleY() + kOilGrowth);
        s->setVisible(true);
    });
}

void ToolWork::CombMethod(Point point) {
    salon_.HitProbe->setPosition(point);
    dragDirectionRule(point);
}

void ToolWork::restyle(Point point, int style) {
    salon_.HitProbe->setPosition(point);
    salon_.strands_.forEach([&](const Strand& strand) {
        Sprite* s = strand.sprite;
        if (!HairStrands::isHit(s, point) || !s->isVisible() || !HairStrands::isUnshaved(s)) return;
        HairStrands::showStyle(s, style);
        // Must change along with the picture: touchBegan picks the blower's frames from this
        // style, and a stale value would bring the old hair back while drying.
        strand.style = style;
    });
}

void ToolWork::StraightMethod(Point point) { restyle(point, HairStrands::Straight); }
void ToolWork::CurlMethod(Point point) { restyle(point, HairStrands::Curl); }
void ToolWork::SoftCurlMethod(Point point) { restyle(point, HairStrands::SoftCurl); }

void ToolWork::ColorMethod(Point point) {
    const Color3 color = salon_.panel_.currentColor();
    salon_.strands_.forEach([&](const Strand& strand) {
        Sprite* s = strand.sprite;
        if (!HairStrands::isHit(s, point) || !s->isVisible() || !HairStrands::isUnshaved(s)) return;
        s->setColor(color);
        Sprite* splash = Sprite::create("HairParticleImage.png");
        splash->setPosition(point);
        splash->setColor(s->getColor());
        salon_.addChild(splash, s->getZOrder() + 1);
        splash->runAction(FadeOut::create(kSplashSeconds));
        // Waits as long as the fade takes and then hands the splash to RemoveChildSeq, so that
        // faded splashes do not pile up in the salon.
        splash->runAction(Sequence::create(
            DelayTime::create(kSplashSeconds),
            CallFuncN::create(&salon_, callNodeSelector(&HairSalon::RemoveChildSeq))));
    });
}

// --- cutting ---

bool ToolWork::cutAt(Sprite* strand, Point point) {
    const float s = strand->getScaleY();
    const float c = cutFraction(strand, point);
    // A strand at scale 0.8 with the finger at 0.5 is cut to 0.5. At scale 0.4 it ends before the
    // finger and is refused, which the trimmer and the razor take as their cue to shave.
    if (!(s > kShortestCut && s > c)) return false;
    // Has to come before the new scale is set, because the piece's length is the old scale less
    // the cut: 0.8 - 0.5 = 0.3.
    if (arc4random() & 1) ParticleGenerator(strand, point, c);
    strand->setScaleY(c);
    return true;
}

void ToolWork::SccisorMethod(Point point) {
    salon_.HitProbe->setPosition(point);
    salon_.strands_.forEach([&](const Strand& strand) {
        Sprite* s = strand.sprite;
        // The result is ignored, so scissors leave a strand alone when cutAt refuses it.
        if (HairStrands::isHit(s, point) && s->isVisible()) cutAt(s, point);
    });
}

void ToolWork::TrimmerMethod(Point point) {
    salon_.HitProbe->setPosition(point);
    salon_.strands_.forEach([&](const Strand& strand) {
        Sprite* s = strand.sprite;
        const bool reached = s->isVisible() && (HairStrands::isHit(s, point) || rootInPicture(s));
        if (!reached || cutAt(s, point)) return;
        const float c = cutFraction(s, point);
        // Reached only when cutAt refused the strand. Both axes shrink, and the narrow width is
        // what later marks it as stubble for the razor.
        s->setScale(HairStrands::kShavedScale);
        ParticleGenerator(s, point, c);
    });
}

void ToolWork::RazorMethod(Point point) {
    Sprite* probe = salon_.HitProbe;
    probe->setPosition(point);
    salon_.strands_.forEach([&](const Strand& strand) {
        Sprite* s = strand.sprite;
        bool reached;
        // Ordinary cuts change only scaleY, so a width below 1 tells stubble from a strand that is
        // merely short.
        if (s->getScaleX() < 1) {
            // Stubble is too thin to touch: a probe three times its rest size finds it.
            probe->setScale(kRazorStubbleProbeScale);
            probe->setPosition(point);
            reached = probe->boundingBox().intersectsRect(s->boundingBox()) && s->isVisible();
            // Back to rest size at once, since the probe is shared and its box is read by other
            // tools.
            probe->setScale(1);
        } else {
            reached = s->isVisible() &&
                      (HairStrands::isHit(s, point) || (!strand.front && rootInPicture(s)));
        }
        if (!reached || cutAt(s, point)) return;
        const float c = cutFraction(s, point);
        // Hidden, not removed, so that hair oil can make the same strand visible and grow it
        // again.
        s->setVisible(false);
        ParticleGenerator(s, point, c);
    });
}

// Builds a loose copy from the strand's texture, width, colour and z order. Its length is the
// strand's current scaleY less cut, so the caller decides by its order of calls which length is
// used.
void ToolWork::ParticleGenerator(Sprite* strand, Point point, float cut) {
    Sprite* piece = Sprite::createWithTexture(strand->getTexture());
    piece->setPosition(point);
    piece->setScaleX(strand->getScaleX());
    piece->setScaleY(strand->getScaleY() - cut);
    piece->setColor(strand->getColor());
    salon_.addChild(piece, strand->getZOrder());
    piece->runAction(FadeOut::create(kPieceSeconds));
    piece->runAction(MoveTo::create(kPieceSeconds, Point(point.x, point.y - kPieceFall)));
    piece->runAction(RotateTo::create(kPieceSeconds, float(arc4random() % 360)));
    // The fade, fall and spin run side by side for half a second; this fourth action waits just as
    // long before handing the piece over for removal.
    piece->runAction(
        Sequence::create(DelayTime::create(kPieceSeconds),
                         CallFuncN::create(&salon_, callNodeSelector(&HairSalon::RemoveChildSeq))));
}
