#pragma once

#include <functional>
#include <string>

namespace kestrel {

// The content folder (read-only pictures, sounds, property lists) and the
// writable folder (user defaults, screenshots). Both always end with '/'; an
// empty folder given means the default one.
class Paths {
  public:
    static void setContentFolder(const std::string& folder);
    static const std::string& contentFolder();
    // Content names are used exactly as given: blanks, brackets, case and
    // sub-folders are kept.
    static std::string contentPath(const std::string& name);
    static bool contentExists(const std::string& name);

    static void setWritableFolder(const std::string& folder);
    // Defaults to the user's data folder plus "velvetine/", made on first use.
    static const std::string& writableFolder();

    // Whoever writes a file into the writable folder reports it here, so that
    // the runner can list every file the game wrote (name relative to the
    // writable folder).
    using FileWrittenListener = std::function<void(const std::string& name)>;
    static void setFileWrittenListener(FileWrittenListener listener);
    static void reportFileWritten(const std::string& path);
};

}  // namespace kestrel
