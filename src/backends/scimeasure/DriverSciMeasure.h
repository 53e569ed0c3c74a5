#pragma once
// The SciMeasure wrapper: it owns the EDT grabber wrapper its cameras run
// on (the tracing variant a tracing one), counts the grabber units as its
// cameras and names each by opening it. It keeps which units a camera of
// this session has open, so that naming never touches a unit in use.
#include "backends/scimeasure/DriverEDTPCIDV.h"
#include "drivers/Driver.h"

namespace zyra {

class DriverSciMeasure : public Driver {
public:
    explicit DriverSciMeasure(const ModuleResources* owner) : Driver(owner) {}
    ~DriverSciMeasure() override;

    bool Open() override;
    bool Close() override;
    bool IsDriverSciMeasure() const override { return true; }
    int CameraCountGet() override;
    // "SciMeasure/RedShirtImaging,<index>", after a camera on that unit opened
    // and closed again; a unit a camera has open is named without that.
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;

    DriverEDTPCIDV* GrabberDriverGet() const { return grabber_; }
    // Cameras mark the unit they hold; false when another camera holds it.
    bool UnitClaim(int unit);
    void UnitRelease(int unit);
    bool UnitClaimed(int unit) const;

protected:
    virtual DriverEDTPCIDV* GrabberCreate();

private:
    DriverEDTPCIDV* grabber_ = nullptr;
    bool claimed_[DriverEDTPCIDV::kUnitMaximum] = {};
};

class DriverSciMeasureDebug : public DriverSciMeasure {
public:
    using DriverSciMeasure::DriverSciMeasure;
    ~DriverSciMeasureDebug() override;

protected:
    DriverEDTPCIDV* GrabberCreate() override;
};

}  // namespace zyra
