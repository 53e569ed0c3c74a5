#pragma once
// The Little Joe's vendor setting tags and settings-document attributes, one
// row each; the rows expand inside CameraSciMeasureLittleJoe
// (CameraSciMeasureLittleJoeTags.cpp, CameraSciMeasureLittleJoeDocument.cpp).
#include "camera/AttributeTable.h"
#include "camera/SettingTags.h"

namespace zyra {

// The Acquisition attributes, numbered for the parser and AttributeSet.
extern const AttributeTable kSciMeasureAttributes;

}  // namespace zyra

// "SciMeasure" + name and the tag's number, sorted by code units for the
// binary search; the offsets are numbered by channel (65 + n).
// clang-format off
#define ZYRA_SCIMEASURE_TAGS(X) \
    X(AccumulationCount, 11) \
    X(AccumulationCountMax, 12) \
    X(AccumulationCountMin, 13) \
    X(ChannelCount, 14) \
    X(ChannelOffset, 15) \
    X(ChannelOffsetMax, 16) \
    X(ChannelOffsetMin, 17) \
    X(DelayClamp, 18) \
    X(DelayClampAll, 19) \
    X(DelaySample, 20) \
    X(DelaySampleAll, 21) \
    X(FrameIntervalMin, 22) \
    X(GainCount, 23) \
    X(GainCurrent, 24) \
    X(GainDescription, 25) \
    X(Inverted, 26) \
    X(LittleJoeA, 27) \
    X(LittleJoeCTF, 28) \
    X(LittleJoeJOE, 29) \
    X(LittleJoeUSR0, 30) \
    X(LittleJoeUSR1, 31) \
    X(LittleJoeUSR10, 32) \
    X(LittleJoeUSR11, 33) \
    X(LittleJoeUSR12, 34) \
    X(LittleJoeUSR13, 35) \
    X(LittleJoeUSR14, 36) \
    X(LittleJoeUSR15, 37) \
    X(LittleJoeUSR16, 38) \
    X(LittleJoeUSR17, 39) \
    X(LittleJoeUSR18, 40) \
    X(LittleJoeUSR19, 41) \
    X(LittleJoeUSR2, 42) \
    X(LittleJoeUSR20, 43) \
    X(LittleJoeUSR21, 44) \
    X(LittleJoeUSR22, 45) \
    X(LittleJoeUSR23, 46) \
    X(LittleJoeUSR24, 47) \
    X(LittleJoeUSR25, 48) \
    X(LittleJoeUSR26, 49) \
    X(LittleJoeUSR27, 50) \
    X(LittleJoeUSR28, 51) \
    X(LittleJoeUSR29, 52) \
    X(LittleJoeUSR3, 53) \
    X(LittleJoeUSR30, 54) \
    X(LittleJoeUSR31, 55) \
    X(LittleJoeUSR4, 56) \
    X(LittleJoeUSR5, 57) \
    X(LittleJoeUSR6, 58) \
    X(LittleJoeUSR7, 59) \
    X(LittleJoeUSR8, 60) \
    X(LittleJoeUSR9, 61) \
    X(ModeCount, 62) \
    X(ModeCurrent, 63) \
    X(ModeDescription, 64) \
    X(Offset0, 65) \
    X(Offset1, 66) \
    X(Offset10, 75) \
    X(Offset11, 76) \
    X(Offset12, 77) \
    X(Offset13, 78) \
    X(Offset14, 79) \
    X(Offset15, 80) \
    X(Offset16, 81) \
    X(Offset17, 82) \
    X(Offset18, 83) \
    X(Offset19, 84) \
    X(Offset2, 67) \
    X(Offset3, 68) \
    X(Offset4, 69) \
    X(Offset5, 70) \
    X(Offset6, 71) \
    X(Offset7, 72) \
    X(Offset8, 73) \
    X(Offset9, 74) \
    X(ProgramMode, 85) \
    X(Trigger, 86) \

// Document order, which is the restore order. CameraID belongs to the Camera
// element: read from an Acquisition element but neither written nor applied.
#define ZYRA_SCIMEASURE_ATTRIBUTES(X) \
    X(AccumulationCount, INTEGER, ALWAYS(accumulationCount_), APPLY(AccumulationCountSet(v))) \
    X(Inverted, INTEGER, ALWAYS(invert_ != 0 ? 1 : 0), APPLY((invert_ = v != 0 ? 1 : 0, STATUS_NO_ERROR))) \
    X(ProgramMode, INTEGER, ALWAYS(programIndex_), APPLY(ProgramSelect(v))) \
    X(Gain, INTEGER, ALWAYS(GainIndex()), APPLY(GainSet(v))) \
    X(Temperature, REAL(2), ALWAYS(setPoint_), APPLY(TemperatureSetSetpoint(v))) \
    X(Trigger, INTEGER, ALWAYS(triggerMode_), APPLY(TriggerSet(v))) \
    X(Offset0, INTEGER, WHEN(0 < channelCount_, ChannelOffset(0)), APPLY(OffsetRestore(0, v))) \
    X(Offset1, INTEGER, WHEN(1 < channelCount_, ChannelOffset(1)), APPLY(OffsetRestore(1, v))) \
    X(Offset2, INTEGER, WHEN(2 < channelCount_, ChannelOffset(2)), APPLY(OffsetRestore(2, v))) \
    X(Offset3, INTEGER, WHEN(3 < channelCount_, ChannelOffset(3)), APPLY(OffsetRestore(3, v))) \
    X(Offset4, INTEGER, WHEN(4 < channelCount_, ChannelOffset(4)), APPLY(OffsetRestore(4, v))) \
    X(Offset5, INTEGER, WHEN(5 < channelCount_, ChannelOffset(5)), APPLY(OffsetRestore(5, v))) \
    X(Offset6, INTEGER, WHEN(6 < channelCount_, ChannelOffset(6)), APPLY(OffsetRestore(6, v))) \
    X(Offset7, INTEGER, WHEN(7 < channelCount_, ChannelOffset(7)), APPLY(OffsetRestore(7, v))) \
    X(Offset8, INTEGER, WHEN(8 < channelCount_, ChannelOffset(8)), APPLY(OffsetRestore(8, v))) \
    X(Offset9, INTEGER, WHEN(9 < channelCount_, ChannelOffset(9)), APPLY(OffsetRestore(9, v))) \
    X(Offset10, INTEGER, WHEN(10 < channelCount_, ChannelOffset(10)), APPLY(OffsetRestore(10, v))) \
    X(Offset11, INTEGER, WHEN(11 < channelCount_, ChannelOffset(11)), APPLY(OffsetRestore(11, v))) \
    X(Offset12, INTEGER, WHEN(12 < channelCount_, ChannelOffset(12)), APPLY(OffsetRestore(12, v))) \
    X(Offset13, INTEGER, WHEN(13 < channelCount_, ChannelOffset(13)), APPLY(OffsetRestore(13, v))) \
    X(Offset14, INTEGER, WHEN(14 < channelCount_, ChannelOffset(14)), APPLY(OffsetRestore(14, v))) \
    X(Offset15, INTEGER, WHEN(15 < channelCount_, ChannelOffset(15)), APPLY(OffsetRestore(15, v))) \
    X(Offset16, INTEGER, WHEN(16 < channelCount_, ChannelOffset(16)), APPLY(OffsetRestore(16, v))) \
    X(Offset17, INTEGER, WHEN(17 < channelCount_, ChannelOffset(17)), APPLY(OffsetRestore(17, v))) \
    X(Offset18, INTEGER, WHEN(18 < channelCount_, ChannelOffset(18)), APPLY(OffsetRestore(18, v))) \
    X(Offset19, INTEGER, WHEN(19 < channelCount_, ChannelOffset(19)), APPLY(OffsetRestore(19, v))) \
    X(DelayClamp0, INTEGER, WHEN(DelayValue(true, 0) >= 0, DelayValue(true, 0)), APPLY(DelayValueSet(true, 0, v))) \
    X(DelayClamp1, INTEGER, WHEN(DelayValue(true, 1) >= 0, DelayValue(true, 1)), APPLY(DelayValueSet(true, 1, v))) \
    X(DelayClamp2, INTEGER, WHEN(DelayValue(true, 2) >= 0, DelayValue(true, 2)), APPLY(DelayValueSet(true, 2, v))) \
    X(DelayClamp3, INTEGER, WHEN(DelayValue(true, 3) >= 0, DelayValue(true, 3)), APPLY(DelayValueSet(true, 3, v))) \
    X(DelayClamp4, INTEGER, WHEN(DelayValue(true, 4) >= 0, DelayValue(true, 4)), APPLY(DelayValueSet(true, 4, v))) \
    X(DelayClamp5, INTEGER, WHEN(DelayValue(true, 5) >= 0, DelayValue(true, 5)), APPLY(DelayValueSet(true, 5, v))) \
    X(DelayClamp6, INTEGER, WHEN(DelayValue(true, 6) >= 0, DelayValue(true, 6)), APPLY(DelayValueSet(true, 6, v))) \
    X(DelayClamp7, INTEGER, WHEN(DelayValue(true, 7) >= 0, DelayValue(true, 7)), APPLY(DelayValueSet(true, 7, v))) \
    X(DelayClamp8, INTEGER, WHEN(DelayValue(true, 8) >= 0, DelayValue(true, 8)), APPLY(DelayValueSet(true, 8, v))) \
    X(DelayClamp9, INTEGER, WHEN(DelayValue(true, 9) >= 0, DelayValue(true, 9)), APPLY(DelayValueSet(true, 9, v))) \
    X(DelayClamp10, INTEGER, WHEN(DelayValue(true, 10) >= 0, DelayValue(true, 10)), APPLY(DelayValueSet(true, 10, v))) \
    X(DelayClamp11, INTEGER, WHEN(DelayValue(true, 11) >= 0, DelayValue(true, 11)), APPLY(DelayValueSet(true, 11, v))) \
    X(DelayClamp12, INTEGER, WHEN(DelayValue(true, 12) >= 0, DelayValue(true, 12)), APPLY(DelayValueSet(true, 12, v))) \
    X(DelayClamp13, INTEGER, WHEN(DelayValue(true, 13) >= 0, DelayValue(true, 13)), APPLY(DelayValueSet(true, 13, v))) \
    X(DelayClamp14, INTEGER, WHEN(DelayValue(true, 14) >= 0, DelayValue(true, 14)), APPLY(DelayValueSet(true, 14, v))) \
    X(DelayClamp15, INTEGER, WHEN(DelayValue(true, 15) >= 0, DelayValue(true, 15)), APPLY(DelayValueSet(true, 15, v))) \
    X(DelaySample0, INTEGER, WHEN(DelayValue(false, 0) >= 0, DelayValue(false, 0)), APPLY(DelayValueSet(false, 0, v))) \
    X(DelaySample1, INTEGER, WHEN(DelayValue(false, 1) >= 0, DelayValue(false, 1)), APPLY(DelayValueSet(false, 1, v))) \
    X(DelaySample2, INTEGER, WHEN(DelayValue(false, 2) >= 0, DelayValue(false, 2)), APPLY(DelayValueSet(false, 2, v))) \
    X(DelaySample3, INTEGER, WHEN(DelayValue(false, 3) >= 0, DelayValue(false, 3)), APPLY(DelayValueSet(false, 3, v))) \
    X(DelaySample4, INTEGER, WHEN(DelayValue(false, 4) >= 0, DelayValue(false, 4)), APPLY(DelayValueSet(false, 4, v))) \
    X(DelaySample5, INTEGER, WHEN(DelayValue(false, 5) >= 0, DelayValue(false, 5)), APPLY(DelayValueSet(false, 5, v))) \
    X(DelaySample6, INTEGER, WHEN(DelayValue(false, 6) >= 0, DelayValue(false, 6)), APPLY(DelayValueSet(false, 6, v))) \
    X(DelaySample7, INTEGER, WHEN(DelayValue(false, 7) >= 0, DelayValue(false, 7)), APPLY(DelayValueSet(false, 7, v))) \
    X(DelaySample8, INTEGER, WHEN(DelayValue(false, 8) >= 0, DelayValue(false, 8)), APPLY(DelayValueSet(false, 8, v))) \
    X(DelaySample9, INTEGER, WHEN(DelayValue(false, 9) >= 0, DelayValue(false, 9)), APPLY(DelayValueSet(false, 9, v))) \
    X(DelaySample10, INTEGER, WHEN(DelayValue(false, 10) >= 0, DelayValue(false, 10)), APPLY(DelayValueSet(false, 10, v))) \
    X(DelaySample11, INTEGER, WHEN(DelayValue(false, 11) >= 0, DelayValue(false, 11)), APPLY(DelayValueSet(false, 11, v))) \
    X(DelaySample12, INTEGER, WHEN(DelayValue(false, 12) >= 0, DelayValue(false, 12)), APPLY(DelayValueSet(false, 12, v))) \
    X(DelaySample13, INTEGER, WHEN(DelayValue(false, 13) >= 0, DelayValue(false, 13)), APPLY(DelayValueSet(false, 13, v))) \
    X(DelaySample14, INTEGER, WHEN(DelayValue(false, 14) >= 0, DelayValue(false, 14)), APPLY(DelayValueSet(false, 14, v))) \
    X(DelaySample15, INTEGER, WHEN(DelayValue(false, 15) >= 0, DelayValue(false, 15)), APPLY(DelayValueSet(false, 15, v))) \
    X(CameraID, INTEGER, NEVER, NONE) \

// clang-format on
