// "pv_icl32.dll": PVCAM's script entry points, answered by "Pvcam32.dll",
// which this library imports as the vendor's does.
#if defined(_WIN32)
#define ZYRA_PVCAM_API __declspec(dllexport)
#define ZYRA_SIM_PVCAM_API __declspec(dllimport)
#else
#define ZYRA_PVCAM_API __attribute__((visibility("default")))
#define ZYRA_SIM_PVCAM_API
#endif

#include "PvcamScriptForward.h"
#include "backends/pvcam/PvcamApi.h"

// An older build lacks the last script name the wrapper resolves.
#ifdef ZYRA_SIM_PVCAM_WITHOUT_DISPLAY_SCRIPT
#define ZYRA_SIM_PVCAM_SCRIPT_SKIP_pl_exp_display_script
#endif

#define ZYRA_SIM_PVCAM_FORWARD_ONE(name, parameters, arguments) \
    pvc_bool ZYRA_PVCAM_CALL name parameters { return ZyraSimPvcam_##name arguments; }
#define ZYRA_SIM_PVCAM_FORWARD_PICK(...) \
    ZYRA_SIM_PVCAM_FORWARD_SECOND(__VA_OPT__(, ) ZYRA_SIM_PVCAM_FORWARD_ONE, ZYRA_SIM_PVCAM_FORWARD_NONE, ~)
#define ZYRA_SIM_PVCAM_FORWARD_SECOND(first, second, ...) second
#define ZYRA_SIM_PVCAM_FORWARD_NONE(...)
#define ZYRA_SIM_PVCAM_FORWARD(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_SIM_PVCAM_FORWARD_PICK(ZYRA_SIM_PVCAM_SCRIPT_SKIP_##name)(name, parameters, arguments)
ZYRA_PVCAM_SCRIPT_ENTRY_POINTS(ZYRA_SIM_PVCAM_FORWARD)
