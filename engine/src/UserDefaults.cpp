/*
 * Keeps small settings as key/value pairs in memory and stores them as an XML property list in the
 * writable folder. The file is read on the first access of any kind, and setters change memory
 * only until flush() writes the whole store. A file that exists but cannot be used is renamed
 * rather than overwritten, and a flag shared by load(), keepAside() and flush() blocks saving
 * while such a file still holds the path.
 */
#include "kestrel/UserDefaults.h"

#include <filesystem>

#include "AtomicFile.h"
#include "EngineHooks.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/PropertyList.h"

namespace kestrel {

UserDefaults& UserDefaults::shared() {
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::load() {
    // Set before reading, so a failed read also counts as loaded and is not repeated on every
    // access.
    loaded_ = true;
    dirty_ = false;
    brokenFileInTheWay_ = false;
    values_ = Value::emptyDictionary();
    path_ = Paths::writableFolder() + kFileName;
    PropertyList::Result result = PropertyList::readPath(path_, true);
    if (result.ok()) {
        values_ = std::move(result.value);
        return;
    }
    // No file yet is the first run, not a fault.
    if (result.status == PropertyList::Status::Missing) return;
    keepAside(result.reason, true);
}

// Returns true once the bad file has left path_. On failure it raises the flag that makes flush()
// try again before it writes; `atLoad` only changes the wording of the log.
bool UserDefaults::keepAside(const std::string& reason, bool atLoad) {
    std::string error;
    const std::string aside = renameWithoutReplacing(path_, path_ + kCorruptSuffix, &error);
    if (!aside.empty()) {
        brokenFileInTheWay_ = false;
        Log::write("user defaults: '%s' cannot be used (%s); kept aside as '%s'%s", path_.c_str(),
                   reason.c_str(), aside.c_str(), atLoad ? ", starting with an empty store" : "");
        return true;
    }
    brokenFileInTheWay_ = true;
    Log::write("user defaults: '%s' cannot be used (%s) nor kept aside (%s); %s", path_.c_str(),
               reason.c_str(), error.c_str(),
               atLoad ? "starting with an empty store that will not be written over it"
                      : "the store is not written over it");
    return false;
}

bool UserDefaults::getBool(const std::string& key, bool fallback) {
    return get(key).toBool(fallback);
}

int UserDefaults::getInt(const std::string& key, int fallback) { return get(key).toInt(fallback); }

float UserDefaults::getFloat(const std::string& key, float fallback) {
    return get(key).toFloat(fallback);
}

bool UserDefaults::contains(const std::string& key) {
    if (!loaded_) load();
    return values_.has(key);
}

Value UserDefaults::get(const std::string& key) {
    if (!loaded_) load();
    return values_.get(key);
}

void UserDefaults::store(const std::string& key, Value value) {
    if (!loaded_) load();
    // The listener runs last, when the value is in the store and marked dirty, so a listener that
    // calls flush() gets this value saved too.
    values_.set(key, value);
    dirty_ = true;
    if (listener_) listener_(key, value);
}

void UserDefaults::setBool(const std::string& key, bool value) { store(key, Value(value)); }

void UserDefaults::setInt(const std::string& key, int value) { store(key, Value(value)); }

void UserDefaults::setFloat(const std::string& key, float value) { store(key, Value(value)); }

bool UserDefaults::flush() {
    if (!loaded_) load();
    if (!dirty_) return true;
    if (brokenFileInTheWay_) {
        // The rename is tried again only if something may still be at the path. If the file has
        // gone meanwhile, the block is simply lifted and saving goes ahead.
        if (pathMayExist(path_) && !keepAside("it could not be read earlier", false)) {
            Log::write("user defaults: not flushed; %zu value(s) stay in memory", values_.size());
            return false;
        }
        brokenFileInTheWay_ = false;
    }
    std::error_code ec;
    // The error code keeps this from throwing; it is not checked, as a folder that could not be
    // made shows up as a failed save below.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    if (!PropertyList::saveXml(values_, path_)) {
        Log::write("user defaults: not flushed; %zu value(s) stay in memory", values_.size());
        return false;
    }
    // Cleared only after a successful save, so a failed flush is tried again by the next one.
    dirty_ = false;
    return true;
}

std::string UserDefaults::path() {
    if (!loaded_) load();
    return path_;
}

void UserDefaults::setWriteListener(WriteListener listener) { listener_ = std::move(listener); }

void EngineHooks::reset(UserDefaults& defaults) {
    // Nothing is written here: unsaved values are dropped and the next access reads the file
    // again. The write listener stays registered.
    defaults.loaded_ = false;
    defaults.dirty_ = false;
    defaults.brokenFileInTheWay_ = false;
    defaults.path_.clear();
    defaults.values_ = Value::emptyDictionary();
}

}  // namespace kestrel
