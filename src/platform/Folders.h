#pragma once
// The per-user folders the module writes into, and folder creation.
// Paths are 8-bit text in the host's code page.
#include <cstddef>

namespace zyra::platform {

// The roaming application-data folder: $XDG_CONFIG_HOME, else ~/.config;
// created (0700) when it does not exist yet.
// False (last system error set) when it cannot be determined.
bool AppDataFolder(char* buffer, size_t capacity);
// The documents folder: $XDG_DOCUMENTS_DIR, else ~/Documents.
bool DocumentsFolder(char* buffer, size_t capacity);

// Creates one folder (its parent must exist). False with the last system
// error set; an existing folder is a failure, as on Windows.
bool FolderCreate(const char* path);

// Turns the Windows separators of a path piece into the local ones, in place.
void NativeSeparators(char* path);

// The system error numbers the callers distinguish.
bool ErrorIsPathNotFound(unsigned error);
bool ErrorIsAlreadyExists(unsigned error);

}  // namespace zyra::platform
