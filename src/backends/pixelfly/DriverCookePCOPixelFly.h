#pragma once
// The PixelFly board library wrapper. Open migrates the older registry
// layout, loads the library and counts the boards (two at most); each vendor
// operation is named after its entry point, returns the library's code
// unchanged and, but for FREE_BUFFER and UNMAP_BUFFER, turns a failing code
// into the status text: the code's text and the entry point.
#include "backends/pixelfly/PixelFlyApi.h"
#include "drivers/Driver.h"
#include "drivers/EntryPoints.h"
#include "platform/DynamicLibrary.h"

namespace zyra {

class DriverCookePCOPixelFly : public Driver {
public:
    static constexpr int kBoardsCounted = 2;

    explicit DriverCookePCOPixelFly(const ModuleResources* owner) : Driver(owner) {}
    ~DriverCookePCOPixelFly() override;

    bool Open() override;
    bool Close() override;
    bool IsDriverCookePCOPixelFly() const override;
    int CameraCountGet() override;
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;
    // "<text of the code> - function <entry point>", cut to 520 characters.
    void ErrorMessageSet(int code, const wchar_t* entryPoint) override;

    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_PIXELFLY_ENTRY_POINTS)

private:
    pixelfly_i32 Checked(pixelfly_i32 code, const wchar_t* entryPoint);

    platform::DynamicLibrary library_;
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_PIXELFLY_ENTRY_POINTS);
};

}  // namespace zyra
