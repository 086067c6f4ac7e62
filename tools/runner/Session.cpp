#include "Session.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "EventFormat.h"
#include "jni/NativeEntry.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Canvas.h"
#include "kestrel/Director.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/HttpClient.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Layer.h"
#include "kestrel/Log.h"
#include "kestrel/MessageBox.h"
#include "kestrel/NotificationCenter.h"
#include "kestrel/Paths.h"
#include "kestrel/Random.h"
#include "kestrel/TransitionScene.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/HostStandIn.h"
#include "kestrel/testing/Reset.h"
#include "shell/AnalyticsSettings.h"
#include "shell/GameApp.h"
#include "shell/NativeCallbacks.h"

#ifndef VELVETINE_RUNNER_CONTENT_DIR
// Used when the options name no content folder. It is a relative path, so it then depends on the
// directory the runner is started from.
#define VELVETINE_RUNNER_CONTENT_DIR "content/"
#endif

using namespace kestrel;

namespace runner {
namespace {

// One call operator per command type, for std::visit.
template <class... Steps>
struct Each : Steps... {
    using Steps::operator()...;
};
// Lets Each{...} work out its base types from the lambdas it is given, which C++17 does not do for
// an aggregate without this guide.
template <class... Steps>
Each(Steps...) -> Each<Steps...>;

}  // namespace

// Looks at direct children only; a layer nested deeper does not count.
std::string Session::layerClass(const Scene* scene) {
    for (const Node* child : scene->getChildren())
        if (dynamic_cast<const Layer*>(child)) return child->describe();
    return scene->describe();
}

// The transition itself is never in the result, only the scenes it holds, so a change of scene
// shows up as one scene arriving and later another leaving. Empty before the first scene runs.
std::vector<const Scene*> Session::scenesOnStage() {
    const Scene* running = Director::shared().getRunningScene();
    if (!running) return {};
    if (const auto* transition = dynamic_cast<const TransitionScene*>(running)) {
        std::vector<const Scene*> both;
        if (transition->getOutgoingScene()) both.push_back(transition->getOutgoingScene());
        if (transition->getIncomingScene()) both.push_back(transition->getIncomingScene());
        return both;
    }
    return {running};
}

Session::Session(Options options, Output output, Notice notice)
    : options_(std::move(options)), output_(std::move(output)), notice_(std::move(notice)) {}

Session::~Session() {
    kestrel::testing::resetAll();
    delete GameApp::getInstance();
    // The listener holds a pointer to this session, so it must not outlive it.
    Log::setListener(nullptr);
    Log::setEchoToStderr(true);
    AnalyticsSettings::clearOverride();
    // Set only for a folder made by prepare(); one named in the options stays on disk. The
    // error_code form keeps a failed removal from throwing out of the destructor.
    if (removeWritable_) {
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
    }
}

void Session::emit(const std::string& event) {
    output_(EventFormat::line(Director::shared().getTotalTime(), event));
}

// Runs before listen(), so the writes to the defaults made here are not printed as events of the
// game.
bool Session::prepare() {
    Paths::setContentFolder(options_.content.empty() ? VELVETINE_RUNNER_CONTENT_DIR
                                                     : options_.content);
    std::error_code ec;
    if (!std::filesystem::is_directory(Paths::contentFolder(), ec)) {
        notice_("no content folder at " + Paths::contentFolder());
        return false;
    }
    writable_ = options_.writable;
    if (writable_.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "velvetine-run-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
        if (!mkdtemp(pattern.data())) {
            notice_("no temporary folder could be made for the writable folder");
            return false;
        }
        writable_ = pattern;
        removeWritable_ = true;
    }
    Paths::setWritableFolder(writable_);
    if (!std::filesystem::is_directory(Paths::writableFolder(), ec)) {
        notice_("the writable folder " + Paths::writableFolder() + " cannot be made");
        return false;
    }

    HostStandIn& host = HostStandIn::instance();
    // The reset comes first, so that the language and the failing lookups set next are the ones
    // the launch meets.
    host.reset();
    host.setReturnValue("org/kestrel/lib/KestrelHelper", "getCurrentLanguage", options_.language);
    for (const auto& [classPath, method] : options_.missingHost) host.failLookup(classPath, method);

    UserDefaults& defaults = UserDefaults::shared();
    // Starts from empty defaults, then adds those of the options, each stored under its own type;
    // what is neither bool nor integer goes in as a float.
    kestrel::testing::reset(defaults);
    for (const auto& [key, value] : options_.defaults) {
        if (value.isBool())
            defaults.setBool(key, value.toBool());
        else if (value.isInteger())
            defaults.setInt(key, value.toInt());
        else
            defaults.setFloat(key, value.toFloat());
    }
    if (!options_.defaults.empty() && !defaults.flush()) return false;

    uint64_t seed = options_.seed;
    // A seed drawn here is told to the person running it, so that the same session can be played
    // again by passing it as an option.
    if (!options_.seedGiven) {
        seed = std::random_device()();
        notice_("seed " + std::to_string(seed));
    }
    Random::seed(seed);

    AnalyticsSettings analytics = AnalyticsSettings::fromBuild();
    // The flag, not the text, decides: a host given as empty still replaces the build's.
    if (options_.analyticsHostGiven) analytics.host = options_.analyticsHost;
    AnalyticsSettings::setOverride(analytics);
    return true;
}

void Session::listen() {
    Log::setEchoToStderr(false);
    Log::setListener([this](const std::string& line) { emit(EventFormat::log(line)); });
    JavaBridge::setListener([this](const HostCall& call) { emit(EventFormat::hostCall(call)); });
    AudioEngine::shared().setEventListener(
        [this](const AudioEngine::Event& event) { emit(EventFormat::audio(event)); });
    HttpClient::shared().setSendListener(
        [this](const HttpRequest& request) { emit(EventFormat::httpSent(request)); });
    UserDefaults::shared().setWriteListener([this](const std::string& key, const Value& value) {
        emit(EventFormat::defaultsWrite(key, value));
    });
    MessageBox::setListener([this](const std::string& message, const std::string& title) {
        emit(EventFormat::box(message, title));
    });
    NotificationCenter::shared().setPostListener(
        [this](const std::string& name, Ref*) { emit(EventFormat::note(name)); });
    // Files outside the writable folder (the runner's own pictures) come with
    // their whole path; they are not the game's.
    Paths::setFileWrittenListener([this](const std::string& name) {
        // The flag covers pictures saved under a relative shots folder, whose path has no leading
        // '/' and would otherwise pass for a file of the game.
        if (!savingShot_ && (name.empty() || name.front() != '/')) emit(EventFormat::file(name));
    });
}

int Session::run(const Script& script) {
    if (!start()) return 1;
    for (const Command& command : script.commands) play(command);
    return finish();
}

// After a false return neither the listeners nor the game are in place.
bool Session::start() {
    if (!prepare()) return false;
    listen();
    NativeEntry::onLoad(nullptr);
    NativeEntry::init(options_.frameWidth, options_.frameHeight);
    afterStep();
    return true;
}

void Session::play(const Command& command) { execute(command); }

int Session::finish() {
    HttpClient::shared().shutdown();
    return failed_ ? 1 : 0;
}

// The hook comes last, so it sees the stage already polled and the requests already waited for.
void Session::frame() {
    NativeEntry::render();
    afterStep();
    if (frameHook_) frameHook_();
}

// Takes design units and hands the game view points. phase is a TouchPhase value, not the script's
// own cmd::Touch::Phase.
void Session::touch(int phase, float x, float y, int id) {
    const Point view = GraphicsView::shared().designToView(Point(x, y));
    NativeEntry::touches(static_cast<TouchPhase>(phase), {{id, view}});
    afterStep();
}

void Session::execute(const Command& c) {
    using Phase = TouchPhase;
    // std::visit needs a lambda for every type in CommandBody, so a new command does not compile
    // until it is handled here.
    std::visit(Each{
                   [&](const cmd::Wait& w) {
                       // framesFor rounds to the nearest count: 0.5 s plays 30 frames, 0.005 s
                       // (0.3 of a frame) plays none.
                       for (uint64_t i = 0; i < framesFor(w.seconds); ++i) frame();
                   },
                   [&](const cmd::Frames& f) {
                       for (uint64_t i = 0; i < f.count; ++i) frame();
                   },
                   [&](const cmd::Tap& t) {
                       touch(static_cast<int>(Phase::Began), t.x, t.y, 0);
                       touch(static_cast<int>(Phase::Ended), t.x, t.y, 0);
                   },
                   [&](const cmd::Touch& t) {
                       // Indexed by cmd::Touch::Phase, so the order must stay Down, Move, Up,
                       // Cancel.
                       static constexpr Phase kPhases[] = {Phase::Began, Phase::Moved, Phase::Ended,
                                                           Phase::Cancelled};
                       touch(static_cast<int>(kPhases[static_cast<int>(t.phase)]), t.x, t.y, t.id);
                   },
                   [&](const cmd::Drag& d) {
                       const uint64_t frames = framesFor(d.seconds);
                       // At least one step, so a drag of 0 seconds still plays a frame and moves
                       // to its end, and the division below never meets zero.
                       const uint64_t steps = frames == 0 ? 1 : frames;
                       touch(static_cast<int>(Phase::Began), d.x1, d.y1, d.id);
                       // One frame, then one move. A drag from x 0 to 30 in 0.05 s has 3 steps and
                       // moves to 10, 20 and 30; the last step takes the end point itself, since
                       // the interpolation could miss it by rounding. The up follows with no frame
                       // between.
                       for (uint64_t i = 1; i <= steps; ++i) {
                           frame();
                           const float t = static_cast<float>(i) / static_cast<float>(steps);
                           const float x = i == steps ? d.x2 : d.x1 + (d.x2 - d.x1) * t;
                           const float y = i == steps ? d.y2 : d.y1 + (d.y2 - d.y1) * t;
                           touch(static_cast<int>(Phase::Moved), x, y, d.id);
                       }
                       touch(static_cast<int>(Phase::Ended), d.x2, d.y2, d.id);
                   },
                   [&](const cmd::Back&) {
                       NativeEntry::backKey();
                       afterStep();
                   },
                   [&](const cmd::Background&) {
                       NativeEntry::pause();
                       afterStep();
                   },
                   [&](const cmd::Foreground&) {
                       NativeEntry::resume();
                       afterStep();
                   },
                   [&](const cmd::Reinit&) {
                       NativeEntry::init(options_.frameWidth, options_.frameHeight);
                       afterStep();
                   },
                   [&](const cmd::ScaleMyView& call) {
                       // A null pointer and an empty text are different calls, and the script can
                       // make both.
                       NativeCallbacks::ScaleMyView(call.null ? nullptr : call.text.c_str());
                       afterStep();
                   },
                   [&](const cmd::HostCallback& call) {
                       using Which = cmd::HostCallback::Which;
                       if (call.which == Which::SaveShare)
                           NativeCallbacks::saveShareCallback();
                       else if (call.which == Which::IsAdColonyAdAvailable)
                           NativeCallbacks::isAdColonyAdAvailable();
                       else
                           NativeCallbacks::AdColonyVideoShown();
                       afterStep();
                   },
                   [&](const cmd::Shot& s) { shot(s.name); },
                   [&](const cmd::Seed& s) { Random::seed(s.seed); },
               },
               c.body);
}

void Session::shot(const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(options_.shots, ec);
    std::string path = (std::filesystem::path(options_.shots) / name).string();
    // The length is tested first because size() - 4 would wrap round on a shorter path. "title"
    // becomes "title.png"; "title.png" stays.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) path += ".png";
    std::string error;
    savingShot_ = true;
    const bool saved = Director::shared().renderFrame()->savePng(path, &error);
    savingShot_ = false;
    if (!saved) {
        notice_("the picture " + path + " could not be saved: " + error);
        // The session plays on after a failed picture; only finish() reports it, as status 1.
        failed_ = true;
    }
}

void Session::afterStep() {
    pollStage();
    // A request sent in this step has its answer ready for the next frame.
    HttpClient& client = HttpClient::shared();
    // The bound is the client's two time-outs plus one, so a silent server delays the session but
    // cannot hang it.
    if (client.inFlightCount() > 0)
        client.waitUntilIdle(client.getConnectTimeout() + client.getTimeout() + 1);
}

// Compares the scenes now on stage with those of the last poll. With A running, a transition to B
// gives {A, B} and prints B's entry; once B runs alone, A's exit is printed. Exits come before
// entries within one poll.
void Session::pollStage() {
    const std::vector<const Scene*> now = scenesOnStage();
    auto present = [](const std::vector<const Scene*>& scenes, const Scene* scene) {
        for (const Scene* s : scenes)
            if (s == scene) return true;
        return false;
    };
    std::vector<std::pair<const Scene*, std::string>> kept;
    // A scene that left may already be destroyed, so its pointer is only compared, never followed;
    // the name was stored when it entered for this reason.
    for (const auto& [scene, name] : stage_) {
        if (present(now, scene))
            kept.emplace_back(scene, name);
        else
            emit(EventFormat::sceneExit(name));
    }
    for (const Scene* scene : now) {
        bool known = false;
        for (const auto& entry : kept) known = known || entry.first == scene;
        if (!known) {
            kept.emplace_back(scene, layerClass(scene));
            emit(EventFormat::sceneEnter(kept.back().second));
        }
    }
    stage_ = std::move(kept);
}

// An error in the built-in script would read "tour:LINE: ...", as for any other source name.
Script tourScript() { return parseScript(kTourScript, "tour"); }

}  // namespace runner
