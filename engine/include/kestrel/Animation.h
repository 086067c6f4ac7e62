#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kestrel/Ref.h"

namespace kestrel {

class Texture;

// The frames of a frame animation: whole pictures, shown for the same delay
// each. Pictures are taken from the texture cache when they are added and
// kept alive by the animation.
class Animation : public Ref {
  public:
    static Animation* create();
    static Animation* create(const std::vector<std::string>& fileNames, float delayPerFrame);
    bool init() { return true; }

    // By the file's exact name; a missing picture is the cache's placeholder.
    void addFrameWithFileName(const std::string& fileName);
    void addFrame(Texture* texture);

    void setDelayPerFrame(float delay);
    float getDelayPerFrame() const { return delay_; }
    std::size_t getFrameCount() const { return frames_.size(); }
    Texture* getFrame(std::size_t index) const;
    // Frames times delay.
    float getDuration() const { return delay_ * float(frames_.size()); }

  private:
    Animation() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    std::vector<RefPtr<Texture>> frames_;
    float delay_ = 0;
};

}  // namespace kestrel
