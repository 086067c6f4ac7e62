#pragma once

#include <cstddef>
#include <string>

namespace kestrel {

// Replaces path with the given bytes so that a crash at any moment leaves
// either the old file or the complete new one: the bytes go to a temporary
// file in the same folder, are synced, and the temporary file is renamed over
// path. On failure the temporary file is removed, path is untouched, false is
// returned and error holds the reason.
bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t size,
                         std::string* error);

// The temporary name writeFileAtomically uses for path.
std::string temporaryPathFor(const std::string& path);

// Renames from to the first of to, to.1, to.2, ... that does not exist yet,
// never replacing a file. Gives the name used, or an empty string (and the
// reason in error) when the rename failed.
std::string renameWithoutReplacing(const std::string& from, const std::string& to,
                                   std::string* error);

// False only when path certainly does not exist (it, or a folder on its way,
// is missing).
bool pathMayExist(const std::string& path);

// Reads a whole file. False when it cannot be opened or read; error holds the
// reason and missing tells whether the file simply does not
// exist.
bool readWholeFile(const std::string& path, std::string* bytes, std::string* error, bool* missing);

}  // namespace kestrel
