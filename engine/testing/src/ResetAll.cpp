#include "EngineHooks.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Director.h"
#include "kestrel/HttpClient.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/MessageBox.h"
#include "kestrel/NotificationCenter.h"
#include "kestrel/Paths.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/HostStandIn.h"
#include "kestrel/testing/Reset.h"

// Apart from the single resets: the shared library the host test loads has
// no text rasterizer, and this file needs one.
namespace kestrel::testing {

void resetAll() {
    // The scenes go first: their destructors may still reach every service.
    reset(Director::shared());
    reset(AudioEngine::shared());
    // Cancels what is in flight, a replaced transport included.
    HttpClient::destroyInstance();
    HostStandIn::instance().reset();
    reset(UserDefaults::shared());
    reset(NotificationCenter::shared());
    resetMessageBoxes();
    resetTextRasterizer();
    JavaBridge::setListener(nullptr);
    AudioEngine::shared().setEventListener(nullptr);
    UserDefaults::shared().setWriteListener(nullptr);
    MessageBox::setListener(nullptr);
    NotificationCenter::shared().setPostListener(nullptr);
    Paths::setFileWrittenListener(nullptr);
    AutoreleasePool::drain();
}

void resetTextRasterizer() { EngineHooks::resetTextRasterizer(); }

}  // namespace kestrel::testing
