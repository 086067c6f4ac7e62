#pragma once

#include <functional>
#include <string>

#include "kestrel/Value.h"

namespace kestrel {

struct EngineHooks;

// The persistent key-value store of the game's settings: an XML property list
// "UserDefault.plist" in the writable folder, read on first use and written
// at flush. A store file that cannot be read is kept aside (renamed to
// "UserDefault.plist.corrupt", or .corrupt.1 and so on, never replacing
// one), logged, and replaced by an empty store.
class UserDefaults {
  public:
    static constexpr const char* kFileName = "UserDefault.plist";
    static constexpr const char* kCorruptSuffix = ".corrupt";

    static UserDefaults& shared();

    // Stored numbers and booleans convert into one another (a number is true
    // when it is not zero); an absent key or a value of another kind gives
    // the fallback.
    bool getBool(const std::string& key, bool fallback = false);
    int getInt(const std::string& key, int fallback = 0);
    float getFloat(const std::string& key, float fallback = 0.0f);
    bool contains(const std::string& key);
    // The stored value, null when absent.
    Value get(const std::string& key);

    // Changes the store in memory; flush() makes it last.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);

    // Replaces the store file atomically, so a crash at any moment keeps the
    // last flushed store whole. True when the file holds every value set so
    // far. On failure (logged) the values stay in memory and the next flush
    // tries again.
    bool flush();

    // Where the store lives (resolved on first use).
    std::string path();

    // Called after every set with the key and the value in its stored type.
    using WriteListener = std::function<void(const std::string& key, const Value& value)>;
    void setWriteListener(WriteListener listener);

  private:
    friend struct EngineHooks;
    UserDefaults() = default;
    void load();
    void store(const std::string& key, Value value);
    bool keepAside(const std::string& reason, bool atLoad);

    bool loaded_ = false;
    bool dirty_ = false;
    // A broken file that could not be moved away yet; the store must not be
    // written over it.
    bool brokenFileInTheWay_ = false;
    std::string path_;
    Value values_ = Value::emptyDictionary();
    WriteListener listener_;
};

}  // namespace kestrel
