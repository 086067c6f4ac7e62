#pragma once

// The C library's declaration of its own arc4random comes first, so that the
// macro below never rewrites it, whatever is included later.
#include <stdlib.h>

#include "kestrel/Random.h"

// The game's random draws, written arc4random() as everywhere in its code,
// come from the engine's source, which tests and the runner seed or script.
// The C library has a function of that name drawing from the system; a macro
// rather than a function of the same name keeps every call in code that
// includes this header on the engine's source, while the C library's other
// users (libcurl among them, on its own thread) keep theirs.
#define arc4random() (::kestrel::Random::next32())
