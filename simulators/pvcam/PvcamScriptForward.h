#pragma once
// The script calls as "Pvcam32.dll" exports them to "pv_icl32.dll", which
// hands its entry points on to them: the scripts run on the cameras PVCAM
// opened. Not for a wrapper: its script calls come from "pv_icl32.dll".
#include "backends/pvcam/PvcamApi.h"

#ifndef ZYRA_SIM_PVCAM_API
#define ZYRA_SIM_PVCAM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define ZYRA_SIM_PVCAM_FORWARD_DECLARE(name, call, size, policy, parameters, ...) \
    ZYRA_SIM_PVCAM_API pvc_bool ZyraSimPvcam_##name parameters;
ZYRA_PVCAM_SCRIPT_ENTRY_POINTS(ZYRA_SIM_PVCAM_FORWARD_DECLARE)
#undef ZYRA_SIM_PVCAM_FORWARD_DECLARE

#ifdef __cplusplus
}
#endif
