// The exported names of "Pvcam32.dll": the PVCAM entry points, the script
// calls "pv_icl32.dll" hands on (as ZyraSimPvcam_<name>), and the test
// control, all answered by one Simulator.
#if defined(_WIN32)
#define ZYRA_PVCAM_API __declspec(dllexport)
#else
#define ZYRA_PVCAM_API __attribute__((visibility("default")))
#endif
#define ZYRA_SIM_PVCAM_API ZYRA_PVCAM_API

#include <atomic>

#include "EntryPointExports.h"
#include "PvcamDevice.h"
#include "PvcamScriptForward.h"
#include "PvcamSimulatorControl.h"
#include "Simulator.h"
#include "backends/pvcam/PvcamApi.h"

using zyra::simulators::CallText;
using zyra::simulators::pvcam::PvcamDevice;

namespace {

constexpr const char* kEntryPoints[] = {
#define ZYRA_PVCAM_NAME(name, ...) #name,
    ZYRA_PVCAM_ENTRY_POINTS(ZYRA_PVCAM_NAME) ZYRA_PVCAM_SCRIPT_ENTRY_POINTS(ZYRA_PVCAM_NAME)
#undef ZYRA_PVCAM_NAME
};
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] ==
              PVCAM_ENTRY_POINT_COUNT + PVCAM_SCRIPT_ENTRY_POINT_COUNT);

using Simulator = zyra::simulators::Simulator<PvcamDevice, pvc_i16, PVC_ERROR_NONE>;

Simulator& Sim() {
    static Simulator simulator(kEntryPoints);
    return simulator;
}

// The code of the last refused call, as pl_error_code reports it.
std::atomic<pvc_i16> lastError{PVC_ERROR_NONE};

pvc_bool Answer(pvc_i16 code) {
    if (code == PVC_ERROR_NONE) return PVC_TRUE;
    lastError.store(code);
    return PVC_FALSE;
}

struct Message {
    pvc_i16 code;
    const char* text;
};
constexpr Message kMessages[] = {
    {PVC_ERROR_NONE, "No error"},
    {PVC_ERROR_NOT_INITIALISED, "PVCAM is not initialised"},
    {PVC_ERROR_ALREADY_INITIALISED, "PVCAM is already initialised"},
    {PVC_ERROR_BAD_CAMERA_NUMBER, "No camera has this number"},
    {PVC_ERROR_CAMERA_UNKNOWN, "No camera has this name"},
    {PVC_ERROR_CAMERA_BUSY, "The camera is open already"},
    {PVC_ERROR_BAD_HANDLE, "The camera handle is not valid"},
    {PVC_ERROR_PARAMETER_UNAVAILABLE, "The camera does not have this parameter"},
    {PVC_ERROR_ATTRIBUTE_UNKNOWN, "Unknown parameter attribute"},
    {PVC_ERROR_READ_ONLY, "The parameter cannot be written"},
    {PVC_ERROR_OUT_OF_RANGE, "The value is out of range"},
    {PVC_ERROR_NULL_POINTER, "A required address is missing"},
    {PVC_ERROR_SEQUENCE_NOT_INITIALISED, "The sequence calls are not initialised"},
    {PVC_ERROR_NOT_SET_UP, "No acquisition is set up"},
    {PVC_ERROR_BAD_REGION, "The region does not fit the sensor"},
    {PVC_ERROR_ACQUISITION_ACTIVE, "An acquisition is running"},
    {PVC_ERROR_NO_FRAME, "No frame is ready"},
    {PVC_ERROR_BUFFER_SMALL, "The buffer is too small for one frame"},
    {PVC_ERROR_SCRIPT_SYNTAX, "The script has an error"},
    {PVC_ERROR_DEVICE, "The camera does not answer"},
};

void Region(CallText& t, pvc_u16 count, const PvcamRegion* regions) {
    if (regions == nullptr || count == 0) {
        t.Append(regions == nullptr ? "null" : "{}");
        return;
    }
    std::string text = "{";
    for (pvc_u16 i = 0; i < count; ++i) {
        const PvcamRegion& r = regions[i];
        if (i > 0) text += ",";
        text += "(" + std::to_string(r.s1) + ".." + std::to_string(r.s2) + "/" + std::to_string(r.sbin) + " " +
                std::to_string(r.p1) + ".." + std::to_string(r.p2) + "/" + std::to_string(r.pbin) + ")";
    }
    t.Append(text + "}");
}

void Value(CallText& t, const void* value, bool written) {
    if (value == nullptr) {
        t.Append("null");
        return;
    }
    pvc_i32 v;
    std::memcpy(&v, value, sizeof v);
    t.Append(written ? "&" + CallText::Number(v) : "&?");
}

}  // namespace

// ---- entry points ----

#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_exp_setup_seq
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_exp_setup_cont
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_exp_get_oldest_frame
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_exp_get_latest_frame
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_error_code
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_set_param
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_get_param
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_get_enum_param
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_exp_start_seq
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_exp_start_cont
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_exp_finish_seq
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_cam_get_name
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_ccd_get_chip_name
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_error_message
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_exp_listerr_script
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_exp_display_script
// An older build lacks the last name the wrapper resolves.
#ifdef ZYRA_SIM_PVCAM_WITHOUT_CAM_GET_TOTAL
#define ZYRA_SIM_PVCAM_NOT_GENERATED_pl_cam_get_total
#endif

// PVCAM's boolean from the device's code; the generated rows differ from
// the common exports only in that.
#define ZYRA_SIM_PVCAM_PLAIN(convention, exported, name, parameters, arguments)                             \
    pvc_bool convention exported parameters {                                                               \
        return Answer(Sim().Plain(#name, &PvcamDevice::name ZYRA_SIM_EXPORT_ARGUMENTS arguments));          \
    }
#define ZYRA_SIM_PVCAM_CHOOSE(...) ZYRA_SIM_EXPORT_SECOND(__VA_OPT__(, ) ZYRA_SIM_PVCAM_PLAIN, ZYRA_SIM_EXPORT_NONE, ~)
#define ZYRA_SIM_PVCAM_EXPORT(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_SIM_PVCAM_CHOOSE(ZYRA_SIM_PVCAM_NOT_GENERATED_##name)(ZYRA_PVCAM_CALL, name, name, parameters, arguments)
#define ZYRA_SIM_PVCAM_SCRIPT_EXPORT(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_SIM_PVCAM_CHOOSE(ZYRA_SIM_PVCAM_NOT_GENERATED_##name)(, ZyraSimPvcam_##name, name, parameters, arguments)
ZYRA_PVCAM_ENTRY_POINTS(ZYRA_SIM_PVCAM_EXPORT)
ZYRA_PVCAM_SCRIPT_ENTRY_POINTS(ZYRA_SIM_PVCAM_SCRIPT_EXPORT)

pvc_i16 ZYRA_PVCAM_CALL pl_error_code(void) {
    pvc_i16 code = PVC_ERROR_NONE;
    const pvc_i16 injected = Sim().Call(
        "pl_error_code",
        [&](PvcamDevice&) -> pvc_i16 {
            code = lastError.load();
            return PVC_ERROR_NONE;
        },
        [&](CallText& t, bool) { t.Append("-> " + CallText::Number(code)); });
    // An armed failure is the code it answers.
    return injected != PVC_ERROR_NONE ? injected : code;
}

pvc_bool ZYRA_PVCAM_CALL pl_error_message(pvc_i16 code, char* text) {
    return Answer(Sim().Call(
        "pl_error_message",
        [&](PvcamDevice&) -> pvc_i16 {
            if (text == nullptr) return PVC_ERROR_NULL_POINTER;
            for (const Message& m : kMessages) {
                if (m.code == code) {
                    zyra::simulators::TextCopy(m.text, text, PVC_ERROR_MESSAGE_LENGTH);
                    return PVC_ERROR_NONE;
                }
            }
            return PVC_ERROR_OUT_OF_RANGE;
        },
        [&](CallText& t, bool w) {
            t.In(code);
            if (w) t.Text(text); else t.Append("&?");
        }));
}

pvc_bool ZYRA_PVCAM_CALL pl_exp_setup_seq(pvc_i16 hcam, pvc_u16 exposures, pvc_u16 regionCount,
                                          const PvcamRegion* regions, pvc_i16 mode, pvc_u32 exposure,
                                          pvc_u32* streamBytes) {
    return Answer(Sim().Call(
        "pl_exp_setup_seq",
        [&](PvcamDevice& d) {
            return d.pl_exp_setup_seq(hcam, exposures, regionCount, regions, mode, exposure, streamBytes);
        },
        [&](CallText& t, bool w) {
            t.In(hcam).In(exposures).In(regionCount);
            Region(t, regionCount, regions);
            t.In(mode).In(exposure).Out(streamBytes, w);
        }));
}

pvc_bool ZYRA_PVCAM_CALL pl_exp_setup_cont(pvc_i16 hcam, pvc_u16 regionCount, const PvcamRegion* regions,
                                           pvc_i16 mode, pvc_u32 exposure, pvc_u32* frameBytes, pvc_i16 bufferMode) {
    return Answer(Sim().Call(
        "pl_exp_setup_cont",
        [&](PvcamDevice& d) {
            return d.pl_exp_setup_cont(hcam, regionCount, regions, mode, exposure, frameBytes, bufferMode);
        },
        [&](CallText& t, bool w) {
            t.In(hcam).In(regionCount);
            Region(t, regionCount, regions);
            t.In(mode).In(exposure).Out(frameBytes, w).In(bufferMode);
        }));
}

pvc_bool ZYRA_PVCAM_CALL pl_exp_get_oldest_frame(pvc_i16 hcam, void** frame) {
    return Answer(Sim().Call(
        "pl_exp_get_oldest_frame", [&](PvcamDevice& d) { return d.pl_exp_get_oldest_frame(hcam, frame); },
        [&](CallText& t, bool w) { t.In(hcam).Append(frame == nullptr ? "null" : w ? "&buffer" : "&?"); }));
}

pvc_bool ZYRA_PVCAM_CALL pl_exp_get_latest_frame(pvc_i16 hcam, void** frame) {
    return Answer(Sim().Call(
        "pl_exp_get_latest_frame", [&](PvcamDevice& d) { return d.pl_exp_get_latest_frame(hcam, frame); },
        [&](CallText& t, bool w) { t.In(hcam).Append(frame == nullptr ? "null" : w ? "&buffer" : "&?"); }));
}

pvc_bool ZYRA_PVCAM_CALL pl_set_param(pvc_i16 hcam, pvc_u32 id, void* value) {
    return Answer(Sim().Call(
        "pl_set_param", [&](PvcamDevice& d) { return d.pl_set_param(hcam, id, value); },
        [&](CallText& t, bool) {
            t.In(hcam).In(id);
            if (value == nullptr) {
                t.Append("null");
            } else {
                pvc_i32 v;
                std::memcpy(&v, value, sizeof v);
                t.Append("*" + CallText::Number(v));
            }
        }));
}

pvc_bool ZYRA_PVCAM_CALL pl_get_param(pvc_i16 hcam, pvc_u32 id, pvc_i16 attribute, void* value) {
    return Answer(Sim().Call(
        "pl_get_param", [&](PvcamDevice& d) { return d.pl_get_param(hcam, id, attribute, value); },
        [&](CallText& t, bool w) {
            t.In(hcam).In(id).In(attribute);
            Value(t, value, w);
        }));
}

pvc_bool ZYRA_PVCAM_CALL pl_get_enum_param(pvc_i16 hcam, pvc_u32 id, pvc_u32 index, pvc_i32* value, char* text,
                                           pvc_u32 length) {
    return Answer(Sim().Call(
        "pl_get_enum_param",
        [&](PvcamDevice& d) { return d.pl_get_enum_param(hcam, id, index, value, text, length); },
        [&](CallText& t, bool w) {
            t.In(hcam).In(id).In(index).Out(value, w);
            if (w) t.Text(text); else t.Append("&?");
            t.In(length);
        }));
}

pvc_bool ZYRA_PVCAM_CALL pl_exp_start_seq(pvc_i16 hcam, void* stream) {
    return Answer(Sim().Call(
        "pl_exp_start_seq", [&](PvcamDevice& d) { return d.pl_exp_start_seq(hcam, stream); },
        [&](CallText& t, bool) { t.In(hcam).Buffer(stream); }));
}

pvc_bool ZYRA_PVCAM_CALL pl_exp_start_cont(pvc_i16 hcam, void* stream, pvc_u32 bytes) {
    return Answer(Sim().Call(
        "pl_exp_start_cont", [&](PvcamDevice& d) { return d.pl_exp_start_cont(hcam, stream, bytes); },
        [&](CallText& t, bool) { t.In(hcam).Buffer(stream).In(bytes); }));
}

pvc_bool ZYRA_PVCAM_CALL pl_exp_finish_seq(pvc_i16 hcam, void* stream, pvc_i16 buffer) {
    return Answer(Sim().Call(
        "pl_exp_finish_seq", [&](PvcamDevice& d) { return d.pl_exp_finish_seq(hcam, stream, buffer); },
        [&](CallText& t, bool) { t.In(hcam).Buffer(stream).In(buffer); }));
}

pvc_bool ZYRA_PVCAM_CALL pl_cam_get_name(pvc_i16 number, char* name) {
    return Answer(Sim().Call(
        "pl_cam_get_name", [&](PvcamDevice& d) { return d.pl_cam_get_name(number, name); },
        [&](CallText& t, bool w) {
            t.In(number);
            if (w) t.Text(name); else t.Append("&?");
        }));
}

pvc_bool ZYRA_PVCAM_CALL pl_ccd_get_chip_name(pvc_i16 hcam, char* name) {
    return Answer(Sim().Call(
        "pl_ccd_get_chip_name", [&](PvcamDevice& d) { return d.pl_ccd_get_chip_name(hcam, name); },
        [&](CallText& t, bool w) {
            t.In(hcam);
            if (w) t.Text(name); else t.Append("&?");
        }));
}

pvc_bool ZyraSimPvcam_pl_exp_listerr_script(pvc_i16 hcam, pvc_u16* line, pvc_u16* column, char* text,
                                            pvc_u32 length) {
    return Answer(Sim().Call(
        "pl_exp_listerr_script",
        [&](PvcamDevice& d) { return d.pl_exp_listerr_script(hcam, line, column, text, length); },
        [&](CallText& t, bool w) {
            t.In(hcam).Out(line, w).Out(column, w);
            if (w) t.Text(text); else t.Append("&?");
            t.In(length);
        }));
}

pvc_bool ZyraSimPvcam_pl_exp_display_script(pvc_i16 hcam, pvc_u16* frames, PvcamScriptFrame* table) {
    return Answer(Sim().Call(
        "pl_exp_display_script", [&](PvcamDevice& d) { return d.pl_exp_display_script(hcam, frames, table); },
        [&](CallText& t, bool w) { t.In(hcam).Out(frames, w).Buffer(table); }));
}

// ---- test control ----

ZYRA_SIM_CONTROL_EXPORTS(ZyraSimPvcam, int16_t, Sim())

int32_t ZyraSimPvcam_CamerasSet(const char* models) {
    return Sim().Control([&](PvcamDevice& d) {
        if (models == nullptr || !d.CamerasSet(models)) return -1;
        pvc_i16 total = 0;
        d.pl_pvcam_init();
        d.pl_cam_get_total(&total);
        d.pl_pvcam_uninit();
        return static_cast<int32_t>(total);
    });
}

int32_t ZyraSimPvcam_ChipNameSet(int32_t index, const char* chip) {
    return Sim().Control([&](PvcamDevice& d) { return chip != nullptr && d.ChipNameSet(index, chip) ? 0 : -1; });
}

int32_t ZyraSimPvcam_ParameterSet(int32_t index, uint32_t id, int16_t attribute, int32_t value) {
    return Sim().Control([&](PvcamDevice& d) { return d.ParameterSet(index, id, attribute, value) ? 0 : -1; });
}

int32_t ZyraSimPvcam_ParameterEnumerate(int32_t index, uint32_t id, const int32_t* values, int32_t count) {
    return Sim().Control([&](PvcamDevice& d) { return d.ParameterEnumerate(index, id, values, count) ? 0 : -1; });
}

void ZyraSimPvcam_VersionSet(uint16_t version) {
    Sim().Control([&](PvcamDevice& d) { d.VersionSet(version); });
}

int32_t ZyraSimPvcam_ReadoutFault(void) {
    return Sim().Control([&](PvcamDevice& d) { return d.ReadoutFault() ? 1 : 0; });
}
