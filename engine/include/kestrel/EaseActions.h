#pragma once

#include "kestrel/Action.h"
#include "kestrel/Ref.h"

namespace kestrel {

// Runs an inner action along a curve of its progress. Start and stop reach
// the inner action; every curve gives exactly 1 at the end, so an eased move
// still lands exactly on its target.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* innerAction() const { return inner_.get(); }

  protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const { return t; }
    RefPtr<ActionInterval> inner_;
};

// The plain elastic ease: it applies no easing. Its period is kept for the
// in and out forms.
class EaseElastic : public ActionEase {
  public:
    static constexpr float kDefaultPeriod = 0.3f;
    static EaseElastic* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElastic* clone() const override;
    EaseElastic* reverse() const override;
    std::string describe() const override;

    float getPeriod() const { return period_; }

  protected:
    EaseElastic() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    float period_ = kDefaultPeriod;
};

// Springs past the end and settles on it.
class EaseElasticOut : public EaseElastic {
  public:
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticOut* clone() const override;
    EaseElastic* reverse() const override;  // an EaseElasticIn
    std::string describe() const override;

  protected:
    EaseElasticOut() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    float ease(float t) const override;
};

// Winds up with growing swings before it leaves.
class EaseElasticIn : public EaseElastic {
  public:
    static EaseElasticIn* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticIn* clone() const override;
    EaseElastic* reverse() const override;  // an EaseElasticOut
    std::string describe() const override;

  protected:
    EaseElasticIn() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    float ease(float t) const override;
};

// Overshoots the end (by the customary 1.70158) and comes back to it.
class EaseBackOut : public ActionEase {
  public:
    static constexpr float kOvershoot = 1.70158f;
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;  // an EaseBackIn
    std::string describe() const override;

  protected:
    EaseBackOut() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    float ease(float t) const override;
};

// Draws back first, then goes.
class EaseBackIn : public ActionEase {
  public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;  // an EaseBackOut
    std::string describe() const override;

  protected:
    EaseBackIn() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    float ease(float t) const override;
};

// The base bounce ease: it applies no easing.
class EaseBounce : public ActionEase {
  public:
    static EaseBounce* create(ActionInterval* action);
    EaseBounce* clone() const override;
    EaseBounce* reverse() const override;
    std::string describe() const override;

  protected:
    EaseBounce() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

}  // namespace kestrel
