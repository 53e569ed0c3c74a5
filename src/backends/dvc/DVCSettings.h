/*
 * Lists the DVC settings as rows that join an attribute's name and number format with the
 * expression that supplies its value and the action that applies a loaded one. The expressions use
 * members such as offset_ and call setters by handle, so a row can only be expanded where those
 * names are in scope. Some values depend on the camera or its state: PreamplifierExposure is
 * offered only while the preamplifier is not enabled. CameraID is never written either, but unlike
 * the two refused attributes it simply has no action. Moving a row changes the document order.
 */
#pragma once
// The DVC part of the settings document: its Acquisition attributes in
// document order (camera/AttributeTable.h), evaluated inside
// SettingsCameraDVC. "IntensifierDelay" and "IntensifierDuration" have
// numbers of their own but are never written, and a document that carries
// them is refused.
#include "camera/AttributeTable.h"

// clang-format off
#define ZYRA_DVC_ATTRIBUTES(X)                                                                                         \
    X(BinningX,             INTEGER, ALWAYS(BinningXCurrent()),                   APPLY(BinningRestoreX(v)))           \
    X(BinningY,             INTEGER, ALWAYS(BinningYCurrent()),                   APPLY(BinningRestoreY(v)))           \
    X(Gain,                 REAL(6), ALWAYS(GainRead()),                          APPLY(GainSet(v)))                   \
    X(Offset,               REAL(6), ALWAYS(offset_),                             APPLY(SettingRealSet(kHandleOffset, v))) \
    X(ScanRate,             INTEGER, WHEN(ScanRateCount() > 0, scanRate_),        APPLY(SettingChoiceSet(kHandleScanRate, v))) \
    X(Exposure,             REAL(6), ALWAYS(ExposureStored()),                    APPLY(ExposureTimeSet(v)))           \
    X(FilterWheelPosition,  INTEGER, WHEN(filterWheel_, filterIndex_),            APPLY(SettingChoiceSet(kHandleFilterWheelPosition, v))) \
    X(IntensifierGain,      REAL(6), WHEN(IntensifierRanged(), IntensifierStored()), APPLY(IntensifierSet(v)))         \
    X(IntensifierMode,      INTEGER, WHEN(intensifier_, modeIndex_),              APPLY(SettingChoiceSet(kHandleIntensifierMode, v))) \
    X(PreamplifierExposure, REAL(6), WHEN(!preampEnabled_, preampExposure_),      APPLY(PreamplifierRestore(v)))       \
    X(OverlappedExposure,   INTEGER, ALWAYS(overlapped_ ? 1 : 0),                 APPLY(SettingBooleanSet(kHandleOverlappedExposure, v != 0))) \
    X(StrobeState,          INTEGER, ALWAYS(strobeIndex_),                        APPLY(SettingChoiceSet(kHandleStrobeState, v))) \
    X(Trigger,              INTEGER, ALWAYS(TriggerCurrent()),                    APPLY(TriggerSet(v)))                \
    X(CameraID,             INTEGER, NEVER,                                       NONE)                                \
    X(IntensifierDelay,     INTEGER, NEVER,                                       REFUSED)                             \
    X(IntensifierDuration,  INTEGER, NEVER,                                       REFUSED)
// clang-format on

namespace zyra {

// The extern matters: a const object at namespace scope is otherwise private to its source file.
// The file that defines the table must include this header, or the definition would not be visible
// to the others.
extern const AttributeTable kDVCAttributes;

}  // namespace zyra
