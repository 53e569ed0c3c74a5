#pragma once
// The QImaging driver wrapper. Open loads "QCamDriver.dll" from the folder
// the registry names, resolves its 50 entry points, starts the vendor driver
// and lists the cameras. Each vendor operation is named after its entry
// point and returns the library's code unchanged; a failing code becomes the
// status text with the call's context.
//
// Threads: FrameCallbackReport runs on the library's callback thread while
// the host thread calls the other operations, so the status text is written
// and read under a lock.
#include <cstdint>
#include <mutex>

#include "backends/qimaging/QCamApi.h"
#include "drivers/Driver.h"
#include "drivers/EntryPoints.h"
#include "platform/DynamicLibrary.h"

// The policies of the rows (QCamApi.h): the context names the key, the
// value or the user datum of the call, which the parameters of the same
// names hold.
#define ZYRA_ENTRY_POINT_OPERATION_KEY(name, parameters, arguments)                                 \
    virtual ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) {                               \
        return CheckedWith(ZYRA_ENTRY_POINT(name) arguments, ZYRA_ENTRY_POINT_WIDE(#name) L" with key: %d", \
                           static_cast<int>(key));                                                   \
    }
#define ZYRA_ENTRY_POINT_OPERATION_KEY_VALUE(name, parameters, arguments)                                        \
    virtual ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) {                                            \
        return CheckedWith(ZYRA_ENTRY_POINT(name) arguments, ZYRA_ENTRY_POINT_WIDE(#name) L" with key: %d, value: %d", \
                           static_cast<int>(key), static_cast<int>(value));                                      \
    }
#define ZYRA_ENTRY_POINT_OPERATION_USER(name, parameters, arguments)                                          \
    virtual ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) {                                         \
        return CheckedWith(ZYRA_ENTRY_POINT(name) arguments, ZYRA_ENTRY_POINT_WIDE(#name) L" with user data: %d", \
                           static_cast<int>(userData));                                                       \
    }
// Switching off never changes the status text.
#define ZYRA_ENTRY_POINT_OPERATION_STREAMING(name, parameters, arguments)                        \
    virtual ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) {                            \
        const qcam_code code = ZYRA_ENTRY_POINT(name) arguments;                                 \
        return on != 0 ? Checked(code, ZYRA_ENTRY_POINT_WIDE(#name)) : code;                     \
    }

namespace zyra {

class DriverQImaging : public Driver {
public:
    static constexpr uint32_t kListInitial = 10;
    static constexpr int kCallbackContextCapacity = 260;

    explicit DriverQImaging(const ModuleResources* owner) : Driver(owner) {}
    ~DriverQImaging() override;

    bool Open() override;
    bool Close() override;
    bool IsDriverQImaging() const override { return true; }
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;
    void MessageGet(wchar_t* buffer, int length) const override;
    // The code's text, then the context, within the status text's capacity.
    void ErrorMessageSet(int code, const wchar_t* context) override;

    // A frame callback of a readout (any thread): a failing code becomes the
    // status text with the frame, the code and the flags.
    virtual void FrameCallbackReport(uint32_t frame, qcam_code code, uint32_t flags);

    // The identifier of listed camera index; 0 outside the list.
    uint32_t CameraIdentifier(int index) const;

    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_QCAM_ENTRY_POINTS)

private:
    qcam_code Checked(qcam_code code, const wchar_t* context);
    qcam_code CheckedWith(qcam_code code, const wchar_t* format, ...);
    void ListFree();
    // A zero-filled list of count entries; false with the status text.
    bool ListReserve(uint32_t count);

    platform::DynamicLibrary library_;
    QCamCameraListEntry* list_ = nullptr;  // guarded buffer
    mutable std::mutex textLock_;
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_QCAM_ENTRY_POINTS);
};

}  // namespace zyra
