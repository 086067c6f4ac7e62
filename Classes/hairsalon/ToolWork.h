#pragma once

#include "kestrel/Geometry.h"

namespace kestrel {
class Sprite;
}

class HairSalon;

// What the armed tool does while a finger moves over the salon: the held
// tool follows the finger in steps of at least 10 units, its sound starts once
// per drag, and it works on the strands under or near the finger.
class ToolWork {
  public:
    static constexpr float kMoveStep = 10;

    explicit ToolWork(HairSalon& salon) : salon_(salon) {}

    void touchBegan(kestrel::Point point);
    void touchMoved(kestrel::Point point);

    // Washing and drying.
    void Shampoo_Method(kestrel::Point point);
    void Towel_Method(kestrel::Point point);
    void Shower_Method(kestrel::Point point);
    void BlowerMethod(kestrel::Point point);
    // Shaping and colouring.
    void HairOilMethod(kestrel::Point point);
    void CombMethod(kestrel::Point point);
    void StraightMethod(kestrel::Point point);
    void CurlMethod(kestrel::Point point);
    void SoftCurlMethod(kestrel::Point point);
    void ColorMethod(kestrel::Point point);
    // Cutting.
    void SccisorMethod(kestrel::Point point);
    void TrimmerMethod(kestrel::Point point);
    void RazorMethod(kestrel::Point point);
    // The falling piece of a cut strand.
    void ParticleGenerator(kestrel::Sprite* strand, kestrel::Point point, float cut);

    // The dryer's angle in the engine's rotation sense; a and b go unused.
    static float changingAngleAccordingToCoordinateSystem(kestrel::Point a, kestrel::Point b,
                                                          float angle);
    // The root-to-point distance, truncated, in strand picture heights.
    static float cutFraction(const kestrel::Sprite* strand, kestrel::Point point);

    kestrel::Point touchStartPoint() const { return TouchStartPoint; }
    kestrel::Point lastMovePoint() const { return LastMovePoint; }

  private:
    void dragDirectionRule(kestrel::Point point);
    void restyle(kestrel::Point point, int style);
    void addBubble(kestrel::Point point);
    void addDrop(const kestrel::Sprite* strand);
    // Scissors' cut: the part beyond the finger goes, half the time as a
    // falling piece. False when the strand is too short or ends before the
    // finger.
    bool cutAt(kestrel::Sprite* strand, kestrel::Point point);

    HairSalon& salon_;
    kestrel::Point TouchStartPoint;
    kestrel::Point LastMovePoint;
};
