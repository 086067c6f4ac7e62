#include "ShellFixture.h"

#include <algorithm>

#include "EventFormat.h"
#include "StandInLines.h"
#include "jni/NativeEntry.h"
#include "kestrel/Image.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/HostStandIn.h"
#include "kestrel/testing/Reset.h"
#include "shell/AnalyticsSettings.h"

using namespace kestrel;

// A part added to the look needs a line here too, or a test could not tell whether a new look
// resets it.
void wearAnOldLook() {
    hair_value = 4;
    back_hair_value = 0;
    Eyecolor_value = 3;
    Eyeani_value = 2;
    Eyebrow_value = 7;
    Lipstic_value = 5;
    Cheek_value = 6;
    isCheekOpen = true;
    dressValue = 8;
    NecklaceValue = 9;
    hairBandValue = 2;
    shoesValue = 10;
}

void expectANewLook() {
    // Comparing lists instead of testing for emptiness makes a failure print the names of the
    // variables that differ.
    EXPECT_EQ(changedSharedVariables(SharedState::Look), std::vector<std::string>{});
}

// ------------------------------------------------------------ ComponentFixture

void ComponentFixture::SetUp() {
    EngineFixture::SetUp();
    JavaBridge::setJavaVM(nullptr);
    AnalyticsSettings::clearOverride();
    restoreInitialGameState();
}

void ComponentFixture::TearDown() {
    EngineFixture::TearDown();
    // What the scenes' destructors did as the engine let them go goes too.
    kestrel::testing::resetAll();
    AnalyticsSettings::clearOverride();
    // Comes last, after the scenes are gone, so that nothing they do on the way out reaches the
    // next test.
    restoreInitialGameState();
}

bool ComponentFixture::backKeyOn(const Layer* layer) const {
    const auto layers = backKeyLayers();
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

void ComponentFixture::touchEvent(unsigned kind, Point at, int finger) {
    switch (kind) {
        case 0:
            touchDown(at, finger);
            break;
        case 1:
            touchMove(at, finger);
            break;
        case 2:
            touchUp(at, finger);
            break;
        // Any number above 2 cancels, so every random value gives a valid event.
        default:
            touchCancel(at, finger);
            break;
    }
}

// From (0, 0) to (100, 40) the finger passes (50, 20). The last move already ends at the target,
// so the lift adds no movement.
void ComponentFixture::slide(Point from, Point to) {
    touchDown(from);
    touchMove(Point((from.x + to.x) / 2, (from.y + to.y) / 2));
    touchMove(to);
    touchUp(to);
}

std::vector<AudioEngine::Event> ComponentFixture::audioEvents() {
    return AudioEngine::shared().events();
}

std::vector<AudioEngine::Event> ComponentFixture::audioEvents(AudioEngine::Event::Kind kind) {
    std::vector<AudioEngine::Event> found;
    for (const auto& e : AudioEngine::shared().events())
        if (e.kind == kind) found.push_back(e);
    return found;
}

// In order of play; a file played twice is listed twice.
std::vector<std::string> ComponentFixture::effectsPlayed() {
    std::vector<std::string> files;
    for (const auto& e : audioEvents(AudioEngine::Event::Kind::EffectPlay)) files.push_back(e.file);
    return files;
}

std::vector<std::string> ComponentFixture::hostLines() { return standInLines(); }

void ComponentFixture::clearHost() { HostStandIn::instance().clearRecord(); }

std::vector<std::string> ComponentFixture::hostMethods() {
    std::vector<std::string> methods;
    for (const auto& call : HostStandIn::instance().calls()) methods.push_back(call.method);
    return methods;
}

// Counts exact names, and gives 0 for a method that was not called.
int ComponentFixture::hostCount(const std::string& method) {
    const auto methods = hostMethods();
    return static_cast<int>(std::count(methods.begin(), methods.end(), method));
}

// The cast turns a null node or another class into null, so those give an empty string, as does a
// sprite without a texture.
std::string ComponentFixture::pictureOf(const Node* node) {
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->name() : std::string();
}

// Unlike the node above, the item itself must not be null.
std::string ComponentFixture::normalPictureOf(const MenuItemImage* item) {
    return pictureOf(item->getNormalImage());
}

Color4 ComponentFixture::imagePixel(const Image& image, int x, int y) {
    // Rows are stored from the top, four bytes a pixel, so y is flipped. In a picture 4 wide and
    // 10 high, (1, 0) is in row 9 and starts at byte (9 * 4 + 1) * 4 = 148. The point must lie
    // inside the picture; it is not checked.
    const std::size_t i = (static_cast<std::size_t>(image.height() - 1 - y) * image.width() +
                           static_cast<std::size_t>(x)) *
                          4;
    const auto& p = image.rgba();
    return Color4(p[i], p[i + 1], p[i + 2], p[i + 3]);
}

std::vector<std::string> ComponentFixture::shareSheetCalls() {
    std::vector<std::string> found;
    for (const HostCall& call : HostStandIn::instance().calls())
        if (call.method == "SaveImageAndroidJNI")
            found.push_back(runner::EventFormat::hostCall(call));
    return found;
}

// -------------------------------------------------------------- ChooserFixture

void ChooserFixture::SetUp() {
    ComponentFixture::SetUp();
    app_ = std::make_unique<GameApp>();
}

void ChooserFixture::TearDown() {
    ComponentFixture::TearDown();
    // Released after the base has let the scenes go, so the application object outlives them.
    app_.reset();
}

// ---------------------------------------------------------------- ShellFixture

void ShellFixture::SetUp() {
    ComponentFixture::SetUp();
    // On a phone the director has no view until the game attaches it.
    kestrel::testing::reset(Director::shared());
}

void ShellFixture::TearDown() {
    // Runs before the delete, so that the engine lets go of its scenes while the application
    // object still exists. The base class resets once more afterwards.
    kestrel::testing::resetAll();
    // The host's start made the application object; the process end takes it.
    delete GameApp::getInstance();
    ComponentFixture::TearDown();
}

void ShellFixture::nativeInit(int width, int height) { NativeEntry::init(width, height); }

// Values not flushed before this call are lost, as they would be in a killed process.
void ShellFixture::reloadDefaults() const { kestrel::testing::reset(UserDefaults::shared()); }
