#pragma once
// The default settings file: the camera's settings document in the user's
// application-data folder, under "Morvane/ZYRA/default.zyra".
#include <cstddef>

#include "core/Status.h"

namespace zyra {

class Camera;

class SettingsFile {
public:
    // Room for each path, terminator included.
    static constexpr size_t kPathCapacity = 1024;

    // The folder that holds the file and the file itself. False, with the
    // last system error set, when the application-data folder is unknown, a
    // string resource is missing or a path would not fit.
    static bool Paths(char* folder, char* file);

    // Writes camera's document (SettingsGet) to the file in the host's 8-bit
    // text, exactly the converted bytes, and creates the missing folders.
    // The old file is replaced only once the new one is complete: on any
    // failure it stays as it was. 20 for file and folder failures (the last
    // system error tells why), 2 when memory is short, or SettingsGet's code.
    // The caller checks that the camera is idle.
    static Status Save(Camera& camera);
};

// The camera operation of that name.
inline Status SettingsFileSave(Camera& camera) { return SettingsFile::Save(camera); }

}  // namespace zyra
