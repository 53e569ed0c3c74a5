#pragma once
// The Sensicam camera's vendor setting tags and settings-document
// attributes, one row each; the rows are expressions of
// CameraCookePCOSensicam and expand inside its members.
#include "camera/AttributeTable.h"
#include "camera/SettingTags.h"

namespace zyra {

extern const AttributeTable kSensicamAttributes;

}  // namespace zyra

// "CookePCO" + name, sorted by code units; a tag's number is 11 + its row.
// The count tags and name lists follow the trigger mode and the CCD.
// clang-format off
#define ZYRA_SENSICAM_TAGS(X)                                                                               \
    X(Delay,               CUSTOM(DelayGet),                 SET(DelaySet(text)))                           \
    X(EMGainCount,         INT(EMCCD() ? kEMGainCount : 0),  SET(ReadOnly(row)))                               \
    X(EMGainCurrent,       INT_FROM(EMGainGet),              SET_INT(EMGainSet(v)))                         \
    X(EMGainName,          CUSTOM(EMGainNameGet),            SET(ReadOnly(row)))                               \
    X(FrameModeCount,      INT(FrameModeCount()),            SET(ReadOnly(row)))                               \
    X(FrameModeCurrent,    INT_FROM(FrameModeGet),           SET_INT(FrameModeSet(v)))                      \
    X(FrameModeName,       CUSTOM(FrameModeNameGet),         SET(ReadOnly(row)))                               \
    X(SignalOutputCount,   INT(SignalOutputCount()),         SET(ReadOnly(row)))                               \
    X(SignalOutputCurrent, INT(signalOutput_),               SET_INT(SignalOutputSet(v)))                   \
    X(SignalOutputName,    CUSTOM(SignalOutputNameGet),      SET(ReadOnly(row)))                               \
    X(TriggerEdgeCount,    INT(TriggerEdgeCount()),          SET(ReadOnly(row)))                               \
    X(TriggerEdgeCurrent,  INT_FROM(TriggerEdgeGet),         SET_INT(TriggerEdgeSet(v)))                    \
    X(TriggerEdgeName,     CUSTOM(TriggerEdgeNameGet),       SET(ReadOnly(row)))

// Document order, which is the restore order (the trigger mode before the
// edge it allows). CameraID belongs to the Camera element.
#define ZYRA_SENSICAM_ATTRIBUTES(X)                                                                         \
    X(BinningX,               INTEGER, ALWAYS(binningX_),      APPLY(BinningRestore(v, true)))              \
    X(BinningY,               INTEGER, ALWAYS(binningY_),      APPLY(BinningRestore(v, false)))             \
    X(Delay,                  REAL(3), ALWAYS(delay_),         APPLY(DelayValueSet(v)))                     \
    X(ElectronMultiplierGain, INTEGER, ALWAYS(emGain_),        APPLY(EMGainSet(v)))                         \
    X(Exposure,               REAL(3), ALWAYS(exposureTime_),  APPLY(ExposureTimeSet(v)))                   \
    X(FrameMode,              INTEGER, ALWAYS(frameMode_),     APPLY(FrameModeSet(v)))                      \
    X(SignalOutput,           INTEGER, ALWAYS(signalOutput_),  APPLY(SignalOutputSet(v)))                   \
    X(Gain,                   INTEGER, ALWAYS(GainIndex()),    APPLY(GainSet(v)))                           \
    X(Temperature,            REAL(1), ALWAYS(setPoint_),      APPLY(TemperatureSetSetpoint(v)))            \
    X(TriggerMode,            INTEGER, ALWAYS(triggerMode_),   APPLY(TriggerSet(v)))                        \
    X(TriggerEdge,            INTEGER, ALWAYS(triggerEdge_),   APPLY(TriggerEdgeSet(v)))                    \
    X(CameraID,               INTEGER, NEVER,                  NONE)
// clang-format on
