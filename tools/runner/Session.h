#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Options.h"
#include "Script.h"

namespace kestrel {
class Scene;
}

namespace runner {

// Starts the game as the host does (library load without a Java VM, so every
// host call goes to the in-process stand-in; then the first native
// initialisation) and plays a script on the virtual clock, handing each event
// to the output as one line. Every exchange over HTTP is waited for, within
// the client's time-outs, so that its completion comes in the next frame and
// a session prints the same on every run.
//
// A tap is a down and an up between the same two frames. While the game is
// in the background the frame loop stands still, and so does the clock.
class Session {
  public:
    using Output = std::function<void(const std::string& line)>;
    // Messages for the person running it (a failed picture, the seed chosen).
    using Notice = std::function<void(const std::string& message)>;

    Session(Options options, Output output, Notice notice);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // 0 when everything went through; 1 when a picture could not be saved or
    // the folders could not be prepared.
    int run(const Script& script);

    // run() step by step: start() launches the game (false when the folders
    // cannot be prepared; then nothing else may be played), play() plays one
    // command and finish() ends the session with run()'s status.
    bool start();
    void play(const Command& command);
    int finish();
    // Called after every frame the session plays, once the frame's HTTP
    // exchanges are done.
    using FrameHook = std::function<void()>;
    void setFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

    // The class of the scene's layer (its first child that is a layer), as
    // the scene lines name it; the scene's own when it has no layer.
    static std::string layerClass(const kestrel::Scene* scene);
    // The running scene, or the outgoing and incoming scenes of a transition.
    static std::vector<const kestrel::Scene*> scenesOnStage();

  private:
    void emit(const std::string& event);
    bool prepare();
    void listen();
    void execute(const Command& command);
    void frame();
    void touch(int phase, float x, float y, int id);
    void shot(const std::string& name);
    void afterStep();
    void pollStage();

    Options options_;
    Output output_;
    Notice notice_;
    std::string writable_;
    bool removeWritable_ = false;
    bool failed_ = false;
    bool savingShot_ = false;  // the runner's own pictures are no events
    FrameHook frameHook_;
    std::vector<std::pair<const kestrel::Scene*, std::string>> stage_;
};

// The built-in session: every scene that exists, a picture of each.
// The scripts of tools/runner/tour/ in name order, as the build took them.
extern const char* const kTourScript;
Script tourScript();

}  // namespace runner
