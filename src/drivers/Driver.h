#pragma once
// The abstract driver wrapper. A vendor's library is never linked: a wrapper
// finds it through the registry, loads it, looks up every entry point it needs
// by name and only then calls into it. The session keeps one wrapper per family
// and shares it among that family's cameras.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/ModuleObject.h"
#include "core/ModuleResources.h"
#include "platform/DynamicLibrary.h"
#include "platform/Registry.h"
#include "platform/TracePipe.h"

namespace zyra {

class Driver : public ModuleObject {
public:
    static constexpr int kStatusTextCapacity = 520;
    // Registry texts and paths are read into buffers of this size.
    static constexpr size_t kPathCapacity = 260;
    static constexpr uint32_t kTraceRecordMaximum = 64000;
    // The capture tool's pipe.
    static constexpr const char* kTracePipeName = "\\\\.\\pipe\\MorvaneCapture";
    // The driver-key access of the wrappers that use the plain legacy open.
    static constexpr uint32_t kDriverKeyLegacy = 0;

    static constexpr const wchar_t* kTextNotAvailable = L"Not available";
    static constexpr const wchar_t* kTextRegistryUpdateFailed = L"Failed in updating the registry!";
    static constexpr const wchar_t* kTextResourcesMissing =
        L"Cannot load ZYRA registry resources. Some of ZYRA files may be corrupted. Please try to reinstall ZYRA.";
    static constexpr const wchar_t* kTextInsufficientMemory = L"Insufficient memory!";
    static constexpr const wchar_t* kTextInsufficientMemoryExit =
        L"Insufficient memory. Please exit some other program(s) to make more memory available.";
    // %s: the entry point's name.
    static constexpr const wchar_t* kTextEntryPointMissing =
        L"Cannot locate function %s. The driver is not compatible with ZYRA!";

    explicit Driver(const ModuleResources* owner);
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    // Frees what is left of the path; each concrete wrapper's destructor runs its Close first.
    virtual ~Driver();

    virtual bool Open() = 0;
    // Whether the library could be unloaded; callers do not use the answer.
    virtual bool Close() = 0;

    // The family tests in the slots the host's layout gives them; each
    // family's wrapper answers true to its own.
    virtual bool IsDriverMorvaneDemo() const { return false; }
    virtual bool IsDriverRoperPVCAM() const { return false; }
    virtual bool IsDriverAndor() const { return false; }
    virtual bool IsDriverSpectralPDCI() const { return false; }
    virtual bool IsDriverEDTPCIDV() const { return false; }
    virtual bool IsDriverReserved8() const { return false; }
    virtual bool IsDriverHamamatsuDCAM() const { return false; }
    virtual bool IsDriverSciMeasure() const { return false; }
    virtual bool IsDriverCookePCOSensicam() const { return false; }
    virtual bool IsDriverDVC() const { return false; }
    virtual bool IsDriverCookePCOCamera() const { return false; }
    virtual bool IsDriverDigitalCamcorder() const { return false; }
    virtual bool IsDriverQImaging() const { return false; }
    virtual bool IsDriverCookePCOPixelFly() const { return false; }
    virtual bool IsDriverReserved17() const { return false; }

    virtual int CameraCountGet();
    virtual bool CameraNameGet(int index, wchar_t* buffer, int length) = 0;
    // The status text, cut to fit length characters with its terminator.
    virtual void MessageGet(wchar_t* buffer, int length) const;
    // Stores 0 into value; kept for its slot, nothing uses it.
    virtual void Reserved21(int, int, int16_t* value, int);
    // A failing vendor code of entryPoint becomes the status text; the base empties it.
    virtual void ErrorMessageSet(int code, const wchar_t* entryPoint);

    // Open cameras that use this wrapper.
    uint32_t ReferenceCount() const { return referenceCount_; }
    void ReferenceIncrement() { ++referenceCount_; }
    void ReferenceDecrement() {
        if (referenceCount_ > 0) --referenceCount_;
    }

    // What Open handed to the loader; none before Open and after Close.
    const char* LibraryPath() const { return libraryPath_; }

protected:
    void StatusTextSet(const wchar_t* text);
    void StatusTextFormat(const wchar_t* format, ...);

    // Copies the path values named (those of the older registry layout, in
    // the order given) into the driver key once. False with the status text
    // "Failed in updating the registry!".
    using PathValues = std::span<const char* const>;
    bool PathValuesMigrate(PathValues values);

    // Forms the library path from the driver key's valueName and fileName:
    // the directory read, '\' and the file name, or the bare file name when the
    // key or value cannot be read. access: kDriverKeyLegacy or the explicit
    // rights (the 64-bit view flag is added to them). directory (optional)
    // receives the value as read, empty without one. False with the status text.
    bool LibraryPathFind(const char* valueName, const char* fileName, uint32_t access, char* directory = nullptr,
                         size_t directoryCapacity = 0);
    // Loads the library path. False with the status text failureFormat (its %s:
    // the path) followed by the loader's reason, unless that is none; the path
    // stays until Close.
    bool LibraryLoad(platform::DynamicLibrary& library, const wchar_t* failureFormat);
    // Resolves names into entries, in their order (ZYRA_ENTRY_POINT_STORAGE
    // gives both). The first missing name ends with the status text
    // missingFormat (its %s: the name) and false.
    template <size_t N>
    bool EntryPointsResolve(const platform::DynamicLibrary& library, const wchar_t* missingFormat,
                            const char* const (&names)[N], platform::EntryPoint (&entries)[N]) {
        return EntryPointsFind(library, missingFormat, names, entries);
    }
    // The common Close: frees the path, unloads the library. Whether unloading succeeded.
    bool CloseCommon(platform::DynamicLibrary& library);
    void LibraryPathFree();

    // The trace connection of the tracing wrappers, on while a capture tool
    // listens. Connect fails when none listens.
    bool TraceConnect();
    // Sends one record; nothing when not connected or larger than the maximum
    // record size, and a failed send is dropped. Safe from any thread.
    void TraceSend(const void* record, uint32_t size);
    // Waits until the capture tool has taken every record sent (see
    // TracePipe); a listener that does not is dropped as a send drops it.
    void TraceWait();
    void TraceDisconnect();
    bool TraceConnected() const;
    // The library record for the library path.
    void TraceLibrarySend();

    int cameraCount_ = 0;
    wchar_t statusText_[kStatusTextCapacity];
    char* libraryPath_ = nullptr;  // guarded buffer
    const ModuleResources* owner_;
    uint32_t referenceCount_ = 0;
    // Work state of PathValuesMigrate; meaningless outside it.
    platform::RegistryKey migrationMakerKey_ = nullptr;
    platform::RegistryKey migrationProductKey_ = nullptr;
    uint32_t migrationDisposition_ = 0;
    bool migrationCopied_ = false;
    // The trace connection of the tracing wrappers: the pipe, with what the
    // system needs to wait on a write (an event on Windows).
    platform::TracePipe tracePipe_;
    uint32_t traceRecordMaximum_ = kTraceRecordMaximum;

private:
    // The migration's failure text, with the system's reason when the
    // registry itself cannot be read.
    void RegistryUpdateFailed();
    // A space and reason after the status text, cut to its capacity.
    void StatusTextReasonAdd(const wchar_t* reason);
    bool EntryPointsFind(const platform::DynamicLibrary& library, const wchar_t* missingFormat,
                         std::span<const char* const> names, platform::EntryPoint* entries);
    void EntryPointMissing(const wchar_t* format, const char* name);

    bool MigrationRun(PathValues values);
    bool MigrationProductReady();
    bool MigrationDriverKeyExists();
    bool MigrationFromProduct(const char* product, PathValues values);
    bool MigrationCopy(platform::RegistryKey version, const char* driver, PathValues values);
    void MigrationKeysClose();
};

}  // namespace zyra
