/*
 * Builds particle systems from property lists written on the spot and checks what they emit, where
 * the particles sit, what is drawn and how bad descriptions are taken. Most tests copy the still
 * description, change a few fields and pass the map to add, which writes it as a file, creates the
 * system from it and hangs it on the layer that SetUp put on show. Time is then moved on by hand
 * at 60 frames a second, so the expected counts and places follow from plain arithmetic. The last
 * test uses a barer fixture and steps its system by calling update directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "FileBytes.h"
#include "FxTestSupport.h"
#include "kestrel/Layer.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Texture.h"

using namespace kestrel;
using fx_test::near;
using fx_test::pixelAt;
using fx_test::show;

namespace {

// An 8 x 8 opaque green PNG, gzip'd and base64'd, as description files embed
// their pictures.
const char* kGreenDot =
    "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAkC0hwgzMEGJI/w7+sGUvyeLo4hFXOSE374M/TxsDI0i9c3/"
    "ppSbgOUYvB09XNZ55TQBADni1jgSAAAAA==";

// A description with still particles: no speed, gravity or spread, so every
// particle sits where it was emitted.
std::map<std::string, std::string> stillDescription() {
    // Twenty particles living one second make 20 births a second, so half a second of emission
    // yields about ten. A finish size of -1 keeps a particle at its start size: the jet test still
    // finds 16 x 2 = 32 after half a second.
    return {
        {"duration", "0.5"},      {"maxParticles", "20"},      {"particleLifespan", "1"},
        {"speed", "0"},           {"startParticleSize", "16"}, {"finishParticleSize", "-1"},
        {"startColorRed", "1"},   {"startColorGreen", "1"},    {"startColorBlue", "1"},
        {"startColorAlpha", "1"}, {"finishColorRed", "1"},     {"finishColorGreen", "1"},
        {"finishColorBlue", "1"}, {"finishColorAlpha", "1"},   {"emitterType", "0"},
    };
}

// Numbers become <real>, anything else <string>.
std::string plist(const std::map<std::string, std::string>& fields) {
    // Keys and values are copied in without escaping, so they must not hold & or <. The map is
    // sorted by key, which makes the text the same on each run; the test that cuts it at 200
    // characters relies on that.
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : fields) {
        char* end = nullptr;
        // strtod leaves end at the first character it cannot use, so a value counts as a number
        // when nothing is left over: "1e12" is read to its end, while "lots" stops at its first
        // letter.
        std::strtod(value.c_str(), &end);
        // The check for empty text is needed because strtod reads nothing from "" and end then
        // already points at the closing zero, which would pass for a number.
        const bool number = !value.empty() && *end == '\0';
        out << "<key>" << key << "</key>";
        if (number)
            out << "<real>" << value << "</real>\n";
        else
            out << "<string>" << value << "</string>\n";
    }
    out << "</dict></plist>\n";
    return out.str();
}

// Gives each test its own layer on show; systems made by add become its children, and so are
// stepped and drawn with it.
class ParticleSystemTest : public fx_test::FxFixture {
  protected:
    void SetUp() override {
        FxFixture::SetUp();
        layer_ = Layer::create();
        runLayer(layer_);
    }

    // Writes the fields under the given name, replacing what an earlier call wrote there, and
    // returns the system already placed on the layer. No frame passes in here, so a caller can
    // still set a seed, rotation or scale before the first particle is born.
    ParticleSystem* add(const std::string& file, const std::map<std::string, std::string>& fields,
                        Point at = Point(100, 100)) {
        writeContent(file, plist(fields));
        ParticleSystem* system = ParticleSystem::create(file);
        // An ASSERT cannot be used here, since it returns without a value; the failure is recorded
        // and null goes back to the caller.
        EXPECT_NE(system, nullptr);
        if (!system) return nullptr;
        // The position is set before the system joins the layer, so its first particles are born
        // at the requested place and not at the origin.
        system->setPosition(at);
        layer_->addChild(system);
        return system;
    }

    Layer* layer_ = nullptr;
};

// The checks sit on either side of the half second: 1 + 28 = 29 frames are 0.483 s and still
// active, two more make 31 frames or 0.517 s. Frame 30 itself is avoided, because there rounding
// in the summed time could decide the result.
TEST_F(ParticleSystemTest, EmitsAtOnceStopsAfterItsDurationAndStaysOnItsParent) {
    auto fields = stillDescription();
    ParticleSystem* system = add("burst.plist", fields);
    ASSERT_TRUE(system->isLoaded());
    EXPECT_TRUE(system->isActive());
    EXPECT_FLOAT_EQ(system->emissionRate(), 20.0f);  // maxParticles / lifespan

    advanceFrames(1);
    EXPECT_GE(system->particleCount(), 1u) << "a new system emits on its first frame";

    advanceFrames(28);
    EXPECT_TRUE(system->isActive());
    advanceFrames(2);
    EXPECT_FALSE(system->isActive()) << "stopped after 0.5 s";
    const std::size_t atStop = system->particleCount();
    // About ten births are expected by now (20 a second for 0.5 s); the wide bounds leave room for
    // rounding at single frames.
    EXPECT_GT(atStop, 5u);
    EXPECT_LE(atStop, 20u);

    // The particles live out their second; then the system is empty but stays.
    advanceFrames(30);
    EXPECT_LE(system->particleCount(), atStop);
    advanceSeconds(3);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParent(), layer_);
    // The count shows that a finished system does not take itself off the layer.
    EXPECT_EQ(layer_->getChildrenCount(), 1u);
}

TEST_F(ParticleSystemTest, ResetRestartsAndStopEndsEmission) {
    auto fields = stillDescription();
    fields["duration"] = "-1";
    ParticleSystem* system = add("endless.plist", fields);
    advanceSeconds(2);
    EXPECT_TRUE(system->isActive()) << "a negative duration never runs out";
    // As many are born as die: about all of them are alive.
    EXPECT_GE(system->particleCount(), 19u);
    // At 20 births a second and a life of one second the balance is 20; one less is allowed for
    // the frame in which a particle has died and its successor is still due.
    EXPECT_LE(system->particleCount(), 20u);

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    advanceFrames(1);
    EXPECT_GT(system->particleCount(), 0u) << "living particles live on after a stop";
    // A little over the lifespan of one second, so even a particle born just before the stop has
    // died.
    advanceSeconds(1.1);
    EXPECT_EQ(system->particleCount(), 0u);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    // Read before the next frame, while the clock still shows what the reset itself did.
    EXPECT_FLOAT_EQ(system->elapsed(), 0);
    advanceFrames(1);
    EXPECT_GE(system->particleCount(), 1u);

    // A finished burst restarts cleanly too, and runs its whole duration again.
    ParticleSystem* burst = add("burst.plist", stillDescription());
    // Half a second of emission plus one second of life ends at 1.5 s, so after two seconds the
    // burst is both stopped and empty.
    advanceSeconds(2);
    ASSERT_FALSE(burst->isActive());
    ASSERT_EQ(burst->particleCount(), 0u);
    burst->resetSystem();
    // The same two sides of 0.5 s as in the first test: 29 frames are inside the duration, 31 are
    // past it. Time left over from the first run would end the emission too early and fail the
    // check here.
    advanceFrames(29);
    EXPECT_TRUE(burst->isActive());
    EXPECT_GT(burst->particleCount(), 5u);
    advanceFrames(2);
    EXPECT_FALSE(burst->isActive());
}

TEST_F(ParticleSystemTest, EmitsAtMaxParticlesOverLifespanPerSecond) {
    auto fields = stillDescription();
    fields["maxParticles"] = "100";
    fields["particleLifespan"] = "2";
    fields["duration"] = "-1";
    ParticleSystem* system = add("rate.plist", fields);
    advanceFrames(30);
    // One at once, then 50 a second for half a second.
    EXPECT_GE(system->particleCount(), 25u);
    // The rate is 100 / 2 = 50 a second, which gives 25 in 30 frames and 26 with the first one.
    // None has died yet, as each lives two seconds.
    EXPECT_LE(system->particleCount(), 26u);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // The variances matter here: without them no random number would show in the result, and two
    // different seeds would give equal particles.
    std::map<std::string, std::string> fields = {
        {"duration", "-1"},
        {"maxParticles", "50"},
        {"particleLifespan", "1"},
        {"particleLifespanVariance", "0.5"},
        {"angle", "90"},
        {"angleVariance", "40"},
        {"speed", "100"},
        {"speedVariance", "50"},
        {"gravityy", "-200"},
        {"sourcePositionVariancex", "30"},
        {"startParticleSize", "8"},
        {"startParticleSizeVariance", "4"},
        {"startColorRed", "1"},
        {"startColorVarianceGreen", "1"},
        {"startColorAlpha", "1"},
        {"finishColorAlpha", "0"},
    };
    // Steps both systems through the same frames and compares position, size and colour exactly,
    // with no tolerance. The arguments must have been made with no frame between them, or one
    // would be older than the other.
    auto run = [&](ParticleSystem* a, ParticleSystem* b) {
        advanceFrames(45);
        const auto pa = a->particles(), pb = b->particles();
        // Guards against a hollow success, since two empty lists would also be equal.
        EXPECT_GT(pa.size(), 10u);
        bool same = pa.size() == pb.size();
        // The loop is not entered when the sizes differ, so the index stays valid in both lists;
        // it ends at the first difference.
        for (std::size_t i = 0; same && i < pa.size(); ++i)
            same = pa[i].position == pb[i].position && pa[i].size == pb[i].size &&
                   pa[i].color == pb[i].color;
        return same;
    };
    // Two systems seeded alike, side by side, at the same place.
    ParticleSystem* a = add("spray.plist", fields, Point(300, 300));
    ParticleSystem* b = add("spray.plist", fields, Point(300, 300));
    // The seeds go in before the first frame, so the very first particles already draw from them.
    a->setRandomSeed(7);
    b->setRandomSeed(7);
    EXPECT_TRUE(run(a, b));
    ParticleSystem* c = add("spray.plist", fields, Point(300, 300));
    ParticleSystem* d = add("spray.plist", fields, Point(300, 300));
    c->setRandomSeed(7);
    d->setRandomSeed(8);
    EXPECT_FALSE(run(c, d));

    // Restarting the sequence of seeds repeats the systems made after it.
    ParticleSystem::seedNewSystems(42);
    ParticleSystem* e = add("spray.plist", fields, Point(300, 300));
    // Seeding again puts the sequence back to its start; without this call f would get the seed
    // after the one e received.
    ParticleSystem::seedNewSystems(42);
    ParticleSystem* f = add("spray.plist", fields, Point(300, 300));
    EXPECT_TRUE(run(e, f));
}

TEST_F(ParticleSystemTest, ParticlesLiveWhereThePositionTypeSays) {
    // One position type as the file writes it, the enum value it should become and the place it
    // should lead to.
    struct Case {
        const char* type;
        ParticleSystem::PositionType expected;
        // Where the first particle is reported after the emitter moved from
        // (100, 100) to (300, 100) inside a parent at (50, 0).
        Point first;
    };
    // The three places are one birth point seen from different spaces. The free one adds the
    // parent's offset (50 + 100 = 150), the relative one stays in the parent's space (100), and
    // the grouped one is measured from the emitter itself (0).
    const Case cases[] = {
        {"0", ParticleSystem::PositionType::Free, Point(150, 100)},
        {"1", ParticleSystem::PositionType::Relative, Point(100, 100)},
        {"2", ParticleSystem::PositionType::Grouped, Point(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Node* parent = Node::create();
        parent->setPosition(50, 0);
        layer_->addChild(parent);
        auto fields = stillDescription();
        fields["positionType"] = c.type;
        fields["maxParticles"] = "120";  // two a frame
        writeContent("typed.plist", plist(fields));
        ParticleSystem* system = ParticleSystem::create("typed.plist");
        // The first frame then has births at x = 100 and the second, after the move, at x = 300,
        // so both places can be told apart.
        system->setPosition(100, 100);
        parent->addChild(system);
        EXPECT_EQ(system->positionType(), c.expected);
        advanceFrames(1);
        system->setPosition(300, 100);
        advanceFrames(1);
        const auto particles = system->particles();
        // Two frames must have left at least two particles before front, the oldest one, is looked
        // at.
        ASSERT_GE(particles.size(), 2u);
        EXPECT_NEAR(particles.front().position.x, c.first.x, 1e-3);
        EXPECT_NEAR(particles.front().position.y, c.first.y, 1e-3);
        // Drawn, the first particle is where the emitter was for free and
        // relative systems, and follows the emitter for a grouped one.
        const auto canvas = drawScene();
        const bool followed = c.expected == ParticleSystem::PositionType::Grouped;
        // On the canvas the old place is 50 + 100 = 150 and the new one 50 + 300 = 350. White
        // particles on black make the red channel enough to tell; a grouped system must have left
        // nothing at the old place.
        EXPECT_EQ(pixelAt(*canvas, 150, 100).r > 128, !followed);
        EXPECT_GT(pixelAt(*canvas, 350, 100).r, 128);
        // The finished system goes away with its parent, or its particles would still be drawn at
        // the places the next case checks.
        parent->removeFromParent();
    }
}

// The first particle flies for 31 frames at 100 x 2 a second, about 206.7 units. The y axis points
// up, so downwards means a smaller y, near 193.3, with x unchanged.
TEST_F(ParticleSystemTest, TheEmitterTurnsAndScalesWithTheNode) {
    auto fields = stillDescription();
    fields["speed"] = "100";
    fields["angle"] = "0";  // to the right, counter-clockwise degrees
    fields["positionType"] = "1";
    ParticleSystem* system = add("jet.plist", fields, Point(400, 400));
    system->setRotation(90);  // clockwise: the jet now points down
    system->setScale(2, 2);
    advanceFrames(31);
    const auto particles = system->particles();
    ASSERT_FALSE(particles.empty());
    const Point p = particles.front().position;
    EXPECT_NEAR(p.x, 400, 0.01);
    EXPECT_NEAR(p.y, 400 - 2 * 100 * 31 / 60.0, 0.5) << "twice the speed, downwards";
    EXPECT_NEAR(particles.front().size, 32, 0.01) << "twice the size";
}

// The numbers follow from 30 frames, half of the one second life: the radius shrinks from 100 to
// 50 and the turn is 180 x 0.5 = 90 degrees, which puts the particle straight below the centre at
// (400, 350).
TEST_F(ParticleSystemTest, RadiusModeParticlesCloseInOnTheEmitter) {
    auto fields = stillDescription();
    fields["emitterType"] = "1";
    fields["maxRadius"] = "100";
    fields["minRadius"] = "0";
    fields["rotatePerSecond"] = "180";
    // Thirty frames are just the half second at which the default duration would run out; endless
    // emission keeps the check clear of that moment.
    fields["duration"] = "-1";
    ParticleSystem* system = add("vortex.plist", fields, Point(400, 400));
    advanceFrames(30);
    const auto particles = system->particles();
    ASSERT_FALSE(particles.empty());
    // Half its life gone: half the way in, and a quarter turn round.
    const Point p = particles.front().position;
    EXPECT_NEAR(p.distance(Point(400, 400)), 50, 0.5);
    EXPECT_NEAR(p.x, 400, 0.5);
    EXPECT_NEAR(p.y, 350, 0.5);
}

TEST_F(ParticleSystemTest, DrawsEachParticleAsATintedPictureWhereItIs) {
    // A plain white picture leaves the tint unchanged, so the colour on the canvas is the
    // particle's own.
    writePicture("dot.png", 8, 8, {{0, 0, 8, 8, Color4(255, 255, 255, 255)}});
    auto fields = stillDescription();
    fields["textureFileName"] = "dot.png";
    fields["startColorGreen"] = "0";
    fields["finishColorGreen"] = "0";  // magenta
    fields["startParticleSize"] = "20";
    add("pink.plist", fields, Point(200, 300));
    advanceFrames(2);
    const auto canvas = drawScene();
    EXPECT_TRUE(near(pixelAt(*canvas, 200, 300), Color4(255, 0, 255, 255)))
        << show(pixelAt(*canvas, 200, 300));
    // A size of 20 reaches 10 units from the centre: an offset of 6 in both directions is inside,
    // while 15 to the right is outside.
    EXPECT_TRUE(near(pixelAt(*canvas, 206, 306), Color4(255, 0, 255, 255)));
    EXPECT_TRUE(near(pixelAt(*canvas, 215, 300), Color4(0, 0, 0, 255))) << "outside the 20 x 20";
    EXPECT_TRUE(near(pixelAt(*canvas, 400, 600), Color4(0, 0, 0, 255)));
}

TEST_F(ParticleSystemTest, UsesThePictureEmbeddedInTheDescription) {
    auto fields = stillDescription();
    // No such file is written, so a texture that is not the placeholder must come from the
    // embedded data.
    fields["textureFileName"] = "not_shipped.png";
    fields["textureImageData"] = kGreenDot;
    ParticleSystem* system = add("embedded.plist", fields, Point(500, 500));
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_FALSE(system->texture()->isPlaceholder());
    EXPECT_EQ(system->texture()->pixelWidth(), 8);
    advanceFrames(2);
    const auto canvas = drawScene();
    EXPECT_TRUE(near(pixelAt(*canvas, 500, 500), Color4(0, 255, 0, 255)))
        << show(pixelAt(*canvas, 500, 500));

    // Broken embedded data: a log line and the visible stand-in.
    fields["textureImageData"] = "H4sIAAAAAAACA+sM8HPn5ZLi";  // a cut gzip stream
    ParticleSystem* broken = add("cut.plist", fields);
    // Even after a failure there is a texture, which can be asked whether it is the placeholder.
    ASSERT_NE(broken->texture(), nullptr);
    EXPECT_TRUE(broken->texture()->isPlaceholder());
    EXPECT_TRUE(log().contains("\"cut.plist\": the compressed picture is broken"));
    // Spaces and the exclamation mark do not belong to the base64 alphabet, so this fails one
    // stage earlier than the cut gzip stream, and with another message.
    fields["textureImageData"] = "not base64 at all!";
    ParticleSystem* junk = add("junk.plist", fields);
    EXPECT_TRUE(junk->texture()->isPlaceholder());
    EXPECT_TRUE(log().contains("\"junk.plist\": the embedded picture is not base64"));
}

// Whatever is wrong with the file, create must still return an object that can be placed, added,
// reset, stepped and drawn, while it stays inactive and empty.
TEST_F(ParticleSystemTest, AnUnreadableDescriptionGivesAnInertSystem) {
    writeContent("empty.plist", "");
    writeContent("junk.plist", "this is { not a property list");
    writeContent("array.plist",
                 "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><real>1</real></array>"
                 "</plist>");
    // The cut falls inside the first entry, after the dictionary was opened, so its elements stay
    // unclosed.
    writeContent("cut.plist", plist(stillDescription()).substr(0, 200));
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"missing.plist", "the file is missing"}, {"empty.plist", "the file is empty"},
        {"junk.plist", "not a property list"},    {"array.plist", "not a dictionary"},
        {"cut.plist", "not a property list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The log is cleared for each case, so that the count of one below speaks for this file
        // alone.
        log().clear();
        ParticleSystem* system = ParticleSystem::create(c.file);
        ASSERT_NE(system, nullptr);
        ASSERT_EQ(log().count("ParticleSystem: cannot read \"" + std::string(c.file) + "\": "), 1u);
        EXPECT_TRUE(log().contains(c.reason)) << log().lines().back();
        EXPECT_FALSE(system->isLoaded());
        system->setPosition(300, 300);
        layer_->addChild(system);
        // Starting again is refused too: a system without a description must not become active
        // through a reset.
        system->resetSystem();
        advanceFrames(10);
        EXPECT_FALSE(system->isActive());
        EXPECT_EQ(system->particleCount(), 0u);
        // The picture is not looked at; drawing a system without particles just has to get
        // through.
        drawScene();
    }
}

TEST_F(ParticleSystemTest, JunkValuesAreTamed) {
    // Absurd counts are capped, negative ones give an empty system; text in
    // place of numbers counts as absent.
    auto fields = stillDescription();
    fields["maxParticles"] = "1e12";
    ParticleSystem* huge = add("huge.plist", fields);
    // The value 1e12 is a proper number and reaches the system as such, so it is the cap that
    // brings it to 20000, with a log line naming the field.
    EXPECT_EQ(huge->maxParticles(), 20000u);
    EXPECT_TRUE(log().contains("maxParticles"));
    fields["maxParticles"] = "-5";
    ParticleSystem* none = add("none.plist", fields);
    // The count is put back to a good value so that the lifespan is the one bad field left.
    fields["maxParticles"] = "20";
    fields["particleLifespan"] = "lots";
    ParticleSystem* lifeless = add("lifeless.plist", fields);
    advanceFrames(10);
    EXPECT_EQ(none->particleCount(), 0u);
    EXPECT_EQ(lifeless->particleCount(), 0u);
    // The rate is the count divided by the lifespan; with no lifespan to divide by it has to be 0
    // and not infinite.
    EXPECT_EQ(lifeless->emissionRate(), 0.0f);
}

// Works without the layer and the drawing helpers, as its system is not put into a scene.
class ParticleSystemBadInputTest : public EngineFixture {};

TEST_F(ParticleSystemBadInputTest, AParticleDescriptionHoldingANulGivesTheInertSystem) {
    // The ~ marks where withNuls puts a zero byte. The count of 10 beside it is well formed, yet
    // one spoiled string makes the whole description unreadable.
    writeContentFile("nul.plist", withNuls("<plist><dict><key>maxParticles</key><real>10</real>"
                                           "<key>textureFileName</key><string>a~b</string>"
                                           "</dict></plist>"));
    // The system gets no parent, so the RefPtr is what holds it during the test.
    RefPtr<ParticleSystem> system(ParticleSystem::create("nul.plist"));
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->isLoaded());
    EXPECT_TRUE(log().contains(
        "ParticleSystem: cannot read \"nul.plist\": a string holds a NUL character"));
    system->update(0.5f);
    EXPECT_EQ(system->particleCount(), 0u);
}

}  // namespace
