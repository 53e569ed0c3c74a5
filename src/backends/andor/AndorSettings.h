#pragma once
// The Andor camera's vendor setting tags and settings-document attributes,
// one row each. The rows are expressions of CameraAndor and expand inside
// its members (CameraAndorTags.cpp, CameraAndorDocument.cpp); the row forms
// are those of camera/SettingTags.h and camera/AttributeTable.h.
#include "camera/AttributeTable.h"
#include "camera/SettingTags.h"

namespace zyra {

// The Acquisition attributes, numbered for the parser and AttributeSet.
extern const AttributeTable kAndorAttributes;

}  // namespace zyra

// "Andor" + name, sorted by code units for the binary search.
// clang-format off
#define ZYRA_ANDOR_TAGS(X)                                                                                          \
    X(ADChannelCount,                       INT(adCount_),                      NONE)                             \
    X(ADChannelCurrent,                     INT(adChannel_),                    SET_INT(ADChannelSelect(v)))       \
    X(ADChannelName,                        INDEX(ADChannelNameGet),            NONE)                             \
    X(AccumulatedCycleTime,                 REAL(accumulatedCycle_),            SET_REAL(AccumulatedCycleTimeSet(v))) \
    X(AccumulatedCycleTimeMinimum,          REAL(accumulatedCycleMinimum_),     NONE)                             \
    X(AccumulationCount,                    INT(accumulations_),                SET_INT(AccumulationCountSet(v)))  \
    X(AmplifierCount,                       INT(amplifierCount_),               NONE)                             \
    X(AmplifierCurrent,                     INT(amplifier_),                    SET_INT(AmplifierSelect(v)))       \
    X(AmplifierName,                        INDEX(AmplifierNameGet),            NONE)                             \
    X(BaselineClamp,                        INT_FROM(BaselineClampGet),         SET_INT(BaselineClampSet(v)))      \
    X(EMGainCount,                          INT(EMGainSteps()),                 NONE)                             \
    X(EMGainCurrent,                        INT(EMGainValue()),                 SET_INT(EMGainValueSet(v)))        \
    X(EMGainMaximum,                        INT_FROM(EMGainUpperGet),           NONE)                             \
    X(EMGainMinimum,                        INT_FROM(EMGainLowerGet),           NONE)                             \
    X(EMGainMode,                           INDEX(EMGainModeNameGet),           SET_INT(EMGainModeSet(v)))         \
    X(EMGainModeCount,                      INT(EMModeCount()),                 NONE)                             \
    X(FanModeCount,                         INT(FanModeCount()),                NONE)                             \
    X(FanModeCurrent,                       INT_FROM(FanModeGet),               SET_INT(FanModeSet(v)))            \
    X(FanModeName,                          INDEX(FanModeNameGet),              NONE)                             \
    X(FastKineticVerticalShiftCount,        INT(fkShiftCount_),                 NONE)                             \
    X(FastKineticVerticalShiftCurrent,      INT(fkShiftCurrent_),               SET_INT(FastKineticShiftSet(v)))   \
    X(FastKineticVerticalShiftCurrentValue, CUSTOM(FastKineticShiftSpeedGet),   NONE)                             \
    X(FastKineticVerticalShiftValue,        INDEX(FastKineticShiftSpeedAt),     NONE)                             \
    X(FastKineticWindowOffset,              INT(windowOffset_),                 SET_INT(WindowOffsetSet(v)))       \
    X(FrameTransfer,                        INT(frameTransferAvailable_ && frameTransferOn_ ? 1 : 0),             \
                                            SET_INT(FrameTransferSwitch(v, L"The camera does not support frame transfer."))) \
    X(HorizontalSpeedCount,                 INT_FROM(HorizontalSpeedCountGet),  NONE)                             \
    X(HorizontalSpeedCurrent,               INT(horizontalSpeed_),              SET_INT(HorizontalSpeedSelect(v))) \
    X(HorizontalSpeedName,                  INDEX(HorizontalSpeedNameGet),      NONE)                             \
    X(HorizontalSpeedUnit,                  TEXT(IsIxon() ? L"(\u00b5s/pixel):" : L"(MHz):"), NONE)               \
    X(ImageOrientationDriver,               INT(settings_.ImageOrientationDriver() ? 1 : 0),                      \
                                            SET_INT(ImageOrientationDriverSet(v)))                                \
    X(IsEMAvailable,                        INT(EMCapable() ? 1 : 0),           NONE)                             \
    X(IsEMGain,                             INDEX(AmplifierIsEMGet),            NONE)                             \
    X(KineticCycleTime,                     REAL(kineticCycle_),                SET_REAL(KineticCycleTimeSet(v)))  \
    X(KineticCycleTimeMinimum,              REAL(kineticCycleMinimum_),         NONE)                             \
    X(MCPGainCount,                         INT(MCPCapable() ? kMCPGainMaximum + 1 : 0), NONE)                    \
    X(MCPGainCurrent,                       INT(mcpGain_),                      SET_INT(MCPGainSet(v)))            \
    X(MCPGainName,                          SILENT,                             NONE)                             \
    X(PhotonCounting,                       INT_FROM(PhotonCountingGet),        SET_INT(PhotonCountingSet(v)))     \
    X(PhotonCountingMaximum,                INT(photonMaximum_),                SET_INT(PhotonThresholdSet(photonMinimum_, v))) \
    X(PhotonCountingMinimum,                INT(photonMinimum_),                SET_INT(PhotonThresholdSet(v, photonMaximum_))) \
    X(PreAmplifierGainCount,                INT(GainsAvailable()),              NONE)                             \
    X(PreAmplifierGainCurrent,              INT_FROM(GainGroupGet),             SET_INT(GainGroupSet(v)))          \
    X(PreAmplifierGainName,                 INDEX(PreAmplifierGainNameGet),     NONE)                             \
    X(ReadoutMode,                          INT(readoutMode_),                  SET_INT(ReadoutModeSet(v)))        \
    X(ShutterClosingTime,                   INT(shutterClosing_),               SET_INT(ShutterClosingTimeSet(v))) \
    X(ShutterTTLHigh,                       INT(shutterTtlHigh_),               SET_INT(ShutterTTLSet(v)))         \
    X(SkipCleaning,                         INT(skipCleaning_),                 SET_INT(SkipCleaningSet(v)))       \
    X(Track,                                INDEX(TrackGet),                    SET(TrackAdd(text)))               \
    X(TrackClear,                           SILENT,                             SET(TrackClear()))                 \
    X(TrackCount,                           INT(trackCount_),                   NONE)                             \
    X(TrackGap,                             SILENT,                             SET_INT(TrackGapSet(v)))           \
    X(VerticalClockVoltageCount,            INT(verticalClockVoltageCount_ > 0 ? verticalClockVoltageCount_ : 0), NONE) \
    X(VerticalClockVoltageCurrent,          INT(verticalClockVoltage_),         SET_INT(VerticalClockVoltageSet(v))) \
    X(VerticalClockVoltageName,             INDEX(VerticalClockVoltageNameGet), NONE)                             \
    X(VerticalSpeedCount,                   INT_FROM(VerticalSpeedCountGet),    NONE)                             \
    X(VerticalSpeedCurrent,                 INT(verticalSpeed_),                SET_INT(VerticalSpeedSet(v)))      \
    X(VerticalSpeedName,                    INDEX(VerticalSpeedNameGet),        NONE)

// Document order, which is the restore order. CameraID belongs to the Camera
// element and Gain keeps its number free in the shared numbering: both are
// read from an Acquisition element but neither written nor applied.
#define ZYRA_ANDOR_ATTRIBUTES(X)                                                                                    \
    X(ADChannel,                  INTEGER, ALWAYS(adChannel_),                         APPLY(ADChannelSelect(v)))   \
    X(Amplifier,                  INTEGER, ALWAYS(amplifier_),                         APPLY(AmplifierSelect(v)))   \
    X(Binning,                    INTEGER, ALWAYS(HorizontalBinning()),                APPLY(BinningSet(v, v)))     \
    X(FanMode,                    INTEGER, ALWAYS(fanMode_),                           APPLY(FanModeRestore(v)))    \
    X(ShutterMode,                INTEGER, ALWAYS(ShutterModeWritten()),               APPLY(ShutterSet(v)))        \
    X(ShutterTime,                INTEGER, ALWAYS(shutterClosing_),                    APPLY(ShutterClosingTimeSet(v))) \
    X(Temperature,                REAL(1), WHEN(!FixedTemperature(), setPoint_),      APPLY(TemperatureSetSetpoint(v))) \
    X(ElectronMultiplierGainMode, INTEGER, WHEN(EMWritten(), EMModeBit()),             APPLY(EMGainModeRestore(v))) \
    X(ElectronMultiplierGain,     INTEGER, WHEN(EMWritten(), EMGainValue()),           APPLY(EMGainRestore(v)))     \
    X(MCPGain,                    INTEGER, WHEN(MCPCapable(), mcpGain_),               APPLY(MCPGainSet(v)))        \
    X(FrameTransfer,              INTEGER, WHEN(frameTransferAvailable_, frameTransferOn_ ? 1 : 0),                 \
                                  APPLY(FrameTransferSwitch(v, L"No frame transfer mode available.")))              \
    X(HorizontalSpeed,            INTEGER, ALWAYS(horizontalSpeed_),                   APPLY(HorizontalSpeedSelect(v))) \
    X(PreAmplifierGain,           INTEGER, ALWAYS(preAmpGain_),                        APPLY(PreAmplifierGainRestore(v))) \
    X(ReadoutMode,                INTEGER, ALWAYS(readoutMode_),                       APPLY(ReadoutModeSet(v)))    \
    X(FastKineticWindowOffset,    INTEGER, ALWAYS(windowOffset_),                      APPLY(WindowOffsetSet(v)))   \
    X(Exposure,                   REAL(6), ALWAYS(ExposureSeconds()),                  APPLY(settings_.ExposureTimeSet(v))) \
    X(TriggerMode,                INTEGER, ALWAYS(triggerMode_),                       APPLY(TriggerSet(v)))        \
    X(BaselineClamp,              INTEGER, WHEN(ClampCapable(), baselineClamp_),       APPLY(BaselineClampSet(v)))  \
    X(SkipCleaning,               INTEGER, ALWAYS(skipCleaning_),                      APPLY(SkipCleaningSet(v)))   \
    X(TTLLevel,                   INTEGER, ALWAYS(shutterTtlHigh_),                    APPLY(ShutterTTLSet(v)))     \
    X(VerticalClockVoltage,       INTEGER, WHEN(verticalClockVoltageCount_ > 0, verticalClockVoltage_),             \
                                  APPLY(VerticalClockVoltageSet(v)))                                                \
    X(VerticalSpeed,              INTEGER, ALWAYS(verticalSpeed_),                     APPLY(VerticalSpeedSet(v)))  \
    X(AccumulationCount,          INTEGER, ALWAYS(accumulations_),                     APPLY(AccumulationCountSet(v))) \
    X(AccumulatedCycleTime,       REAL(6), ALWAYS(accumulatedCycle_),                  APPLY(AccumulatedCycleTimeSet(v))) \
    X(KineticCycleTime,           REAL(6), ALWAYS(kineticCycle_),                      APPLY(KineticCycleTimeSet(v))) \
    X(FastKineticVerticalShift,   INTEGER, WHEN(fkShiftCount_ > 0, fkShiftCurrent_),   APPLY(FastKineticShiftSet(v))) \
    X(ImageOrientationDriver,     INTEGER, ALWAYS(settings_.ImageOrientationDriver() ? 1 : 0),                      \
                                  APPLY(ImageOrientationDriverSet(v)))                                              \
    X(PhotonCountingMaximum,      INTEGER, WHEN(PhotonCapable(), photonMaximum_),      APPLY(PhotonThresholdSet(photonMinimum_, v))) \
    X(PhotonCountingMinimum,      INTEGER, WHEN(PhotonCapable(), photonMinimum_),      APPLY(PhotonThresholdSet(v, photonMaximum_))) \
    X(PhotonCounting,             INTEGER, WHEN(PhotonCapable(), photonCounting_),     APPLY(PhotonCountingSet(v))) \
    X(CameraID,                   INTEGER, NEVER,                                      NONE)                        \
    X(Gain,                       INTEGER, NEVER,                                      NONE)
// clang-format on
