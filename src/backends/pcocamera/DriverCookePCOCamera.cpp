/*
 * Loads the SC2 library, finds the cameras by opening them in turn and names them for the host.
 * Open fills numbers_ and cameraCount_, which the count and name methods then read without calling
 * the library. Close resets the count, so names are refused until the next Open.
 */
#include "backends/pcocamera/DriverCookePCOCamera.h"

#include <cwchar>

#include "backends/pcocamera/FamilyCookePCOCamera.h"
#include "platform/Text.h"

namespace zyra {

DriverCookePCOCamera::~DriverCookePCOCamera() { DriverCookePCOCamera::Close(); }

bool DriverCookePCOCamera::Open() {
    if (LibraryPath() != nullptr) Close();
    cameraCount_ = 0;
    if (!LibraryPathFind(kLibraryCookePCOCamera.value, kLibraryCookePCOCamera.file, kDriverKeyLegacy)) return false;
    if (!LibraryLoad(library_, kLibraryCookePCOCamera.loadFailed)) return false;
    if (!EntryPointsResolve(library_, kTextEntryPointMissing, kEntryPointNames, entryPoints_)) {
        // The close entry point has always been reported under its plural name.
        wchar_t expected[kStatusTextCapacity];
        platform::FormatWide(expected, kStatusTextCapacity, kTextEntryPointMissing, L"PCO_CloseCamera");
        wchar_t text[kStatusTextCapacity];
        MessageGet(text, kStatusTextCapacity);
        // The text is compared whole with the message for PCO_CloseCamera, so a report about
        // another entry point stays as it is.
        if (std::wcscmp(text, expected) == 0) StatusTextFormat(kTextEntryPointMissing, L"PCO_CloseCameras");
        CloseCommon(library_);
        return false;
    }
    sc2_handle opened[kCameraNumbers] = {};
    for (int number = 0; number < kCameraNumbers; ++number) {
        // The first failure ends the scan: if 0 and 1 open and 2 fails, the count is 2, even if 3
        // would open.
        if (PCO_OpenCamera(&opened[number], static_cast<sc2_word>(number)) != SC2_NOERROR) break;
        numbers_[cameraCount_++] = number;
    }
    // The handles stay open during the scan and are released here, or a later opening would find
    // the camera in use.
    for (int i = 0; i < cameraCount_; ++i) PCO_CloseCamera(opened[i]);
    StatusTextSet(L"Working!");
    return true;
}

bool DriverCookePCOCamera::Close() {
    cameraCount_ = 0;
    return CloseCommon(library_);
}

bool DriverCookePCOCamera::IsDriverCookePCOCamera() const { return true; }

int DriverCookePCOCamera::CameraCountGet() { return cameraCount_; }

bool DriverCookePCOCamera::CameraNameGet(int index, wchar_t* buffer, int length) {
    if (index < 0 || index >= cameraCount_) {
        StatusTextSet(L"The requested camera is not available.");
        return false;
    }
    if (buffer != nullptr && length > 0)
        platform::FormatWide(buffer, static_cast<size_t>(length), L"%s,%d", kFamilyKeyCookePCOCamera, numbers_[index]);
    StatusTextSet(L"");
    return true;
}

// Unlike Open, this goes on past a failing number: with 0 in use and 1 free it answers 1. On
// false, number is left unwritten.
bool DriverCookePCOCamera::FirstFreeCamera(int* number) {
    if (LibraryPath() == nullptr) return false;
    for (int n = 0; n < kCameraNumbers; ++n) {
        sc2_handle camera = nullptr;
        if (PCO_OpenCamera(&camera, static_cast<sc2_word>(n)) == SC2_NOERROR) {
            PCO_CloseCamera(camera);
            *number = n;
            return true;
        }
    }
    return false;
}

}  // namespace zyra
