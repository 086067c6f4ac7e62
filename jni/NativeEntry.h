#pragma once

#include <jni.h>

#include <vector>

#include "kestrel/Director.h"

// What the host's native entries do, callable without JNI: the exported
// functions convert their arguments and come here, and so do the tests and
// the headless runner, which start the game exactly as the host does.
class NativeEntry {
  public:
    // Library load: the virtual machine goes to the engine's Java bridge
    // (null leaves the calls with the in-process host stand-in).
    static jint onLoad(JavaVM* vm);
    // A fresh drawing surface. The first one in the process starts the game;
    // a later one only restores the graphics state and tells the game.
    static void init(int width, int height);
    // One frame of the loop.
    static void render();
    // Touch points in view pixels, origin top left.
    static void touches(kestrel::TouchPhase phase,
                        const std::vector<kestrel::Director::TouchPoint>& points);
    static void backKey();
    static void pause();
    static void resume();
};
