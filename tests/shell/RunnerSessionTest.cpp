/*
 * Plays scripted input through a runner session and checks the event lines it emits, its exit
 * status and the files it leaves. Most tests hand a script to the fixture's play() and read the
 * returned lines; the others build a runner::Session themselves to choose the options, react to a
 * line or drive the session step by step. A session takes two callbacks, one for event lines and
 * one for notices, and the lines carry session time, so equal scripts and seeds can be compared as
 * text. The game keeps global state, which has to be restored before a second session in the same
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "CollectServer.h"
#include "RunnerFixture.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "shell/AnalyticsSettings.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/SplashActivity.h"

namespace {

// Adds nothing to the fixture. The two suites differ only in name, which is what lets the socket
// test be selected apart from the rest.
class RunnerSessionTest : public RunnerFixture {};
// Tests that talk to a real socket on 127.0.0.1 (CTest label network).
class RunnerSessionNetworkTest : public RunnerFixture {};

// Compares the complete output of one script, so an added, lost or reordered event fails it. The
// script mixes inputs that must leave a trace with ones that must not: reinit, the cancelled touch
// of finger 2 and seed produce no line. The same scale sent again is logged but not stored again,
// whether it arrives as 89 or as "89", and null leaves the scale alone.
TEST_F(RunnerSessionTest, AWholeSessionLineByLine) {
    const std::vector<std::string> lines = play(
        "# a player who looks around before playing\n"
        "wait 0.5\n"
        "tap 100 900            # beside the play button\n"
        "back\n"
        "call ScaleMyView 89\n"
        "wait 0.5\n"
        "call ScaleMyView \"89\"   # the same scale again\n"
        "call ScaleMyView null\n"
        "call saveShareCallback\n"
        "call isAdColonyAdAvailable\n"
        "call AdColonyVideoShown\n"
        "background\n"
        "wait 1                  # no frames in the background\n"
        "foreground\n"
        "reinit\n"
        "down 10 10 2\n"
        "cancel 10 10 2\n"
        "seed 5\n"
        "frames 2\n"
        "# the button, where the shrunken scene shows it\n"
        "drag 700 900 398 253 0.05\n"
        "wait 0.1\n",
        {"--language", "de", "--missing-host", "com.quillmoss.velvetine.velvetine.getInstance"});
    // The times follow the frames played. Two waits of 0.5 reach 1.000, and the wait in the
    // background adds nothing, so the foreground lines still read 1.000. Two frames and a drag of
    // 0.05 s, three more frames, make 5/60 s and give 1.083; the scene changes one frame later, at
    // 1.100. The drag ends at y 253 but is logged as 177, because the view is scaled by 0.91: 1024
    // - (1024 - 253) / 0.91 is 176.75. The x of 398 is unchanged.
    const std::vector<std::string> expected = {
        "0.000 defaults Scale_Ratio=1",
        "0.000 file UserDefault.plist",
        "0.000 defaults Ad_Gravity_Bottom=true",
        "0.000 file UserDefault.plist",
        "0.000 host com/quillmoss/velvetine/velvetine.call_multilang(\"10\")",
        "0.000 host com/quillmoss/velvetine/velvetine.hideMore()",
        "0.000 scene enter SplashActivity",
        "0.500 log ccp(POSX*100,POSY*900)",
        "0.500 log Open Web View......",
        "0.500 log java: static method com/quillmoss/velvetine/velvetine.getInstance "
        "()Lcom/quillmoss/velvetine/velvetine; not found: the host lacks it",
        "0.500 host-missing com/quillmoss/velvetine/velvetine.getInstance "
        "()Lcom/quillmoss/velvetine/velvetine;",
        "0.500 log Back Key Click",
        "0.500 log Back Key Click",
        "0.500 log Scale : 0.910000",
        "0.500 defaults Scale_Ratio=0.91",
        "0.500 file UserDefault.plist",
        "0.500 log Scale : 0.910000",
        "0.500 log 89 View Scale",
        "1.000 log Scale : 0.910000",
        "1.000 log 89 View Scale",
        "1.000 log ScaleMyView: the host sent no text; the view keeps its scale",
        "1.000 log Sharing Done",
        "1.000 log message box \"AdColony ad Available\": AdColony ad Available",
        "1.000 box AdColony ad Available | AdColony ad Available",
        "1.000 defaults isAdColonyAdAvailable=true",
        "1.000 file UserDefault.plist",
        "1.000 log message box \"AdColony Video Compelte\": AdColony Video Compelte",
        "1.000 box AdColony Video Compelte | AdColony Video Compelte",
        "1.000 defaults isAdColonyAdAvailable=false",
        "1.000 file UserDefault.plist",
        "1.000 audio music pause",
        "1.000 audio effect volume 0",
        "1.000 audio music resume",
        "1.000 audio effect volume 1",
        "1.000 note event_come_to_foreground",
        "1.083 audio music play Background_Sound.m4a loop",
        "1.083 audio music volume 0.1",
        // The title is built at the tap: its tune takes over at once.
        "1.083 log Analytics hit VelvetineMainScreen not sent: no analytics host is set",
        "1.083 audio music play MUSIC.mp3 loop",
        "1.083 audio effect play sewing machine tap.mp3 loop #1",
        "1.083 log method called",
        "1.083 log ccp(POSX*398,POSY*177)",
        "1.100 scene exit SplashActivity",
        "1.100 scene enter Main_Screen",
    };
    // The vectors are compared whole rather than searched, so the order of events is part of what
    // is checked.
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(notices.empty()) << testing::PrintToString(notices);
}

// The hit goes out at 0.000 and its answer is logged at 0.017, one frame of 1/60 s later, however
// fast the local server replies.
TEST_F(RunnerSessionNetworkTest, AnHttpAnswerAlwaysArrivesInTheNextFrame) {
    CollectServer server;
    // The splash sends a hit as it enters, as the later scenes do.
    std::vector<std::string> lines;
    // The options are parsed here instead of in play(), because the analytics host is known only
    // once the server exists and the line callback has to act on the running scene.
    const runner::ParsedOptions parsed =
        runner::parseOptions({"--content", TEST_CONTENT_DIR, "--writable", writableFolder(),
                              "--seed", "1", "--analytics-host", server.host(), "-"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    {
        runner::Session session(
            parsed.options,
            [&](const std::string& line) {
                lines.push_back(line);
                // The emitted line serves as the trigger: the hit is created while the session is
                // still reporting that the splash has entered. The line is stored before this
                // test, so whatever the hit logs comes after it in the list.
                if (line == "0.000 scene enter SplashActivity") {
                    GoogleAnalytics* hit = GoogleAnalytics::create();
                    runningLayer<SplashActivity>()->addChild(hit);
                    hit->call_google_analytics("VelvetineMainScreen");
                }
            },
            [](const std::string&) {});
        EXPECT_EQ(session.run(runner::parseScript("frames 2\n", "s")), 0);
    }
    // The session has ended with its scope by now, so no request can still be under way when the
    // server stops.
    server.stop();
    // Builds the expected address from the build's own settings with only the host replaced, so
    // the test does not repeat the format of the address.
    AnalyticsSettings settings = AnalyticsSettings::fromBuild();
    settings.host = server.host();
    // Only the end of the output matters here; the launch lines are covered by the whole-session
    // test. Since the script plays two frames, this also shows that the second frame logs nothing
    // after the answer.
    const std::vector<std::string> tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "0.000 http GET " + settings.hitUrl(768, 1024, "VelvetineMainScreen"),
                        "0.017 log POST test1 completed",
                        "0.017 log response code: 200",
                        "0.017 log response code: HTTP Status Code: 200, tag = POST test1",
                        "0.017 log Success. Thank You",
                    }));
}

// A reader of the output splits it at line ends, so a line break inside a log text has to be
// escaped before it is emitted. The taps lead from the splash through the title to the chooser,
// where the last one produces such a text.
TEST_F(RunnerSessionTest, EveryEventIsOneLineEvenWhenTheLogBreaksLines) {
    // The chooser logs each touch end after a line break of its own.
    const std::vector<std::string> lines =
        play("tap 398 177\nwait 4\ntap 300 458\nwait 3\ntap 100 100\nframes 1\n", {});
    ASSERT_FALSE(lines.empty());
    // Records that a log text with a line break really occurred. Without it the loop would also
    // pass if the script never reached the chooser.
    bool seen = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_of("\n\r"), std::string::npos) << line;
        // "T KIND TEXT": seconds with three decimals, then a kind.
        const std::size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        // Three decimals put the point four places before the first blank: in "0.500 log x" the
        // blank is at 5 and the point at 1.
        EXPECT_EQ(line.find('.'), blank - 4) << line;
        EXPECT_TRUE(line.size() > blank + 1 && line[blank + 1] >= 'a' && line[blank + 1] <= 'z')
            << line;
        // The search text holds a backslash followed by the letter n, two characters, which is how
        // the break appears once escaped.
        seen = seen || line.find(" log \\n100.000000*POSX,100.000000*POSY") != std::string::npos;
    }
    EXPECT_TRUE(seen) << testing::PrintToString(lines);
}

// Script coordinates belong to the 768 x 1024 design area, not to the frame. In a frame 384 wide,
// x 398 would lie outside, so the tap reaches the play button only if it is converted on the way
// in and back.
TEST_F(RunnerSessionTest, TouchesAreConvertedForTheFrameSize) {
    const std::vector<std::string> lines = play("tap 398 177\nframes 1\n", {"--frame", "384x512"});
    EXPECT_EQ(lines.back(), "0.017 scene enter Main_Screen");
}

TEST_F(RunnerSessionTest, DefaultsArePresentBeforeLaunch) {
    // The stored banner side decides the anchor; the launch writes it anew,
    // so the stored false lasts only until then.
    const std::vector<std::string> lines =
        play("", {"--default", "Ad_Gravity_Bottom=false", "--default", "MyMultiLanguageID=4"});
    // Guards the index below. The first two lines are the stored scale and its file, as in the
    // whole-session test; defaults given as options add no lines of their own, so the banner side
    // is still the third.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "0.000 defaults Ad_Gravity_Bottom=true");
}

// A shot name without an extension gets .png, and one that already has it is kept, so "again.png"
// does not become "again.png.png".
TEST_F(RunnerSessionTest, PicturesGoToTheShotsFolder) {
    const std::string shots = writableFolder() + "shots";
    const std::vector<std::string> lines =
        play("frames 1\nshot splash\nshot again.png\n", {"--shots", shots});
    EXPECT_TRUE(std::filesystem::is_regular_file(shots + "/splash.png"));
    EXPECT_TRUE(std::filesystem::is_regular_file(shots + "/again.png"));
    // The folder differs from run to run. If its path appeared in the event lines, outputs could
    // no longer be compared as text.
    for (const std::string& line : lines) EXPECT_EQ(line.find("shots"), std::string::npos) << line;
    EXPECT_EQ(status, 0);
}

// Runs the built-in tour and checks both the order of the scenes and the picture taken in each of
// them.
TEST_F(RunnerSessionTest, TheTourVisitsTheScenesThatExist) {
    const std::string shots = writableFolder() + "tour";
    const runner::ParsedOptions parsed =
        runner::parseOptions({"--tour", "--content", TEST_CONTENT_DIR, "--writable",
                              writableFolder(), "--seed", "1", "--shots", shots});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::vector<std::string> scenes;
    {
        runner::Session session(
            parsed.options,
            [&](const std::string& line) {
                if (line.find(" scene enter ") != std::string::npos) scenes.push_back(line);
            },
            [](const std::string&) {});
        EXPECT_EQ(session.run(runner::tourScript()), 0);
    }
    // Every scene once, each mini-game from the chooser and back to it, and
    // the chooser back to the title.
    std::vector<std::string> expected = {"SplashActivity", "Main_Screen", "LevelScreen"};
    for (const char* game :
         {"Spa_View", "MakeUp_View", "HairSalon", "DressUp", "sewingView", "HiddenObj"}) {
        expected.push_back(game);
        expected.push_back("LevelScreen");
    }
    // The list now holds 16 names: three on the way in, a game and the chooser six times over, and
    // the title at the end.
    expected.push_back("Main_Screen");
    // Cuts the time and the marker, which is 13 characters long with its blanks: in "0.000 scene
    // enter SplashActivity" it starts at 5, so the name starts at 18. The callback kept only lines
    // with the marker, so it is always found.
    for (std::string& line : scenes) line = line.substr(line.find(" scene enter ") + 13);
    EXPECT_EQ(scenes, expected);
    for (const char* picture : {"01-splash", "02-title", "03-chooser", "04-spa", "05-makeup",
                                "06-hairsalon", "07-dressup", "08-sewing", "09-hiddenobjects"})
        EXPECT_TRUE(std::filesystem::is_regular_file(shots + "/" + picture + ".png")) << picture;
}

// run() and the sequence start(), play() for each command, finish() must give the same lines. The
// tour is played once each way with the same options and seed, and the two outputs are compared.
TEST_F(RunnerSessionTest, StepByStepPlaysAsRunDoes) {
    const runner::ParsedOptions parsed = runner::parseOptions(
        {"--content", TEST_CONTENT_DIR, "--writable", writableFolder(), "--seed", "1", "-"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const runner::Script script = runner::tourScript();
    std::vector<std::string> whole, steps;
    {
        runner::Session session(
            parsed.options, [&](const std::string& line) { whole.push_back(line); },
            [](const std::string&) {});
        EXPECT_EQ(session.run(script), 0);
    }
    // The first session leaves its changes in the game's global variables. Carried over, they
    // could make the second output differ for reasons that have nothing to do with stepping.
    restoreInitialGameState();
    uint64_t frames = 0;
    std::vector<std::string> framesSeen;
    {
        runner::Session session(
            parsed.options, [&](const std::string& line) { steps.push_back(line); },
            [](const std::string&) {});
        // Set before start(), so that the first frame is seen too. The frame count is copied as
        // text at each call, to show the order of counting and calling afterwards.
        session.setFrameHook([&] {
            ++frames;
            framesSeen.push_back(std::to_string(kestrel::Director::shared().getTotalFrames()));
        });
        ASSERT_TRUE(session.start());
        for (const runner::Command& command : script.commands) session.play(command);
        EXPECT_EQ(session.finish(), 0);
    }
    EXPECT_EQ(steps, whole);
    // The hook comes once after each frame, the frame counted already.
    ASSERT_GT(frames, 1000u);
    EXPECT_EQ(framesSeen.front(), "1");
    EXPECT_EQ(framesSeen.back(), std::to_string(frames));
}

TEST_F(RunnerSessionTest, AMissingContentFolderStopsBeforeLaunch) {
    const runner::ParsedOptions parsed =
        runner::parseOptions({"--content", writableFolder() + "nothing-here", "--seed", "1", "-"});
    std::vector<std::string> lines;
    runner::Session session(
        parsed.options, [&](const std::string& line) { lines.push_back(line); },
        [&](const std::string& message) { notices.push_back(message); });
    // An empty script is enough, because the check comes before the launch: the result is 1, no
    // event line appears, and the reason goes to the notice callback.
    EXPECT_EQ(session.run(runner::Script()), 1);
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(notices.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
    // path after it open.
    EXPECT_EQ(notices[0].rfind("no content folder at ", 0), 0u);
}

}  // namespace

namespace {

// A phone's storage is not always kind: a tenth of the content files, chosen
// by a fixed seed, arrive missing, empty, cut in half or with their first
// bytes overwritten. The tour still plays to its end, without a crash.
TEST_F(RunnerSessionTest, TheTourPlaysOnOverDamagedContent) {
    namespace fs = std::filesystem;
    // The damage is done to a copy in the writable folder; the content folder itself serves the
    // other tests and must stay whole.
    const fs::path content = fs::path(writableFolder()) / "damaged-content";
    fs::copy(TEST_CONTENT_DIR, content, fs::copy_options::recursive);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(content))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // A directory iterator gives no fixed order. Sorting first makes the seeded shuffle pick the
    // same files whatever order the file system returns.
    std::sort(files.begin(), files.end());
    std::mt19937 random(7);
    std::shuffle(files.begin(), files.end(), random);
    // Taking the front of the shuffled list means no file is damaged twice; 250 files would give
    // 25. The check below demands at least 21, so that a nearly empty folder cannot pass as a
    // damaged one.
    const std::size_t damaged = files.size() / 10;
    ASSERT_GT(damaged, 20u);
    for (std::size_t i = 0; i < damaged; ++i) {
        const fs::path& file = files[i];
        // Read before the switch, since one of the cases removes the file.
        const auto size = fs::file_size(file);
        switch (random() % 4) {
            case 0:
                fs::remove(file);
                break;
            case 1:
                fs::resize_file(file, 0);
                break;
            case 2:
                fs::resize_file(file, size / 2);
                break;
            default: {
                // Opening for both reading and writing keeps the existing bytes; opening for
                // output alone would empty the file.
                std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
                // Writes no more than the file holds, so its length stays the same and an empty
                // file stays empty. The explicit type is needed because 4 and the size have
                // different types.
                bytes.write("XXXX", std::min<std::uintmax_t>(4, size));
            }
        }
    }

    const runner::ParsedOptions parsed = runner::parseOptions(
        {"--tour", "--content", content.string() + "/", "--writable", writableFolder(), "--seed",
         "1", "--shots", writableFolder() + "shots"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::vector<std::string> scenes;
    // Local to this test and hides the fixture's status; -1 cannot be mistaken for the 0 of a
    // completed run.
    int status = -1;
    {
        runner::Session session(
            parsed.options,
            [&](const std::string& line) {
                if (line.find(" scene enter ") != std::string::npos) scenes.push_back(line);
            },
            [](const std::string&) {});
        status = session.run(runner::tourScript());
    }
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(scenes.empty());
    // The scene list is not compared in full here: it is enough that the splash came first and
    // that the script ran to its end with status 0.
    EXPECT_NE(scenes.front().find("SplashActivity"), std::string::npos);
}

}  // namespace
