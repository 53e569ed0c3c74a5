#pragma once
// The PVCAM wrapper. Open loads "Pvcam32.dll" from the folder the registry
// names, resolves its 29 entry points, initialises PVCAM, checks its version
// and counts the cameras; the script library "pv_icl32.dll" beside it is
// optional. PVCAM stays initialised while the wrapper is open. Each vendor
// operation is named after its entry point and answers PVCAM's boolean
// unchanged; the reported ones turn a refusal into the status text
// "<PVCAM's text> (function - <entry point>).".
#include <cstddef>

#include "backends/pvcam/PvcamApi.h"
#include "drivers/Driver.h"
#include "drivers/EntryPoints.h"
#include "platform/DynamicLibrary.h"

// A refusal becomes the status text.
#define ZYRA_ENTRY_POINT_OPERATION_REPORTED(name, parameters, arguments) \
    ZYRA_ENTRY_POINT_OPERATION_WITH(Reported, name, parameters, arguments)
// The script library's entry points, from its own storage; without the
// library they refuse with the status text of ScriptMissing.
#define ZYRA_PVCAM_SCRIPT_ENTRY(name) \
    reinterpret_cast<decltype(&::name)>(scriptEntryPoints_[static_cast<size_t>(ScriptIndex::name)])
#define ZYRA_ENTRY_POINT_OPERATION_SCRIPT_REPORTED(name, parameters, arguments)                       \
    virtual ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) {                                 \
        if (ZYRA_PVCAM_SCRIPT_ENTRY(name) == nullptr) return ScriptMissing(ZYRA_ENTRY_POINT_WIDE(#name)); \
        return Reported(ZYRA_PVCAM_SCRIPT_ENTRY(name) arguments, ZYRA_ENTRY_POINT_WIDE(#name));       \
    }
#define ZYRA_ENTRY_POINT_OPERATION_SCRIPT_RAW(name, parameters, arguments)                            \
    virtual ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) {                                 \
        if (ZYRA_PVCAM_SCRIPT_ENTRY(name) == nullptr) return ScriptMissing(ZYRA_ENTRY_POINT_WIDE(#name)); \
        return ZYRA_PVCAM_SCRIPT_ENTRY(name) arguments;                                               \
    }

namespace zyra {

class DriverRoperPVCAM : public Driver {
public:
    static constexpr pvc_u16 kVersionRequired = PVC_VERSION_REQUIRED;
    static constexpr const wchar_t* kTextUndefinedError = L"Undefined PVCAM error";
    static constexpr const wchar_t* kTextScriptMissing = L"The PVCAM script library (pv_icl32.dll) is not loaded";

    explicit DriverRoperPVCAM(const ModuleResources* owner) : Driver(owner) {}
    ~DriverRoperPVCAM() override;

    bool Open() override;
    // Uninitialises PVCAM and unloads both libraries; whether the script
    // library was unloaded (false when it was not loaded).
    bool Close() override;
    bool IsDriverRoperPVCAM() const override;
    int CameraCountGet() override;
    // "RoperScientificIncPVCAM,<PVCAM's name>" for PVCAM's camera index.
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;
    // PVCAM's text for code (its own lookup, so a refused lookup cannot
    // report itself again) and the entry point.
    void ErrorMessageSet(int code, const wchar_t* entryPoint) override;

    // Whether "pv_icl32.dll" was loaded with all its names.
    bool ScriptsAvailable() const { return scriptLibrary_.Loaded(); }

    // One operation per row of ZYRA_PVCAM_ENTRY_POINTS and
    // ZYRA_PVCAM_SCRIPT_ENTRY_POINTS. pl_set_param and pl_get_param name
    // their parameter (and attribute) in the status text.
    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_PVCAM_ENTRY_POINTS)
    ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_PVCAM_SCRIPT_ENTRY_POINTS)

private:
    pvc_bool Reported(pvc_bool result, const wchar_t* entryPoint);
    pvc_bool ScriptMissing(const wchar_t* entryPoint);
    // PVCAM's text for code through the entry point itself, or the undefined text.
    void ErrorText(pvc_i16 code, wchar_t* text, size_t capacity);
    // Steps of Open that fail after PVCAM was initialised: the text, then
    // PVCAM uninitialised and unloaded.
    bool OpenFailed(const wchar_t* format, bool initialised);
    void ScriptLibraryLoad();
    void Unload();

    platform::DynamicLibrary library_;
    platform::DynamicLibrary scriptLibrary_;
    ZYRA_ENTRY_POINT_STORAGE(ZYRA_PVCAM_ENTRY_POINTS);
    enum class ScriptIndex : size_t { ZYRA_PVCAM_SCRIPT_ENTRY_POINTS(ZYRA_ENTRY_POINT_INDEX) Count };
    static constexpr const char* kScriptEntryPointNames[] = {ZYRA_PVCAM_SCRIPT_ENTRY_POINTS(ZYRA_ENTRY_POINT_NAME)};
    platform::EntryPoint scriptEntryPoints_[static_cast<size_t>(ScriptIndex::Count)] = {};
};

}  // namespace zyra
