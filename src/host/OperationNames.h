#pragma once
// The names the module declares to the host in its resources. The host reads
// them from the module file before it loads the module, so a name missing
// here is an operation the host never looks for. resources/zyra.rc expands
// these lists into its operation and function lists; the operation table
// checks, row by row, that it registers the first list in this order.
//
// Plain macro lists, so that the resource compiler's preprocessor reads them
// too: keep this file to #define lines.

// The operations with handlers, in registration order.
#define ZYRA_REGISTERED_OPERATIONS(X) \
    X(ZYRAOpen)                       \
    X(ZYRAClose)                      \
    X(ZYRASettingsOpenCamera)         \
    X(ZYRACameraOpen)                 \
    X(ZYRAGetStatusText)              \
    X(ZYRADialogCameraSelector)       \
    X(ZYRAGetCameraCount)             \
    X(ZYRAGetCameraName)              \
    X(ZYRASettingsRestoreCamera)      \
    X(ZYRACameraClose)                \
    X(ZYRASettingsSaveCamera)         \
    X(ZYRACameraIsVendor)             \
    X(ZYRACameraGetName)              \
    X(ZYRADialogCamera)               \
    X(ZYRADialogImage)                \
    X(ZYRASettingSet)                 \
    X(ZYRASettingGet)                 \
    X(ZYRASettingsGet)                \
    X(ZYRATemperaturePowerOnCooling)  \
    X(ZYRATemperaturePowerOffCooling) \
    X(ZYRATemperatureGet)             \
    X(ZYRATemperatureSetSetpoint)     \
    X(ZYRATemperatureGetSetpoint)     \
    X(ZYRAShutterGet)                 \
    X(ZYRAShutterSet)                 \
    X(ZYRAShutterModeAvailable)       \
    X(ZYRAROIClear)                   \
    X(ZYRASensorGetParameters)        \
    X(ZYRABinningXAvailable)          \
    X(ZYRABinningYAvailable)          \
    X(ZYRABinningSet)                 \
    X(ZYRAROISet)                     \
    X(ZYRAGainGetCount)               \
    X(ZYRAGainGet)                    \
    X(ZYRAGainSet)                    \
    X(ZYRAGainGetCurrent)             \
    X(ZYRAModeGetCount)               \
    X(ZYRAModeGet)                    \
    X(ZYRAModeSet)                    \
    X(ZYRAModeGetCurrent)             \
    X(ZYRAExposureTimeGetRange)       \
    X(ZYRAExposureTimeSet)            \
    X(ZYRAExposureTimeGet)            \
    X(ZYRATriggerGet)                 \
    X(ZYRATriggerSet)                 \
    X(ZYRATriggerModeAvailable)       \
    X(ZYRAAcquisitionAbort)           \
    X(ZYRAAcquisitionBeginContinuous) \
    X(ZYRAAcquisitionBeginFocus)      \
    X(ZYRAAcquisitionBeginSequence)   \
    X(ZYRAAcquisitionEnd)             \
    X(ZYRAAcquisitionStop)            \
    X(ZYRAAcquisitionFramesAvailable) \
    X(ZYRAAcquisitionGetFrames)       \
    X(ZYRAAcquisitionGetSize)         \
    X(ZYRAAcquisitionStart)           \
    X(ZYRACameraGetStatusText)        \
    X(ZYRACameraServiceGet)           \
    X(ZYRARotateReset)                \
    X(ZYRARotateSet)                  \
    X(ZYRARotateMirrorX)              \
    X(ZYRARotateMirrorY)              \
    X(ZYRACameraServiceIntervalGet)   \
    X(ZYRACameraServiceIntervalSet)   \
    X(ZYRATestSet)

// Declared without handlers, after the registered ones. First the camera
// operations that no handler reaches, by their slot names (the declared name
// is ZYRA and the slot's): the discrete, range and real gain operations (12;
// the analog gain's type query is not among them), every EM gain operation
// with its type query (10), every intensifier operation with its type query
// (8) and the scripted acquisition (1).
#define ZYRA_UNHANDLED_CAMERA_OPERATIONS(X) \
    X(GainGroupSet)                         \
    X(GainGroupGet)                         \
    X(GainGroupGetCount)                    \
    X(GainGroupGetLabel)                    \
    X(GainGroupGetValue)                    \
    X(GainRangeSet)                         \
    X(GainRangeGet)                         \
    X(GainRangeGetLimit)                    \
    X(GainRangeGetLabel)                    \
    X(GainRealSet)                          \
    X(GainRealGet)                          \
    X(GainRealGetLimit)                     \
    X(GainEMGetType)                        \
    X(GainEMGroupSet)                       \
    X(GainEMGroupGet)                       \
    X(GainEMGroupGetCount)                  \
    X(GainEMGroupGetLabel)                  \
    X(GainEMGroupGetValue)                  \
    X(GainEMRangeSet)                       \
    X(GainEMRangeGet)                       \
    X(GainEMRangeGetLimit)                  \
    X(GainEMRangeGetLabel)                  \
    X(IntensifierGetType)                   \
    X(IntensifierRangeSet)                  \
    X(IntensifierRangeGet)                  \
    X(IntensifierRangeGetLimit)             \
    X(IntensifierRangeGetLabel)             \
    X(IntensifierRealSet)                   \
    X(IntensifierRealGet)                   \
    X(IntensifierRealGetLimit)              \
    X(AcquisitionBeginScripting)

// Then the transient buffer count, which no camera slot carries: 33 in all.
#define ZYRA_UNHANDLED_OPERATIONS(X) \
    X(ZYRABufferSetCount)            \
    X(ZYRABufferGetCount)

// Functions, declared without handlers.
#define ZYRA_FUNCTIONS(X) X(ZYRATestSettingGet)
