/*
 * Loads the PVCAM library, opens and closes it, and turns refused calls into status text. Open
 * finds the path, loads the library, resolves the entry points, initialises PVCAM, checks its
 * version and counts the cameras, in that order, and then tries the optional script library. Calls
 * go through a table of entry points that is cleared whenever its library is unloaded, so a null
 * entry tells that there is nothing to call. After a refused call the error code is fetched first
 * and then worded by ErrorText, which needs the library still loaded.
 */
#include "backends/pvcam/DriverRoperPVCAM.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "backends/pvcam/FamilyRoperPVCAM.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// Number of the string resource that holds the registry key's path, read in ScriptLibraryLoad.
constexpr uint32_t kStringDriverKey = 1001;

constexpr const wchar_t* kTextNameWithoutDriver =
    L"ZYRA internal error (try to get the camera name while PVCAM driver is not avaiable). Please report the problem "
    L"to support@morvane.com.";

}  // namespace

// Named with its class because a virtual call in a destructor does not reach a derived override
// anyway.
DriverRoperPVCAM::~DriverRoperPVCAM() { DriverRoperPVCAM::Close(); }

bool DriverRoperPVCAM::IsDriverRoperPVCAM() const { return true; }

int DriverRoperPVCAM::CameraCountGet() { return cameraCount_; }

bool DriverRoperPVCAM::Open() {
    // Starts afresh on a repeated call. The three conditions also cover an earlier Open that
    // stopped halfway, for instance with a path found but no library loaded.
    if (LibraryPath() != nullptr || library_.Loaded() || scriptLibrary_.Loaded()) Close();
    cameraCount_ = 0;
    if (!LibraryPathFind(kLibraryRoperPVCAM.value, kLibraryRoperPVCAM.file, kDriverKeyLegacy)) return false;
    if (!LibraryLoad(library_, kLibraryRoperPVCAM.loadFailed)) return false;
    // A library without every name stays loaded until Close.
    if (!EntryPointsResolve(library_, kTextEntryPointMissing, kEntryPointNames, entryPoints_)) return false;

    // Initialised directly: its refusal is reported below with PVCAM's own words.
    if (!ZYRA_ENTRY_POINT(pl_pvcam_init)()) {
        return OpenFailed(L"Driver initialization (pl_pvcam_init) failed, error code: %d (%s).", false);
    }
    pvc_u16 version = 0;
    // From here on PVCAM is initialised, so failures pass true to OpenFailed to have it
    // uninitialised again.
    if (!pl_pvcam_get_ver(&version)) {
        return OpenFailed(L"Failed in getting the driver version (pl_pvcam_get_ver), error code: %d (%s).", true);
    }
    // Not sent through OpenFailed: no PVCAM call has failed, so there is no error code to word.
    // The same clean-up is done here by hand.
    if (version < kVersionRequired) {
        StatusTextSet(L"The version of PVCAM on the system is not supported. Please update the driver PVCAM to the "
                      L"latest.");
        ZYRA_ENTRY_POINT(pl_pvcam_uninit)();
        Unload();
        return false;
    }
    pvc_i16 total = 0;
    if (!pl_cam_get_total(&total)) {
        return OpenFailed(L"Failed in getting camera count (pl_cam_get_total), error code: %d (%s).", true);
    }
    // A negative count becomes 0, so callers can loop up to it directly.
    cameraCount_ = std::max<int>(0, total);
    // Returns nothing, and Open succeeds either way: a camera works without the scripts.
    ScriptLibraryLoad();
    StatusTextSet(L"Working");
    return true;
}

bool DriverRoperPVCAM::OpenFailed(const wchar_t* format, bool initialised) {
    // The code and its text are taken before the uninitialising and unloading below, after which
    // PVCAM could not be asked.
    const pvc_i16 code = pl_error_code();
    wchar_t text[256];
    ErrorText(code, text, 256);
    StatusTextFormat(format, static_cast<int>(code), text);
    // PVCAM initialised is uninitialised before its library goes: nothing may
    // call into it afterwards.
    if (initialised) ZYRA_ENTRY_POINT(pl_pvcam_uninit)();
    Unload();
    return false;
}

void DriverRoperPVCAM::Unload() {
    library_.Unload();
    // The addresses point into the library just unloaded; clearing them lets the null tests in
    // Close, CameraNameGet and ErrorText hold.
    std::fill(std::begin(entryPoints_), std::end(entryPoints_), nullptr);
    cameraCount_ = 0;
}

// Builds the path from the folder in the registry value. If the key or the value cannot be read,
// the bare file name is used and finding it is left to the system's library search.
void DriverRoperPVCAM::ScriptLibraryLoad() {
    char path[kPathCapacity] = {};
    char keyText[kPathCapacity];
    platform::RegistryKey key = nullptr;
    if (platform::StringLoadAnsi(kStringDriverKey, keyText, sizeof keyText) != 0 &&
        platform::RegistryKeyOpen(platform::RegistryLocalMachine(), keyText, platform::kKeyMaximumAllowed, &key) == 0) {
        char value[kPathCapacity] = {};
        // One byte is held back for a terminator, since a registry string may be stored without
        // one.
        uint32_t size = sizeof value - 1;
        if (platform::RegistryValueQuery(key, kLibraryRoperPVCAM.value, nullptr, value, &size) == 0) {
            // Terminates at the size the query returned; the min keeps the index inside the
            // buffer.
            value[std::min<size_t>(size, sizeof value - 1)] = 0;
            // A folder too long for the path leaves the scripts out rather
            // than loading a cut name.
            const int written = std::snprintf(path, sizeof path, "%s\\%s", value, kLibraryRoperPVCAMScript);
            if (written < 0 || static_cast<size_t>(written) >= sizeof path) path[0] = 0;
        } else {
            std::snprintf(path, sizeof path, "%s", kLibraryRoperPVCAMScript);
        }
        platform::RegistryKeyClose(key);
    } else {
        std::snprintf(path, sizeof path, "%s", kLibraryRoperPVCAMScript);
    }
    // An empty path is the sign from above that the folder did not fit.
    if (path[0] == 0 || !scriptLibrary_.Load(path)) return;
    // All names or none: the first one missing unloads the library and clears those already found,
    // so no half-filled table remains.
    for (size_t i = 0; i < std::size(kScriptEntryPointNames); ++i) {
        scriptEntryPoints_[i] = scriptLibrary_.Find(kScriptEntryPointNames[i]);
        if (scriptEntryPoints_[i] == nullptr) {
            scriptLibrary_.Unload();
            std::fill(std::begin(scriptEntryPoints_), std::end(scriptEntryPoints_), nullptr);
            return;
        }
    }
}

bool DriverRoperPVCAM::Close() {
    LibraryPathFree();
    if (library_.Loaded()) {
        // The library may be loaded with entry points unresolved, as after an Open that failed
        // there, so the entry is tested before the call. It has to run before Unload clears the
        // table.
        if (entryPoints_[static_cast<size_t>(EntryPointIndex::pl_pvcam_uninit)] != nullptr) pl_pvcam_uninit();
        Unload();
    }
    cameraCount_ = 0;
    // The result speaks of the script library: false when none was loaded, else what its Unload
    // returns.
    if (!scriptLibrary_.Loaded()) return false;
    std::fill(std::begin(scriptEntryPoints_), std::end(scriptEntryPoints_), nullptr);
    return scriptLibrary_.Unload();
}

bool DriverRoperPVCAM::CameraNameGet(int index, wchar_t* buffer, int length) {
    // Both are tested because a loaded library may still lack this entry point.
    if (!library_.Loaded() || entryPoints_[static_cast<size_t>(EntryPointIndex::pl_cam_get_name)] == nullptr) {
        StatusTextSet(kTextNameWithoutDriver);
        return false;
    }
    // One character more than PVCAM's name length, so the terminator set below fits even after a
    // name of full length.
    char name[PVC_CAMERA_NAME_LENGTH + 1] = {};
    if (!pl_cam_get_name(static_cast<pvc_i16>(index), name)) {
        StatusTextFormat(L"Cannot get the camera name. The error code from pl_cam_get_name is %d.",
                         static_cast<int>(pl_error_code()));
        return false;
    }
    name[PVC_CAMERA_NAME_LENGTH] = 0;
    // Without a buffer the name is still asked for, so the call can serve as a check that the
    // index has a camera. With one, it gets the family key, a comma and the name.
    if (buffer != nullptr && length > 0) {
        wchar_t wide[PVC_CAMERA_NAME_LENGTH + 1];
        platform::AnsiToWide(wide, PVC_CAMERA_NAME_LENGTH + 1, name);
        platform::FormatWide(buffer, static_cast<size_t>(length), L"%s,%s", kFamilyKeyRoperPVCAM, wide);
    }
    StatusTextSet(L"");
    return true;
}

void DriverRoperPVCAM::ErrorText(pvc_i16 code, wchar_t* text, size_t capacity) {
    char message[PVC_ERROR_MESSAGE_LENGTH] = {};
    // Uses the entry point directly: a failure sent through Reported would lead back here by way
    // of ErrorMessageSet. The null test covers a library that is not loaded, and the fallback text
    // then fills the buffer.
    const auto lookup = ZYRA_ENTRY_POINT(pl_error_message);
    if (lookup != nullptr && lookup(code, message)) {
        message[sizeof message - 1] = 0;
        platform::AnsiToWide(text, capacity, message);
    } else {
        platform::CopyWide(text, capacity, kTextUndefinedError);
    }
}

void DriverRoperPVCAM::ErrorMessageSet(int code, const wchar_t* entryPoint) {
    wchar_t text[256];
    ErrorText(static_cast<pvc_i16>(code), text, 256);
    StatusTextFormat(L"%s (function - %s).", text, entryPoint != nullptr ? entryPoint : L"");
}

// Passes the result through unchanged, so a wrapper can return it directly. The error code is
// fetched at once, before another PVCAM call could replace it.
pvc_bool DriverRoperPVCAM::Reported(pvc_bool result, const wchar_t* entryPoint) {
    if (!result) ErrorMessageSet(pl_error_code(), entryPoint);
    return result;
}

// Answers for a script function when the script library is absent: it sets the text and returns
// PVC_FALSE, like a refused call.
pvc_bool DriverRoperPVCAM::ScriptMissing(const wchar_t* entryPoint) {
    StatusTextFormat(L"%s (function - %s).", kTextScriptMissing, entryPoint);
    return PVC_FALSE;
}

pvc_bool DriverRoperPVCAM::pl_set_param(pvc_i16 hcam, pvc_u32 id, void* value) {
    const pvc_bool result = ZYRA_ENTRY_POINT(pl_set_param)(hcam, id, value);
    if (!result) {
        wchar_t name[96];
        // Names the parameter in the message, since one function serves them all and its name
        // alone would not tell which was refused.
        platform::FormatWide(name, 96, L"pl_set_param with identification %d", static_cast<int>(id));
        ErrorMessageSet(pl_error_code(), name);
    }
    return result;
}

pvc_bool DriverRoperPVCAM::pl_get_param(pvc_i16 hcam, pvc_u32 id, pvc_i16 attribute, void* value) {
    const pvc_bool result = ZYRA_ENTRY_POINT(pl_get_param)(hcam, id, attribute, value);
    if (!result) {
        wchar_t name[96];
        // The attribute is added as well: the same parameter is read for its current value,
        // minimum, maximum and increment, and one of these may fail alone.
        platform::FormatWide(name, 96, L"pl_get_param with identification %d & attribute %d", static_cast<int>(id),
                             static_cast<int>(attribute));
        ErrorMessageSet(pl_error_code(), name);
    }
    return result;
}

}  // namespace zyra
