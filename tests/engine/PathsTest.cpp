/*
 * Checks how the content and writable folders are normalised, which names count as content and
 * what an empty folder name falls back to. Both folders are settings of the whole process, so the
 * tests point them into a temporary folder and the fixture puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ServicesTestSupport.h"
#include "kestrel/Paths.h"

using kestrel::Paths;

namespace {

// Restores the content folder and the environment a test changed; the
// writable folder goes back to its default (found at its next use, so that
// nothing is made in the user's data folder).
class PathsTest : public ::testing::Test {
  protected:
    // A missing variable and an empty one are different states, hence the separate flag. The text
    // is copied because a later setenv may invalidate the pointer from getenv.
    void SetUp() override {
        content_ = Paths::contentFolder();
        const char* data = std::getenv("XDG_DATA_HOME");
        hadData_ = data != nullptr;
        if (data) data_ = data;
    }
    // The environment goes back first, so that a default looked up later is built from the
    // restored value.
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

TEST_F(PathsTest, FoldersEndWithASeparatorAndNamesAreKeptExactly) {
    Paths::setContentFolder(folder_.path() + "content");
    EXPECT_EQ(Paths::contentFolder(), folder_.path() + "content/");
    Paths::setContentFolder(folder_.path() + "content/");
    // A separator that is already there is not doubled.
    EXPECT_EQ(Paths::contentFolder(), folder_.path() + "content/");
    EXPECT_EQ(Paths::contentPath("Sound/so nice .mp3"),
              folder_.path() + "content/Sound/so nice .mp3");
    std::filesystem::create_directories(folder_.path() + "content/Sound");
    services_test::writeFile(folder_.path() + "content/Sound/Tap (1).PNG", "x");
    EXPECT_TRUE(Paths::contentExists("Sound/Tap (1).PNG"));
    // Letter case counts, so a name that differs from the file in case alone is not found.
    EXPECT_FALSE(Paths::contentExists("Sound/tap (1).png"));
    EXPECT_FALSE(Paths::contentExists("Sound"));  // a folder is no content

    Paths::setWritableFolder(folder_.path() + "saves");
    EXPECT_EQ(Paths::writableFolder(), folder_.path() + "saves/");
    EXPECT_TRUE(std::filesystem::is_directory(folder_.path() + "saves"));
}

TEST_F(PathsTest, AnEmptyFolderMeansTheDefaultNeverTheRoot) {
    ::setenv("XDG_DATA_HOME", (folder_.path() + "data").c_str(), 1);
    // The variable already points into the temporary folder here, so the default folder is made
    // there. An empty name with a separator added would be "/", the root.
    Paths::setWritableFolder("");
    EXPECT_EQ(Paths::writableFolder(), folder_.path() + "data/velvetine/");
    EXPECT_TRUE(std::filesystem::is_directory(folder_.path() + "data/velvetine"));
    Paths::setContentFolder("");
    EXPECT_EQ(Paths::contentFolder(), "./");
}
