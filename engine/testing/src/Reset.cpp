/*
 * Hands each reset to EngineHooks, where the argument's type picks the overload. The services are
 * the ones the caller passes in; no shared instance is looked up here, and the message boxes alone
 * need no object.
 */
#include "kestrel/testing/Reset.h"

#include "EngineHooks.h"

namespace kestrel::testing {

void reset(Director& director) { EngineHooks::reset(director); }
void reset(ActionManager& manager) { EngineHooks::reset(manager); }
void reset(Scheduler& scheduler) { EngineHooks::reset(scheduler); }
void reset(TouchDispatcher& dispatcher) { EngineHooks::reset(dispatcher); }
void reset(BackKeyDispatcher& dispatcher) { EngineHooks::reset(dispatcher); }
void reset(GraphicsView& view) { EngineHooks::reset(view); }
void reset(AudioEngine& audio) { EngineHooks::reset(audio); }
void reset(UserDefaults& defaults) { EngineHooks::reset(defaults); }
void reset(NotificationCenter& centre) { EngineHooks::reset(centre); }
void resetMessageBoxes() { EngineHooks::resetMessageBoxes(); }

}  // namespace kestrel::testing
