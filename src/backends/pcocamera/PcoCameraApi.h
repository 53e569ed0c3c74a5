/*
 * Declares the C interface between the program and the SC2 camera library: number types, error
 * codes, records and entry points. One macro list describes the entry points, and it is expanded
 * here into prototypes and by the driver classes into storage, operations and traced calls. A
 * record starts with a size word and is padded to a fixed length, which the assertion at the end
 * checks for C++ users. The list names C++ trace helpers, but the prototypes drop those parts, so
 * the header can also be read as C.
 */
#pragma once
// The PCO SC2 camera library ("SC2_Cam.dll") as ZYRA uses it: the records
// with their size words, the error-code layout, and the 99 entry points in
// the order the wrapper resolves them. Both the PCO camera back-end and the
// simulated library include this header. Record fields beyond those the
// back-end reads are reserved space of the library.
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
// On 32-bit Windows a stdcall function removes its own arguments from the stack, so a call with
// another convention would leave the stack wrong. 64-bit Windows has one ordinary convention and
// needs no keyword, so the macro is empty there and on other systems.
#define ZYRA_SC2_CALL __stdcall
#else
#define ZYRA_SC2_CALL
#endif

#ifndef ZYRA_SC2_API
#define ZYRA_SC2_API
#endif

// Unsigned, 0 to 65535. The size words have this type, and the largest record, Sc2Image with 2244
// bytes, fits easily.
typedef uint16_t sc2_word;
// Signed because it carries temperatures, which can lie below zero.
typedef int16_t sc2_short;
// Used where 16 bits are too few, such as pixel rates in Hz: 10000000 is far above 65535.
typedef uint32_t sc2_dword;
// Every entry point answers 0 or an error code in the layout below.
typedef int32_t sc2_code;
// An open camera.
typedef void* sc2_handle;
// A buffer's event: on Windows an event HANDLE; elsewhere the file
// descriptor (cast to the pointer) of a non-blocking eventfd that is readable
// while the event is set. Manual reset: it stays set until reset, which
// reading the descriptor empty does, and PCO_AddBufferEx clears it.
typedef void* sc2_event;

// Error codes: bit 31 error, bit 30 warning, bit 29 a common code (index
// into the common table whatever the layer), bits 16 to 23 the device, bits
// 12 to 15 the layer, the low 12 bits the index into the layer's table.
enum {
    // The cast turns the bit pattern into the lowest 32-bit integer, so a code with this bit is
    // negative. The parts are combined by OR: SC2_ERROR, SC2_DEVICE_SDKDLL, SC2_LAYER_SDKDLL and
    // index 1 give 0x800A3001, which is SC2_ERROR_SDKDLL_WRONGSIZE.
    SC2_ERROR = (int32_t)0x80000000,
    // A warning can carry the error bit too: SC2_WARNING_FIRMWARE_ALREADY_OFF is 0xC0001002, with
    // bits 31 and 30 both set. The sign alone therefore does not separate warnings from errors;
    // this bit has to be tested first.
    SC2_WARNING = 0x40000000,
    // Codes with this bit still name a layer. 0xA00A3001 is error, common, device 0x000A0000,
    // layer 0x3000 and index 1, and the index belongs to the common table, so it differs in
    // meaning from 0x800A3001.
    SC2_COMMON = 0x20000000,
    // Layers are numbers in a four-bit field, not separate flags: 0x3000 contains the bits of
    // 0x1000 and 0x2000. Mask with 0xF000 and compare the result.
    SC2_LAYER_FIRMWARE = 0x1000,
    SC2_LAYER_DRIVER = 0x2000,
    SC2_LAYER_SDKDLL = 0x3000,
    SC2_LAYER_APPLICATION = 0x4000,
    // Devices are also field values, in bits 16 to 23. Mask with 0x00FF0000 before comparing,
    // since 0x000B0000 contains the bits of 0x000A0000.
    SC2_DEVICE_SDKDLL = 0x000A0000,
    SC2_DEVICE_DRIVER = 0x000B0000,
    // The two firmware errors carry this device: 0x80031001 is error, device 0x00030000, layer
    // 0x1000 and index 1.
    SC2_DEVICE_MAIN_UP = 0x00030000,
};

// The codes the library answers, in increasing value as signed numbers.
#define ZYRA_SC2_CODES(X)                                                                 \
    X(SC2_ERROR_FIRMWARE_TIMEOUT, (int32_t)0x80031001)  /* the head did not answer */      \
    X(SC2_ERROR_FIRMWARE_VALUE, (int32_t)0x80031002)    /* a value the head refuses */     \
    X(SC2_ERROR_SDKDLL_WRONGSIZE, (int32_t)0x800A3001)  /* a record's size word */         \
    X(SC2_ERROR_SDKDLL_BUFFER, (int32_t)0x800A3002)     /* no such buffer */               \
    X(SC2_ERROR_SDKDLL_NOTARMED, (int32_t)0x800A3003)   /* recording before arming */      \
    X(SC2_ERROR_SDKDLL_RECORDING, (int32_t)0x800A3004)  /* not while recording */          \
    X(SC2_ERROR_DRIVER_NOCAMERA, (int32_t)0x800B2001)   /* no camera of that number */     \
    X(SC2_ERROR_DRIVER_IOFAILURE, (int32_t)0x800B2002)  /* a transfer failed */            \
    X(SC2_ERROR_DRIVER_INUSE, (int32_t)0x800B2003)      /* the camera is open already */   \
    X(SC2_ERROR_COMMON_PARAMETER, (int32_t)0xA00A3001)  /* an argument out of range */     \
    X(SC2_ERROR_COMMON_HANDLE, (int32_t)0xA00A3002)     /* no open camera */               \
    X(SC2_ERROR_COMMON_MEMORY, (int32_t)0xA00A3003)     /* memory short */                 \
    X(SC2_WARNING_FIRMWARE_ALREADY_OFF, (int32_t)0xC0001002)                               \
    X(SC2_NOERROR, 0)

// Takes one row of the code list and makes an enumerator of it; another macro passed to
// ZYRA_SC2_CODES can build something else, such as a table, from the same rows.
#define ZYRA_SC2_CODE(name, code) name = code,
// The warning is an enumerator beside the errors, and it is not zero. A caller that compares with
// SC2_NOERROR, as the driver's camera scan does, therefore treats a warning as a failure.
enum Sc2Code { ZYRA_SC2_CODES(ZYRA_SC2_CODE) };
#undef ZYRA_SC2_CODE

// The application layer's code for a frame that never came.
enum { SC2_APPLICATION_TIMEOUT = (int32_t)0xA0004005 };

// Size words the caller sets before a record is read or written.
enum {
    // These numbers are used three times: as size words, as record lengths through the reserved
    // arrays, and divided by 4 as word counts in the trace fields. A new value therefore has to be
    // a multiple of 4, and the trace record sizes written as plain numbers in the entry point list
    // have to follow it.
    SC2_GENERAL_SIZE = 1460,
    SC2_CAMERA_TYPE_SIZE = 1364,
    // Contains a whole description of 436 bytes, so a longer description needs a longer sensor
    // record as well.
    SC2_SENSOR_SIZE = 552,
    SC2_DESCRIPTION_SIZE = 436,
    SC2_TIMING_SIZE = 1140,
    SC2_STORAGE_SIZE = 188,
    SC2_RECORDING_SIZE = 100,
    // The largest of the records; its trace record is 2288 bytes long.
    SC2_IMAGE_SIZE = 2244,
    SC2_SEGMENT_SIZE = 108,
    SC2_OPEN_SIZE = 84,
    // The call numbers run from 1 to 100 with 7 left out, which makes 99. It has to follow the
    // list when an entry point is added or removed.
    SC2_ENTRY_POINT_COUNT = 99,
    // Valid camera numbers are 0 to 63. The driver sizes its handle and number arrays with this
    // value, so its scan cannot write past them.
    SC2_CAMERA_NUMBERS = 64,
};

// Description bits.
enum {
    // A mask for one bit of wSensorType: test it with AND, since other bits may be set beside it.
    SC2_SENSOR_COLOR = 0x0001,            // wSensorType
    SC2_CAPS_NOISE_FILTER = 0x00000001,   // dwGeneralCaps
    // Belongs to the first of the two status results of PCO_GetBufferStatus, not to the driver
    // status beside it.
    SC2_BUFFER_EVENT_SET = 0x8000,        // PCO_GetBufferStatus, library status
};

// The named fields take 20 bytes: four words, then three double words from offset 8. The record
// also appears inside Sc2General, so a change of its length moves the fields after it there.
typedef struct Sc2CameraType {
    sc2_word wSize;
    sc2_word wCamType;
    sc2_word wCamSubType;
    sc2_word wInterfaceType;
    sc2_dword dwSerialNumber;
    sc2_dword dwHWVersion;
    sc2_dword dwFWVersion;
    // Pads the record from 20 to 1364 bytes. A field added before it has to be taken off this
    // array, so the 20 grows by the field's size.
    uint8_t reserved[SC2_CAMERA_TYPE_SIZE - 20];
} Sc2CameraType;

// Its size word covers the nested camera type too. The named part ends at 1386: 4 bytes, 1364 for
// the nested record, three double words and three shorts.
typedef struct Sc2General {
    sc2_word wSize;
    // Fills offsets 2 and 3 so that the nested record, which needs 4-byte alignment, starts at
    // offset 4 without hidden padding.
    sc2_word wReserved;
    // Brings a size word of its own at offset 4, separate from the outer one at offset 0: 1364
    // against 1460.
    Sc2CameraType strCamType;
    sc2_dword dwCamHealthWarnings;
    sc2_dword dwCamHealthErrors;
    sc2_dword dwCamHealthStatus;
    // The three readings are signed and stand in the order of the results of PCO_GetTemperature.
    sc2_short sCCDTemperature;
    sc2_short sCamTemperature;
    sc2_short sPowerSupplyTemperature;
    // Starts at 1386, which is not a multiple of 4; a byte array needs no alignment, so no gap
    // appears, and 74 bytes bring the record to 1460.
    uint8_t reserved[SC2_GENERAL_SIZE - 1386];
} Sc2General;

// Tells what the camera can do, while Sc2Sensor holds what is set. The named fields fill exactly
// 84 bytes: 14 words, four rates, four factors and the limits and switches after them, ordered so
// that the double words fall on multiples of 4.
typedef struct Sc2Description {
    sc2_word wSize;
    sc2_word wSensorType;           // SC2_SENSOR_COLOR
    sc2_word wMaxHorzResStd;
    sc2_word wMaxVertResStd;
    sc2_word wMaxHorzResExt;
    sc2_word wMaxVertResExt;
    sc2_word wDynRes;               // bits per pixel
    sc2_word wMaxBinHorz;
    // With a maximum of 8 and a stepping of 0, the horizontal factors are 1, 2, 4 and 8.
    sc2_word wBinHorzStepping;      // 0: powers of two only
    sc2_word wMaxBinVert;
    sc2_word wBinVertStepping;
    sc2_word wRoiHorSteps;
    sc2_word wRoiVertSteps;
    sc2_word wNumADCs;
    // A full table has no closing 0, so a reader has to stop after four entries as well as at a 0:
    // {10000000, 40000000, 0, 0} holds two rates. PixelRateName relies on this length for its own
    // arrays.
    sc2_dword dwPixelRate[4];       // Hz, 0 ends the table
    // Whole numbers with two implied decimals: 46 means 0.46 electrons per count. As with the
    // rates, four used entries leave no closing 0.
    sc2_word wConvFact[4];          // 100 x electrons per count, 0 ends the table
    // The shortest exposure is in nanoseconds but the longest in milliseconds, so the two cannot
    // be compared directly. Convert in a wider type: 5000 ms are 5000000000 ns, more than 32 bits
    // hold.
    sc2_dword dwMinExposure;        // ns
    sc2_dword dwMaxExposure;        // ms
    sc2_dword dwMinExposureStep;    // ns
    // The cooling limits are signed because set points below zero are normal for a cooled sensor.
    sc2_short sMinCoolSet;          // degrees Celsius
    sc2_short sMaxCoolSet;
    sc2_short sDefaultCoolSet;
    sc2_word wPowerDownMode;
    // A bit set, to be tested with AND against SC2_CAPS_NOISE_FILTER, unlike the three
    // availability words after it, which are plain zero or non-zero values.
    sc2_dword dwGeneralCaps;        // SC2_CAPS_NOISE_FILTER
    sc2_word wDoubleImage;          // non-zero: available
    sc2_word wIRSensitivity;
    sc2_word wOffsetRegulation;
    // Brings the named part from 82 to 84 bytes, the number the reserved array below subtracts.
    sc2_word wReserved;
    uint8_t reserved[SC2_DESCRIPTION_SIZE - 84];
} Sc2Description;

// Starts with a copy of the description at offset 4, and the current settings follow from offset
// 440. PCO_SetSensorStruct takes the same record as PCO_GetSensorStruct, so one can be read,
// changed and written back.
typedef struct Sc2Sensor {
    sc2_word wSize;
    sc2_word wReserved;
    Sc2Description strDescription;
    sc2_word wSensorFormat;
    // The corners stand in the order PCO_GetROI and PCO_SetROI use: x0, y0, x1, y1.
    sc2_word wRoiX0, wRoiY0, wRoiX1, wRoiY1;
    sc2_word wBinHorz, wBinVert;
    sc2_word wADCOperation;
    // Eight words follow the description, which puts this at offset 456, a multiple of 4. An odd
    // number of words added before it would open a gap and break the size assertion.
    sc2_dword dwPixelRate;
    sc2_word wConvFact;
    sc2_word wDoubleImage;
    sc2_word wIR;
    // Signed like the limits sMinCoolSet and sMaxCoolSet in the description.
    sc2_short sCoolSet;
    sc2_word wOffsetRegulation;
    sc2_word wNoiseFilterMode;
    // The named part ends at 472, so 80 bytes complete the 552.
    uint8_t reserved[SC2_SENSOR_SIZE - 472];
} Sc2Sensor;

// A delay and an exposure are each a number plus a time base, so a number means nothing without
// its base. PCO_SetDelayExposureTime hands over the same four values.
typedef struct Sc2Timing {
    sc2_word wSize;
    sc2_word wTimeBaseDelay;
    sc2_word wTimeBaseExposure;
    sc2_word wTriggerMode;
    // The four words before it take 8 bytes, so both double words are aligned without a filler,
    // and the named part ends at 16.
    sc2_dword dwDelay;
    sc2_dword dwExposure;
    uint8_t reserved[SC2_TIMING_SIZE - 16];
} Sc2Timing;

// Six named fields in 12 bytes, and 176 reserved bytes up to 188.
typedef struct Sc2Storage {
    sc2_word wSize;
    // Keeps the double word after it at offset 4.
    sc2_word wReserved;
    sc2_dword dwRamSizePages;
    sc2_word wPageSize;
    sc2_word wActiveRamSegment;
    uint8_t reserved[SC2_STORAGE_SIZE - 12];
} Sc2Storage;

// Eight words and no double word, so the record needs only 2-byte alignment. Its length of 100 is
// still a multiple of 4, as the trace needs: it is copied there as 25 words.
typedef struct Sc2Recording {
    sc2_word wSize;
    sc2_word wStorageMode;      // 0 recorder, 1 FIFO buffer
    // Tells how the recorder mode of wStorageMode treats its memory; 0 and 1 here are separate
    // choices from the 0 and 1 of that field.
    sc2_word wRecSubmode;       // 0 sequence, 1 ring buffer
    sc2_word wRecState;
    sc2_word wAcquMode;
    sc2_word wAcquEnableStatus;
    sc2_word wTimeStampMode;
    sc2_word wReserved;
    uint8_t reserved[SC2_RECORDING_SIZE - 16];
} Sc2Recording;

// Apart from the size word and its filler, the back-end reads nothing from this record; 2240 bytes
// are reserved. It still has to have its full length, because PCO_GetImageStruct is handed a
// pointer to it.
typedef struct Sc2Image {
    sc2_word wSize;
    sc2_word wReserved;
    uint8_t reserved[SC2_IMAGE_SIZE - 4];
} Sc2Image;

// Five words and a filler come before the counts, which puts dwValidImageCount at offset 12 and
// the end of the named part at 20.
typedef struct Sc2Segment {
    sc2_word wSize;
    sc2_word wXRes, wYRes, wBinHorz, wBinVert;
    sc2_word wReserved;
    // This and the maximum after it are the pair PCO_GetNumberOfImagesInSegment returns, in the
    // same order.
    sc2_dword dwValidImageCount;
    sc2_dword dwMaxImageCount;
    uint8_t reserved[SC2_SEGMENT_SIZE - 20];
} Sc2Segment;

// Input of PCO_OpenCameraEx, which takes the camera number inside this record; PCO_OpenCamera
// takes it as a plain argument.
typedef struct Sc2Open {
    sc2_word wSize;
    sc2_word wInterfaceType;
    sc2_word wCameraNumber;
    sc2_word wReserved;
    // 8 named bytes and 76 reserved ones make 84, or 21 words in the trace.
    uint8_t reserved[SC2_OPEN_SIZE - 8];
} Sc2Open;

// The entry points in resolution order (drivers/EntryPoints.h):
// X(name, trace call number, trace record size, policy, (parameters),
//   (arguments), (trace fields)). Call number 7 is not used. Every wrapper
// operation answers the library's code unchanged (RAW); the records carry
// a structure's bytes, and a record's tail past its fields is reserved.
// clang-format off
#define ZYRA_SC2_R(n) TraceReserved<n>
// X is called once per entry point, and the parentheses around parameters, arguments and trace
// fields keep their commas inside one macro argument. Since call number 7 is skipped, a call's
// place in the list is its number up to 6 and one less from 8 on: call 8 is the seventh row. The
// trace size has to follow the fields: PCO_GetGeneral and PCO_GetCameraType differ by 96 bytes,
// 1504 against 1408, just as their records do, 1460 against 1364. The helper macros may be defined
// below, as they are looked up on expansion.
#define ZYRA_SC2_ENTRY_POINTS(X)                                                                            \
    X(PCO_GetGeneral, 1, 1504, RAW, (sc2_handle camera, Sc2General* general), (camera, general),            \
      (TraceAddress(camera), TraceWords<SC2_GENERAL_SIZE / 4>(general), ZYRA_SC2_R(12)))                    \
    X(PCO_GetCameraType, 2, 1408, RAW, (sc2_handle camera, Sc2CameraType* type), (camera, type),            \
      (TraceAddress(camera), TraceWords<SC2_CAMERA_TYPE_SIZE / 4>(type), ZYRA_SC2_R(12)))                   \
    X(PCO_GetCameraHealthStatus, 3, 48, RAW,                                                                \
      (sc2_handle camera, sc2_dword* warnings, sc2_dword* errors, sc2_dword* status),                       \
      (camera, warnings, errors, status),                                                                   \
      (TraceAddress(camera), TraceOut(warnings), TraceOut(errors), TraceOut(status), ZYRA_SC2_R(4)))        \
    X(PCO_ResetSettingsToDefault, 4, 40, RAW, (sc2_handle camera), (camera),                                \
      (TraceAddress(camera), ZYRA_SC2_R(8)))                                                                \
    X(PCO_InitiateSelftestProcedure, 5, 40, RAW, (sc2_handle camera), (camera),                             \
      (TraceAddress(camera), ZYRA_SC2_R(8)))                                                                \
    X(PCO_GetTemperature, 6, 48, RAW,                                                                       \
      (sc2_handle camera, sc2_short* ccd, sc2_short* housing, sc2_short* power),                            \
      (camera, ccd, housing, power),                                                                        \
      (TraceAddress(camera), TraceOut(ccd), TraceOut(housing), TraceOut(power), ZYRA_SC2_R(4)))             \
    X(PCO_GetSensorStruct, 8, 592, RAW, (sc2_handle camera, Sc2Sensor* sensor), (camera, sensor),           \
      (TraceAddress(camera), TraceWords<SC2_SENSOR_SIZE / 4>(sensor), ZYRA_SC2_R(8)))                       \
    X(PCO_SetSensorStruct, 9, 592, RAW, (sc2_handle camera, Sc2Sensor* sensor), (camera, sensor),           \
      (TraceAddress(camera), TraceWords<SC2_SENSOR_SIZE / 4>(sensor), ZYRA_SC2_R(8)))                       \
    X(PCO_GetCameraDescription, 10, 480, RAW, (sc2_handle camera, Sc2Description* description),             \
      (camera, description),                                                                                \
      (TraceAddress(camera), TraceWords<SC2_DESCRIPTION_SIZE / 4>(description), ZYRA_SC2_R(12)))            \
    ZYRA_SC2_GET_SET(X, 11, SensorFormat, sc2_word, format)                                                 \
    X(PCO_GetSizes, 13, 56, RAW,                                                                            \
      (sc2_handle camera, sc2_word* width, sc2_word* height, sc2_word* widthMaximum, sc2_word* heightMaximum), \
      (camera, width, height, widthMaximum, heightMaximum),                                                 \
      (TraceAddress(camera), TraceOut(width), TraceOut(height), TraceOut(widthMaximum),                     \
       TraceOut(heightMaximum), ZYRA_SC2_R(8)))                                                             \
    X(PCO_GetROI, 14, 56, RAW,                                                                              \
      (sc2_handle camera, sc2_word* x0, sc2_word* y0, sc2_word* x1, sc2_word* y1), (camera, x0, y0, x1, y1), \
      (TraceAddress(camera), TraceOut(x0), TraceOut(y0), TraceOut(x1), TraceOut(y1), ZYRA_SC2_R(8)))        \
    X(PCO_SetROI, 15, 56, RAW,                                                                              \
      (sc2_handle camera, sc2_word x0, sc2_word y0, sc2_word x1, sc2_word y1), (camera, x0, y0, x1, y1),    \
      (TraceAddress(camera), x0, y0, x1, y1, ZYRA_SC2_R(8)))                                                \
    X(PCO_GetBinning, 16, 48, RAW, (sc2_handle camera, sc2_word* horizontal, sc2_word* vertical),           \
      (camera, horizontal, vertical),                                                                       \
      (TraceAddress(camera), TraceOut(horizontal), TraceOut(vertical), ZYRA_SC2_R(8)))                      \
    X(PCO_SetBinning, 17, 48, RAW, (sc2_handle camera, sc2_word horizontal, sc2_word vertical),             \
      (camera, horizontal, vertical), (TraceAddress(camera), horizontal, vertical, ZYRA_SC2_R(8)))          \
    ZYRA_SC2_GET_SET(X, 18, PixelRate, sc2_dword, rate)                                                     \
    ZYRA_SC2_GET_SET(X, 20, ConversionFactor, sc2_word, factor)                                             \
    ZYRA_SC2_GET_SET(X, 22, DoubleImageMode, sc2_word, mode)                                                \
    ZYRA_SC2_GET_SET(X, 24, ADCOperation, sc2_word, operation)                                              \
    ZYRA_SC2_GET_SET(X, 26, IRSensitivity, sc2_word, on)                                                    \
    ZYRA_SC2_GET_SET(X, 28, CoolingSetpointTemperature, sc2_short, degrees)                                 \
    ZYRA_SC2_GET_SET(X, 30, OffsetMode, sc2_word, mode)                                                     \
    ZYRA_SC2_GET_SET(X, 32, NoiseFilterMode, sc2_word, mode)                                                \
    X(PCO_GetTimingStruct, 34, 1184, RAW, (sc2_handle camera, Sc2Timing* timing), (camera, timing),         \
      (TraceAddress(camera), TraceWords<SC2_TIMING_SIZE / 4>(timing), ZYRA_SC2_R(12)))                      \
    X(PCO_SetTimingStruct, 35, 1184, RAW, (sc2_handle camera, Sc2Timing* timing), (camera, timing),         \
      (TraceAddress(camera), TraceWords<SC2_TIMING_SIZE / 4>(timing), ZYRA_SC2_R(12)))                      \
    X(PCO_GetDelayExposureTime, 36, 56, RAW,                                                                \
      (sc2_handle camera, sc2_dword* delay, sc2_dword* exposure, sc2_word* delayBase, sc2_word* exposureBase), \
      (camera, delay, exposure, delayBase, exposureBase),                                                   \
      (TraceAddress(camera), TraceOut(delay), TraceOut(exposure), TraceOut(delayBase), TraceOut(exposureBase), \
       ZYRA_SC2_R(8)))                                                                                      \
    X(PCO_SetDelayExposureTime, 37, 56, RAW,                                                                \
      (sc2_handle camera, sc2_dword delay, sc2_dword exposure, sc2_word delayBase, sc2_word exposureBase),  \
      (camera, delay, exposure, delayBase, exposureBase),                                                   \
      (TraceAddress(camera), delay, exposure, delayBase, exposureBase, ZYRA_SC2_R(8)))                      \
    X(PCO_GetDelayExposureTimeTable, 38, 56, RAW,                                                           \
      (sc2_handle camera, sc2_dword* delays, sc2_dword* exposures, sc2_word* delayBase, sc2_word* exposureBase, \
       sc2_word count),                                                                                     \
      (camera, delays, exposures, delayBase, exposureBase, count),                                          \
      (TraceAddress(camera), TraceAddress(delays), TraceAddress(exposures), TraceOut(delayBase),            \
       TraceOut(exposureBase), count, ZYRA_SC2_R(4)))                                                       \
    X(PCO_SetDelayExposureTimeTable, 39, 56, RAW,                                                           \
      (sc2_handle camera, sc2_dword* delays, sc2_dword* exposures, sc2_word delayBase, sc2_word exposureBase, \
       sc2_word count),                                                                                     \
      (camera, delays, exposures, delayBase, exposureBase, count),                                          \
      (TraceAddress(camera), TraceAddress(delays), TraceAddress(exposures), delayBase, exposureBase, count,  \
       ZYRA_SC2_R(4)))                                                                                      \
    ZYRA_SC2_GET_SET(X, 40, TriggerMode, sc2_word, mode)                                                    \
    ZYRA_SC2_GET(X, 42, PCO_ForceTrigger, sc2_word, triggered)                                              \
    ZYRA_SC2_GET(X, 43, PCO_GetCameraBusyStatus, sc2_word, busy)                                            \
    ZYRA_SC2_GET_SET(X, 44, PowerDownMode, sc2_word, mode)                                                  \
    ZYRA_SC2_GET_SET(X, 46, UserPowerDownTime, sc2_dword, milliseconds)                                     \
    ZYRA_SC2_GET(X, 48, PCO_GetExpTrigSignalStatus, sc2_word, status)                                       \
    X(PCO_GetCOCRuntime, 49, 48, RAW, (sc2_handle camera, sc2_dword* seconds, sc2_dword* nanoseconds),      \
      (camera, seconds, nanoseconds),                                                                       \
      (TraceAddress(camera), TraceOut(seconds), TraceOut(nanoseconds), ZYRA_SC2_R(8)))                      \
    X(PCO_GetFPSExposureMode, 50, 48, RAW, (sc2_handle camera, sc2_word* mode, sc2_dword* exposure),        \
      (camera, mode, exposure), (TraceAddress(camera), TraceOut(mode), TraceOut(exposure), ZYRA_SC2_R(8)))  \
    X(PCO_SetFPSExposureMode, 51, 48, RAW, (sc2_handle camera, sc2_word mode, sc2_dword* exposure),         \
      (camera, mode, exposure), (TraceAddress(camera), mode, TraceOut(exposure), ZYRA_SC2_R(8)))            \
    X(PCO_GetStorageStruct, 52, 232, RAW, (sc2_handle camera, Sc2Storage* storage), (camera, storage),      \
      (TraceAddress(camera), TraceWords<SC2_STORAGE_SIZE / 4>(storage), ZYRA_SC2_R(12)))                    \
    X(PCO_SetStorageStruct, 53, 232, RAW, (sc2_handle camera, Sc2Storage* storage), (camera, storage),      \
      (TraceAddress(camera), TraceWords<SC2_STORAGE_SIZE / 4>(storage), ZYRA_SC2_R(12)))                    \
    X(PCO_GetCameraRamSize, 54, 48, RAW, (sc2_handle camera, sc2_dword* pages, sc2_word* pageSize),         \
      (camera, pages, pageSize), (TraceAddress(camera), TraceOut(pages), TraceOut(pageSize), ZYRA_SC2_R(8))) \
    X(PCO_GetCameraRamSegmentSize, 55, 40, RAW, (sc2_handle camera, sc2_dword* sizes), (camera, sizes),     \
      (TraceAddress(camera), TraceAddress(sizes), ZYRA_SC2_R(4)))                                           \
    X(PCO_SetCameraRamSegmentSize, 56, 40, RAW, (sc2_handle camera, sc2_dword* sizes), (camera, sizes),     \
      (TraceAddress(camera), TraceAddress(sizes), ZYRA_SC2_R(4)))                                           \
    X(PCO_ClearRamSegment, 57, 40, RAW, (sc2_handle camera), (camera), (TraceAddress(camera), ZYRA_SC2_R(8))) \
    ZYRA_SC2_GET_SET(X, 58, ActiveRamSegment, sc2_word, segment)                                            \
    X(PCO_GetRecordingStruct, 60, 144, RAW, (sc2_handle camera, Sc2Recording* recording), (camera, recording), \
      (TraceAddress(camera), TraceWords<SC2_RECORDING_SIZE / 4>(recording), ZYRA_SC2_R(12)))                \
    X(PCO_SetRecordingStruct, 61, 144, RAW, (sc2_handle camera, Sc2Recording* recording), (camera, recording), \
      (TraceAddress(camera), TraceWords<SC2_RECORDING_SIZE / 4>(recording), ZYRA_SC2_R(12)))                \
    ZYRA_SC2_GET_SET(X, 62, StorageMode, sc2_word, mode)                                                    \
    ZYRA_SC2_GET_SET(X, 64, RecorderSubmode, sc2_word, mode)                                                \
    ZYRA_SC2_GET_SET(X, 66, RecordingState, sc2_word, state)                                                \
    X(PCO_ArmCamera, 68, 40, RAW, (sc2_handle camera), (camera), (TraceAddress(camera), ZYRA_SC2_R(8)))     \
    ZYRA_SC2_GET_SET(X, 69, AcquireMode, sc2_word, mode)                                                    \
    ZYRA_SC2_GET(X, 71, PCO_GetAcqEnblSignalStatus, sc2_word, status)                                       \
    X(PCO_SetDateTime, 72, 64, RAW,                                                                         \
      (sc2_handle camera, uint8_t day, uint8_t month, sc2_word year, sc2_word hour, uint8_t minute,         \
       uint8_t second),                                                                                     \
      (camera, day, month, year, hour, minute, second),                                                     \
      (TraceAddress(camera), day, month, year, hour, minute, second, ZYRA_SC2_R(8)))                        \
    ZYRA_SC2_GET_SET(X, 73, TimestampMode, sc2_word, mode)                                                  \
    X(PCO_GetRecordStopEvent, 75, 40, RAW, (sc2_handle camera, sc2_word* mode, sc2_dword* delay),           \
      (camera, mode, delay), (TraceAddress(camera), TraceOut(mode), TraceOut(delay)))                       \
    X(PCO_SetRecordStopEvent, 76, 40, RAW, (sc2_handle camera, sc2_word mode, sc2_dword delay),             \
      (camera, mode, delay), (TraceAddress(camera), mode, delay))                                           \
    X(PCO_StopRecord, 77, 48, RAW, (sc2_handle camera, sc2_word* reserved, sc2_dword* segment),             \
      (camera, reserved, segment),                                                                          \
      (TraceAddress(camera), TraceOut(reserved), TraceOut(segment), ZYRA_SC2_R(8)))                         \
    X(PCO_GetImageStruct, 78, 2288, RAW, (sc2_handle camera, Sc2Image* image), (camera, image),             \
      (TraceAddress(camera), TraceWords<SC2_IMAGE_SIZE / 4>(image), ZYRA_SC2_R(12)))                        \
    X(PCO_GetSegmentStruct, 79, 152, RAW, (sc2_handle camera, Sc2Segment* segment), (camera, segment),      \
      (TraceAddress(camera), TraceWords<SC2_SEGMENT_SIZE / 4>(segment), ZYRA_SC2_R(12)))                    \
    X(PCO_GetSegmentImageSettings, 80, 72, RAW,                                                             \
      (sc2_handle camera, sc2_word segment, sc2_word* width, sc2_word* height, sc2_word* binHorizontal,      \
       sc2_word* binVertical, sc2_word* x0, sc2_word* y0, sc2_word* x1, sc2_word* y1),                      \
      (camera, segment, width, height, binHorizontal, binVertical, x0, y0, x1, y1),                         \
      (TraceAddress(camera), segment, TraceOut(width), TraceOut(height), TraceOut(binHorizontal),           \
       TraceOut(binVertical), TraceOut(x0), TraceOut(y0), TraceOut(x1), TraceOut(y1), ZYRA_SC2_R(4)))       \
    X(PCO_GetNumberOfImagesInSegment, 81, 48, RAW,                                                          \
      (sc2_handle camera, sc2_word segment, sc2_dword* valid, sc2_dword* maximum),                          \
      (camera, segment, valid, maximum),                                                                    \
      (TraceAddress(camera), segment, TraceOut(valid), TraceOut(maximum), ZYRA_SC2_R(4)))                   \
    ZYRA_SC2_GET_SET(X, 82, BitAlignment, sc2_word, alignment)                                              \
    X(PCO_OpenCamera, 84, 40, RAW, (sc2_handle* camera, sc2_word number), (camera, number),                 \
      (TraceOutAddress(camera), number, ZYRA_SC2_R(4)))                                                     \
    X(PCO_OpenCameraEx, 85, 128, RAW, (sc2_handle* camera, Sc2Open* open), (camera, open),                  \
      (TraceOutAddress(camera), TraceWords<SC2_OPEN_SIZE / 4>(open), ZYRA_SC2_R(12)))                       \
    X(PCO_CloseCamera, 86, 40, RAW, (sc2_handle camera), (camera), (TraceAddress(camera), ZYRA_SC2_R(8)))   \
    X(PCO_AllocateBuffer, 87, 64, RAW,                                                                      \
      (sc2_handle camera, sc2_short* number, sc2_dword size, sc2_word** address, sc2_event* event),         \
      (camera, number, size, address, event),                                                               \
      (TraceAddress(camera), TraceOut(number), size, TraceOutAddress(address), TraceOutAddress(event),      \
       ZYRA_SC2_R(16)))                                                                                     \
    X(PCO_FreeBuffer, 88, 40, RAW, (sc2_handle camera, sc2_short number), (camera, number),                 \
      (TraceAddress(camera), number, ZYRA_SC2_R(4)))                                                        \
    X(PCO_AddBuffer, 89, 48, RAW, (sc2_handle camera, sc2_dword first, sc2_dword last, sc2_short number),   \
      (camera, first, last, number), (TraceAddress(camera), first, last, number, ZYRA_SC2_R(4)))            \
    X(PCO_AddBufferEx, 90, 64, RAW,                                                                         \
      (sc2_handle camera, sc2_dword first, sc2_dword last, sc2_short number, sc2_word width, sc2_word height, \
       sc2_word bits),                                                                                      \
      (camera, first, last, number, width, height, bits),                                                   \
      (TraceAddress(camera), first, last, number, width, height, bits, ZYRA_SC2_R(8)))                      \
    X(PCO_GetBufferStatus, 91, 48, RAW,                                                                     \
      (sc2_handle camera, sc2_short number, sc2_dword* libraryStatus, sc2_dword* driverStatus),             \
      (camera, number, libraryStatus, driverStatus),                                                        \
      (TraceAddress(camera), number, TraceOut(libraryStatus), TraceOut(driverStatus), ZYRA_SC2_R(4)))       \
    X(PCO_RemoveBuffer, 92, 40, RAW, (sc2_handle camera), (camera), (TraceAddress(camera), ZYRA_SC2_R(8)))  \
    X(PCO_CancelImages, 93, 40, RAW, (sc2_handle camera), (camera), (TraceAddress(camera), ZYRA_SC2_R(8)))  \
    X(PCO_GetImage, 94, 56, RAW,                                                                            \
      (sc2_handle camera, sc2_word segment, sc2_dword first, sc2_dword last, sc2_short number),             \
      (camera, segment, first, last, number),                                                               \
      (TraceAddress(camera), segment, first, last, number, ZYRA_SC2_R(8)))                                  \
    X(PCO_GetImageEx, 95, 64, RAW,                                                                          \
      (sc2_handle camera, sc2_word segment, sc2_dword first, sc2_dword last, sc2_short number, sc2_word width, \
       sc2_word height, sc2_word bits),                                                                     \
      (camera, segment, first, last, number, width, height, bits),                                          \
      (TraceAddress(camera), segment, first, last, number, width, height, bits, ZYRA_SC2_R(4)))             \
    ZYRA_SC2_GET(X, 96, PCO_GetPendingBuffer, int32_t, count)                                               \
    X(PCO_CheckDeviceAvailability, 97, 40, RAW, (sc2_handle camera, sc2_word number), (camera, number),     \
      (TraceAddress(camera), number, ZYRA_SC2_R(4)))                                                        \
    X(PCO_GetTransferParameter, 98, 48, RAW, (sc2_handle camera, void* buffer, int32_t length),             \
      (camera, buffer, length), (TraceAddress(camera), TraceAddress(buffer), length, ZYRA_SC2_R(8)))        \
    X(PCO_SetTransferParameter, 99, 48, RAW, (sc2_handle camera, void* buffer, int32_t length),             \
      (camera, buffer, length), (TraceAddress(camera), TraceAddress(buffer), length, ZYRA_SC2_R(8)))        \
    X(PCO_CamLinkSetImageParameters, 100, 48, RAW, (sc2_handle camera, sc2_word width, sc2_word height),    \
      (camera, width, height), (TraceAddress(camera), width, height, ZYRA_SC2_R(8)))
// A getter of one value at call number n and its setter at n + 1, both 40 bytes.
#define ZYRA_SC2_GET_SET(X, n, Name, Type, value)                                                           \
    ZYRA_SC2_GET(X, n, PCO_Get##Name, Type, value)                                                          \
    X(PCO_Set##Name, n + 1, 40, RAW, (sc2_handle camera, Type value), (camera, value),                      \
      (TraceAddress(camera), value, ZYRA_SC2_R(4)))
// Takes the full function name, so it also serves calls without a setter, such as
// PCO_ForceTrigger. ZYRA_SC2_GET_SET pastes the name first: SensorFormat with 11 gives
// PCO_GetSensorFormat at 11 and PCO_SetSensorFormat at 11 + 1. The getter traces what the pointer
// receives, the setter the value passed in.
#define ZYRA_SC2_GET(X, n, name, Type, value)                                                               \
    X(name, n, 40, RAW, (sc2_handle camera, Type* value), (camera, value),                                  \
      (TraceAddress(camera), TraceOut(value), ZYRA_SC2_R(4)))
// clang-format on

#ifdef __cplusplus
extern "C" {
#endif

// The trailing dots swallow the arguments and the trace fields, so the C++ templates named there
// do not reach a C translation unit. The parameters come with their parentheses: PCO_ArmCamera
// becomes a function taking (sc2_handle camera) and returning sc2_code.
#define ZYRA_SC2_DECLARE(name, call, size, policy, parameters, ...) \
    ZYRA_SC2_API sc2_code ZYRA_SC2_CALL name parameters;
// The declarations stand inside extern "C", so the names are not altered by C++ and match the
// plain names under which a DLL exports them. ZYRA_SC2_API comes first in each, letting an
// includer define its own linkage before this header.
ZYRA_SC2_ENTRY_POINTS(ZYRA_SC2_DECLARE)
#undef ZYRA_SC2_DECLARE

#ifdef __cplusplus
}
// Stops the build if a field is added or resized without adjusting the reserved array. Without it,
// a record shorter than its size word could be overrun when it is filled to the stated length, and
// the trace would read past its end. It stands in the C++ part because static_assert is not a
// plain keyword in older C.
static_assert(sizeof(Sc2CameraType) == SC2_CAMERA_TYPE_SIZE && sizeof(Sc2General) == SC2_GENERAL_SIZE &&
                  sizeof(Sc2Description) == SC2_DESCRIPTION_SIZE && sizeof(Sc2Sensor) == SC2_SENSOR_SIZE &&
                  sizeof(Sc2Timing) == SC2_TIMING_SIZE && sizeof(Sc2Storage) == SC2_STORAGE_SIZE &&
                  sizeof(Sc2Recording) == SC2_RECORDING_SIZE && sizeof(Sc2Image) == SC2_IMAGE_SIZE &&
                  sizeof(Sc2Segment) == SC2_SEGMENT_SIZE && sizeof(Sc2Open) == SC2_OPEN_SIZE,
              "the records have the sizes their size words name");
#endif
