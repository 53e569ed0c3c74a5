/*
 * Holds the two row lists from which the camera's source files build their name tables,
 * enumerations and switches, so one row ties a name to the code that reads and writes the setting.
 * A tag row gives name, read and write; an attribute row gives name, number kind, what the
 * document gets and how a restored value is applied. The expressions use camera members and the
 * parsed number v, so they make sense only inside CameraCookePCOCamera's methods. A row's position
 * is its index in the tables built from it.
 */
#pragma once
// The PCO SC2 camera's vendor setting tags and settings-document attributes,
// one row each, as expressions of CameraCookePCOCamera.
#include "camera/AttributeTable.h"
#include "camera/SettingTags.h"

namespace zyra {

// Defined beside the document writer and referenced by the family's catalogue row. Switch
// attributes are written as 1 while on and are restored through v > 0, so 1 or 5 turns the switch
// on and 0 or -1 turns it off. CameraID is listed but neither written nor applied.
extern const AttributeTable kCookePCOCameraAttributes;

}  // namespace zyra

// "CookePCOCamera" + name, sorted by code units. The name tags name entries
// of their lists; they do not report the current choice.
// clang-format off
#define ZYRA_COOKE_PCO_CAMERA_TAGS(X)                                                          \
    X(ADCOperation,      INDEX(AdcOperationName),   SET_INT(AdcOperationSet(v)))              \
    X(ADCOperationCount, INT(adcCount_),            NONE)                                     \
    X(DoubleImage,       INT_FROM(DoubleImageGet),  SET_INT(DoubleImageSet(v)))               \
    X(ExposureDelay,     CUSTOM(ExposureDelayGet),  SET_REAL(ExposureDelaySet(v)))            \
    X(IRSensitivity,     INT_FROM(IRSensitivityGet), SET_INT(IRSensitivitySet(v)))            \
    X(NoiseFilter,       INDEX(NoiseFilterName),    SET_INT(NoiseFilterSet(v)))               \
    X(NoiseFilterCount,  INT(3),                    NONE)                                     \
    X(Offset,            INT_FROM(OffsetGet),       SET_INT(OffsetSet(v)))                    \
    X(PixelRate,         INDEX(PixelRateName),      SET_INT(PixelRateSet(v)))                 \
    X(PixelRateCount,    INT(PixelRateCount()),     NONE)                                     \
    X(SensorFormat,      INDEX(SensorFormatName),   SET_INT(SensorFormatSet(v)))              \
    X(SensorFormatCount, INT(2),                    NONE)

// Document order; the restore applies them in this order.
#define ZYRA_COOKE_PCO_CAMERA_ATTRIBUTES(X)                                                                  \
    X(ADCOperation,  INTEGER, ALWAYS(adcOperation_ == 2 ? 1 : 0),      APPLY(AdcOperationSet(v)))           \
    X(DoubleImage,   INTEGER, WHEN(doubleImage_, 1),                    APPLY(DoubleImageSet(v > 0)))        \
    X(Exposure,      REAL(6), ALWAYS(exposureTime_),                    APPLY(ExposureTimeSet(v)))           \
    X(ExposureDelay, REAL(6), ALWAYS(exposureDelay_),                   APPLY(ExposureDelaySet(v)))          \
    X(Gain,          INTEGER, ALWAYS(gainIndex_),                       APPLY(GainSet(v)))                   \
    X(IRSensitivity, INTEGER, WHEN(irSensitivity_, 1),                  APPLY(IRSensitivitySet(v > 0)))      \
    X(NoiseFilter,   INTEGER, ALWAYS(NoiseFilterIndex()),               APPLY(NoiseFilterSet(v)))            \
    X(Offset,        INTEGER, WHEN(offset_, 1),                         APPLY(OffsetSet(v > 0)))             \
    X(PixelRate,     INTEGER, WHEN(pixelRate_ != 0, PixelRateIndex()),  APPLY(PixelRateSet(v)))              \
    X(SensorFormat,  INTEGER, ALWAYS(sensorFormat_),                    APPLY(SensorFormatSet(v)))           \
    X(Temperature,   REAL(2), ALWAYS(setPoint_),                        APPLY(TemperatureSetSetpoint(v)))    \
    X(TriggerMode,   INTEGER, ALWAYS(triggerMode_),                     APPLY(TriggerSet(v)))                \
    X(CameraID,      INTEGER, NEVER,                                    NONE)
// clang-format on
