#pragma once
// The PixelFly camera's vendor setting tags and settings-document
// attributes, one row each; the rows are expressions of
// CameraCookePCOPixelFly and expand inside its members.
#include "camera/AttributeTable.h"
#include "camera/SettingTags.h"

namespace zyra {

extern const AttributeTable kPixelFlyAttributes;

}  // namespace zyra

// "CookePCOPixelFly" + name, sorted by code units; a tag's number is 11 + its row.
// clang-format off
#define ZYRA_PIXELFLY_TAGS(X)                                                                 \
    X(DoubleShutter, INT_FROM(DoubleShutterGet), SET_INT(DoubleShutterSet(v)))                \
    X(ExposureMode,  INT(exposureMode_),         SET_INT(ExposureModeSet(v)))

// Document order, which is the restore order: the exposure mode resets the
// exposure, which follows it.
#define ZYRA_PIXELFLY_ATTRIBUTES(X)                                                                             \
    X(ExposureMode,  INTEGER, ALWAYS(exposureMode_),                                APPLY(ExposureModeSet(v)))  \
    X(Exposure,      REAL(6), ALWAYS(exposureTime_),                                APPLY(ExposureTimeSet(v)))  \
    X(DoubleShutter, INTEGER, WHEN(doubleShutterAvailable_, doubleShutterOn_ ? 1 : 0), APPLY(DoubleShutterSet(v))) \
    X(CameraID,      INTEGER, NEVER,                                                NONE)
// clang-format on
