/*
 * Models playback by the clock alone: nothing here decodes or outputs sound, it only keeps what is
 * playing and for how long. Play calls take a file's length from its WAV header, cached by name,
 * and advance(), run by the director as a frame service, adds frame time until sounds that do not
 * loop reach that length and end. Control calls change the state first and then pass an event to
 * record(), which stores it and tells the listener. Sounds that run out by themselves end without
 * an event.
 */
#include "kestrel/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "BoundedRecord.h"
#include "EngineHooks.h"
#include "kestrel/Director.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"

namespace kestrel {
namespace {
// Time sums of 1/60 s steps fall a hair short of round lengths; a sound that
// is within this of its end has ended.
constexpr double kEndTolerance = 1e-6;
// Old events are dropped beyond this many, so a long run does not grow
// without bound; listeners see every one.
constexpr std::size_t kMaxRecordedEvents = 65536;

// Built byte by byte, so the host's byte order and the buffer's alignment do not matter: 44 AC 00
// 00 gives 0xAC44, which is 44100.
std::uint32_t littleEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Seconds of audio in a RIFF WAV file, from its format and data chunks; a
// negative result means it is not one, with the reason in why.
double wavLength(const std::string& path, std::string* why, bool* missing) {
    *missing = false;
    std::ifstream in(path, std::ios::binary);
    // Only a file that cannot be opened counts as missing; why stays empty then, and soundLength()
    // words its log line differently.
    if (!in) {
        *missing = true;
        return -1.0;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0, std::ios::beg);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
        *why = "no RIFF WAVE header";
        return -1.0;
    }
    std::uint32_t byteRate = 0;
    bool haveFormat = false;
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
            *why = "no data chunk";
            return -1.0;
        }
        const std::uint32_t size = littleEndian32(chunk + 4);
        const std::streamoff body = in.tellg();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[16];
            if (size < sizeof format || !in.read(reinterpret_cast<char*>(format), sizeof format)) {
                *why = "a short format chunk";
                return -1.0;
            }
            // The byte rate sits at offset 8 of the format chunk, after the format tag, channel
            // count and sample rate. 16-bit stereo at 44100 Hz has 176400 bytes a second, so
            // 352800 data bytes last 2 s.
            byteRate = littleEndian32(format + 8);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format chunk has to come before the data, and a zero rate is refused because it
            // is the divisor below.
            if (!haveFormat || byteRate == 0) {
                *why = "no usable format before the data";
                return -1.0;
            }
            // A header that claims more than the file holds (a stream
            // written without its final size) plays what is there.
            const std::streamoff available = std::max<std::streamoff>(0, fileSize - body);
            const double bytes = std::min<double>(size, static_cast<double>(available));
            return bytes / byteRate;
        }
        // Chunks are padded to an even size.
        in.seekg(body + static_cast<std::streamoff>(size) + (size & 1), std::ios::beg);
        // Seeking past the end of a file need not fail by itself, so the new position is compared
        // with the file size as well.
        if (!in || in.tellg() > fileSize) {
            *why = "no data chunk";
            return -1.0;
        }
    }
}

AudioEngine::Event makeEvent(AudioEngine::Event::Kind kind, const std::string& file = std::string(),
                             bool loop = false, AudioEngine::EffectId id = 0, float volume = 0.0f) {
    AudioEngine::Event e;
    e.kind = kind;
    e.file = file;
    e.loop = loop;
    e.id = id;
    e.volume = volume;
    return e;
}

// NaN keeps the previous volume, and infinities clamp to 0 or 1. The setters record an event
// either way, with the volume now in force.
float clampVolume(float volume, float previous, const char* what) {
    if (std::isnan(volume)) {
        Log::write("audio: %s volume NaN ignored", what);
        return previous;
    }
    return std::min(1.0f, std::max(0.0f, volume));
}
}  // namespace

AudioEngine& AudioEngine::shared() {
    static AudioEngine engine;
    // A static initialiser runs once, so the first use registers a single frame service and later
    // calls just return the engine.
    static const int clock = Director::shared().addFrameService(
        [](float dt) { engine.advance(dt); }, Director::ServiceStage::Sound);
    (void)clock;
    return engine;
}

// The event is stored before the listener hears of it. With the record full, the 65537th event
// first pushes out the oldest 32768.
void AudioEngine::record(Event event) {
    appendBounded(events_, kMaxRecordedEvents, event);
    if (listener_) listener_(events_.back());
}

// Replaces whatever music was there and starts from zero, even for the same file.
void AudioEngine::playMusic(const std::string& file, bool loop) {
    musicFile_ = file;
    musicLoop_ = loop;
    musicElapsed_ = 0.0;
    musicLength_ = soundLength(file);
    musicState_ = MusicState::Playing;
    record(makeEvent(Event::Kind::MusicPlay, file, loop));
}

void AudioEngine::pauseMusic() {
    // The elapsed time is kept, so resuming goes on from the same point. The event is recorded
    // even when no music is playing.
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
    record(makeEvent(Event::Kind::MusicPause));
}

void AudioEngine::resumeMusic() {
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
    record(makeEvent(Event::Kind::MusicResume));
}

void AudioEngine::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume, musicVolume_, "music");
    record(makeEvent(Event::Kind::MusicVolume, std::string(), false, 0, musicVolume_));
}

AudioEngine::EffectId AudioEngine::nextId() {
    // Skip 0 and any id still in use when the counter wraps round.
    for (;;) {
        ++lastId_;
        if (lastId_ != 0 && !isEffectPlaying(lastId_)) return lastId_;
    }
}

AudioEngine::EffectId AudioEngine::playEffect(const std::string& file, bool loop) {
    const EffectId id = nextId();
    effects_.push_back(PlayingEffect{id, file, loop, 0.0, soundLength(file)});
    record(makeEvent(Event::Kind::EffectPlay, file, loop, id));
    return id;
}

void AudioEngine::stopEffect(EffectId id) {
    // Id 0 names no effect. An unknown or finished id removes nothing, yet the stop is still
    // recorded.
    if (id != 0) {
        effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                      [id](const PlayingEffect& p) { return p.id == id; }),
                       effects_.end());
    }
    record(makeEvent(Event::Kind::EffectStop, std::string(), false, id));
}

void AudioEngine::stopAllEffects() {
    effects_.clear();
    record(makeEvent(Event::Kind::EffectStopAll));
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume, effectsVolume_, "effects");
    record(makeEvent(Event::Kind::EffectVolume, std::string(), false, 0, effectsVolume_));
}

bool AudioEngine::isEffectPlaying(EffectId id) const {
    if (id == 0) return false;
    return std::any_of(effects_.begin(), effects_.end(),
                       [id](const PlayingEffect& p) { return p.id == id; });
}

std::vector<AudioEngine::PlayingEffect> AudioEngine::playingEffects() const { return effects_; }

void AudioEngine::advance(float dt) {
    // Written this way round, the test also turns away NaN, which would stick in the elapsed sums.
    if (!(dt > 0.0f)) return;
    if (musicState_ == MusicState::Playing) {
        musicElapsed_ += dt;
        // Looping music never ends here; its elapsed time just grows past the length.
        if (!musicLoop_ && musicElapsed_ + kEndTolerance >= musicLength_)
            musicState_ = MusicState::Stopped;
    }
    for (PlayingEffect& p : effects_) p.elapsed += dt;
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [](const PlayingEffect& p) {
                                      return !p.loop && p.elapsed + kEndTolerance >= p.length;
                                  }),
                   effects_.end());
}

float AudioEngine::soundLength(const std::string& file) {
    auto it = lengths_.find(file);
    if (it != lengths_.end()) return it->second;
    std::string why;
    bool missing = false;
    const double seconds = wavLength(Paths::contentPath(file), &why, &missing);
    float length = static_cast<float>(seconds);
    // Zero is a valid length; only a negative one means failure.
    if (seconds < 0.0) {
        length = kDefaultLength;
        if (missing)
            Log::write("audio: '%s' is missing; it counts as %g s long", file.c_str(),
                       static_cast<double>(kDefaultLength));
        else
            Log::write("audio: '%s' is not a WAV file (%s); it counts as %g s long", file.c_str(),
                       why.c_str(), static_cast<double>(kDefaultLength));
    }
    // Failures are cached too, with the default length, so a bad file is logged once and a
    // repaired one is not noticed until a reset clears the cache.
    lengths_[file] = length;
    return length;
}

void AudioEngine::setEventListener(EventListener listener) { listener_ = std::move(listener); }

// The listener and the frame service stay in place. With lastId_ back at 0, the next effect gets
// id 1 again.
void EngineHooks::reset(AudioEngine& audio) {
    audio.musicState_ = AudioEngine::MusicState::Stopped;
    audio.musicFile_.clear();
    audio.musicLoop_ = false;
    audio.musicElapsed_ = 0.0;
    audio.musicLength_ = 0.0f;
    audio.musicVolume_ = 1.0f;
    audio.effectsVolume_ = 1.0f;
    audio.lastId_ = 0;
    audio.effects_.clear();
    audio.lengths_.clear();
    audio.events_.clear();
}

}  // namespace kestrel
