#include "platform/CaptureDevices.h"

namespace zyra::platform {

CaptureDevices* CaptureDevicesSystemCreate();

namespace {
CaptureDevicesFactory factory_ = nullptr;
void* factoryContext_ = nullptr;
}  // namespace

CaptureDevices* CaptureDevicesCreate() {
    return factory_ != nullptr ? factory_(factoryContext_) : CaptureDevicesSystemCreate();
}

void CaptureDevicesFactorySet(CaptureDevicesFactory factory, void* context) {
    factory_ = factory;
    factoryContext_ = factory != nullptr ? context : nullptr;
}

}  // namespace zyra::platform
