/*
 * Builds file names under two base folders, one that content is read from and one that output is
 * written to, and passes the names of written files to a listener. Both folder names are kept with
 * a closing slash, so a name can be appended directly. The writable folder is chosen and created
 * on first use unless one was set before.
 */
#include "kestrel/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace kestrel {
namespace {
std::string withSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}
std::string& content() {
    static std::string folder = "./";
    return folder;
}
std::string& writable() {
    static std::string folder;
    return folder;
}
Paths::FileWrittenListener& fileListener() {
    static Paths::FileWrittenListener listener;
    return listener;
}
}  // namespace

void Paths::setFileWrittenListener(FileWrittenListener listener) {
    fileListener() = std::move(listener);
}

void Paths::reportFileWritten(const std::string& path) {
    if (!fileListener()) return;
    const std::string& folder = writableFolder();
    // Compared as plain text: with the folder /a/, the file /a/b.txt is reported as b.txt and
    // /c/b.txt in full.
    if (path.compare(0, folder.size(), folder) == 0)
        fileListener()(path.substr(folder.size()));
    else
        fileListener()(path);
}

// An empty folder is the default one, not the root of the file system.
void Paths::setContentFolder(const std::string& folder) {
    content() = folder.empty() ? "./" : withSeparator(folder);
}

const std::string& Paths::contentFolder() { return content(); }

std::string Paths::contentPath(const std::string& name) { return content() + name; }

bool Paths::contentExists(const std::string& name) {
    std::error_code ec;
    // The form with an error code returns false instead of throwing when the path cannot be
    // examined.
    return std::filesystem::is_regular_file(contentPath(name), ec);
}

void Paths::setWritableFolder(const std::string& folder) {
    if (folder.empty()) {
        writable().clear();  // found again at the next use
        return;
    }
    writable() = withSeparator(folder);
    std::error_code ec;
    std::filesystem::create_directories(writable(), ec);
}

const std::string& Paths::writableFolder() {
    if (writable().empty()) {
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // An empty XDG_DATA_HOME counts as unset; without HOME the path starts at the working
        // directory.
        std::string base = data && *data ? data : std::string(home ? home : ".") + "/.local/share";
        setWritableFolder(withSeparator(base) + "velvetine/");
    }
    return writable();
}

}  // namespace kestrel
