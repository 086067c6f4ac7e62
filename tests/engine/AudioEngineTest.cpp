/*
 * Checks the shared AudioEngine by its state alone: sounds are started, time is moved on in frames
 * of 1/60 s, and the tests ask what is still playing. The fixture writes small WAV files of known
 * length into a temporary content folder, so each end can be predicted to the frame. The engine is
 * one object shared by all the tests, which is why it is reset before and after each of them. The
 * last test compares the recorded events, as text, with those a listener heard.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EventFormat.h"
#include "ServicesTestSupport.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/testing/Reset.h"

using kestrel::AudioEngine;
using kestrel::LogCapture;
using kestrel::Paths;
using services_test::makeWav;
using services_test::TempFolder;
using services_test::writeFile;

namespace {

// Sixty of these make a second, so a sound of 0.5 s is expected to end on frame 30.
constexpr float kFrame = 1.0f / 60.0f;

class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The old folder has to be read before it is replaced, as TearDown() puts it back.
        previousContent_ = Paths::contentFolder();
        Paths::setContentFolder(content_.path());
        // Placeholder sounds are WAV data whatever their names say.
        writeFile(content_ / "Other button.mp3", makeWav(4000, 8000, 1));        // 0.5 s
        // The length is the first argument divided by the second: 22050 / 44100 = 0.5 s. The two
        // channels do not halve it.
        writeFile(content_ / "Spa_shower.mp3", makeWav(22050, 44100, 2, true));  // 0.5 s
        writeFile(content_ / "MUSIC.mp3", makeWav(16000, 8000, 1));              // 2 s
        writeFile(content_ / "Background_Sound.m4a", makeWav(8000, 8000, 1));    // 1 s
        std::filesystem::create_directory(content_ / "Sound");
        writeFile(content_ / "Sound/so nice .mp3", makeWav(6000, 8000, 1));  // 0.75 s
        writeFile(content_ / "text.mp3", "ID3 this is an mp3 header, not a wave file");
        kestrel::testing::reset(audio());
    }
    void TearDown() override {
        // A listener may hold references to locals of a test that has already returned, so it goes
        // before the reset, and nothing the reset does can reach it.
        audio().setEventListener(nullptr);
        kestrel::testing::reset(audio());
        Paths::setContentFolder(previousContent_);
    }
    static AudioEngine& audio() { return AudioEngine::shared(); }
    // Advances one frame at a time, so that sounds end on the frame they would end on in a running
    // game.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) audio().advance(kFrame);
    }
    // Turns the engine's stored events into text, in the order they were recorded.
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const AudioEngine::Event& e : audio().events())
            out.push_back(runner::EventFormat::audio(e));
        return out;
    }

    TempFolder content_;
    std::string previousContent_;
};

}  // namespace

TEST_F(AudioEngineTest, EffectIdsAreNonZeroAndDistinct) {
    std::set<AudioEngine::EffectId> ids;
    // Mixes the ways an id falls out of use: every third effect is stopped, and at every fiftieth
    // the 40 frames outlast the 30 of a one-shot. Half the effects loop and go on playing unless
    // stopped.
    for (int i = 0; i < 200; ++i) {
        const AudioEngine::EffectId id = audio().playEffect("Other button.mp3", i % 2 == 0);
        EXPECT_NE(id, 0u);
        // The set refuses a value it already holds, so an id handed out twice fails here.
        EXPECT_TRUE(ids.insert(id).second) << id;
        if (i % 3 == 0) audio().stopEffect(id);
        if (i % 50 == 0) frames(40);
    }
    // Ids of ended effects are not handed out again either.
    audio().stopAllEffects();
    EXPECT_TRUE(ids.insert(audio().playEffect("Other button.mp3", false)).second);
}

TEST_F(AudioEngineTest, StoppingUnknownEndedOrZeroIdsIsHarmless) {
    const AudioEngine::EffectId click = audio().playEffect("Other button.mp3", false);
    const AudioEngine::EffectId shower = audio().playEffect("Spa_shower.mp3", true);
    // Half a second ends the click but not the looping shower, which gives one stale id and one
    // live one.
    frames(30);
    ASSERT_FALSE(audio().isEffectPlaying(click));
    for (AudioEngine::EffectId stale :
         {click, AudioEngine::EffectId{0}, AudioEngine::EffectId{9999}})
        audio().stopEffect(stale);
    EXPECT_TRUE(audio().isEffectPlaying(shower));
    EXPECT_FALSE(audio().isEffectPlaying(0));
    // Just the shower is left: the three stops neither ended it nor added anything.
    ASSERT_EQ(audio().playingEffects().size(), 1u);
    // A stale id stays stale after new effects start.
    const AudioEngine::EffectId next = audio().playEffect("Other button.mp3", false);
    EXPECT_NE(next, click);
    audio().stopEffect(click);
    EXPECT_TRUE(audio().isEffectPlaying(next));
}

TEST_F(AudioEngineTest, AOneShotEndsAfterItsWaveLength) {
    const struct {
        const char* file;
        int frames;  // at 60 a second
    } cases[] = {
        {"Other button.mp3", 30},      // 8 kHz mono
        {"Spa_shower.mp3", 30},        // 44.1 kHz stereo, an extra chunk before the data
        {"Sound/so nice .mp3", 45},    // in a sub-folder, blank before the extension
        {"Background_Sound.m4a", 60},  // another extension, same data
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FLOAT_EQ(audio().soundLength(c.file), c.frames / 60.0f);
        const AudioEngine::EffectId id = audio().playEffect(c.file, false);
        // One frame short of its length the sound must still play, and the next frame must end it.
        // For 0.75 s that means 44 frames and then the 45th, although 1/60 is rounded in a float.
        frames(c.frames - 1);
        EXPECT_TRUE(audio().isEffectPlaying(id));
        frames(1);
        EXPECT_FALSE(audio().isEffectPlaying(id));
    }
    EXPECT_TRUE(audio().playingEffects().empty());
}

TEST_F(AudioEngineTest, ALoopingEffectPlaysUntilStopped) {
    const AudioEngine::EffectId a = audio().playEffect("Spa_shower.mp3", true);
    const AudioEngine::EffectId b = audio().playEffect("Other button.mp3", true);
    const AudioEngine::EffectId once = audio().playEffect("MUSIC.mp3", false);
    // Ten seconds hold twenty passes of each half-second loop, while the file of 2 s played once
    // is over after 120 frames.
    frames(600);
    EXPECT_TRUE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(b));
    EXPECT_FALSE(audio().isEffectPlaying(once));
    audio().stopEffect(a);
    EXPECT_FALSE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(b));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(b));
    // Volume 0 silences but does not stop.
    audio().setEffectsVolume(0.0f);
    const AudioEngine::EffectId quiet = audio().playEffect("Spa_shower.mp3", true);
    frames(10);
    EXPECT_TRUE(audio().isEffectPlaying(quiet));
}

TEST_F(AudioEngineTest, SoundsWithoutAWaveHeaderLastOneSecondAndAreLoggedOnce) {
    // Made before the first sound is played, so that it catches the lines of the first attempts.
    LogCapture log;
    const AudioEngine::EffectId missing = audio().playEffect("not there.mp3", false);
    audio().playEffect("not there.mp3", false);
    const AudioEngine::EffectId text = audio().playEffect("text.mp3", false);
    audio().playEffect("text.mp3", false);
    // Each file is played twice but may be reported once; the total of two lines also rules out
    // any other message.
    EXPECT_EQ(log.count("'not there.mp3' is missing"), 1u);
    EXPECT_EQ(log.count("'text.mp3' is not a WAV file"), 1u);
    EXPECT_EQ(log.lines().size(), 2u);
    // The default length of one second is 60 frames, so both sounds still play after 59.
    frames(59);
    EXPECT_TRUE(audio().isEffectPlaying(missing));
    EXPECT_TRUE(audio().isEffectPlaying(text));
    frames(1);
    EXPECT_TRUE(audio().playingEffects().empty());
}

TEST_F(AudioEngineTest, BrokenWaveHeadersFallBackToTheDefaultLength) {
    // One second of sound behind a header of 44 bytes. Half of it is 8000 bytes, as each of the
    // 8000 samples takes two, so the last case is cut to 0.5 s. The case without a rate clears
    // bytes 28 to 31, the byte rate in a WAV header.
    std::string wav = makeWav(8000, 8000, 1);
    const struct {
        const char* name;
        std::string bytes;
        float length;
    } cases[] = {
        {"empty.wav", "", 1.0f},
        {"riff only.wav", wav.substr(0, 12), 1.0f},
        {"cut in format.wav", wav.substr(0, 30), 1.0f},
        {"no rate.wav", wav.substr(0, 28) + std::string(4, '\0') + wav.substr(32), 1.0f},
        // Data cut short plays what is there.
        {"short data.wav", wav.substr(0, 44 + 8000), 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a file name of its own, so a length read for one cannot serve another.
        writeFile(content_ / c.name, c.bytes);
        EXPECT_FLOAT_EQ(audio().soundLength(c.name), c.length);
    }
}

TEST_F(AudioEngineTest, MusicRestartsPausesResumesAndKeepsItsVolume) {
    EXPECT_EQ(audio().musicState(), AudioEngine::MusicState::Stopped);
    audio().playMusic("Background_Sound.m4a", true);
    // Set while the first piece plays; the volume has to survive the change to the next one below.
    audio().setMusicVolume(0.1f);
    frames(600);
    EXPECT_EQ(audio().musicState(), AudioEngine::MusicState::Playing);

    audio().playMusic("MUSIC.mp3", true);
    EXPECT_EQ(audio().musicFile(), "MUSIC.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.1f);

    audio().pauseMusic();
    EXPECT_EQ(audio().musicState(), AudioEngine::MusicState::Paused);
    // These five seconds pass while paused, and the music must still be there to resume.
    frames(300);
    audio().resumeMusic();
    EXPECT_EQ(audio().musicState(), AudioEngine::MusicState::Playing);
    // Resuming playing music changes nothing; pausing twice neither.
    audio().resumeMusic();
    EXPECT_EQ(audio().musicState(), AudioEngine::MusicState::Playing);

    // Music played once ends after its length (2 s); a paused stretch does
    // not count, and playing it again starts from the beginning.
    audio().playMusic("MUSIC.mp3", false);
    frames(60);
    audio().pauseMusic();
    frames(600);
    audio().resumeMusic();
    // 60 frames before the pause and 59 after it make 119 of the 120 the piece lasts; the 600
    // paused ones do not count.
    frames(59);
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().playMusic("MUSIC.mp3", false);
    // Playing the file again starts a new count of 120. Had the old position been kept, the music
    // would have ended on the first of these frames.
    frames(119);
    EXPECT_TRUE(audio().isMusicPlaying());
    frames(1);
    EXPECT_EQ(audio().musicState(), AudioEngine::MusicState::Stopped);
    // The name of the file stays after the music has ended, but resuming does not bring it back:
    // that works from a pause, not from a stop.
    EXPECT_EQ(audio().musicFile(), "MUSIC.mp3");
    audio().resumeMusic();
    EXPECT_EQ(audio().musicState(), AudioEngine::MusicState::Stopped);

    // Volumes outside 0 to 1 are clamped to the nearer end.
    audio().setMusicVolume(1.5f);
    EXPECT_EQ(audio().musicVolume(), 1.0f);
    audio().setMusicVolume(-1.0f);
    EXPECT_EQ(audio().musicVolume(), 0.0f);
}

TEST_F(AudioEngineTest, EveryCallIsRecordedWithTheRunnersText) {
    std::vector<std::string> heard;
    // Set before the first call, since the list is compared with the whole history.
    audio().setEventListener(
        [&](const AudioEngine::Event& e) { heard.push_back(runner::EventFormat::audio(e)); });
    audio().playMusic("Background_Sound.m4a", true);
    audio().setMusicVolume(0.1f);
    audio().pauseMusic();
    audio().resumeMusic();
    audio().playMusic("MUSIC.mp3", false);
    audio().setMusicVolume(1.0f);
    const AudioEngine::EffectId click = audio().playEffect("Other button.mp3", false);
    const AudioEngine::EffectId shower = audio().playEffect("Spa_shower.mp3", true);
    audio().stopEffect(click);
    // Id 0 belongs to no effect, yet the call is recorded like any other: the events list what was
    // asked for, not what changed.
    audio().stopEffect(0);
    audio().setEffectsVolume(0.0f);
    audio().setEffectsVolume(0.25f);
    audio().stopAllEffects();
    const std::vector<std::string> expected = {
        "audio music play Background_Sound.m4a loop",
        "audio music volume 0.1",
        "audio music pause",
        "audio music resume",
        "audio music play MUSIC.mp3 once",
        "audio music volume 1",
        "audio effect play Other button.mp3 once #1",
        "audio effect play Spa_shower.mp3 loop #2",
        "audio effect stop #1",
        "audio effect stop #0",
        "audio effect volume 0",
        "audio effect volume 0.25",
        "audio effect stop-all",
    };
    // The listener and the stored events must agree in content and order. The effect ids in the
    // text count from 1, which relies on the reset in SetUp().
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(shower, 2u);

    // Indexes count from 0, so event 7 is the eighth line above, the looping shower, and event 1
    // is the first volume change.
    const AudioEngine::Event& play = audio().events()[7];
    EXPECT_EQ(play.kind, AudioEngine::Event::Kind::EffectPlay);
    EXPECT_EQ(play.file, "Spa_shower.mp3");
    EXPECT_TRUE(play.loop);
    EXPECT_EQ(play.id, 2u);
    EXPECT_FLOAT_EQ(audio().events()[1].volume, 0.1f);
}
