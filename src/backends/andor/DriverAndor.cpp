/*
 * Brings the Andor SDK into the process, proves that it can start a camera and turns its return
 * codes into status text. Open finds the folder, makes it the current directory, loads the
 * library, resolves the entry points and tries Initialize, in that order, since each step needs
 * the one before. The operations then call through entryPoints_, and Checked records a failure
 * while passing the code on. Close gives the library back and is also run by the destructor and by
 * an Open on a loaded wrapper.
 */
#include "backends/andor/DriverAndor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "backends/DriverPathValues.h"
#include "backends/andor/FamilyAndor.h"
#include "drivers/DriverLibrary.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/WorkingDirectory.h"

namespace zyra {
namespace {

constexpr CodeName kCodeNames[] = {ZYRA_ANDOR_CODES(ZYRA_CODE_NAME)};
static_assert(CodeNamesSorted(kCodeNames), "codes in increasing order");

// String table entry with the name of the registry key that DirectoryRead opens.
constexpr uint32_t kStringDriverKey = 1001;

// The SDK's folder as Initialize takes it: the library path up to its last '\'.
void DirectoryOfPath(const char* path, char (&directory)[Driver::kPathCapacity]) {
    // For example, "D:\Andor\Atmcd64d.dll" becomes "D:\Andor". Text without a backslash stays
    // whole, a null path gives an empty string, and a longer path is cut to fit.
    std::snprintf(directory, sizeof directory, "%s", path != nullptr ? path : "");
    char* last = std::strrchr(directory, '\\');
    if (last != nullptr) *last = 0;
}

}  // namespace

// Names its own Close because a derived class's part is already destroyed here and an override
// could no longer run.
DriverAndor::~DriverAndor() { DriverAndor::Close(); }

bool DriverAndor::Open() {
    if (LibraryPath() != nullptr) Close();
    cameraCount_ = 0;
    if (!PathValuesMigrate(kDriverPathValuesMigrated)) return false;
    char directory[kPathCapacity] = {};
    if (!LibraryPathFind(kLibraryAndor.value, kLibraryAndor.file, platform::kKeyQueryValue, directory,
                         sizeof directory)) {
        return false;
    }
    // Saved before the switch below. Once that has succeeded, every way out of Open must put this
    // directory back, or the whole process goes on with the SDK's folder as its current directory.
    wchar_t saved[kPathCapacity];
    if (!platform::WorkingDirectoryGet(saved, kPathCapacity)) {
        StatusTextSet(L"Cannot obtain the current working directory! Please report to the vendor.");
        return false;
    }
    if (directory[0] == 0) {
        StatusTextSet(L"The version of Andor driver is not supported! Please report to the vendor.");
        return false;
    }
    const uint32_t switchError = platform::WorkingDirectorySet(directory);
    if (switchError != 0) {
        StatusTextFormat(L"Cannot switch to Andor directory (%S, %d)! You may not have Andor software installed. If "
                         L"the directory exists, please report to the vendor.",
                         directory, static_cast<int>(switchError));
        return false;
    }
    if (!LibraryLoad(library_, kLibraryAndor.loadFailed)) {
        platform::WorkingDirectorySetWide(saved);
        return false;
    }
    // Must come before Initialize, which is itself called through the resolved table.
    if (!EntryPointsResolve(library_, kTextEntryPointMissingAndor, kEntryPointNames, entryPoints_)) {
        platform::WorkingDirectorySetWide(saved);
        return false;
    }
    char sdkDirectory[kPathCapacity];
    DirectoryOfPath(LibraryPath(), sdkDirectory);
    const andor_code initialized = Initialize(sdkDirectory);
    // Restored before the result is looked at, so success and failure share this one call.
    platform::WorkingDirectorySetWide(saved);
    if (initialized != DRV_SUCCESS) {
        StatusTextFormat(L"No camera available! Initialize (%S) failed with error %d (0x%X)", sdkDirectory,
                         static_cast<int>(initialized), static_cast<unsigned>(initialized));
        return false;
    }
    ShutDown();
    StatusTextSet(L"Working!");
    // Stays 0 until the whole probe has passed, so a failed Open leaves no camera counted.
    cameraCount_ = 1;
    return true;
}

bool DriverAndor::Close() {
    cameraCount_ = 0;
    return CloseCommon(library_);
}

bool DriverAndor::IsDriverAndor() const { return true; }

int DriverAndor::CameraCountGet() { return 1; }

bool DriverAndor::CameraNameGet(int, wchar_t* buffer, int length) {
    if (buffer != nullptr && length > 0) platform::CopyWide(buffer, static_cast<size_t>(length), kFamilyKeyAndor);
    StatusTextSet(L"");
    return true;
}

void DriverAndor::ErrorMessageSet(int code, const wchar_t* entryPoint) {
    const wchar_t* name = entryPoint != nullptr ? entryPoint : L"";
    if (code == DRV_SUCCESS) {
        StatusTextFormat(L"No error from driver call %s", name);
        return;
    }
    const wchar_t* codeName = CodeNameFind(kCodeNames, code);
    if (codeName != nullptr) {
        StatusTextFormat(L"Return code %s from driver call %s", codeName, name);
    } else {
        StatusTextFormat(L"Unknown error. %s", name);
    }
}

bool DriverAndor::DirectoryRead(char* directory, size_t capacity) {
    if (directory == nullptr || capacity == 0) return false;
    // Written first so that a missing key or value needs no handling of its own: the default is
    // simply left in place and the result is still true.
    std::snprintf(directory, capacity, "%s", kDefaultDirectory);
    char keyText[kPathCapacity];
    if (platform::StringLoadAnsi(kStringDriverKey, keyText, sizeof keyText) == 0) return false;
    platform::RegistryKey key = nullptr;
    if (platform::RegistryKeyOpen(platform::RegistryLocalMachine(), keyText,
                                  platform::kKeyQueryValue | platform::RegistryViewFlag(), &key) != 0) {
        return true;
    }
    char value[kPathCapacity] = {};
    // Holds back one byte for the terminator, since a registry string may be stored without one.
    // The next step writes it at the returned size, capped at the last element.
    uint32_t size = sizeof value - 1;
    if (platform::RegistryValueQuery(key, kLibraryAndor.value, nullptr, value, &size) == 0) {
        value[std::min<size_t>(size, sizeof value - 1)] = 0;
        std::snprintf(directory, capacity, "%s", value);
    }
    platform::RegistryKeyClose(key);
    return true;
}

// Returns the code as it came, so a driver call can be wrapped in place and its result still
// compared.
andor_code DriverAndor::Checked(andor_code code, const wchar_t* entryPoint) {
    if (code != DRV_SUCCESS) ErrorMessageSet(static_cast<int>(code), entryPoint);
    return code;
}

// ---------------------------------------------------------------- the entry points with their own rules

andor_code DriverAndor::GetTemperature(andor_i32* degrees) {
    const andor_code code = ZYRA_ENTRY_POINT(GetTemperature)(degrees);
    // These codes describe the cooler's state, so they go back without touching the status text;
    // anything else is reported as a failure.
    switch (code) {
        case DRV_SUCCESS:
        case DRV_TEMPERATURE_OFF:
        case DRV_TEMPERATURE_STABILIZED:
        case DRV_TEMPERATURE_NOT_REACHED:
        case DRV_TEMPERATURE_DRIFT:
            return code;
        default:
            return Checked(code, L"GetTemperature");
    }
}

andor_code DriverAndor::GetStatus(andor_i32* status) {
    const andor_code code = Checked(ZYRA_ENTRY_POINT(GetStatus)(status), L"GetStatus");
    // The call itself succeeded, so the code stays DRV_SUCCESS and only the text tells of the full
    // FIFO; callers must still look at *status.
    if (code == DRV_SUCCESS && status != nullptr && *status == DRV_ACQ_DOWNFIFO_FULL) {
        StatusTextFormat(L"The driver reported in GetStatus (status = %d) (DRV_ACQ_DOWNFIFO_FULL).",
                         static_cast<int>(*status));
    }
    return code;
}

andor_code DriverAndor::GetNumberNewImages(andor_i32* first, andor_i32* last) {
    const andor_code code = ZYRA_ENTRY_POINT(GetNumberNewImages)(first, last);
    // Returned ahead of Checked because having no new image is normal while polling and must not
    // replace the status text.
    if (code == DRV_NO_NEW_DATA) return code;
    Checked(code, L"GetNumberNewImages");
    if (code == DRV_SUCCESS && first != nullptr && last != nullptr && *last < *first) {
        StatusTextFormat(L"The driver reported (GetNumberNewImages) the first (%d) and last (%d) image incorrectly.",
                         static_cast<int>(*first), static_cast<int>(*last));
    }
    return code;
}

}  // namespace zyra
