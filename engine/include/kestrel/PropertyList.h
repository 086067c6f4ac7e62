#pragma once

#include <cstddef>
#include <string>

#include "kestrel/Value.h"

namespace kestrel {

// Property lists in XML or binary form, read into Values and written back.
// Dates and other kinds without a Value counterpart read as null.
class PropertyList {
  public:
    enum class Status { Ok, Missing, Unreadable, Empty, Malformed, WrongRoot };
    struct Result {
        Status status = Status::Ok;
        Value value;
        std::string reason;  // why it failed, for a log line; empty when ok
        bool ok() const { return status == Status::Ok; }
    };

    // Every file the game loads holds a dictionary. These give it, or an empty
    // dictionary with one log line saying why (missing, unreadable, empty,
    // malformed, not a dictionary); never a crash. Text holding a NUL
    // character counts as malformed.
    static Value loadFile(const std::string& contentName);
    static Value loadPath(const std::string& path);
    static Value loadFromMemory(const void* bytes, std::size_t size,
                                const std::string& origin = "memory");

    // Quiet versions for callers that handle failures themselves. A root of
    // any kind is accepted unless a dictionary is required.
    static Result parse(const void* bytes, std::size_t size, bool requireDictionary = false);
    static Result readPath(const std::string& path, bool requireDictionary = false);

    // Text goes into the XML form byte for byte; the binary form holds only
    // UTF-8, so there each broken sequence becomes U+FFFD (with a log line).
    static std::string toXml(const Value& root);
    static std::string toBinary(const Value& root);
    // Written atomically (temporary file, sync, rename) and reported as a
    // file written; false, with a log line, when anything fails, in which
    // case the previous file is left as it was.
    static bool saveXml(const Value& root, const std::string& path);
};

}  // namespace kestrel
