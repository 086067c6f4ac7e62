#pragma once

#include <string>

#include "kestrel/Action.h"

// A step of an action sequence that plays a sound effect while it lasts: the
// effect starts with the action and is cut when the action stops, whether its
// time ran out, a sequence moved on from it or its node's actions were
// stopped. A sound longer than the action is therefore cut at its end.
class SoundAction : public kestrel::ActionInterval {
  public:
    // Nothing when initialisation fails.
    static SoundAction* create(const std::string& file, float duration);
    ~SoundAction() override;

    void startWithTarget(kestrel::Node* target) override;
    void stop() override;
    // Sound has no direction: the same file for the same time.
    SoundAction* reverse() const override;
    // The sound runs by itself; there is nothing to show per step.
    void update(float t) override;

    virtual const std::string& getFileName() const;
    // The effect started last; 0 until the action first starts.
    virtual unsigned getID() const;
    virtual bool init(const std::string& file, float duration);
    SoundAction* clone() const override;

    std::string describe() const override;

  protected:
    SoundAction() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    std::string fileName_;
    unsigned effectId_ = 0;
};
