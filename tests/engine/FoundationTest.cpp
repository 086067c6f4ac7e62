#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Random.h"

using kestrel::Log;
using kestrel::LogCapture;
using kestrel::Paths;
using kestrel::Random;

namespace {

std::vector<uint32_t> draw(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::next32());
    return out;
}

// Restores the content folder and the environment a test changed; the
// writable folder goes back to its default (found at its next use, so that
// nothing is made in the user's data folder).
class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content_ = Paths::contentFolder();
        const char* data = std::getenv("XDG_DATA_HOME");
        hadData_ = data != nullptr;
        if (data) data_ = data;
    }
    void TearDown() override {
        if (hadData_)
            ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        Paths::setContentFolder(content_);
        Paths::setWritableFolder("");
    }
    services_test::TempFolder folder_;

  private:
    std::string content_, data_;
    bool hadData_ = false;
};

}  // namespace

TEST(RandomTest, ASeedRepeatsItsSequenceAndScriptedValuesComeFirst) {
    Random::seed(42);
    const std::vector<uint32_t> first = draw(8);
    Random::seed(42);
    EXPECT_EQ(draw(8), first);
    Random::seed(43);
    EXPECT_NE(draw(8), first);

    Random::seed(42);
    Random::script({7, 0, 4294967295u});
    EXPECT_EQ(draw(3), (std::vector<uint32_t>{7, 0, 4294967295u}));
    // The generator goes on where it was: the script took nothing from it.
    EXPECT_EQ(draw(8), first);
    // Seeding forgets what is left of a script.
    Random::script({1, 2});
    Random::seed(42);
    EXPECT_EQ(draw(8), first);
    Random::seed(1);
}

TEST_F(PathsTest, FoldersEndWithASeparatorAndNamesAreKeptExactly) {
    Paths::setContentFolder(folder_.path() + "content");
    EXPECT_EQ(Paths::contentFolder(), folder_.path() + "content/");
    Paths::setContentFolder(folder_.path() + "content/");
    EXPECT_EQ(Paths::contentFolder(), folder_.path() + "content/");
    EXPECT_EQ(Paths::contentPath("Sound/so nice .mp3"),
              folder_.path() + "content/Sound/so nice .mp3");
    std::filesystem::create_directories(folder_.path() + "content/Sound");
    services_test::writeFile(folder_.path() + "content/Sound/Tap (1).PNG", "x");
    EXPECT_TRUE(Paths::contentExists("Sound/Tap (1).PNG"));
    EXPECT_FALSE(Paths::contentExists("Sound/tap (1).png"));
    EXPECT_FALSE(Paths::contentExists("Sound"));  // a folder is no content

    Paths::setWritableFolder(folder_.path() + "saves");
    EXPECT_EQ(Paths::writableFolder(), folder_.path() + "saves/");
    EXPECT_TRUE(std::filesystem::is_directory(folder_.path() + "saves"));
}

TEST_F(PathsTest, AnEmptyFolderMeansTheDefaultNeverTheRoot) {
    ::setenv("XDG_DATA_HOME", (folder_.path() + "data").c_str(), 1);
    Paths::setWritableFolder("");
    EXPECT_EQ(Paths::writableFolder(), folder_.path() + "data/velvetine/");
    EXPECT_TRUE(std::filesystem::is_directory(folder_.path() + "data/velvetine"));
    Paths::setContentFolder("");
    EXPECT_EQ(Paths::contentFolder(), "./");
}

TEST(LogTest, LinesAreFormattedEchoedWithTheTagAndHandedToTheListeners) {
    LogCapture outer;
    std::string err;
    {
        LogCapture inner;
        Log::setEchoToStderr(true);
        testing::internal::CaptureStderr();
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
