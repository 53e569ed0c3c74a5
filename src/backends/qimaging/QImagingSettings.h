#pragma once
// The QImaging camera's vendor setting tags and settings-document
// attributes, one row each. The rows are expressions of CameraQImaging and
// expand inside its members (CameraQImagingTags.cpp,
// CameraQImagingDocument.cpp); the row forms are those of
// camera/SettingTags.h and camera/AttributeTable.h, with two of this family:
//   UNSERVED       the operation does not serve the tag (status 3 with its number)
//   FIXED(n, x)    a real with n decimals
#include "camera/AttributeTable.h"
#include "camera/SettingTags.h"

namespace zyra {

extern const AttributeTable kQImagingAttributes;

}  // namespace zyra

#define ZYRA_TAG_READ_UNSERVED return TagUnserved(row)
#define ZYRA_TAG_WRITE_UNSERVED return TagUnserved(row)
#define ZYRA_TAG_READ_FIXED(digits, expression) return TagFixed(value, capacity, (digits), (expression))

// "QImaging" + name, sorted by code units; a tag's number is 11 + its row.
// clang-format off
#define ZYRA_QIMAGING_TAGS(X)                                                                        \
    X(ADCOffset,                 UNSERVED,                        SET_INT(AdcOffsetSet(v)))          \
    X(ADCOffsetMaximum,          INT(adcMaximum_),                UNSERVED)                          \
    X(ADCOffsetMinimum,          INT(adcMinimum_),                UNSERVED)                          \
    X(BlackoutOn,                INT(blackoutOn_ ? 1 : 0),        SET_INT(BlackoutSet(v)))           \
    X(CameraMode,                INDEX(CameraModeName),           SET_INT(CameraModeSet(v)))         \
    X(CameraModeCount,           INT(cameraMode_.count),          UNSERVED)                          \
    X(ClearingMode,              INDEX(ClearingModeName),         SET_INT(ClearingModeSet(v)))       \
    X(ClearingModeCount,         INT(clearing_.count),            UNSERVED)                          \
    X(Cooler,                    INT(coolerOn_ ? 1 : 0),          SET_INT(CoolerSet(v)))             \
    X(EMGain,                    UNSERVED,                        SET_INT(EMGainSet(v)))             \
    X(EMGainMaximum,             INT(static_cast<int>(emMaximum_)), UNSERVED)                        \
    X(EMGainMinimum,             INT(static_cast<int>(emMinimum_)), UNSERVED)                        \
    X(FanMode,                   INDEX(FanModeName),              SET_INT(FanModeSet(v)))            \
    X(FanModeCount,              INT(fan_.count),                 UNSERVED)                          \
    X(HighSensitivityOn,         INT(highSensitivityOn_ ? 1 : 0), SET_INT(HighSensitivitySet(v)))    \
    X(ImageFormat,               INDEX(ImageFormatName),          SET_INT(ImageFormatSet(v)))        \
    X(ImageFormatCount,          INT(format_.count),              UNSERVED)                          \
    X(IntensifierGain,           UNSERVED,                        SET_REAL(IntensifierRealSet(v)))   \
    X(IntensifierGainMaximum,    FIXED(intensifierDecimals_, Millionths(intensifierMaximum_, intensifierDecimals_)), UNSERVED) \
    X(IntensifierGainMinimum,    FIXED(intensifierDecimals_, Millionths(intensifierMinimum_, intensifierDecimals_)), UNSERVED) \
    X(NormalizedGain,            UNSERVED,                        SET_REAL(GainRealSet(v)))          \
    X(NormalizedGainMaximum,     FIXED(normalizedDecimals_, Millionths(normalizedMaximum_, normalizedDecimals_)), UNSERVED) \
    X(NormalizedGainMinimum,     FIXED(normalizedDecimals_, Millionths(normalizedMinimum_, normalizedDecimals_)), UNSERVED) \
    X(ReadoutPort,               INDEX(ReadoutPortName),          SET_INT(ReadoutPortSet(v)))        \
    X(ReadoutPortCount,          INT(port_.count),                UNSERVED)                          \
    X(ReadoutSpeed,              INDEX(ReadoutSpeedName),         SET_INT(ReadoutSpeedSet(v)))       \
    X(ReadoutSpeedCount,         INT(speed_.count),               UNSERVED)                          \
    X(ShutterCloseDelay,         UNSERVED,                        SET_REAL(CloseDelaySet(v)))        \
    X(ShutterCloseDelayMaximum,  FIXED(5, closeDelayMaximum_),    UNSERVED)                          \
    X(ShutterCloseDelayMinimum,  FIXED(5, closeDelayMinimum_),    UNSERVED)                          \
    X(ShutterOpenDelay,          UNSERVED,                        SET_REAL(OpenDelaySet(v)))         \
    X(ShutterOpenDelayMaximum,   FIXED(5, openDelayMaximum_),     UNSERVED)                          \
    X(ShutterOpenDelayMinimum,   FIXED(5, openDelayMinimum_),     UNSERVED)                          \
    X(SyncBMode,                 INDEX(SyncBModeName),            SET_INT(SyncBModeSet(v)))          \
    X(SyncBModeCount,            INT(syncB_.count),               UNSERVED)                          \
    X(TriggerDelay,              UNSERVED,                        SET_REAL(TriggerDelaySet(v)))      \
    X(TriggerDelayMaximum,       FIXED(6, triggerDelayMaximum_),  UNSERVED)                          \
    X(TriggerDelayMinimum,       FIXED(6, triggerDelayMinimum_),  UNSERVED)                          \
    X(TriggerEdgeHigh,           INT_FROM(TriggerPulseGet),       SET_INT(TriggerPulseSet(v)))

// Document order, which is also the restore order: the readout port comes
// before the speed, whose list a port change reads again, and the trigger
// mode before its pulse flag. CameraID belongs to the Camera element.
#define ZYRA_QIMAGING_ATTRIBUTES(X)                                                                                  \
    X(ADOffset,          INTEGER, WHEN(adcMinimum_ < adcMaximum_, adcOffset_),            APPLY(AdcOffsetSet(v)))    \
    X(IntensifierGain,   REAL(6), WHEN(intensifierMinimum_ < intensifierMaximum_, IntensifierReported()),            \
                                  APPLY(IntensifierRealSet(Snapped(v, IntensifierLimits()))))                        \
    X(TriggerDelay,      REAL(9), WHEN(triggerDelayMaximum_ > triggerDelayMinimum_, triggerDelay_),                  \
                                  APPLY(TriggerDelaySet(v)))                                                         \
    X(NormalizedGain,    REAL(6), WHEN(normalizedMinimum_ < normalizedMaximum_, NormalizedReported()),               \
                                  APPLY(GainRealSet(Snapped(v, NormalizedLimits()))))                                \
    X(CoolerOn,          INTEGER, WHEN(coolerPresent_, coolerOn_ ? 1 : 0),                APPLY(CoolerSet(v)))       \
    X(ReadoutPort,       INTEGER, WHEN(port_.count > 0, port_.index),                     APPLY(ReadoutPortSet(v)))  \
    X(ReadoutSpeed,      INTEGER, WHEN(speed_.count > 0, speed_.index),                   APPLY(ReadoutSpeedSet(v))) \
    X(ShutterMode,       INTEGER, WHEN(shutterCount_ > 0, shutterMode_),                  APPLY(ShutterSet(v)))      \
    X(SyncBMode,         INTEGER, WHEN(syncB_.count > 0, syncB_.index),                   APPLY(SyncBModeSet(v)))    \
    X(TriggerMode,       INTEGER, WHEN(triggerCount_ > 0, triggerMode_),                  APPLY(TriggerSet(v)))      \
    X(TriggerPulse,      INTEGER, WHEN(PulseReadable(), triggerPulse_ ? 1 : 0),           APPLY(TriggerPulseRestore(v))) \
    X(CameraMode,        INTEGER, WHEN(cameraMode_.count > 0, cameraMode_.index),         APPLY(CameraModeSet(v)))   \
    X(FanMode,           INTEGER, WHEN(fan_.count > 0, fan_.index),                       APPLY(FanModeSet(v)))      \
    X(BlackoutOn,        INTEGER, WHEN(blackoutAvailable_, blackoutOn_ ? 1 : 0),          APPLY(BlackoutSet(v)))     \
    X(HighSensivityOn,   INTEGER, WHEN(highSensitivityAvailable_, highSensitivityOn_ ? 1 : 0),                       \
                                  APPLY(HighSensitivitySet(v)))                                                      \
    X(EMGain,            INTEGER, WHEN(emMinimum_ < emMaximum_, emGain_),                 APPLY(EMGainSet(v)))       \
    X(ClearingMode,      INTEGER, WHEN(clearing_.count > 0, clearing_.index),             APPLY(ClearingModeSet(v))) \
    X(ShutterOpenDelay,  REAL(5), WHEN(openDelayMaximum_ > openDelayMinimum_, openDelay_),                           \
                                  APPLY(OpenDelaySet(Snapped(v, {openDelayMinimum_, openDelayMaximum_, 5e-6}))))     \
    X(ShutterCloseDelay, REAL(5), WHEN(closeDelayMaximum_ > closeDelayMinimum_, closeDelay_),                        \
                                  APPLY(CloseDelaySet(Snapped(v, {closeDelayMinimum_, closeDelayMaximum_, 5e-6}))))  \
    X(ImageFormat,       INTEGER, WHEN(format_.count > 0, format_.index),                 APPLY(ImageFormatSet(v)))  \
    X(CameraID,          INTEGER, NEVER,                                                  NONE)
// clang-format on
