#pragma once
// The demonstration family's driver wrapper: no library to load, one camera
// that is always there once the wrapper is open.
#include "drivers/Driver.h"

namespace zyra {

class DriverMorvaneDemo : public Driver {
public:
    explicit DriverMorvaneDemo(const ModuleResources* owner) : Driver(owner) {}

    // "Working" and one camera; never fails.
    bool Open() override;
    // Nothing was loaded, so nothing is unloaded: false.
    bool Close() override;
    bool IsDriverMorvaneDemo() const override;
    // The family key for every index, cut to length; empties the status text.
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;
};

}  // namespace zyra
