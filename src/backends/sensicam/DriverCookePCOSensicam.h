#pragma once
// The Sensicam board library wrapper. Open loads the library and counts the
// boards that initialise; each vendor operation is named after its entry
// point and returns the library's code unchanged, setting no status text:
// the camera keeps the code as its device error.
#include "backends/sensicam/SensicamApi.h"
#include "drivers/Driver.h"
#include "drivers/EntryPoints.h"
#include "platform/DynamicLibrary.h"

// SET_COC's plain operation answers the library's code like the others.
#define ZYRA_ENTRY_POINT_OPERATION_TABLE(name, parameters, arguments) \
    ZYRA_ENTRY_POINT_OPERATION_RAW(name, parameters, arguments)

namespace zyra {

class DriverCookePCOSensicam : public Driver {
public:
    explicit DriverCookePCOSensicam(const ModuleResources* owner) : Driver(owner) {}
    ~DriverCookePCOSensicam() override;

    bool Open() override;
    bool Close() override;
    bool IsDriverCookePCOSensicam() const override;
    int CameraCountGet() override;
    // "CookePCOSensicam,<index>" for a board that initialised.
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;

    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_SENSICAM_ENTRY_POINTS)

private:
    platform::DynamicLibrary library_;
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_SENSICAM_ENTRY_POINTS);
};

}  // namespace zyra
