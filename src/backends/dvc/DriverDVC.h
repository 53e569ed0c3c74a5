#pragma once
// The DVC library wrapper. Open loads "dvcAPI.dll" from the folder the
// registry names, resolves its 57 entry points and reads the library's
// camera list, which names the cameras the catalogue offers. Each vendor
// operation is named after its entry point and answers the library's value
// unchanged; the reported ones turn a failure into the status text, made
// from dvcGetLastErr's code and the entry point's name.
//
// FrameNote is no library call: the readouts call it for each frame the
// library delivers, on the library's callback thread; only the tracing
// wrapper does something with it.
#include <cstdint>

#include "backends/dvc/DVCApi.h"
#include "drivers/Driver.h"
#include "drivers/EntryPoints.h"
#include "platform/DynamicLibrary.h"

// The DVC policies (DVCApi.h): REPORTED a 0 answer, OPENED a -1 answer; the others are as they come.
#define ZYRA_ENTRY_POINT_OPERATION_REPORTED(name, parameters, arguments) \
    ZYRA_ENTRY_POINT_OPERATION_WITH(Reported, name, parameters, arguments)
#define ZYRA_ENTRY_POINT_OPERATION_OPENED(name, parameters, arguments) \
    ZYRA_ENTRY_POINT_OPERATION_WITH(Opened, name, parameters, arguments)
#define ZYRA_ENTRY_POINT_OPERATION_PLAIN(name, parameters, arguments) \
    ZYRA_ENTRY_POINT_OPERATION_RAW(name, parameters, arguments)
#define ZYRA_ENTRY_POINT_OPERATION_VALUE(name, parameters, arguments) \
    ZYRA_ENTRY_POINT_OPERATION_RAW(name, parameters, arguments)
#define ZYRA_ENTRY_POINT_OPERATION_REAL(name, parameters, arguments) \
    ZYRA_ENTRY_POINT_OPERATION_RAW(name, parameters, arguments)

namespace zyra {

class DriverDVC : public Driver {
public:
    static constexpr const wchar_t* kTextEntryPointMissingDVC =
        L"Cannot locate function %s. The driver is not compatible with ZYRA!";
    // Characters of a camera name the wrapper hands on.
    static constexpr int kNameCapacity = 260;

    explicit DriverDVC(const ModuleResources* owner) : Driver(owner) {}
    ~DriverDVC() override;

    bool Open() override;
    bool Close() override;
    bool IsDriverDVC() const override;
    int CameraCountGet() override;
    // "DVCCompany,<name>"; false for an index outside the list, the status
    // text as it was.
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;
    // The text of dvcGetLastErr's code (code is not used), then the entry point.
    void ErrorMessageSet(int code, const wchar_t* entryPoint) override;

    // The camera's name alone; false with "The requested camera is not
    // available." for an index outside the list.
    bool CameraNameByIndex(int index, wchar_t* buffer, int length);

    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_DVC_ENTRY_POINTS)

    // The readouts' note of one delivered frame (library thread).
    virtual void FrameNote(uint64_t stamp, int32_t width, int32_t height, int32_t frame, int32_t reserved,
                           const void* data, int32_t length);

private:
    dvc_i32 Reported(dvc_i32 result, const wchar_t* entryPoint);
    dvc_handle Opened(dvc_handle handle, const wchar_t* entryPoint);
    // The name of list entry index, converted and cut to the buffer.
    void NameAt(int index, wchar_t* buffer, int length) const;
    // The list's count as far as its records go.
    int ListCount() const;

    platform::DynamicLibrary library_;
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_DVC_ENTRY_POINTS);
    DvcCameraList list_ = {};
};

}  // namespace zyra
