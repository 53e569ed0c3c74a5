/*
 * Counts the system's video-capture devices and hands out names made only from a position in that
 * count. Open builds the walk in a fixed order, apartment, filter graph, library path, count, and
 * a failure before the count is undone through WalkEnd. A successful walk stays in devices_ until
 * Close or the next Open. The flags graphHeld_ and apartmentBegun_ record what is still to be
 * undone.
 */
#include "backends/camcorder/DriverDigitalCamcorder.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>

#include "core/GuardedBuffer.h"
#include "platform/CaptureDevices.h"
#include "platform/Clock.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra {
namespace {

using platform::CaptureFailed;

constexpr const char* kLibraryName = "ole32.dll";
// The table is indexed by type minus this value: 4104 gives entry 0 and 4119 gives entry 15, the
// last. An entry's place is its meaning, so the order must not change.
constexpr int32_t kDeviceTypeFirst = 4104;

// The extended-device interface's device types from 4104 on.
constexpr const wchar_t* kDeviceTypes[] = {
    L"Device: VCR.",
    L"Device: Laserdisc.",
    L"Device: Audio tape recorder.",
    L"Device: Digital disk recorder.",
    L"Device: Video router.",
    L"Device: Video keyer.",
    L"Device: Video mixer.",
    L"Device: Digital video effects unit.",
    L"Device: Video wipe generator.",
    L"Device: Audio mixer.",
    L"Device: Character generator.",
    L"Device: Timebase corrector.",
    L"Device: Timecode generator/reader.",
    L"Device: General purpose interface trigger.",
    L"Device: Joystick.",
    L"Device: Keyboard.",
};
constexpr int kDeviceTypeCount = static_cast<int>(sizeof kDeviceTypes / sizeof kDeviceTypes[0]);

}  // namespace

DriverDigitalCamcorder::DriverDigitalCamcorder(const ModuleResources* owner) : Driver(owner) {}

DriverDigitalCamcorder::~DriverDigitalCamcorder() { Close(); }

const wchar_t* DriverDigitalCamcorder::DeviceTypeText(int type) {
    const int at = type - kDeviceTypeFirst;
    return at >= 0 && at < kDeviceTypeCount ? kDeviceTypes[at] : nullptr;
}

bool DriverDigitalCamcorder::Open() {
    StatusTextSet(L"Working");
    // A repeated Open ends the earlier walk first, or its graph and apartment would be lost when
    // devices_ is overwritten.
    if (devices_ != nullptr) WalkEnd();
    devices_ = platform::CaptureDevicesCreate();
    if (devices_ == nullptr) {
        StatusTextSet(L"Insufficient memory. Please close some application to make more memory available.");
        return false;
    }
    int32_t result = devices_->ApartmentBegin(false);
    // A thread already set up in the other COM mode refuses the first request, so the call is
    // tried once more with the opposite flag.
    if (result == platform::kCaptureChangedMode) result = devices_->ApartmentBegin(true);
    if (CaptureFailed(result)) {
        StatusTextFormat(L"Could not initialize COM library, CoInitializeEx return value: 0x%X, last error: %d.",
                         static_cast<unsigned>(result), static_cast<int>(platform::LastErrorGet()));
        WalkEnd();
        return false;
    }
    // S_FALSE (already begun here) is ended as well: every success counts once.
    apartmentBegun_ = true;
    apartmentThread_ = platform::CurrentThreadId();
    if (CaptureFailed(devices_->GraphCreate())) {
        StatusTextSet(L"Could not create the Filter Graph Builder.");
        WalkEnd();
        return false;
    }
    graphHeld_ = true;
    LibraryPathFree();
    libraryPath_ = static_cast<char*>(GuardedBuffer::Allocate(kPathCapacity));
    if (libraryPath_ == nullptr) {
        StatusTextSet(L"Insufficient memory. Please close some application to make more memory available.");
        // The graph is released with the apartment: nothing of a failed open stays.
        WalkEnd();
        return false;
    }
    std::snprintf(libraryPath_, kPathCapacity, "%s", kLibraryName);
    // A count of 0 still leaves the driver open; the status text then tells what the scan met.
    cameraCount_ = CamcordersCount();
    return true;
}

int DriverDigitalCamcorder::CamcordersCount() {
    StatusTextSet(L"");
    if (CaptureFailed(devices_->DeviceEnumeratorCreate())) {
        devices_->EnumeratorsRelease();
        StatusTextSet(L"Could not create the system device enumerator.");
        return 0;
    }
    // Compared with kCaptureOk instead of tested with CaptureFailed, because COM answers an empty
    // category with S_FALSE, a success code that comes without an enumerator to walk.
    if (devices_->CategoryEnumeratorCreate() != platform::kCaptureOk) {
        devices_->EnumeratorsRelease();
        StatusTextSet(
            L"Could not create the video capture device enumerator. The camera may be in hibernate mode. Restart the "
            L"camera.");
        return 0;
    }
    int count = 0;
    for (;;) {
        const int32_t next = devices_->DeviceNext();
        if (next != platform::kCaptureOk) {
            StatusAppend(L"Video capture device enumerator never found a camera (0x%08X). Restart the camera.",
                         static_cast<unsigned>(next));
            break;
        }
        int32_t result = devices_->DeviceBind();
        if (CaptureFailed(result)) {
            StatusAppend(L"Failed to create capture filter (0x%08X).", static_cast<unsigned>(result));
            devices_->DeviceRelease();
            continue;
        }
        if (CaptureFailed(result = devices_->DeviceExtendedGet())) {
            StatusAppend(L"Failed to create IAMExtDevice (0x%08X).", static_cast<unsigned>(result));
            devices_->DeviceRelease();
            continue;
        }
        int32_t type = 0;
        wchar_t name[platform::kCaptureNameCapacity] = {};
        if (CaptureFailed(result = devices_->DeviceTypeGet(&type, name, platform::kCaptureNameCapacity))) {
            StatusAppend(L"Failed to get capability (0x%08X).", static_cast<unsigned>(result));
            // The scan stops here, but this device's interfaces go as well.
            devices_->DeviceRelease();
            break;
        }
        wchar_t description[kStatusTextCapacity];
        // The device's own name wins, then the table text for its type, then the bare number: an
        // unnamed device of type 4120 reads "Device type unknown: 4120."
        if (name[0] != 0) {
            platform::FormatWide(description, kStatusTextCapacity, L"Device: %s", name);
        } else if (const wchar_t* text = DeviceTypeText(type); text != nullptr) {
            platform::CopyWide(description, kStatusTextCapacity, text);
        } else {
            platform::FormatWide(description, kStatusTextCapacity, L"Device type unknown: %d.", static_cast<int>(type));
        }
        // Cuts the text to 31 characters, so "Device: Digital video effects unit." is reported as
        // "Device: Digital video effects u".
        description[kDescriptionLength] = 0;
        StatusAppend(L"%s", description);
        // These two types appear in the status text but are not counted, so fewer cameras may be
        // listed than devices described.
        if (type != platform::kCaptureDeviceVcr && type != platform::kCaptureDeviceNoCapture) ++count;
        devices_->DeviceRelease();
    }
    devices_->EnumeratorsRelease();
    return count;
}

void DriverDigitalCamcorder::StatusAppend(const wchar_t* format, ...) {
    const size_t used = std::wcslen(statusText_);
    // Without room for one more character besides the terminator, the new text is dropped and what
    // is there stays.
    if (used + 1 >= kStatusTextCapacity) return;
    va_list args;
    va_start(args, format);
    platform::FormatWideV(statusText_ + used, kStatusTextCapacity - used, format, args);
    va_end(args);
}

void DriverDigitalCamcorder::WalkEnd() {
    if (devices_ == nullptr) return;
    // The graph goes before the apartment it was created in, and devices_ is deleted last because
    // both calls go through it.
    if (graphHeld_) devices_->GraphRelease();
    graphHeld_ = false;
    // An apartment belongs to its thread: only the thread that began it ends it.
    if (apartmentBegun_ && apartmentThread_ == platform::CurrentThreadId()) devices_->ApartmentEnd();
    apartmentBegun_ = false;
    delete devices_;
    devices_ = nullptr;
}

bool DriverDigitalCamcorder::Close() {
    bool released = true;
    if (devices_ != nullptr && graphHeld_) {
        released = devices_->GraphRelease() == 0;
        // Cleared so that WalkEnd does not release the graph a second time. With no graph held,
        // Close answers true.
        graphHeld_ = false;
    }
    WalkEnd();
    LibraryPathFree();
    cameraCount_ = 0;
    return released;
}

bool DriverDigitalCamcorder::CameraNameGet(int index, wchar_t* buffer, int length) {
    // Close sets cameraCount_ to 0, so after it every index is refused here. With two cameras
    // counted, index 1 gives "DigitalCamcorder,1" and index 2 fails.
    if (index < 0 || index >= cameraCount_) {
        StatusTextSet(L"Invalid index for the camcorder.");
        return false;
    }
    if (buffer != nullptr && length > 0) {
        platform::FormatWide(buffer, static_cast<size_t>(length), L"DigitalCamcorder,%d", index);
    }
    StatusTextSet(L"");
    return true;
}

}  // namespace zyra
