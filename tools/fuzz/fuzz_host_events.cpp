// Junk from the host: touches anywhere (NaN, infinities and numbers far off
// the surface included) with any ids and in any order, the back key, pauses,
// new surfaces and the native callbacks, played into each scene of the game.
// The first byte picks the scene; then each event is an operation byte and
// its arguments.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "FuzzSupport.h"
#include "dressup/DressUp.h"
#include "hairsalon/HairSalon.h"
#include "hiddenobjects/HiddenObj.h"
#include "jni/NativeEntry.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Canvas.h"
#include "kestrel/Director.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/MessageBox.h"
#include "kestrel/NotificationCenter.h"
#include "kestrel/Paths.h"
#include "kestrel/Scene.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/Reset.h"
#include "makeup/MakeUp_View.h"
#include "sewing/sewingView.h"
#include "shell/GameApp.h"
#include "shell/GameState.h"
#include "shell/LevelScreen.h"
#include "shell/Main_Screen.h"
#include "shell/NativeCallbacks.h"
#include "shell/SplashActivity.h"
#include "spa/Spa_View.h"

using namespace kestrel;

namespace {

// Reads the input front to back without copying it, so the data must outlive this object. Past the
// end byte() yields 0, which completes an event cut off among its arguments with zeros.
class Events {
  public:
    Events(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Mostly a point on the surface; now and then any float at all.
    float coordinate(float extent) {
        const uint8_t kind = byte();
        // 0 to 0xef spread over the surface with both edges included: 0x78 of 768 is about 385.6.
        // The 16 values above take four more bytes as a raw float.
        if (kind < 0xf0) return float(kind) / 0xef * extent;
        float any;
        uint8_t bytes[4] = {byte(), byte(), byte(), byte()};
        std::memcpy(&any, bytes, sizeof any);
        return any;
    }

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Clears engine state, saved files and game state, so that an input plays the same whatever ran
// before it.
void freshProcess() {
    kestrel::testing::resetAll();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::writableFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    restoreInitialGameState();
    GraphicsView& view = GraphicsView::shared();
    // Both sizes match the extents given to coordinate() and the surface size passed to init().
    view.setFrameSize(768, 1024);
    view.setDesignResolutionSize(768, 1024, GraphicsView::ResolutionPolicy::ExactFit);
    Director::shared().setGraphicsView(&view);
}

// Any byte picks a scene: 0x8c is 140, and 140 % 9 = 5 opens the hair salon.
Scene* firstScene(uint8_t which) {
    switch (which % 9) {
        case 0:
            return SplashActivity::scene();
        case 1:
            return Main_Screen::scene();
        case 2:
            return LevelScreen::scene();
        case 3:
            return Spa_View::scene();
        case 4:
            return MakeUp_View::scene();
        case 5:
            return HairSalon::scene();
        case 6:
            return DressUp::scene();
        case 7:
            return sewingView::scene();
        default:
            return HiddenObj::scene();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    static bool once = false;
    if (!once) {
        once = true;
        // Must follow the first setUp(), which chooses the scratch content folder; as later
        // setUp() calls do nothing, this choice lasts.
        Paths::setContentFolder(fuzz::realContentFolder());
    }
    // The scene choice and the data[0] test at the end both need a first byte.
    if (size == 0) return 0;
    freshProcess();
    auto* app = new GameApp();
    Events events(data, size);
    Director::shared().runWithScene(firstScene(events.byte()));
    // Enough for the splash and a transition or two, not so many that an
    // input takes long.
    int framesLeft = 900;
    // All frames draw on one budget, so a request beyond what is left is cut short.
    auto frames = [&framesLeft](int n) {
        for (; n > 0 && framesLeft > 0; --n, --framesLeft) NativeEntry::render();
    };
    // Each pass consumes at least the operation byte, so the loop ends even when no event renders
    // a frame.
    while (events.more() && framesLeft > 0) {
        const uint8_t op = events.byte();
        switch (op % 8) {
            case 0:
                frames(1 + events.byte() % 32);
                break;
            case 1:
            case 2:
            case 3:
            case 4: {
                // Operations 1 to 4 map to phases 0 to 3, and the top two bits add up to three
                // more points: 0xC3 is phase 2 with four points.
                const auto phase = static_cast<TouchPhase>(op % 8 - 1);
                std::vector<Director::TouchPoint> points(1 + (op >> 6));
                for (Director::TouchPoint& p : points) {
                    // Five ids make repeats likely, so one event may carry the same id twice, and
                    // a phase may name an id that never began.
                    p.id = events.byte() % 5;
                    p.viewLocation.x = events.coordinate(768);
                    p.viewLocation.y = events.coordinate(1024);
                }
                NativeEntry::touches(phase, points);
                break;
            }
            case 5:
                NativeEntry::backKey();
                break;
            case 6:
                NativeEntry::pause();
                // Renders up to three frames while paused, a state the host can also produce.
                frames(events.byte() % 4);
                NativeEntry::resume();
                // The operation's top bit decides whether a new surface follows the resume.
                if (op & 0x80) NativeEntry::init(768, 1024);
                break;
            default:
                switch (events.byte() % 4) {
                    case 0:
                        NativeCallbacks::ScaleMyView(op & 0x80 ? "89" : "-5");
                        break;
                    case 1:
                        NativeCallbacks::saveShareCallback();
                        break;
                    case 2:
                        NativeCallbacks::isAdColonyAdAvailable();
                        break;
                    default:
                        NativeCallbacks::AdColonyVideoShown();
                        break;
                }
                break;
        }
    }
    frames(2);
    // The first byte's top bit, apart from choosing the scene, also asks for the last frame's
    // pixels.
    if (data[0] & 0x80) Director::shared().renderFrame()->pixels();
    // The app stays alive until the director is reset; the pool is drained last, to take what both
    // steps leave in it.
    kestrel::testing::reset(Director::shared());
    delete app;
    AutoreleasePool::drain();
    return 0;
}
