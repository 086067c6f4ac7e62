#pragma once

#include <string>

#include "kestrel/JavaBridge.h"

namespace kestrel {

// What the Java bridge asks when there is no Java VM. The testing library's
// host stand-in is one; without any, every lookup succeeds, string methods
// answer empty and nothing is kept.
class BridgeStandIn {
  public:
    virtual bool has(const std::string& classPath, const std::string& methodName) = 0;
    virtual std::string answer(const std::string& classPath, const std::string& methodName) = 0;
    // A call made or a lookup that failed.
    virtual void record(const HostCall& call) = 0;

  protected:
    ~BridgeStandIn() = default;
};

// Null removes it. The stand-in must outlive every call made while it is set.
void setBridgeStandIn(BridgeStandIn* standIn);

}  // namespace kestrel
