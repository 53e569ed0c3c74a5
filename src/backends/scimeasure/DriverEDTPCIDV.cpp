#include "backends/scimeasure/DriverEDTPCIDV.h"

#include "backends/scimeasure/FamilySciMeasure.h"
#include "platform/Text.h"

namespace zyra {

DriverEDTPCIDV::~DriverEDTPCIDV() { DriverEDTPCIDV::Close(); }

bool DriverEDTPCIDV::Open() {
    if (library_.Loaded() || LibraryPath() != nullptr) return true;
    cameraCount_ = 0;
    if (!LibraryPathFind(kLibraryEDTPCIDV.value, kLibraryEDTPCIDV.file, kDriverKeyLegacy)) return false;
    // A failed open holds nothing, so a later Open loads afresh instead of
    // answering true for a half-open wrapper.
    if (!LibraryLoad(library_, nullptr)) {
        // The EDT text names the path alone.
        wchar_t path[kPathCapacity];
        platform::AnsiToWide(path, kPathCapacity, LibraryPath() != nullptr ? LibraryPath() : "");
        StatusTextFormat(kLibraryEDTPCIDV.loadFailed, path);
        CloseCommon(library_);
        return false;
    }
    if (!EntryPointsResolve(library_, kTextEntryPointMissing, kEntryPointNames, entryPoints_)) {
        CloseCommon(library_);
        return false;
    }
    int count = 0;
    while (count < kUnitMaximum) {
        EdtDevice* handle = pdv_open("pdv", count);
        if (handle == nullptr) break;
        pdv_close(handle);
        ++count;
    }
    cameraCount_ = count;
    if (count == 0) {
        StatusTextSet(L"There is no interface card found.");
        CloseCommon(library_);
        return false;
    }
    StatusTextSet(L"Working");
    return true;
}

bool DriverEDTPCIDV::Close() {
    cameraCount_ = 0;
    return CloseCommon(library_);
}

bool DriverEDTPCIDV::CameraNameGet(int index, wchar_t* buffer, int length) {
    if (index < 0 || index >= cameraCount_) {
        StatusTextSet(L"The requested camera is not available.");
        return false;
    }
    if (buffer != nullptr && length > 0) platform::FormatWide(buffer, static_cast<size_t>(length), L"%s,%d", L"EDTPCIDV", index);
    StatusTextSet(L"");
    return true;
}

void DriverEDTPCIDV::TraceConfiguration(const EdtConfiguration*) {}

}  // namespace zyra
