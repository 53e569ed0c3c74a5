#include "backends/hamamatsu/DriverHamamatsuDCAM.h"

#include "backends/hamamatsu/FamilyHamamatsuDCAM.h"
#include "platform/Text.h"

namespace zyra {

DriverHamamatsuDCAM::~DriverHamamatsuDCAM() { DriverHamamatsuDCAM::Close(); }

void* DriverHamamatsuDCAM::Instance() const { return owner_ != nullptr ? owner_->module : nullptr; }

bool DriverHamamatsuDCAM::Open() {
    if (LibraryPath() != nullptr || library_.Loaded()) Close();
    cameraCount_ = 0;
    if (!LibraryPathFind(kLibraryHamamatsuDCAM.value, kLibraryHamamatsuDCAM.file, kDriverKeyLegacy)) return false;
    if (!LibraryLoad(library_, kLibraryHamamatsuDCAM.loadFailed)) return false;
    if (!EntryPointsResolve(library_, kTextEntryPointMissing, kEntryPointNames, entryPoints_)) return false;
    // Initialised directly: the tracing variant records no dcam_init.
    int32_t count = 0;
    if (!ZYRA_ENTRY_POINT(dcam_init)(Instance(), &count, nullptr)) {
        StatusTextSet(L"Driver initialization (dcam_init) failed.");
        return false;
    }
    cameraCount_ = count > 0 ? count : 0;
    StatusTextSet(L"Working");
    return true;
}

bool DriverHamamatsuDCAM::Close() {
    LibraryPathFree();
    cameraCount_ = 0;
    if (!library_.Loaded()) return false;
    const auto uninit = ZYRA_ENTRY_POINT(dcam_uninit);
    if (uninit != nullptr) uninit(Instance(), nullptr);
    for (platform::EntryPoint& entry : entryPoints_) entry = nullptr;
    return library_.Unload();
}

bool DriverHamamatsuDCAM::IsDriverHamamatsuDCAM() const { return true; }

bool DriverHamamatsuDCAM::CameraNameGet(int index, wchar_t* buffer, int length) {
    if (index < 0 || index >= cameraCount_) {
        StatusTextSet(kTextCameraMissing);
        return false;
    }
    if (buffer != nullptr && length > 0) {
        platform::FormatWide(buffer, static_cast<size_t>(length), L"%s,%d", kFamilyKeyHamamatsuDCAM, index);
    }
    StatusTextSet(L"");
    return true;
}

}  // namespace zyra
