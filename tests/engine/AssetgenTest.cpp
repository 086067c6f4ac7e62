// The content generator: bad manifest lines stop it with the file and line,
// names come out exactly, and a second run rewrites nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Manifest.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder that lives as long as the object. The process id keeps test programs running at
// the same time apart, and the counter does so for several folders within one program.
class TempFolder {
  public:
    TempFolder() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("assetgen-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // An earlier process may have had the same id and left its folder behind.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code a failed removal is not thrown; an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path write(const std::string& name, const std::string& text) const {
        // The stream is a temporary and closes at the end of the statement, so the text is in the
        // file before the path is handed out. Binary mode writes line ends as given.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return path_ / name;
    }

  private:
    fs::path path_;
};

// status is the exit code, or -1 if the command could not be started or did not exit normally. No
// test expects -1, so either case fails the status check.
struct GeneratorRun {
    int status = -1;
    std::string output;
};

// The command goes through a shell, so each path is put in single quotes to let spaces and
// brackets through; a path must not contain a single quote itself. Error output is merged into the
// pipe because the tests look for messages in the output.
GeneratorRun runGenerator(const fs::path& out, const std::vector<fs::path>& manifests) {
    std::string command = std::string("'") + VELVETINE_ASSETGEN + "' --out '" + out.string() + "'";
    for (const auto& m : manifests) command += " '" + m.string() + "'";
    command += " 2>&1";
    GeneratorRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    // Called only after the output has been read to its end, since it closes the pipe and waits
    // for the command. The result is a wait status, and WEXITSTATUS has a meaning only if
    // WIFEXITED holds.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(AssetgenTest, BadLinesAreRejectedWithFileLineAndReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Some lines are well formed and fail only on their numbers: a rect at 5,5 of 10 x 10 reaches
    // 15 in a picture of 10, a labelbox of 20 is wider than its picture, and the range 3..1 runs
    // downwards.
    const Case cases[] = {
        {R"(picture "a.png" 10x10)", "a picture line is"},
        {R"(picture a.png 10x10 #ffffff)", "double quotes"},
        {R"(picture "a.png" 10by10 #ffffff)", "bad size"},
        {R"(picture "a.png" 0x10 #ffffff)", "bad size"},
        {R"(picture "a.png" 10x10 #fffff)", "bad colour"},
        {R"(picture "a.png" 10x10 #ffffff rect=5,5,10,10)", "does not lie inside"},
        {R"(picture "a.png" 10x10 #ffffff rect=1,2,3)", "rect= takes 4 numbers"},
        {R"(picture "a.png" 10x10 #ffffff rect=1,2,3,x)", "bad number"},
        {R"(picture "a.png" 10x10 #ffffff labelbox=0,0,20,5)", "labelbox"},
        {R"(picture "a.png" 10x10 #ffffff sparkle)", "unknown option"},
        {R"(picture "a.png" 10x10 #ffffff label=plain)", "needs its quotes"},
        {R"(picture "a.gif" 10x10 #ffffff)", "ends in .png or .jpg"},
        {R"(picture "../a.png" 10x10 #ffffff)", "bad file name"},
        {R"(picture "a//b.png" 10x10 #ffffff)", "bad file name"},
        {R"(picture "a_{3..1}.png" 10x10 #ffffff)", "bad range"},
        {R"(picture "a_{1..2}_{1..2}.png" 10x10 #ffffff)", "at most one range"},
        {R"(picture "a.png 10x10 #ffffff)", "unterminated quote"},
        {R"(sound "a.mp3" -1)", "bad length"},
        {R"(sound "a.mp3" 1.0 loud)", "a sound line is"},
        {R"(sound "a.png" 1.0)", "a sound name ends in"},
        {R"(tune "a.mp3" 1.0)", "unknown entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<assetgen::Entry> entries;
        std::string error;
        // The bad line is always the third, after a comment and a good line, so the expected
        // number also shows that comment lines are counted. The good line behind it must not hide
        // the error.
        std::string text = std::string("# fine so far\npicture \"ok.png\" 4x4 #ffffff\n") + c.line +
                           "\npicture \"after.png\" 4x4 #ffffff\n";
        EXPECT_FALSE(assetgen::parseManifest("t.manifest", text, entries, error));
        // rfind with position 0 can match only at the start, so the message has to begin with the
        // file and line.
        EXPECT_EQ(error.rfind("t.manifest:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AssetgenTest, ManifestLinesExpandAsWritten) {
    std::vector<assetgen::Entry> entries;
    std::string error;
    const std::string text =
        "picture \"Dressup_back_hair_{0,2,3,5}.png\" 420x760 #5a3a28 vary  # a comment\n"
        "   # an indented comment\n"
        "picture \"Sub dir/x (1)].png\" 12x64 #3a2818 rect=1,21,10,22,#ff0000aa nolabel\n"
        "sound \"Sound/so nice .mp3\" 1.8\n";
    ASSERT_TRUE(assetgen::parseManifest("m", text, entries, error)) << error;
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].name, "Dressup_back_hair_0.png");
    EXPECT_EQ(entries[3].name, "Dressup_back_hair_5.png");
    EXPECT_EQ(entries[3].picture.labelText, "Dressup_back_hair_5");
    EXPECT_EQ(entries[3].line, 1);
    // The hue turns with the number; number 0 keeps the written colour.
    EXPECT_EQ(entries[0].picture.colour.r, 0x5a);
    // The indexes are places in the list {0,2,3,5}, so these are the pictures numbered 2 and 3.
    EXPECT_NE(entries[1].picture.colour.r, entries[2].picture.colour.r);
    EXPECT_EQ(entries[4].name, "Sub dir/x (1)].png");
    ASSERT_EQ(entries[4].picture.shapes.size(), 1u);
    // The last two of the eight colour digits are the alpha.
    EXPECT_EQ(entries[4].picture.shapes[0].colour.a, 0xaa);
    EXPECT_FALSE(entries[4].picture.label);
    EXPECT_EQ(entries[5].kind, assetgen::Entry::Kind::Sound);
    EXPECT_EQ(entries[5].name, "Sound/so nice .mp3");
    EXPECT_DOUBLE_EQ(entries[5].seconds, 1.8);
}

// Names are compared with their case: "tap button.png" on the first line of b passes beside "Tap
// button.png" from a, and only the second line of b clashes. The message has to name both places.
TEST(AssetgenTest, ANameMadeTwiceIsRejected) {
    TempFolder tmp;
    auto a = tmp.write("a.manifest", "sound \"x.mp3\" 1\npicture \"Tap button.png\" 4x4 #ffffff\n");
    auto b = tmp.write("b.manifest",
                       "picture \"tap button.png\" 4x4 #ffffff\n"
                       "picture \"Tap button.png\" 4x4 #000000\n");
    std::vector<assetgen::Entry> entries;
    std::string error;
    EXPECT_FALSE(assetgen::loadManifests({a.string(), b.string()}, entries, error));
    EXPECT_NE(error.find("b.manifest:2: \"Tap button.png\" is already made by"), std::string::npos)
        << error;
    EXPECT_NE(error.find("a.manifest:2"), std::string::npos) << error;
}

TEST(AssetgenTest, GeneratorMakesExactNamesRewritesNothingAndStopsOnABadLine) {
    TempFolder tmp;
    fs::path out = tmp.path() / "content";
    auto good = tmp.write("good.manifest",
                          "picture \"Sub dir/MainScreen_mashine-1].png\" 40x20 #ff0000\n"
                          "picture \"eye_{1..2}.jpg\" 16x16 #3a6ab0 bg=#ffffff ellipse=2,2,12,12\n"
                          "sound \"Sound/so nice .mp3\" 0.5\n");
    GeneratorRun first = runGenerator(out, {good});
    ASSERT_EQ(first.status, 0) << first.output;
    for (const char* name :
         {"Sub dir/MainScreen_mashine-1].png", "eye_1.jpg", "eye_2.jpg", "Sound/so nice .mp3"}) {
        EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
    }
    EXPECT_EQ(fs::file_size(out / "Sound/so nice .mp3"), 44u + 4000u);

    // A second run leaves every file as it was.
    auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Everything is dated back a day, so a rewritten file would stand out by its fresh time even
    // if both runs fell within one tick of the file system's clock.
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (e.is_regular_file()) fs::last_write_time(e.path(), old);
    }
    GeneratorRun second = runGenerator(out, {good});
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("0 written"), std::string::npos) << second.output;
    EXPECT_EQ(fs::last_write_time(out / "eye_1.jpg"), old);
    EXPECT_EQ(fs::last_write_time(out / "Sub dir/MainScreen_mashine-1].png"), old);

    // A picture dropped from the manifests goes; a file written since the last
    // run under a dropped name (a committed copy) stays.
    auto fewer = tmp.write("fewer.manifest", "picture \"eye_{1..2}.jpg\" 16x16 #3a6ab0\n");
    // This changes the file after the generator last wrote it. The new manifest drops both the
    // sound and the first picture, but only the picture, untouched since it was generated, may be
    // deleted.
    std::ofstream(out / "Sound/so nice .mp3") << "copied in";
    GeneratorRun third = runGenerator(out, {fewer});
    ASSERT_EQ(third.status, 0) << third.output;
    EXPECT_FALSE(fs::exists(out / "Sub dir/MainScreen_mashine-1].png"));
    EXPECT_TRUE(fs::exists(out / "Sound/so nice .mp3"));
    EXPECT_TRUE(fs::exists(out / "eye_1.jpg"));

    // A bad line anywhere stops the run before anything is written.
    fs::path fresh = tmp.path() / "fresh";
    auto bad = tmp.write("bad.manifest",
                         "# one\npicture \"fine.png\" 4x4 #ffffff\n"
                         "picture \"broken.png\" 4x4 #ffffff rect=9,9,9,9\n");
    // fine.png stands on the line before the broken one, so a generator that wrote while it was
    // still reading would have left it in the folder.
    GeneratorRun failed = runGenerator(fresh, {good, bad});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("bad.manifest:3: "), std::string::npos) << failed.output;
    EXPECT_FALSE(fs::exists(fresh / "fine.png"));

    // Without manifests the exit code is 2, which tells a wrong call apart from the 1 of a bad
    // manifest.
    GeneratorRun usage = runGenerator(fresh, {});
    EXPECT_EQ(usage.status, 2) << usage.output;
}
