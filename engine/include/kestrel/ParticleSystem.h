#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestrel/Color.h"
#include "kestrel/Geometry.h"
#include "kestrel/Node.h"

namespace kestrel {

class Texture;

// A particle system made from a particle description (a property list of the
// content folder). It emits as soon as it is made and simulates once per
// tick while it is on the stage. Nothing removes it when it has finished: it
// stays, empty, until its parent lets it go.
//
// Gravity-mode and radius-mode emitters are simulated; blend modes are not
// read (particles are drawn with ordinary alpha blending).
class ParticleSystem : public Node {
  public:
    enum class PositionType {
        Free,      // particles stay in the world where they were emitted
        Relative,  // they stay in the parent's space, moving with the parent
        Grouped,   // they move, turn and scale with the system itself
    };

    // A particle's state, in the space the particles live in (see
    // PositionType: the world's, the parent's or the system's own).
    struct ParticleState {
        Point position;
        float size = 0;
        float rotation = 0;
        Color4 color;
        float timeToLive = 0;
    };

    // A missing or malformed description gives, with a log line, a system
    // that never emits.
    static ParticleSystem* create(const std::string& descriptionFile);
    bool initWithFile(const std::string& descriptionFile);
    bool init() override;
    ~ParticleSystem() override;

    // Emission starts again from the beginning; living particles vanish.
    void resetSystem();
    // Emission ends; living particles live out their lives.
    void stopSystem();

    // Emitting (not yet stopped and its duration not run out).
    bool isActive() const;
    std::size_t particleCount() const;
    // Seconds since it was made or last reset.
    float elapsed() const;
    // Negative: emits until stopped.
    float duration() const;
    unsigned maxParticles() const;
    // Particles per second.
    float emissionRate() const;
    // False for the inert stand-in of a description that could not be read.
    bool isLoaded() const { return loaded_; }
    const std::string& descriptionFile() const { return file_; }
    Texture* texture() const;
    // As the description gives it.
    PositionType positionType() const { return positionType_; }
    std::vector<ParticleState> particles() const;

    // Every system draws from its own generator, seeded from a sequence that
    // starts at a fixed value, so runs repeat exactly. Restarting the
    // sequence makes the next systems repeat the draws of earlier ones.
    static void seedNewSystems(uint64_t seed);
    void setRandomSeed(uint64_t seed);

    void update(float dt) override;
    void draw(Canvas& canvas, const AffineTransform& nodeToCanvas) override;
    std::string describe() const override;

  protected:
    ParticleSystem();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

  private:
    struct Simulation;
    // The transform from the system's own space to the space its particles
    // live in; false when the system's transform cannot be inverted.
    bool particleSpace(AffineTransform& toParticles) const;
    void loadTexture();

    std::unique_ptr<Simulation> sim_;
    std::string file_;
    bool loaded_ = false;
    PositionType positionType_ = PositionType::Free;
};

}  // namespace kestrel
