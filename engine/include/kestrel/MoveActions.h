#pragma once

#include "kestrel/Action.h"
#include "kestrel/Geometry.h"

namespace kestrel {

// The common part of the moving actions. Moves add up: each step adds the
// move's own increment to wherever the node is, so two moves on one node sum
// and a position set between frames is moved on from. A move that nothing
// else disturbs ends exactly on its end point.
class PositionAction : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    PositionAction() = default;
    // Where the move alone would have the node at progress t.
    virtual Point ownPosition(float t) const = 0;

    Point start_;

  private:
    Point lastWritten_;
    // What others (other moves, setters) have moved the node by since the start.
    Point drift_;
};

// Moves the node to a point.
class MoveTo : public PositionAction {
  public:
    static MoveTo* create(float duration, const Point& position);
    MoveTo* clone() const override;
    std::string describe() const override;

  protected:
    MoveTo() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Point ownPosition(float t) const override;
    Point end_;
};

// Jumps by an offset: `jumps` hops of the given height, ending offset from
// where it started (a zero offset ends where it started).
class JumpBy : public PositionAction {
  public:
    static JumpBy* create(float duration, const Point& offset, float height, unsigned jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    std::string describe() const override;

  protected:
    JumpBy() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Point ownPosition(float t) const override;
    Point offset_;
    float height_ = 0;
    unsigned jumps_ = 1;
};

}  // namespace kestrel
