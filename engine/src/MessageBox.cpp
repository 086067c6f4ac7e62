/*
 * Writes each message box to the log, adds it to a bounded record and then tells the listener, if
 * one is set. Record and listener share one function-local static, which is made on first use.
 */
#include "kestrel/MessageBox.h"

#include "BoundedRecord.h"
#include "EngineHooks.h"
#include "kestrel/Log.h"

namespace kestrel {
namespace {
struct State {
    MessageBox::Listener listener;
    std::vector<std::pair<std::string, std::string>> shown;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void MessageBox::show(const std::string& message, const std::string& title) {
    Log::write("message box \"%s\": %s", title.c_str(), message.c_str());
    appendBounded(state().shown, MessageBox::kMaxRecordedBoxes, std::make_pair(message, title));
    if (state().listener) state().listener(message, title);
}

void MessageBox::setListener(Listener listener) { state().listener = std::move(listener); }

const std::vector<std::pair<std::string, std::string>>& MessageBox::shown() {
    return state().shown;
}

// Empties the record only; the listener stays set.
void EngineHooks::resetMessageBoxes() { state().shown.clear(); }

}  // namespace kestrel
