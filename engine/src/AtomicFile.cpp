/*
 * Saves, loads and moves aside whole files with raw POSIX calls. Writing fills a temporary file,
 * syncs it, renames it onto the target and then syncs the folder, and that order makes the
 * replacement all or nothing. Moving a file aside tries numbered names until one is free. Failures
 * come back as a false or empty result, with the reason in an optional error string.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kestrel {
namespace {
// "a/b.plist" gives "a", "/b.plist" gives "/" and a bare "b.plist" gives ".".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string describe(const char* what, const std::string& path, int error) {
    return std::string(what) + " '" + path + "': " + std::strerror(error);
}

bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
        // interrupted by a signal before it wrote anything is repeated.
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool pathMayExist(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, so a dangling symbolic link still counts as taken.
    if (::lstat(path.c_str(), &st) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;
}

std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t size,
                         std::string* error) {
    const std::string temporary = temporaryPathFor(path);
    // A temporary file left by a crash is truncated and used again.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = describe("cannot create", temporary, errno);
        return false;
    }
    std::string failure;
    // Synced before the rename, or a power cut could leave the new name on incomplete data.
    if (!writeAll(fd, static_cast<const char*>(bytes), size))
        failure = describe("cannot write", temporary, errno);
    else if (::fsync(fd) != 0)
        failure = describe("cannot sync", temporary, errno);
    // Closes even after a failure, but the first error is the one kept.
    if (::close(fd) != 0 && failure.empty()) failure = describe("cannot close", temporary, errno);
    if (failure.empty() && ::rename(temporary.c_str(), path.c_str()) != 0)
        failure = describe("cannot rename onto", path, errno);
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        if (error) *error = failure;
        return false;
    }
    // The rename itself is only durable once the folder is synced; a failure
    // here loses nothing that was there before, so it is not reported.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

std::string renameWithoutReplacing(const std::string& from, const std::string& to,
                                   std::string* error) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string candidate = attempt == 0 ? to : to + "." + std::to_string(attempt);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0)
            return candidate;
        // Name taken: "x.corrupt" is followed by "x.corrupt.1", and so on up to ".999".
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            if (error) *error = describe("cannot rename", from, errno);
            return std::string();
        }
        // A file system without no-replace renames: check first. Only this
        // process writes the folder, so nothing can slip in between.
        if (pathMayExist(candidate)) continue;
        if (::rename(from.c_str(), candidate.c_str()) == 0) return candidate;
        if (error) *error = describe("cannot rename", from, errno);
        return std::string();
    }
    if (error) *error = "too many files kept aside next to '" + to + "'";
    return std::string();
}

// bytes must not be null, while error and missing may be; after a read error bytes holds the part
// read so far.
bool readWholeFile(const std::string& path, std::string* bytes, std::string* error, bool* missing) {
    if (missing) *missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT || errno == ENOTDIR;
        if (error) *error = describe("cannot open", path, errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "'" + path + "' is not a regular file";
        ::close(fd);
        return false;
    }
    bytes->clear();
    // The size only guides the allocation; reading goes on until read gives 0, so a file that grew
    // meanwhile is still taken to its end.
    bytes->reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = describe("cannot read", path, errno);
            ::close(fd);
            return false;
        }
        bytes->append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace kestrel
