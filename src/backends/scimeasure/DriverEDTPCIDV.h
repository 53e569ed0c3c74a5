#pragma once
// The EDT PCI DV grabber library wrapper. Open loads "pdvlib.dll" from the
// folder the registry names ("EDT_PDV_Driver_Path"), resolves its 52 entry
// points and counts the grabber units that open. Each vendor operation is
// named after its entry point and answers the library's result unchanged;
// the EDT wrappers set no status text for a failing call.
#include "backends/scimeasure/EdtApi.h"
#include "drivers/Driver.h"
#include "drivers/EntryPoints.h"
#include "platform/DynamicLibrary.h"

namespace zyra {

class DriverEDTPCIDV : public Driver {
public:
    // Units beyond this are not looked for.
    static constexpr int kUnitMaximum = 64;

    explicit DriverEDTPCIDV(const ModuleResources* owner) : Driver(owner) {}
    ~DriverEDTPCIDV() override;

    bool Open() override;
    bool Close() override;
    bool IsDriverEDTPCIDV() const override { return true; }
    // "EDTPCIDV,<index>".
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;
    // The camera configuration the SciMeasure camera filled; the tracing
    // variant records it.
    virtual void TraceConfiguration(const EdtConfiguration* configuration);

    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_EDT_ENTRY_POINTS)

private:
    platform::DynamicLibrary library_;
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_EDT_ENTRY_POINTS);
};

}  // namespace zyra
