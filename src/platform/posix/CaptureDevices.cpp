// The V4L2 nodes as capture devices: no apartment, graph or enumerators to
// make; a node is bound by opening it and described by VIDIOC_QUERYCAP.
#include "platform/CaptureDevices.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/videodev2.h>
#endif

#include "platform/Text.h"

namespace zyra::platform {
namespace {

// Far more nodes than a machine has; the rest are not walked.
constexpr size_t kNodeCapacity = 64;

#if defined(__linux__)
// A node counts as capturing with either the single-planar or the multi-planar interface.
constexpr uint32_t kCaptures = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE;
constexpr uint32_t kDeviceCaps = V4L2_CAP_DEVICE_CAPS;
#else
// With no bits to match, CaptureNodeCapturesVideo answers false for every node.
constexpr uint32_t kCaptures = 0;
constexpr uint32_t kDeviceCaps = 0;
#endif

// The folder that holds the nodes: ZYRA_VIDEO_DEVICES when set, else /dev.
const char* DeviceFolder() {
    // Read afresh on each call; an empty value counts as unset.
    const char* folder = std::getenv("ZYRA_VIDEO_DEVICES");
    return folder != nullptr && *folder != 0 ? folder : "/dev";
}

void NodePath(int number, char* path, size_t capacity) {
    std::snprintf(path, capacity, "%s/video%d", DeviceFolder(), number);
}

// Answers how many nodes were found, which can exceed capacity; only the lowest numbers that fit
// are stored.
size_t SystemList(int* numbers, size_t capacity, void*) {
    DIR* dir = opendir(DeviceFolder());
    if (dir == nullptr) return 0;
    size_t count = 0;
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // The digit is checked first because strtol would also accept a space or a sign.
        if (std::strncmp(name, "video", 5) != 0 || name[5] < '0' || name[5] > '9') continue;
        char* end = nullptr;
        const long number = std::strtol(name + 5, &end, 10);
        // Drops names such as "video1x" and keeps the number well within an int.
        if (*end != 0 || number < 0 || number > 0xFFFF) continue;
        // Kept in ascending order as they come.
        size_t at = count < capacity ? count : capacity;
        // With capacity 3 and 1, 4, 7 stored, a new 2 pushes 7 out, moves 4 up and lands between,
        // giving 1, 2, 4.
        while (at > 0 && numbers[at - 1] > number) {
            if (at < capacity) numbers[at] = numbers[at - 1];
            --at;
        }
        if (at < capacity) numbers[at] = static_cast<int>(number);
        ++count;
    }
    closedir(dir);
    return count;
}

uint32_t SystemOpen(int number, int* handle, void*) {
    char path[512];
    NodePath(number, path, sizeof path);
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return static_cast<uint32_t>(errno);
    *handle = fd;
    return 0;
}

uint32_t SystemQuery(int handle, CaptureNodeCapabilities* capabilities, void*) {
#if defined(__linux__)
    v4l2_capability answer{};
    if (ioctl(handle, VIDIOC_QUERYCAP, &answer) != 0) return static_cast<uint32_t>(errno);
    // The copy below takes the whole field, so both sizes must agree.
    static_assert(sizeof answer.card == kCaptureNameCapacity);
    std::memcpy(capabilities->card, answer.card, kCaptureNameCapacity);
    capabilities->card[kCaptureNameCapacity - 1] = 0;
    capabilities->capabilities = answer.capabilities;
    capabilities->deviceCapabilities = answer.device_caps;
    return 0;
#else
    (void)handle;
    (void)capabilities;
    return ENOTTY;
#endif
}

void SystemClose(int handle, void*) { ::close(handle); }

constexpr CaptureNodeSystem kSystemNodes = {SystemList, SystemOpen, SystemQuery, SystemClose, nullptr};
const CaptureNodeSystem* nodes_ = &kSystemNodes;

// Expects the steps in order: list the nodes, then for each one DeviceNext, DeviceBind,
// DeviceExtendedGet, DeviceTypeGet and DeviceRelease. It holds one handle at a time, and
// DeviceBind overwrites it, so release the old node first. The node system is kept by reference
// and must outlive the walk.
class NodeWalk final : public CaptureDevices {
public:
    explicit NodeWalk(const CaptureNodeSystem& nodes) : nodes_(nodes) {}
    ~NodeWalk() override { DeviceRelease(); }

    int32_t ApartmentBegin(bool) override { return kCaptureOk; }
    void ApartmentEnd() override {}
    int32_t GraphCreate() override { return kCaptureOk; }
    uint32_t GraphRelease() override { return 0; }
    int32_t DeviceEnumeratorCreate() override { return kCaptureOk; }

    int32_t CategoryEnumeratorCreate() override {
        count_ = nodes_.list(numbers_, kNodeCapacity, nodes_.context);
        // The list function may report more nodes than numbers_ holds.
        if (count_ > kNodeCapacity) count_ = kNodeCapacity;
        next_ = 0;
        return count_ == 0 ? kCaptureNothing : kCaptureOk;
    }

    int32_t DeviceNext() override {
        if (next_ >= count_) return kCaptureNothing;
        current_ = numbers_[next_++];
        return kCaptureOk;
    }

    int32_t DeviceBind() override {
        int handle = -1;
        // A failed open leaves handle_ as it was, so after a release there is still nothing to
        // close.
        if (const uint32_t error = nodes_.open(current_, &handle, nodes_.context); error != 0) {
            return CaptureSystemCode(error);
        }
        handle_ = handle;
        return kCaptureOk;
    }

    int32_t DeviceExtendedGet() override {
        if (handle_ < 0) return CaptureSystemCode(EBADF);
        const uint32_t error = nodes_.query(handle_, &capabilities_, nodes_.context);
        return error != 0 ? CaptureSystemCode(error) : kCaptureOk;
    }

    // Judges by what the last DeviceExtendedGet stored, so that call has to succeed first.
    int32_t DeviceTypeGet(int32_t* type, wchar_t* name, size_t capacity) override {
        *type = CaptureNodeCapturesVideo(capabilities_) ? kCaptureDeviceVideo : kCaptureDeviceNoCapture;
        AnsiToWide(name, capacity, capabilities_.card);
        return kCaptureOk;
    }

    void DeviceRelease() override {
        if (handle_ >= 0) nodes_.close(handle_, nodes_.context);
        handle_ = -1;
        // Cleared so that one node's name and capabilities are not taken for the next one's.
        capabilities_ = {};
    }

    void EnumeratorsRelease() override { count_ = next_ = 0; }

private:
    const CaptureNodeSystem& nodes_;
    int numbers_[kNodeCapacity] = {};
    size_t count_ = 0;
    size_t next_ = 0;
    int current_ = -1;
    int handle_ = -1;
    CaptureNodeCapabilities capabilities_{};
};

}  // namespace

// Null when memory runs out; otherwise the caller owns the walk. It uses the node system in force
// now, and a later CaptureNodeSystemSet does not affect it.
CaptureDevices* CaptureDevicesSystemCreate() { return new (std::nothrow) NodeWalk(*nodes_); }

void CaptureNodeSystemSet(const CaptureNodeSystem* nodes) { nodes_ = nodes != nullptr ? nodes : &kSystemNodes; }

bool CaptureNodeCapturesVideo(const CaptureNodeCapabilities& capabilities) {
    // In V4L2 the first set describes the whole device and deviceCapabilities the opened node. A
    // camera's metadata node may report capture for the device but not for itself, and is then
    // answered false.
    const uint32_t caps = (capabilities.capabilities & kDeviceCaps) != 0 ? capabilities.deviceCapabilities
                                                                           : capabilities.capabilities;
    return (caps & kCaptures) != 0;
}

}  // namespace zyra::platform
