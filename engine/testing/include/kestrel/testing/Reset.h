#pragma once

namespace kestrel {
class ActionManager;
class AudioEngine;
class BackKeyDispatcher;
class Director;
class GraphicsView;
class NotificationCenter;
class Scheduler;
class TouchDispatcher;
class UserDefaults;
}  // namespace kestrel

namespace kestrel::testing {

// Every shared service as a new process has it: scenes, timers, actions,
// touch and back-key registrations, textures, the view and the clock; the
// sound, the HTTP client (in-flight exchanges cancelled), the host stand-in,
// the user defaults in memory, notifications, boxes and the open fonts; and
// no listener on the bridge, the sound, the defaults, the boxes, the
// notifications or the written files. The log is left to whoever captures it.
void resetAll();

// Scenes, timers, actions, touch and back-key registrations, textures, the
// view, the clock and the frame services of the Other stage (the engine's own
// stay).
void reset(Director& director);
// Drops everything without running hooks.
void reset(ActionManager& manager);
// Drops every timer and update without calling anything.
void reset(Scheduler& scheduler);
void reset(TouchDispatcher& dispatcher);
void reset(BackKeyDispatcher& dispatcher);
// Back to a 768 x 1024 surface with no design resolution.
void reset(GraphicsView& view);
// Silence and defaults (volumes 1), a fresh id counter, no events, lengths
// read again; the listener stays.
void reset(AudioEngine& audio);
// Forgets the store in memory (unflushed values included, as a crash would);
// the next use reads it again from the writable folder as it is then.
void reset(UserDefaults& defaults);
// No observers, no recorded posts; the listener stays.
void reset(NotificationCenter& centre);
// Forgets the boxes shown; the listener stays.
void resetMessageBoxes();
// Closes the open font files (they are kept open between renders) and
// forgets which names were reported.
void resetTextRasterizer();

}  // namespace kestrel::testing
