#pragma once

// Every action the engine offers, for code that uses many of them.
#include "kestrel/Action.h"
#include "kestrel/ActionManager.h"
#include "kestrel/Animate.h"
#include "kestrel/Animation.h"
#include "kestrel/Blink.h"
#include "kestrel/DelayTime.h"
#include "kestrel/EaseActions.h"
#include "kestrel/FadeActions.h"
#include "kestrel/InstantActions.h"
#include "kestrel/MoveActions.h"
#include "kestrel/Repeat.h"
#include "kestrel/RotateActions.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Sequence.h"
