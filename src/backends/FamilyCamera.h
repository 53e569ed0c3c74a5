#pragma once
// What every family's camera answers the same way: its identity from the
// family's catalogue row, the wrapper's message as the device error text,
// the image settings dialog, and the camera model's common implementations
// for the operations most families leave to it. A family derives from this
// and writes only what differs.
#include <algorithm>
#include <climits>

#include "camera/Camera.h"
#include "camera/CameraFamily.h"
#include "dialogs/DialogImaging.h"
#include "platform/Text.h"

namespace zyra {

// Factories for a family's catalogue row: its wrappers, and a camera built
// from the session, the wrapper and the identifier the camera is opened by.
template <class DriverT>
Driver* DriverNew(const ModuleResources* resources) {
    return new DriverT(resources);
}
template <class CameraT, class DriverT>
Camera* CameraByIdentifierNew(const CameraCreation& creation) {
    return new CameraT(creation.resources, static_cast<DriverT*>(creation.driver),
                       creation.request != nullptr ? creation.request->identifier : nullptr);
}

template <class DriverT>
class FamilyCamera : public Camera {
public:
    bool CameraMatches(int vendorIndex, const wchar_t*) override {
        return vendorIndex == family_.matchesIndex && State() != CAMERA_CLOSED;
    }
    void CameraGetName(wchar_t* text, size_t capacity) override { platform::CopyWide(text, capacity, family_.key); }
    bool CameraIsVendor(int vendor) override { return vendor == family_.vendor; }
    Status DialogImage(int* canceled) override {
        wchar_t detail[kDetailCapacity];
        const Status status = DialogImaging::Show(*this, canceled, detail, kDetailCapacity);
        return status == STATUS_NO_ERROR ? status : Refuse(status, detail);
    }
    // The wrapper's status text: what its last failing call left.
    Status DeviceErrorText(wchar_t* text, size_t capacity) override {
        if (text == nullptr || capacity == 0) return STATUS_INVALID_PARAMETER;
        driver_->MessageGet(text, static_cast<int>(std::min<size_t>(capacity, INT_MAX)));
        return STATUS_NO_ERROR;
    }

    Status TemperatureSetSetpoint(double setPoint) override { return CommonTemperatureSetSetpoint(setPoint); }
    Status TemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum, bool* range) override {
        return CommonTemperatureGetSetpoint(setPoint, minimum, maximum, range);
    }
    Status ROISet(int x1, int y1, int x2, int y2) override { return CommonROISet(x1, y1, x2, y2); }
    Status BinningSet(int x, int y) override { return CommonBinningSet(x, y); }
    Status ExposureTimeGet(double* seconds) override { return CommonExposureTimeGet(seconds); }
    Status ExposureTimeSet(double seconds) override { return CommonExposureTimeSet(seconds); }
    Status ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) override {
        return CommonExposureTimeGetRange(minimum, maximum, resolution);
    }
    Status TriggerSet(int mode) override { return CommonTriggerSet(mode); }
    Status TriggerGet(int* mode) override { return CommonTriggerGet(mode); }
    Status ShutterGet(int* mode) override { return CommonShutterGet(mode); }
    Status AcquisitionGetFrames(int frames, int, uint16_t* destination, uint32_t* elapsed, int* copied) override {
        return CommonAcquisitionGetFrames(frames, destination, elapsed, copied);
    }
    Status AcquisitionGetSize(int, int* bytes, int* x, int* y) override { return CommonAcquisitionGetSize(bytes, x, y); }
    Status AcquisitionFramesAvailable(int* frames) override { return CommonAcquisitionFramesAvailable(frames); }
    Status AcquisitionPoll() override { return CommonAcquisitionPoll(); }

protected:
    FamilyCamera(const ModuleResources* module, uint32_t affinityMask, const CameraFamily& family, DriverT* driver)
        : Camera(module, affinityMask), driver_(driver), family_(family) {}

    const CameraFamily& Family() const { return family_; }

    DriverT* driver_;

private:
    const CameraFamily& family_;
};

}  // namespace zyra
