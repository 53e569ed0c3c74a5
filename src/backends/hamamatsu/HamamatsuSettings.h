/*
 * Feeds three lists to whatever macro is passed as X, so each expansion of a list sees the same
 * rows in the same order. A tag row pairs a read form with a write form: limits and increments
 * answer reads and give TagReadOnly() for writes, while the settable tags other than
 * SynchronousReadout give TagUnreadable for reads and hand v to a setter. An attribute row pairs
 * the value to save, and the condition for saving it, with the setter that restores it. Both lists
 * call the same setters for cooling, light mode, offset, scan mode and trigger polarity, so a
 * change to one of these affects tags and documents alike.
 */
#pragma once
// The Hamamatsu camera's vendor setting tags and settings-document
// attributes, one row each. The rows are expressions of CameraHamamatsuDCAM
// and expand inside its members (CameraHamamatsuDCAMTags.cpp,
// CameraHamamatsuDCAMDocument.cpp); the row forms are those of
// camera/SettingTags.h and camera/AttributeTable.h.
#include "camera/AttributeTable.h"
#include "camera/SettingTags.h"

namespace zyra {

// The Acquisition attributes, numbered for the parser and AttributeSet.
extern const AttributeTable kHamamatsuAttributes;

}  // namespace zyra

// "Hamamatsu" + name, sorted by code units for the binary search; a tag's
// token is its row + 11. The spelling of "HorizontalWidthMimumum" is the
// tag's own.
// clang-format off
#define ZYRA_HAMAMATSU_TAGS(X)                                                                              \
    X(Coolingon,                 CUSTOM(TagUnreadable),                  SET_INT(CoolingTagSet(v)))         \
    X(HorizontalIncrement,       CUSTOM(SubarrayTag<kHorizontalIncrement>), SET(TagReadOnly()))           \
    X(HorizontalMaximum,         CUSTOM(SubarrayTag<kHorizontalMaximum>),   SET(TagReadOnly()))           \
    X(HorizontalMinimum,         INT(0),                                 SET(TagReadOnly()))                \
    X(HorizontalWidthIncrement,  CUSTOM(SubarrayTag<kHorizontalWidthIncrement>), SET(TagReadOnly()))      \
    X(HorizontalWidthMimumum,    CUSTOM(SubarrayTag<kHorizontalWidthMinimum>),   SET(TagReadOnly()))      \
    X(LightMode,                 CUSTOM(TagUnreadable),                  SET_INT(LightModeSet(v)))          \
    X(LightModeMaximum,          INT_FROM(LightModeMaximumGet),          SET(TagReadOnly()))                \
    X(LightModeMinimum,          INT_FROM(LightModeMinimumGet),          SET(TagReadOnly()))                \
    X(Offset,                    CUSTOM(TagUnreadable),                  SET_INT(OffsetSet(v)))             \
    X(OffsetMaximum,             INT_FROM(OffsetMaximumGet),             SET(TagReadOnly()))                \
    X(OffsetMinimum,             INT_FROM(OffsetMinimumGet),             SET(TagReadOnly()))                \
    X(ScanMode,                  CUSTOM(TagUnreadable),                  SET_INT(ScanSpeedSet(v)))          \
    X(ScanModeMaximum,           INT(scanModeMaximum_),                  SET(TagReadOnly()))                \
    X(ScanModeMinimum,           INT(1),                                 SET(TagReadOnly()))                \
    X(Sensitivity,               CUSTOM(TagUnreadable),                  SET_INT(GainEMRangeSet(v)))        \
    X(SensitivityMaximum,        INT_FROM(GainEMRangeGetLimit),          SET(TagReadOnly()))                \
    X(SensitivityMinimum,        INT(1),                                 SET(TagReadOnly()))                \
    X(SynchronousReadout,        INT(synchronousReadoutAvailable_ && synchronousReadout_ ? 1 : 0),          \
                                 SET_INT(SynchronousReadoutChoose(v != 0)))                                 \
    X(TriggerPolarity,           CUSTOM(TagUnreadable),                  SET_INT(TriggerPolaritySet(v)))    \
    X(VerticalHeightIncrement,   CUSTOM(SubarrayTag<kVerticalHeightIncrement>), SET(TagReadOnly()))       \
    X(VerticalHeightMinimum,     CUSTOM(SubarrayTag<kVerticalHeightMinimum>),   SET(TagReadOnly()))       \
    X(VerticalIncrement,         CUSTOM(SubarrayTag<kVerticalIncrement>),   SET(TagReadOnly()))           \
    X(VerticalMaximum,           CUSTOM(SubarrayTag<kVerticalMaximum>),     SET(TagReadOnly()))           \
    X(VerticalMinimum,           INT(0),                                 SET(TagReadOnly()))

// Document order. A restore applies them in kHamamatsuRestoreOrder instead:
// the polarity and the synchronous readout before the trigger mode that
// sends them.
#define ZYRA_HAMAMATSU_ATTRIBUTES(X)                                                                        \
    X(TriggerMode,     INTEGER, ALWAYS(triggerMode_),                                APPLY(TriggerSet(v)))  \
    X(TriggerPolarity, INTEGER, ALWAYS(triggerPolarity_),                            APPLY(TriggerPolaritySet(v))) \
    X(CoolingOn,       INTEGER, WHEN(coolingControllable_, coolingOn_ ? 1 : 0),      APPLY(CoolingTagSet(v))) \
    X(ScanMode,        INTEGER, WHEN(scanModeAvailable_, scanMode_),                 APPLY(ScanSpeedSet(v))) \
    X(ShutterMode,     INTEGER, WHEN(shutterAvailable_, ShutterWord()),              APPLY(ShutterAttributeSet(v))) \
    X(Gain,            INTEGER, WHEN(gainCount_ > 0, gainIndex_),                    APPLY(GainSet(v)))     \
    X(Offset,          INTEGER, WHEN(offsetAvailable_, offset_),                     APPLY(OffsetSet(v)))   \
    X(Sensitivity,     INTEGER, WHEN(sensitivityAvailable_, sensitivity_),           APPLY(SensitivityAttributeSet(v))) \
    X(LightMode,       INTEGER, WHEN(lightModeAvailable_, lightMode_),               APPLY(LightModeSet(v))) \
    X(SynchronousRead, INTEGER, WHEN(synchronousReadoutAvailable_, synchronousReadout_ ? 1 : 0),           \
                       APPLY(SynchronousReadAttributeSet(v)))                                               \
    X(Temperature,     REAL(2), ALWAYS(setPoint_),                                   APPLY(TemperatureAttributeSet(v))) \
    X(CameraID,        INTEGER, NEVER,                                               NONE)

// Holds the same twelve names as ZYRA_HAMAMATSU_ATTRIBUTES, each once, and has to be kept in step
// with it when a row is added, renamed or removed. CameraID keeps a place although its row applies
// nothing. The position is what counts: a document lists TriggerMode first and TriggerPolarity
// second, but here the polarity comes sixth, the synchronous readout seventh and the trigger mode
// eighth, so TriggerSet runs when both values are already stored. In the same way the temperature
// set point is applied before CoolingOn switches the cooling.
#define ZYRA_HAMAMATSU_RESTORE_ORDER(X) \
    X(LightMode) X(Offset) X(Gain) X(ScanMode) X(Sensitivity) X(TriggerPolarity) X(SynchronousRead) X(TriggerMode) \
    X(ShutterMode) X(Temperature) X(CoolingOn) X(CameraID)
// clang-format on
