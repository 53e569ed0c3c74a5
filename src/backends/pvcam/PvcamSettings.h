/*
 * Ties setting names to the camera's member calls in two macro lists, with v as the incoming
 * value. A tag row pairs a read with a write; an attribute row gives the stored type, the
 * condition for writing it and the call that restores it. Many setters serve both lists, so a
 * change to one affects live setting and restoring alike. Some rows differ on purpose:
 * ClockingModeSet gets false from the tag and true from the document, and CCDWidth goes to
 * SensorSizeStore from the tag but to SensorSizeSend on restore.
 */
#pragma once
// The PVCAM camera's setting tags and settings-document attributes as rows
// (camera/SettingTags.h, camera/AttributeTable.h), expanded inside
// CameraRoperPVCAM. Tags read only where they say so; every other read is
// refused with 3.
#include "camera/AttributeTable.h"

// clang-format off
#define ZYRA_PVCAM_TAGS(X)                                                                                        \
    X(ADCOffset,                   CUSTOM(TagWriteOnly),            SET_INT(ADCOffsetSet(v)))                     \
    X(AntiBlooming,                CUSTOM(TagWriteOnly),            SET_INT(AntiBloomingSet(v)))                  \
    X(CCDHeight,                   CUSTOM(TagWriteOnly),            SET_INT(SensorSizeStore(PARAM_PAR_SIZE, v)))  \
    X(CCDWidth,                    CUSTOM(TagWriteOnly),            SET_INT(SensorSizeStore(PARAM_SER_SIZE, v)))  \
    X(ClearCycles,                 CUSTOM(TagWriteOnly),            SET_INT(AtLeastZero(PARAM_CLEAR_CYCLES, v, &user_.clearCycles))) \
    X(ClearMode,                   CUSTOM(TagWriteOnly),            SET_INT(ClearModeSet(v)))                     \
    X(ClockingMode,                CUSTOM(TagWriteOnly),            SET_INT(ClockingModeSet(v, false)))           \
    X(CustomChip,                  CUSTOM(TagWriteOnly),            SET_INT(CustomChipSet(v)))                    \
    X(CustomTiming,                CUSTOM(TagWriteOnly),            SET_INT(CustomTimingSet(v)))                  \
    X(EdgeTrigger,                 CUSTOM(TagWriteOnly),            SET_INT(EdgeTriggerSet(v)))                   \
    X(GainMultiplicationFactor,    INT_FROM(GainEMRangeGet),        SET_INT(GainEMRangeSet(v)))                   \
    X(GainMultiplicationFactorMax, INT_FROM(GainEMRangeGetLimit),   SET_INT(EMMaximumSet(v)))                     \
    X(IntensifierGain,             CUSTOM(TagWriteOnly),            SET_INT(WithinFixed(PARAM_INTENSIFIER_GAIN, v, 0, 255, &user_.intensifierGain))) \
    X(IntensifierMode,             CUSTOM(TagWriteOnly),            SET_INT(WithinFixed(PARAM_SHTR_GATE_MODE, v, 0, 2, &user_.intensifierMode))) \
    X(LogicOutput,                 CUSTOM(TagWriteOnly),            SET_INT(LogicOutputSet(v)))                   \
    X(MinimumBlockCount,           CUSTOM(TagWriteOnly),            SET_INT(WithinLimits(PARAM_NUM_MIN_BLOCK, v, &user_.minimumBlockCount))) \
    X(MinimumBlockSize,            CUSTOM(TagWriteOnly),            SET_INT(WithinLimits(PARAM_MIN_BLOCK, v, &user_.minimumBlockSize))) \
    X(ParallelPixelDistance,       INT_FROM(ParallelDistanceGet),   NONE)                                         \
    X(ParallelShiftTime,           CUSTOM(TagWriteOnly),            SET_INT(ShiftTimeSet(PARAM_PAR_SHIFT_TIME, v, &user_.parallelShift))) \
    X(PostMaskLines,               CUSTOM(TagWriteOnly),            SET_INT(CustomChipValue(PARAM_POSTMASK, v, &user_.postMask))) \
    X(PostPixelCount,              CUSTOM(TagWriteOnly),            SET_INT(CustomChipValue(PARAM_POSTSCAN, v, &user_.postScan))) \
    X(PreAmplifierDelay,           CUSTOM(TagWriteOnly),            SET_INT(WithinLimits(PARAM_PREAMP_DELAY, v, &user_.preAmpDelay))) \
    X(PreMaskLines,                CUSTOM(TagWriteOnly),            SET_INT(CustomChipValue(PARAM_PREMASK, v, &user_.preMask))) \
    X(PrePixelCount,               CUSTOM(TagWriteOnly),            SET_INT(CustomChipValue(PARAM_PRESCAN, v, &user_.preScan))) \
    X(ReadoutPort,                 INT(portIndex_),                 SET_INT(ReadoutPortSelect(v)))                \
    X(ReadoutPortCount,            INT(portCount_),                 NONE)                                         \
    X(SerialPixelDistance,         INT_FROM(SerialDistanceGet),     NONE)                                         \
    X(SerialShiftTime,             CUSTOM(TagWriteOnly),            SET_INT(ShiftTimeSet(PARAM_SER_SHIFT_TIME, v, &user_.serialShift))) \
    X(ShutterCloseDelay,           CUSTOM(TagWriteOnly),            SET_INT(AtLeastZero(PARAM_SHTR_CLOSE_DELAY, v, &user_.closeDelay))) \
    X(ShutterOpenDelay,            CUSTOM(TagWriteOnly),            SET_INT(AtLeastZero(PARAM_SHTR_OPEN_DELAY, v, &user_.openDelay))) \
    X(SkipAtOnceRowCount,          CUSTOM(TagWriteOnly),            SET_INT(WithinLimits(PARAM_SKIP_AT_ONCE_BLK, v, &user_.skipAtOnce))) \
    X(SkipSerialCleaning,          CUSTOM(TagWriteOnly),            SET_INT(SkipSerialCleaningSet(v)))            \
    X(Spectra,                     CUSTOM(TagWriteOnly),            SET(SpectraSet()))                            \
    X(SpeedEntry,                  INDEX(SpeedEntryName),           SET_INT(SpeedEntrySelect(v)))                 \
    X(SpeedEntryCount,             INT_FROM(SpeedEntryCountGet),    NONE)                                         \
    X(StripsPerClear,              CUSTOM(TagWriteOnly),            SET_INT(WithinLimits(PARAM_NUM_OF_STRIPS_PER_CLR, v, &user_.stripsPerClear)))

// Document order, which is the restore order. The custom chip's four counts
// come before the custom chip switch: restoring them stores them whatever
// the switch says, so they reach the camera with it. ADCOffset, Binning, BitDepth,
// CameraID and GainMultiplicationFactorMax keep their numbers in the shared
// numbering: read from an Acquisition element, never written nor applied.
#define ZYRA_PVCAM_ATTRIBUTES(X)                                                                                  \
    X(TriggerMode,              INTEGER, ALWAYS(triggerMode_),                                APPLY(TriggerSet(v))) \
    X(AntiBlooming,             INTEGER, WHEN(Settable(PARAM_ANTI_BLOOMING), user_.antiBlooming),               \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_ANTI_BLOOMING, AntiBloomingRestore(v))))                   \
    X(ReadoutPort,              INTEGER, WHEN(Settable(PARAM_READOUT_PORT), portIndex_),                        \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_READOUT_PORT, ReadoutPortSelect(v))))                      \
    X(SpeedEntry,               INTEGER, WHEN(Settable(PARAM_SPDTAB_INDEX), speedIndex_),                       \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_SPDTAB_INDEX, SpeedEntrySelect(v))))                       \
    X(Gain,                     INTEGER, WHEN(Settable(PARAM_GAIN_INDEX), gainIndex_),                          \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_GAIN_INDEX, GainSet(v))))                                  \
    X(GainMultiplicationFactor, INTEGER, WHEN(Settable(PARAM_GAIN_MULT_FACTOR), emFactor_),                     \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_GAIN_MULT_FACTOR, GainEMRangeSet(v))))                     \
    X(ClearMode,                INTEGER, WHEN(Settable(PARAM_CLEAR_MODE), user_.clearMode),                     \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_CLEAR_MODE, ClearModeSet(v))))                             \
    X(ClearCycles,              INTEGER, WHEN(Settable(PARAM_CLEAR_CYCLES), user_.clearCycles),                 \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_CLEAR_CYCLES, AtLeastZero(PARAM_CLEAR_CYCLES, v, &user_.clearCycles)))) \
    X(ShutterMode,              INTEGER, WHEN(Settable(PARAM_SHTR_OPEN_MODE), ShutterWritten()),                \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_SHTR_OPEN_MODE, ShutterSet(v))))                           \
    X(Temperature,              REAL(1), WHEN(Settable(PARAM_TEMP_SETPOINT), setPoint_),                        \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_TEMP_SETPOINT, TemperatureSetSetpoint(v))))                \
    X(ShutterOpenDelay,         INTEGER, WHEN(Settable(PARAM_SHTR_OPEN_DELAY), user_.openDelay),                \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_SHTR_OPEN_DELAY, AtLeastZero(PARAM_SHTR_OPEN_DELAY, v, &user_.openDelay)))) \
    X(ShutterCloseDelay,        INTEGER, WHEN(Settable(PARAM_SHTR_CLOSE_DELAY), user_.closeDelay),              \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_SHTR_CLOSE_DELAY, AtLeastZero(PARAM_SHTR_CLOSE_DELAY, v, &user_.closeDelay)))) \
    X(Exposure,                 REAL(6), WHEN(Settable(PARAM_EXP_TIME), ExposureSeconds()),                     \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_EXP_TIME, ExposureTimeSet(v))))                            \
    X(ClockingMode,             INTEGER, WHEN(Settable(PARAM_PMODE), user_.clockingMode),                       \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_PMODE, ClockingModeSet(v, true))))                         \
    X(MinimumBlockSize,         INTEGER, WHEN(Settable(PARAM_MIN_BLOCK), user_.minimumBlockSize),               \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_MIN_BLOCK, WithinLimits(PARAM_MIN_BLOCK, v, &user_.minimumBlockSize)))) \
    X(MinimumBlockCount,        INTEGER, WHEN(Settable(PARAM_NUM_MIN_BLOCK), user_.minimumBlockCount),          \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_NUM_MIN_BLOCK, WithinLimits(PARAM_NUM_MIN_BLOCK, v, &user_.minimumBlockCount)))) \
    X(StripsPerClear,           INTEGER, WHEN(Settable(PARAM_NUM_OF_STRIPS_PER_CLR), user_.stripsPerClear),     \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_NUM_OF_STRIPS_PER_CLR, WithinLimits(PARAM_NUM_OF_STRIPS_PER_CLR, v, &user_.stripsPerClear)))) \
    X(SkipAtOnceRows,           INTEGER, WHEN(Settable(PARAM_SKIP_AT_ONCE_BLK), user_.skipAtOnce),              \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_SKIP_AT_ONCE_BLK, WithinLimits(PARAM_SKIP_AT_ONCE_BLK, v, &user_.skipAtOnce)))) \
    X(SkipSerialCleaning,       INTEGER, WHEN(Settable(PARAM_SKIP_SREG_CLEAN), user_.skipSerialCleaning),       \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_SKIP_SREG_CLEAN, SkipSerialCleaningSet(v))))               \
    X(PostMaskLines,            INTEGER, WHEN(CustomChipOn(PARAM_POSTMASK), user_.postMask),                    \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_POSTMASK, CustomChipValue(PARAM_POSTMASK, v, &user_.postMask, false)))) \
    X(PostPixelCount,           INTEGER, WHEN(CustomChipOn(PARAM_POSTSCAN), user_.postScan),                    \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_POSTSCAN, CustomChipValue(PARAM_POSTSCAN, v, &user_.postScan, false)))) \
    X(PreMaskLines,             INTEGER, WHEN(CustomChipOn(PARAM_PREMASK), user_.preMask),                      \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_PREMASK, CustomChipValue(PARAM_PREMASK, v, &user_.preMask, false)))) \
    X(PrePixelCount,            INTEGER, WHEN(CustomChipOn(PARAM_PRESCAN), user_.preScan),                      \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_PRESCAN, CustomChipValue(PARAM_PRESCAN, v, &user_.preScan, false)))) \
    X(IntensifierGain,          INTEGER, WHEN(Settable(PARAM_INTENSIFIER_GAIN), user_.intensifierGain),         \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_INTENSIFIER_GAIN, WithinFixed(PARAM_INTENSIFIER_GAIN, v, 0, 255, &user_.intensifierGain)))) \
    X(PreAmplifierDelay,        INTEGER, WHEN(Settable(PARAM_PREAMP_DELAY), user_.preAmpDelay),                 \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_PREAMP_DELAY, WithinLimits(PARAM_PREAMP_DELAY, v, &user_.preAmpDelay)))) \
    X(IntensifierMode,          INTEGER, WHEN(Settable(PARAM_SHTR_GATE_MODE), user_.intensifierMode),           \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_SHTR_GATE_MODE, WithinFixed(PARAM_SHTR_GATE_MODE, v, 0, 2, &user_.intensifierMode)))) \
    X(CustomTiming,             INTEGER, WHEN(Settable(PARAM_CUSTOM_TIMING), customTiming_),                    \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_CUSTOM_TIMING, CustomTimingSet(v))))                       \
    X(ParallelShiftTime,        INTEGER, WHEN(CustomTimingOn(PARAM_PAR_SHIFT_TIME), user_.parallelShift),       \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_PAR_SHIFT_TIME, ShiftTimeSet(PARAM_PAR_SHIFT_TIME, v, &user_.parallelShift)))) \
    X(SerialShiftTime,          INTEGER, WHEN(CustomTimingOn(PARAM_SER_SHIFT_TIME), user_.serialShift),         \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_SER_SHIFT_TIME, ShiftTimeSet(PARAM_SER_SHIFT_TIME, v, &user_.serialShift)))) \
    X(TriggerEdge,              INTEGER, WHEN(Settable(PARAM_EDGE_TRIGGER), user_.triggerEdge),                 \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_EDGE_TRIGGER, TriggerEdgeRestore(v))))                     \
    X(CustomChip,               INTEGER, WHEN(Settable(PARAM_CUSTOM_CHIP), customChip_),                        \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_CUSTOM_CHIP, CustomChipSet(v))))                           \
    X(CCDWidth,                 INTEGER, WHEN(CustomChipOn(PARAM_SER_SIZE), sensorWidth_),                      \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_SER_SIZE, SensorSizeSend(PARAM_SER_SIZE, v))))             \
    X(CCDHeight,                INTEGER, WHEN(CustomChipOn(PARAM_PAR_SIZE), sensorHeight_),                     \
                                APPLY(ZYRA_PVCAM_RESTORED(PARAM_PAR_SIZE, SensorSizeSend(PARAM_PAR_SIZE, v))))             \
    X(ADCOffset,                INTEGER, NEVER,                                               NONE)             \
    X(Binning,                  INTEGER, NEVER,                                               NONE)             \
    X(BitDepth,                 INTEGER, NEVER,                                               NONE)             \
    X(CameraID,                 INTEGER, NEVER,                                               NONE)             \
    X(GainMultiplicationFactorMax, INTEGER, NEVER,                                            NONE)
// An attribute whose parameter the camera cannot set is passed over.
#define ZYRA_PVCAM_RESTORED(id, expression) (Settable(id) ? (expression) : ::zyra::STATUS_NO_ERROR)
// clang-format on

namespace zyra {
// The family row takes this table's address, so the declaration is enough there. Writing and
// restoring have separate conditions: PostMaskLines is written only while CustomChipOn holds, but
// restored whenever its parameter is settable. When it is not settable, ZYRA_PVCAM_RESTORED yields
// STATUS_NO_ERROR without evaluating the setter, so a document holding an attribute this camera
// lacks does not produce an error for it. TriggerMode has neither check: it is written always and
// applied directly. Moving a row changes the restore order, for example CustomTiming ahead of the
// two shift times.
extern const AttributeTable kRoperPVCAMAttributes;
}  // namespace zyra
