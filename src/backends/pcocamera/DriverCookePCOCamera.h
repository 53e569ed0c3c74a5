#pragma once
// The SC2 camera library wrapper. Open loads the library from the folder the
// registry names, resolves its 99 entry points and counts the cameras by
// opening numbers 0, 1, ... until one fails. Each vendor operation is named
// after its entry point and returns the library's code unchanged; the camera
// keeps a failing code as its device error.
#include "backends/pcocamera/PcoCameraApi.h"
#include "drivers/Driver.h"
#include "drivers/EntryPoints.h"
#include "platform/DynamicLibrary.h"

namespace zyra {

class DriverCookePCOCamera : public Driver {
public:
    static constexpr int kCameraNumbers = SC2_CAMERA_NUMBERS;
    // %s: the missing entry point's name.
    static constexpr const wchar_t* kTextEntryPointMissing =
        L"Cannot locate function %s. The driver is not compatible with ZYRA!";

    explicit DriverCookePCOCamera(const ModuleResources* owner) : Driver(owner) {}
    ~DriverCookePCOCamera() override;

    bool Open() override;
    bool Close() override;
    bool IsDriverCookePCOCamera() const override;
    int CameraCountGet() override;
    // "CookePCOCamera,<number>" for an index below the count.
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;
    // The lowest camera number that opens now (closed again at once); false
    // when none does.
    bool FirstFreeCamera(int* number);

    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_SC2_ENTRY_POINTS)

private:
    platform::DynamicLibrary library_;
    int numbers_[kCameraNumbers] = {};
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_SC2_ENTRY_POINTS);
};

}  // namespace zyra
