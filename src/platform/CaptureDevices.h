#pragma once
// The system's video-capture devices, walked one step at a time so that the
// caller can tell each step's answer. On Windows the steps are COM's and
// DirectShow's (apartment, filter graph, system device enumerator, the video
// input category, then per device: bind its moniker to a filter, ask it for
// the extended-device interface, read its device-type capability). On POSIX
// the V4L2 nodes /dev/video* stand in for the devices, in number order: the
// steps without a counterpart succeed, a node is bound by opening it and
// asked for its capabilities as the extended-device step.
//
// Every step answers a code in the Windows convention: 0 success, 1 the
// step's "nothing" (no category enumerator, no device left), negative a
// failure. A POSIX failure is 0x80070000 with the system error number in the
// low word.
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

constexpr int32_t kCaptureOk = 0;
constexpr int32_t kCaptureNothing = 1;
// The apartment request that the thread's apartment refuses (RPC_E_CHANGED_MODE).
constexpr int32_t kCaptureChangedMode = static_cast<int32_t>(0x80010106);
// Device types of the extended-device interface; 4104 is a VCR.
constexpr int32_t kCaptureDeviceVcr = 4104;
// What POSIX nodes report: a node that captures video, and one that does not
// (a webcam's metadata node, an output or codec node).
constexpr int32_t kCaptureDeviceVideo = 0;
constexpr int32_t kCaptureDeviceNoCapture = -1;
// The name a device has, terminator included (V4L2's card names).
constexpr size_t kCaptureNameCapacity = 32;

inline constexpr bool CaptureFailed(int32_t code) { return code < 0; }
// A system error number as a step's code.
inline constexpr int32_t CaptureSystemCode(uint32_t error) {
    return static_cast<int32_t>(0x80070000u | (error & 0xFFFFu));
}

// One walk. What a step creates is held until its release (or the
// destructor, which releases whatever is still held; an apartment still begun
// is left to its thread).
class CaptureDevices {
public:
    virtual ~CaptureDevices() = default;

    // The calling thread's apartment: single-threaded, or multithreaded. Any
    // success (0 or 1) must be ended once, on the same thread.
    virtual int32_t ApartmentBegin(bool multithreaded) = 0;
    virtual void ApartmentEnd() = 0;
    // The filter graph, held until GraphRelease (which answers what releasing it answered).
    virtual int32_t GraphCreate() = 0;
    virtual uint32_t GraphRelease() = 0;
    virtual int32_t DeviceEnumeratorCreate() = 0;
    // 0 with an enumerator of the video input devices; 1 (or a failure) with none.
    virtual int32_t CategoryEnumeratorCreate() = 0;
    // 0: the next device is the current one; anything else: there is none.
    virtual int32_t DeviceNext() = 0;
    virtual int32_t DeviceBind() = 0;
    virtual int32_t DeviceExtendedGet() = 0;
    // The current device's type, and its name where the system gives one
    // (POSIX; else empty).
    virtual int32_t DeviceTypeGet(int32_t* type, wchar_t* name, size_t capacity) = 0;
    // Releases what the current device's steps obtained.
    virtual void DeviceRelease() = 0;
    // Releases the category and device enumerators.
    virtual void EnumeratorsRelease() = 0;
};

// A walk of the system's devices, or of the test's while a factory is
// installed; none when it cannot be made.
CaptureDevices* CaptureDevicesCreate();
using CaptureDevicesFactory = CaptureDevices* (*)(void* context);
// Installs factory (none: the system's walk again).
void CaptureDevicesFactorySet(CaptureDevicesFactory factory, void* context);

#if !defined(_WIN32)
// --- POSIX: the V4L2 nodes below the walk ------------------------------------------

// What VIDIOC_QUERYCAP tells of a node.
struct CaptureNodeCapabilities {
    char card[kCaptureNameCapacity];
    uint32_t capabilities;
    uint32_t deviceCapabilities;
};

// How the walk reaches the nodes; tests install fakes. Each answers 0 or a
// system error number.
struct CaptureNodeSystem {
    // The numbers of the nodes "video<n>" in the device folder, ascending;
    // how many there are (more than capacity: the first capacity written).
    size_t (*list)(int* numbers, size_t capacity, void* context);
    // Opened read-only and non-blocking: no format is set and nothing is
    // streamed, so a node another program uses is not disturbed.
    uint32_t (*open)(int number, int* handle, void* context);
    uint32_t (*query)(int handle, CaptureNodeCapabilities* capabilities, void* context);
    void (*close)(int handle, void* context);
    void* context;
};

// Installs nodes (none: the system's again).
void CaptureNodeSystemSet(const CaptureNodeSystem* nodes);
// Whether a node with these capabilities captures video: the device's own
// capabilities where the driver reports them, else the node's.
bool CaptureNodeCapturesVideo(const CaptureNodeCapabilities& capabilities);
#endif

}  // namespace zyra::platform
