#pragma once

#include <string>
#include <utility>

#include "kestrel/Ref.h"
#include "kestrel/Value.h"

namespace kestrel {

// A dictionary read from a property list, as a reference-counted object.
// Strings handed out by get() belong to it: created autoreleased, it lives
// until the end of the tick, so callers use or copy them before then.
class Dictionary : public Ref {
  public:
    // Never nothing: a file that is missing or broken gives an empty
    // dictionary (and a log line).
    static Dictionary* createFromFile(const std::string& contentName);
    static Dictionary* createFromPath(const std::string& path);
    static Dictionary* create();
    static Dictionary* createWithValue(Value dictionary);

    // Null when the key is absent.
    const Value& get(const std::string& key) const { return value_.get(key); }
    const Value* find(const std::string& key) const { return value_.find(key); }
    std::size_t count() const { return value_.size(); }
    // The whole dictionary, a Value of dictionary type.
    const Value& value() const { return value_; }
    void set(const std::string& key, Value value) { value_.set(key, std::move(value)); }

    bool init(Value dictionary);

  private:
    Value value_ = Value::emptyDictionary();
};

}  // namespace kestrel
