#pragma once

#include <cstdint>

#include "kestrel/Action.h"

namespace kestrel {

// Fades the node's opacity to a value, from the opacity it has at the start.
// While it runs it sets the opacity on every frame.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    std::string describe() const override;

  protected:
    FadeTo() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    // Fade-in and fade-out run over their full range whatever the opacity was.
    virtual float startOpacity(const Node& target) const;

    float start_ = 255;
    float end_ = 255;
};

// From 0 to 255.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // a FadeOut
    std::string describe() const override;

  protected:
    FadeIn() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    float startOpacity(const Node& target) const override;
};

// From 255 to 0.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a FadeIn
    std::string describe() const override;

  protected:
    FadeOut() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    float startOpacity(const Node& target) const override;
};

}  // namespace kestrel
