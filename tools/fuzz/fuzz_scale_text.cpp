// The banner callback's text from the host: the number read from it, then
// the running scene rescaled, stored and drawn.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "kestrel/ActionManager.h"
#include "kestrel/Canvas.h"
#include "kestrel/Director.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/LayerColor.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/Reset.h"
#include "shell/GameState.h"
#include "shell/NativeCallbacks.h"

using namespace kestrel;

namespace {

// The number as the host means it: blanks, a sign, digits; beyond the int
// range the nearest int.
int expectedNumber(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= INT_MAX + 1LL) value = value * 10 + (*text - '0');
    if (negative) return value > INT_MAX + 1LL ? INT_MIN : int(-value);
    return value > INT_MAX ? INT_MAX : int(value);
}

void runScene() {
    Director& director = Director::shared();
    kestrel::testing::reset(director);
    GraphicsView& view = GraphicsView::shared();
    view.setFrameSize(96, 128);
    view.setDesignResolutionSize(768, 1024, GraphicsView::ResolutionPolicy::ExactFit);
    director.setGraphicsView(&view);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4(20, 40, 60, 255)));
    Sprite* sprite = Sprite::create("fuzz-missing.png");
    sprite->setPosition(Point(384, 512));
    scene->addChild(sprite);
    director.runWithScene(scene);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    // The host's string reaches the game as a C string.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    if (NativeCallbacks::parseScaleNumber(text.c_str()) != expectedNumber(text.c_str()))
        std::abort();

    runScene();
    kestrel::testing::reset(UserDefaults::shared());
    UserDefaults::shared().setBool("Ad_Gravity_Bottom", !text.empty() && (text[0] & 1));
    NativeCallbacks::ScaleMyView(text.c_str());
    for (int frame = 0; frame < 32; ++frame) Director::shared().tick();
    Director::shared().renderFrame()->pixels();
    kestrel::testing::reset(Director::shared());
    fuzz::tearDownInput();
    return 0;
}
