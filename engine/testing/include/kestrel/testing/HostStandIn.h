#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kestrel/JavaBridge.h"

// In namespace kestrel rather than kestrel::testing: tests that say `using
// namespace kestrel` reach it by its old name, and gtest's `testing` stays
// unambiguous in them.
namespace kestrel {

// The host as the headless runner and the unit tests see it: while there is
// no Java VM every lookup succeeds unless told otherwise, every call is
// recorded, and string-returning methods answer with what they were given
// (empty by default). The record keeps the latest kMaxRecorded entries.
class HostStandIn {
  public:
    static constexpr std::size_t kMaxRecorded = 8192;

    static HostStandIn& instance();

    // Forgets the record, the failures and the return values.
    void reset();
    // Lookups of this method fail; an empty method name fails the whole class.
    void failLookup(const std::string& classPath, const std::string& methodName);
    void setReturnValue(const std::string& classPath, const std::string& methodName,
                        const std::string& value);

    // Calls made, in order.
    std::vector<HostCall> calls() const;
    // Lookups that failed, in order.
    std::vector<HostCall> missing() const;
    // Both, in order.
    std::vector<HostCall> record() const;
    void clearRecord();

    HostStandIn(const HostStandIn&) = delete;
    HostStandIn& operator=(const HostStandIn&) = delete;

  private:
    HostStandIn();
    ~HostStandIn();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kestrel
