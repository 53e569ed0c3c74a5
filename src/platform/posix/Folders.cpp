/*
 * Finds the user's configuration and documents folders, creates folders and sorts folder errors
 * into kinds. Both finders go through FromEnvironment, which takes an XDG variable or else a
 * folder under HOME, and answers a path without a trailing separator.
 */
#include "platform/Folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Seams.h"
#include "platform/SystemError.h"

namespace zyra::platform {
namespace {

bool FromEnvironment(const char* variable, const char* fallback, char* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return false;
    buffer[0] = 0;
    int n;
    const char* value = std::getenv(variable);
    // A relative value is treated like an unset one, so the folder under HOME is used.
    if (value != nullptr && value[0] == '/') {
        n = std::snprintf(buffer, capacity, "%s", value);
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == 0) {
            LastErrorSet(ENOENT);
            return false;
        }
        n = std::snprintf(buffer, capacity, "%s/%s", home, fallback);
    }
    // snprintf answers the length it wanted to write, so a path of 10 characters needs a capacity
    // of 11. A path that was cut short is emptied, since it would name some other folder.
    if (n < 0 || static_cast<size_t>(n) >= capacity) {
        buffer[0] = 0;
        LastErrorSet(ENAMETOOLONG);
        return false;
    }
    // No trailing separator: the path pieces appended later bring their own.
    size_t length = static_cast<size_t>(n);
    while (length > 1 && buffer[length - 1] == '/') buffer[--length] = 0;
    return true;
}

}  // namespace

bool AppDataFolder(char* buffer, size_t capacity) {
    if (!FromEnvironment("XDG_CONFIG_HOME", ".config", buffer, capacity)) return false;
    // On Windows this folder always exists; a fresh account here may lack it.
    if (mkdir(buffer, 0700) != 0 && errno != EEXIST) {
        LastErrorSet(static_cast<uint32_t>(errno));
        return false;
    }
    return true;
}

bool DocumentsFolder(char* buffer, size_t capacity) {
    return FromEnvironment("XDG_DOCUMENTS_DIR", "Documents", buffer, capacity);
}

bool FolderCreate(const char* path) {
    if (ShouldFail(SystemCall::FolderCreate)) return false;
    // Makes the last level only; a missing parent fails with ENOENT.
    if (mkdir(path, 0777) != 0) {
        LastErrorSet(static_cast<uint32_t>(errno));
        return false;
    }
    return true;
}

void NativeSeparators(char* path) {
    for (; path && *path; ++path) {
        if (*path == '\\') *path = '/';
    }
}

bool ErrorIsPathNotFound(unsigned error) { return error == ENOENT || error == ENOTDIR; }
bool ErrorIsAlreadyExists(unsigned error) { return error == EEXIST; }

}  // namespace zyra::platform
