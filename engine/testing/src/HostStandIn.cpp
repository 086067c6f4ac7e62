#include "kestrel/testing/HostStandIn.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "BoundedRecord.h"
#include "BridgeStandIn.h"

namespace kestrel {

using MethodKey = std::pair<std::string, std::string>;

// The bridge may call from any thread.
struct HostStandIn::State final : BridgeStandIn {
    // Not recursive: of() locks it itself, so calls() and missing() must not hold it when they
    // call of().
    mutable std::mutex mutex;
    std::vector<HostCall> entries;
    std::set<MethodKey> failures;
    std::map<MethodKey, std::string> returns;

    // A failure stored with an empty method name covers the whole class: after failLookup("a/B",
    // "") every method of a/B fails, while failLookup("a/B", "c") fails c alone.
    bool has(const std::string& classPath, const std::string& methodName) override {
        std::lock_guard<std::mutex> lock(mutex);
        return failures.count({classPath, ""}) == 0 && failures.count({classPath, methodName}) == 0;
    }

    std::string answer(const std::string& classPath, const std::string& methodName) override {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = returns.find({classPath, methodName});
        return found == returns.end() ? std::string() : found->second;
    }

    void record(const HostCall& call) override {
        std::lock_guard<std::mutex> lock(mutex);
        appendBounded(entries, kMaxRecorded, call);
    }

    // Returns copies, so the caller can walk the list while other threads go on recording.
    std::vector<HostCall> of(HostCall::Kind kind) const {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<HostCall> out;
        for (const HostCall& call : entries)
            if (call.kind == kind) out.push_back(call);
        return out;
    }
};

HostStandIn& HostStandIn::instance() {
    static HostStandIn host;
    return host;
}

HostStandIn::HostStandIn() : state_(std::make_unique<State>()) { setBridgeStandIn(state_.get()); }

// Taken out in the destructor's body, while state_ still exists; members are destroyed only after
// it.
HostStandIn::~HostStandIn() { setBridgeStandIn(nullptr); }

void HostStandIn::reset() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->entries.clear();
    state_->failures.clear();
    state_->returns.clear();
}

void HostStandIn::failLookup(const std::string& classPath, const std::string& methodName) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->failures.insert({classPath, methodName});
}

// A second value for the same method replaces the first.
void HostStandIn::setReturnValue(const std::string& classPath, const std::string& methodName,
                                 const std::string& value) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->returns[{classPath, methodName}] = value;
}

std::vector<HostCall> HostStandIn::calls() const { return state_->of(HostCall::Kind::Call); }

std::vector<HostCall> HostStandIn::missing() const { return state_->of(HostCall::Kind::Missing); }

std::vector<HostCall> HostStandIn::record() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->entries;
}

// Failures and return values stay, unlike with reset().
void HostStandIn::clearRecord() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->entries.clear();
}

}  // namespace kestrel
