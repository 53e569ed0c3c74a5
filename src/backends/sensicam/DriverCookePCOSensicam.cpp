#include "backends/sensicam/DriverCookePCOSensicam.h"

#include "backends/sensicam/FamilySensicam.h"
#include "platform/Text.h"

namespace zyra {

DriverCookePCOSensicam::~DriverCookePCOSensicam() { DriverCookePCOSensicam::Close(); }

bool DriverCookePCOSensicam::Open() {
    if (LibraryPath() != nullptr) Close();
    cameraCount_ = 0;
    if (!LibraryPathFind(kLibraryCookePCOSensicam.value, kLibraryCookePCOSensicam.file, kDriverKeyLegacy)) {
        return false;
    }
    if (!LibraryLoad(library_, kLibraryCookePCOSensicam.loadFailed)) return false;
    if (!EntryPointsResolve(library_, kTextEntryPointMissing, kEntryPointNames, entryPoints_)) return false;
    // A board counts when it initialises; each is released again for the camera to take.
    for (int board = 0;; ++board) {
        if (SET_BOARD(board) != SENSICAM_OK || SET_INIT(1) != SENSICAM_OK) break;
        SET_INIT(0);
        ++cameraCount_;
    }
    StatusTextSet(L"Working!");
    return true;
}

bool DriverCookePCOSensicam::Close() {
    cameraCount_ = 0;
    return CloseCommon(library_);
}

bool DriverCookePCOSensicam::IsDriverCookePCOSensicam() const { return true; }

int DriverCookePCOSensicam::CameraCountGet() { return cameraCount_; }

bool DriverCookePCOSensicam::CameraNameGet(int index, wchar_t* buffer, int length) {
    if (index < 0 || index >= cameraCount_) {
        StatusTextSet(L"The requested camera is not available.");
        return false;
    }
    if (buffer != nullptr && length > 0) {
        platform::FormatWide(buffer, static_cast<size_t>(length), L"%s,%d", kFamilyKeyCookePCOSensicam, index);
    }
    StatusTextSet(L"");
    return true;
}

}  // namespace zyra
