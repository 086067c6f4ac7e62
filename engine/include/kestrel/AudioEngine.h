#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestrel {

struct EngineHooks;

// The sound model: no device, only state that advances with the virtual
// clock. One music channel and any number of effects, each effect known by
// the id its play returned. Every call is recorded as an event.
class AudioEngine {
  public:
    using EffectId = unsigned;
    // A sound whose length cannot be read counts as this long.
    static constexpr float kDefaultLength = 1.0f;

    enum class MusicState { Stopped, Playing, Paused };

    struct Event {
        enum class Kind {
            MusicPlay,
            MusicPause,
            MusicResume,
            MusicVolume,
            EffectPlay,
            EffectStop,
            EffectStopAll,
            EffectVolume
        };
        Kind kind = Kind::MusicPlay;
        std::string file;  // plays only
        bool loop = false;
        EffectId id = 0;      // effect play and stop
        float volume = 0.0f;  // volume changes
    };
    using EventListener = std::function<void(const Event& event)>;

    struct PlayingEffect {
        EffectId id;
        std::string file;
        bool loop;
        double elapsed;  // seconds since it started
        float length;
    };

    static AudioEngine& shared();

    // Starts the file from its beginning, whatever was playing or paused.
    void playMusic(const std::string& file, bool loop);
    // Pause holds playing music; resume continues paused music. Either does
    // nothing to music in another state.
    void pauseMusic();
    void resumeMusic();
    // Clamped to 0..1 and kept across plays.
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    MusicState musicState() const { return musicState_; }
    // The file played last (kept after it ended), empty before any play.
    const std::string& musicFile() const { return musicFile_; }
    bool musicLoops() const { return musicLoop_; }
    bool isMusicPlaying() const { return musicState_ == MusicState::Playing; }

    // Gives a new id, never 0 and never that of another playing effect.
    EffectId playEffect(const std::string& file, bool loop);
    // An id that is unknown, has ended or is 0 is ignored.
    void stopEffect(EffectId id);
    // Looping effects included.
    void stopAllEffects();
    // Clamped to 0..1; effects go on playing at volume 0.
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    bool isEffectPlaying(EffectId id) const;
    // In the order they were started.
    std::vector<PlayingEffect> playingEffects() const;

    // Advances every playing sound. A sound played once ends when its length
    // has elapsed; looping ones play until stopped. Paused music waits.
    void advance(float dt);

    // Seconds of a sound in the content folder, from its RIFF WAV header
    // whatever the file's extension; kDefaultLength, logged once per name,
    // when the file is missing or not WAV.
    float soundLength(const std::string& file);

    void setEventListener(EventListener listener);
    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

  private:
    friend struct EngineHooks;
    AudioEngine() = default;
    void record(Event event);
    EffectId nextId();

    MusicState musicState_ = MusicState::Stopped;
    std::string musicFile_;
    bool musicLoop_ = false;
    double musicElapsed_ = 0.0;
    float musicLength_ = 0.0f;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    EffectId lastId_ = 0;
    std::vector<PlayingEffect> effects_;
    std::map<std::string, float> lengths_;
    std::vector<Event> events_;
    EventListener listener_;
};

}  // namespace kestrel
