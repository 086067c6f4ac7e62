/*
 * Checks how createAutoreleased builds, initialises and then either hands over or deletes an
 * object, by watching a count of living instances. The count is static and shared by the tests, so
 * each must bring it back to zero before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "kestrel/AutoreleasePool.h"
#include "kestrel/Ref.h"

namespace {
struct Counted : kestrel::Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    // Returns what it is given, so a test picks success or failure.
    bool init(bool ok) { return ok; }
    bool initWithLabel(const std::string& text, bool ok) {
        label = text;
        return ok;
    }
    std::string label;
};
int Counted::alive = 0;
}  // namespace

TEST(RefTest, CreatePatternAutoreleasesOrGivesNothing) {
    Counted* c = kestrel::createAutoreleased<Counted>(true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(kestrel::createAutoreleased<Counted>(false), nullptr);
    EXPECT_EQ(Counted::alive, 1);
    // A second reference: the drain gives up the pool's one, and the object lives until the
    // release below.
    c->retain();
    kestrel::AutoreleasePool::drain();
    EXPECT_EQ(Counted::alive, 1);
    c->release();
    EXPECT_EQ(Counted::alive, 0);
}

// The initialiser may be named, as a member function or a function of the
// new object; it gets the rest of the arguments, and a failure still deletes.
TEST(RefTest, CreatePatternTakesANamedInitialiser) {
    Counted* named = kestrel::createAutoreleased<Counted>(&Counted::initWithLabel, "named", true);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->label, "named");
    Counted* given = kestrel::createAutoreleased<Counted>(
        [](Counted& c, int n) {
            c.label = std::to_string(n);
            return n > 0;
        },
        7);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->label, "7");
    EXPECT_EQ(Counted::alive, 2);

    EXPECT_EQ(kestrel::createAutoreleased<Counted>(&Counted::initWithLabel, "no", false), nullptr);
    EXPECT_EQ(kestrel::createAutoreleased<Counted>([](Counted&) { return false; }), nullptr);
    // The two failures were deleted at once; the two successes wait for the drain.
    EXPECT_EQ(Counted::alive, 2);
    kestrel::AutoreleasePool::drain();
    EXPECT_EQ(Counted::alive, 0);
}
