#pragma once
// The Andor SDK wrapper. Open loads the SDK from the folder the registry
// names, resolves its 68 entry points and checks that the SDK can initialise
// a camera (shutting it down again: the camera initialises it itself). Each
// vendor operation is named after its entry point and returns the SDK's code
// unchanged; all but ShutDown turn a failing code into the status text.
#include <cstddef>

#include "backends/andor/AndorApi.h"
#include "drivers/Driver.h"
#include "drivers/EntryPoints.h"
#include "platform/DynamicLibrary.h"

namespace zyra {

class DriverAndor : public Driver {
public:

    // Where CameraOpen initialises the SDK when the registry names no folder.
    static constexpr const char* kDefaultDirectory = "c:\\program files\\iXon\\Drivers";
    // %s: the missing entry point's name.
    static constexpr const wchar_t* kTextEntryPointMissingAndor =
        L"Cannot locate function %s. Please update Andor driver to the latest.";

    explicit DriverAndor(const ModuleResources* owner) : Driver(owner) {}
    ~DriverAndor() override;

    // Loads and probes the SDK; an open wrapper is closed first. False with
    // the status text; the current directory is what it was before.
    bool Open() override;
    bool Close() override;
    bool IsDriverAndor() const override;
    int CameraCountGet() override;
    // The family key for every index; empties the status text.
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;
    // "Return code <name> from driver call <entry point>" and its kin.
    void ErrorMessageSet(int code, const wchar_t* entryPoint) override;

    // The SDK's folder as the registry names it ("Andor_Driver_Path"), or
    // kDefaultDirectory when there is none. False when the driver key's name
    // cannot be loaded.
    static bool DirectoryRead(char* directory, size_t capacity);

    // One operation per row of ZYRA_ANDOR_ENTRY_POINTS, in resolve order. Of
    // the CUSTOM rows, GetTemperature takes its temperature states as answers;
    // GetStatus and GetNumberNewImages explain suspicious outputs of a
    // successful call.
    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_ANDOR_ENTRY_POINTS)

private:
    // code, after a failing one has become the status text.
    andor_code Checked(andor_code code, const wchar_t* entryPoint);

    platform::DynamicLibrary library_;
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_ANDOR_ENTRY_POINTS);
};

}  // namespace zyra
