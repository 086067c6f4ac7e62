/*
 * Checks, by counting live instances, that createAutoreleased gives an object held by the pool, or
 * null when init fails.
 */
#include <gtest/gtest.h>

#include "kestrel/AutoreleasePool.h"
#include "kestrel/Ref.h"

namespace {
struct Counted : kestrel::Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init(bool ok) { return ok; }
};
int Counted::alive = 0;
}  // namespace

TEST(RefTest, CreatePatternAutoreleasesOrGivesNothing) {
    Counted* c = kestrel::createAutoreleased<Counted>(true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(kestrel::createAutoreleased<Counted>(false), nullptr);
    // The instance whose init returned false is already destroyed here.
    EXPECT_EQ(Counted::alive, 1);
    c->retain();
    kestrel::AutoreleasePool::drain();
    EXPECT_EQ(Counted::alive, 1);
    c->release();
    EXPECT_EQ(Counted::alive, 0);
}
