/*
 * Plays 2,000 events from seed 1 and reports the failing event and breach.
 */
#include <gtest/gtest.h>

#include "Monkey.h"

TEST(MonkeySmoke, Plays) {
    runner::Options options;
    options.content = TEST_CONTENT_DIR;
    monkey::Monkey m(options);
    const monkey::MonkeyResult r = m.run(1, 2000);
    EXPECT_FALSE(r.failed()) << r.failingEvent << " " << r.breach.text();
}
