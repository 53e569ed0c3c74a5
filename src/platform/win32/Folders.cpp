#include "platform/Folders.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>

#include "platform/Seams.h"
#include "platform/SystemError.h"

namespace zyra::platform {
namespace {

bool ShellFolder(int folder, char* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return false;
    buffer[0] = 0;
    char path[MAX_PATH] = {0};
    HRESULT result = SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path);
    if (result != S_OK) {
        // S_FALSE: the folder is known but does not exist.
        LastErrorSet(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : ERROR_PATH_NOT_FOUND);
        return false;
    }
    size_t length = std::strlen(path);
    // No trailing separator (a drive root keeps its own): the path pieces
    // appended later bring theirs.
    while (length > 3 && path[length - 1] == '\\') path[--length] = 0;
    if (length >= capacity) {
        LastErrorSet(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    std::memcpy(buffer, path, length + 1);
    return true;
}

}  // namespace

bool AppDataFolder(char* buffer, size_t capacity) {
    return ShellFolder(CSIDL_APPDATA | CSIDL_FLAG_CREATE, buffer, capacity);
}

bool DocumentsFolder(char* buffer, size_t capacity) { return ShellFolder(CSIDL_PERSONAL, buffer, capacity); }

bool FolderCreate(const char* path) {
    if (ShouldFail(SystemCall::FolderCreate)) return false;
    return CreateDirectoryA(path, nullptr) != 0;
}

// Windows separators are the native ones.
void NativeSeparators(char*) {}

bool ErrorIsPathNotFound(unsigned error) { return error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND; }
bool ErrorIsAlreadyExists(unsigned error) { return error == ERROR_ALREADY_EXISTS; }

}  // namespace zyra::platform
