/*
 * Follows log lines on their whole way: formatted or ready text is echoed to stderr behind a tag,
 * kept by the innermost LogCapture and passed on to the capture around it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrel/Log.h"

using kestrel::Log;
using kestrel::LogCapture;

TEST(LogTest, LinesAreFormattedEchoedWithTheTagAndHandedToTheListeners) {
    LogCapture outer;
    std::string err;
    {
        LogCapture inner;
        Log::setEchoToStderr(true);
        testing::internal::CaptureStderr();
        // Width two pads 0.5 to " 0", the tie rounding to the even digit; 12.0 already fills its
        // two places.
        KLOG("ccp(POSX*%2.0f,POSY*%2.0f)", 0.5, 12.0);
        KLOG("%d View Scale", 3);
        Log::writeLine("100%");  // a ready line is not a format
        err = testing::internal::GetCapturedStderr();
        Log::setEchoToStderr(false);
        EXPECT_EQ(inner.lines(),
                  (std::vector<std::string>{"ccp(POSX* 0,POSY*12)", "3 View Scale", "100%"}));
        EXPECT_EQ(inner.count("View"), 1u);
    }
    EXPECT_EQ(err, "velvetine: ccp(POSX* 0,POSY*12)\nvelvetine: 3 View Scale\nvelvetine: 100%\n");
    // The inner capture passed every line on and gave the listener back.
    EXPECT_EQ(outer.lines().size(), 3u);
    KLOG("after");
    EXPECT_EQ(outer.lines().back(), "after");
    Log::setEchoToStderr(true);
}
