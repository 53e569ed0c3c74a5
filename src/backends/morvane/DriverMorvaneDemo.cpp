#include "backends/morvane/DriverMorvaneDemo.h"

#include "backends/morvane/FamilyMorvaneDemo.h"
#include "platform/Text.h"

namespace zyra {

bool DriverMorvaneDemo::Open() {
    StatusTextSet(L"Working");
    cameraCount_ = 1;
    return true;
}

bool DriverMorvaneDemo::Close() { return false; }

bool DriverMorvaneDemo::IsDriverMorvaneDemo() const { return true; }

bool DriverMorvaneDemo::CameraNameGet(int, wchar_t* buffer, int length) {
    if (buffer != nullptr && length > 0) platform::CopyWide(buffer, static_cast<size_t>(length), kFamilyKeyMorvaneDemo);
    // The enumeration report prints the message after the name: nothing to add.
    StatusTextSet(L"");
    return true;
}

}  // namespace zyra
