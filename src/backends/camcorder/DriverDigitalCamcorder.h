#pragma once
// The digital camcorder wrapper: it counts the system's video-capture
// devices for the catalogue and names them "DigitalCamcorder,%d". There is
// no vendor library and no camera class: every vendor slot is the base's
// empty stub, and the cameras are listed, not opened. The status text
// collects what the count found, device by device.
#include "drivers/Driver.h"

namespace zyra::platform {
class CaptureDevices;
}

namespace zyra {

class DriverDigitalCamcorder : public Driver {
public:
    static constexpr size_t kDescriptionLength = 31;

    explicit DriverDigitalCamcorder(const ModuleResources* owner);
    ~DriverDigitalCamcorder() override;

    bool IsDriverDigitalCamcorder() const override { return true; }

    // Begins the apartment, creates the filter graph and counts the devices.
    bool Open() override;
    // Releases the graph (its answer is Close's) and ends the apartment this
    // wrapper began, when called on the thread that began it.
    bool Close() override;
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;

    // The description of a device type, before its cut to kDescriptionLength.
    static const wchar_t* DeviceTypeText(int type);

private:
    int CamcordersCount();
    // Appends to the status text, cut to its capacity.
    void StatusAppend(const wchar_t* format, ...);
    // Ends the walk: the graph, the apartment, the walk itself.
    void WalkEnd();

    platform::CaptureDevices* devices_ = nullptr;
    bool graphHeld_ = false;
    bool apartmentBegun_ = false;
    uint32_t apartmentThread_ = 0;
};

}  // namespace zyra
