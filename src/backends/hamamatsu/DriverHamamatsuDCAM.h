#pragma once
// The DCAM-API wrapper. Open loads "dcamapi.dll" from the folder the registry
// names, resolves its 25 entry points and initialises DCAM-API with this
// module's instance, which tells how many cameras it sees; Close
// uninitialises and unloads it. Each vendor operation is named after its
// entry point and hands its arguments and result through unchanged: the
// camera asks dcam_getlasterror why a call failed.
#include "backends/hamamatsu/HamamatsuApi.h"
#include "drivers/Driver.h"
#include "drivers/EntryPoints.h"
#include "platform/DynamicLibrary.h"

namespace zyra {

class DriverHamamatsuDCAM : public Driver {
public:
    static constexpr const wchar_t* kTextCameraMissing = L"The requested camera is not available.";

    explicit DriverHamamatsuDCAM(const ModuleResources* owner) : Driver(owner) {}
    ~DriverHamamatsuDCAM() override;

    // An open wrapper is closed first. False with the status text.
    bool Open() override;
    bool Close() override;
    bool IsDriverHamamatsuDCAM() const override;
    // "HamamatsuDCAM,<index>" for an index DCAM counted.
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;

    // One operation per row of ZYRA_HAMAMATSU_ENTRY_POINTS, in resolve order.
    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_HAMAMATSU_ENTRY_POINTS)

private:
    // The module instance DCAM-API is initialised for.
    void* Instance() const;

    platform::DynamicLibrary library_;
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_HAMAMATSU_ENTRY_POINTS);
};

}  // namespace zyra
