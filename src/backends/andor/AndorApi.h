/*
 * Generates the C interface to the camera driver from two X-macro tables, one of return codes and
 * one of entry points, and adds the capability record, its bits and the argument values. A caller
 * runs Initialize first, reads GetCapabilities, tests the masks it answers, and then passes the
 * matching argument values to the Set calls before StartAcquisition. Masks and argument values are
 * separate numberings, so a bit has to be translated before it is used as an argument. Everything
 * sits in plain enums, typedefs and extern "C" prototypes, which lets C and C++ code share one
 * binary layout.
 */
#pragma once
// The Andor driver library as ZYRA uses it: the entry points resolved by name,
// their argument types, the codes they answer and the capability bits read.
// Both the Andor back-end and the simulated library include this header.
#include <stdint.h>

// The library is built with stdcall on 32-bit Windows; elsewhere the
// platform's one convention applies.
#if defined(_WIN32) && !defined(_WIN64)
#define ZYRA_ANDOR_CALL __stdcall
#else
#define ZYRA_ANDOR_CALL
#endif

// A library that defines the entry points sets this to export them.
#ifndef ZYRA_ANDOR_API
#define ZYRA_ANDOR_API
#endif

// The width is fixed at 32 bits because the driver writes through pointers to this type, as in
// GetDetector and GetAcquiredData. A plain long is 8 bytes on 64-bit Linux, so the driver would
// fill only half of it, and a pixel buffer would be stepped through at the wrong stride.
typedef int32_t andor_i32;
// Used for masks, version words and the size argument of the image calls. That size counts pixels,
// not bytes: a 512 x 512 image passes 262144, while its buffer of andor_i32 takes 1048576 bytes.
typedef uint32_t andor_u32;
// Every entry point answers one of the codes below.
typedef uint32_t andor_code;

// Return codes, in increasing value: X(name, code). Several double as values of
// GetStatus's status and as the temperature states of GetTemperature.
#define ZYRA_ANDOR_CODES(X)                                                                                  \
    X(DRV_ERROR_CODES, 20001)                                                                                \
    X(DRV_SUCCESS, 20002)                                                                                    \
    X(DRV_VXDNOTINSTALLED, 20003)                                                                            \
    X(DRV_ERROR_SCAN, 20004)                                                                                 \
    X(DRV_ERROR_CHECK_SUM, 20005)                                                                            \
    X(DRV_ERROR_FILELOAD, 20006)                                                                             \
    X(DRV_UNKNOWN_FUNCTION, 20007)                                                                           \
    X(DRV_ERROR_VXD_INIT, 20008)                                                                             \
    X(DRV_ERROR_ADDRESS, 20009)                                                                              \
    X(DRV_ERROR_PAGELOCK, 20010)                                                                             \
    X(DRV_ERROR_PAGEUNLOCK, 20011)                                                                           \
    X(DRV_ERROR_BOARDTEST, 20012)                                                                            \
    X(DRV_ERROR_ACK, 20013)                                                                                  \
    X(DRV_ERROR_UP_FIFO, 20014)                                                                              \
    X(DRV_ERROR_PATTERN, 20015)                                                                              \
    X(DRV_ACQUISITION_ERRORS, 20017)                                                                         \
    X(DRV_ACQ_BUFFER, 20018)                                                                                 \
    X(DRV_ACQ_DOWNFIFO_FULL, 20019)                                                                          \
    X(DRV_PROC_UNKONWN_INSTRUCTION, 20020)                                                                   \
    X(DRV_ILLEGAL_OP_CODE, 20021)                                                                            \
    X(DRV_KINETIC_TIME_NOT_MET, 20022)                                                                       \
    X(DRV_ACCUM_TIME_NOT_MET, 20023)                                                                         \
    X(DRV_NO_NEW_DATA, 20024)                                                                                \
    X(DRV_SPOOLERROR, 20026)                                                                                 \
    X(DRV_SPOOLSETUPERROR, 20027)                                                                            \
    X(DRV_FILESIZELIMITERROR, 20028)                                                                         \
    X(DRV_TEMPERATURE_CODES, 20033)                                                                          \
    X(DRV_TEMPERATURE_OFF, 20034)                                                                            \
    X(DRV_TEMPERATURE_NOT_STABILIZED, 20035)                                                                 \
    X(DRV_TEMPERATURE_STABILIZED, 20036)                                                                     \
    X(DRV_TEMPERATURE_NOT_REACHED, 20037)                                                                    \
    X(DRV_TEMPERATURE_OUT_RANGE, 20038)                                                                      \
    X(DRV_TEMPERATURE_NOT_SUPPORTED, 20039)                                                                  \
    X(DRV_TEMPERATURE_DRIFT, 20040)                                                                          \
    X(DRV_GENERAL_ERRORS, 20049)                                                                             \
    X(DRV_INVALID_AUX, 20050)                                                                                \
    X(DRV_COF_NOTLOADED, 20051)                                                                              \
    X(DRV_FPGAPROG, 20052)                                                                                   \
    X(DRV_FLEXERROR, 20053)                                                                                  \
    X(DRV_GPIBERROR, 20054)                                                                                  \
    X(DRV_EEPROMVERSIONERROR, 20055)                                                                         \
    X(DRV_DATATYPE, 20064)                                                                                   \
    X(DRV_DRIVER_ERRORS, 20065)                                                                              \
    X(DRV_P1INVALID, 20066)                                                                                  \
    X(DRV_P2INVALID, 20067)                                                                                  \
    X(DRV_P3INVALID, 20068)                                                                                  \
    X(DRV_P4INVALID, 20069)                                                                                  \
    X(DRV_INIERROR, 20070)                                                                                   \
    X(DRV_COFERROR, 20071)                                                                                   \
    X(DRV_ACQUIRING, 20072)                                                                                  \
    X(DRV_IDLE, 20073)                                                                                       \
    X(DRV_TEMPCYCLE, 20074)                                                                                  \
    X(DRV_NOT_INITIALIZED, 20075)                                                                            \
    X(DRV_P5INVALID, 20076)                                                                                  \
    X(DRV_P6INVALID, 20077)                                                                                  \
    X(DRV_INVALID_MODE, 20078)                                                                               \
    X(DRV_INVALID_FILTER, 20079)                                                                             \
    X(DRV_I2CERRORS, 20080)                                                                                  \
    X(DRV_I2CDEVNOTFOUND, 20081)                                                                             \
    X(DRV_I2CTIMEOUT, 20082)                                                                                 \
    X(DRV_P7INVALID, 20083)                                                                                  \
    X(DRV_USBERROR, 20089)                                                                                   \
    X(DRV_IOCERROR, 20090)                                                                                   \
    X(DRV_VRMVERSIONERROR, 20091)                                                                            \
    X(DRV_USB_INTERRUPT_ENDPOINT_ERROR, 20093)                                                               \
    X(DRV_ERROR_MAP, 20115)                                                                                  \
    X(DRV_ERROR_UNMAP, 20116)                                                                                \
    X(DRV_ERROR_MDL, 20117)                                                                                  \
    X(DRV_ERROR_UNMDL, 20118)                                                                                \
    X(DRV_ERROR_BUFFSIZE, 20119)                                                                             \
    X(DRV_ERROR_NOHANDLE, 20121)                                                                             \
    X(DRV_GATING_NOT_AVAILABLE, 20130)                                                                       \
    X(DRV_FPGA_VOLTAGE_ERROR, 20131)                                                                         \
    X(DRV_ERROR_NOCAMERA, 20990)                                                                             \
    X(DRV_NOT_SUPPORTED, 20991)                                                                              \
    X(DRV_NOT_AVAILABLE, 20992)

// Turns each table row into one enumerator, so X(DRV_SUCCESS, 20002) becomes "DRV_SUCCESS =
// 20002,". The value is written out in every row because the numbering has gaps (20015 is followed
// by 20017), and counting up from the first entry would shift the later codes.
#define ZYRA_ANDOR_CODE(name, code) name = code,
// Success is 20002 and not zero, so a code has to be compared with DRV_SUCCESS and never tested as
// a boolean. Numeric order says nothing about severity either: 20001 is below success, and 20073
// (DRV_IDLE) is an ordinary state. GetStatus returns a code for the call and writes the camera's
// state through its pointer, while GetTemperature carries the state in the return code itself. An
// answer of 20036 from GetTemperature therefore comes with a valid reading, although it differs
// from DRV_SUCCESS.
enum AndorReturnCode { ZYRA_ANDOR_CODES(ZYRA_ANDOR_CODE) };
#undef ZYRA_ANDOR_CODE

// The capability record of GetCapabilities; the caller fills size first.
typedef struct AndorCapabilities {
    // Has to hold ANDOR_CAPABILITIES_SIZE before GetCapabilities is called, since the driver uses
    // it to learn how large a record the caller provides. Clearing the record afterwards and
    // calling again means setting it again.
    andor_u32 size;
    // A mask of what the camera offers, not a value for SetAcquisitionMode. A camera answering
    // 0x09 has the SINGLE and KINETIC bits (0x01 | 0x08), and kinetics is then selected with
    // ANDOR_ACQUISITION_KINETICS, which is 3.
    andor_u32 acquisitionModes;  // ANDOR_ACQMODE_*
    andor_u32 readModes;         // ANDOR_READMODE_*
    andor_u32 triggerModes;      // ANDOR_TRIGGERMODE_*
    // A plain number among masks, so compare it with ==. A bit test goes wrong here: 9 &
    // ANDOR_CAMERA_TYPE_IXON is 1, which would take a type 9 camera for an iXon.
    andor_u32 cameraType;        // ANDOR_CAMERA_TYPE_*
    andor_u32 pixelMode;         // ANDOR_PIXELMODE_*
    andor_u32 setFunctions;      // ANDOR_SETFUNCTION_*
    andor_u32 getFunctions;      // ANDOR_GETFUNCTION_*
    andor_u32 features;          // ANDOR_FEATURES_*
    // This one is a rate and not a mask. Code that derives a transfer time from it has to handle 0
    // before dividing.
    andor_u32 pciCard;           // the interface card's transfer rate, words per second; 0 on USB
    // Bit n set means SetEMGainMode accepts mode n. A value of 0x05 offers modes 0 and 2, that is
    // 8BIT and LINEAR12.
    andor_u32 emGainCapability;  // ANDOR_EMGAIN_*
    // Uses the same bits as readModes but can allow fewer of them. When SetFrameTransferMode is
    // switched on, a read mode has to be checked against this field, because its bit in readModes
    // covers only operation without frame transfer.
    andor_u32 ftReadModes;       // ANDOR_READMODE_* allowed with frame transfer
} AndorCapabilities;

// An enum gives constants that both C and C++ accept as array bounds. The record size is 12 fields
// of 4 bytes. The entry-point count equals the number of rows in ZYRA_ANDOR_ENTRY_POINTS and is
// written by hand, so it changes together with the table. Call numbers run from 1 to 68 without
// gaps or repeats but not in table order, so an array indexed directly by call number needs 69
// slots, or the index has to be the number minus one.
enum { ANDOR_CAPABILITIES_SIZE = 48, ANDOR_ENTRY_POINT_COUNT = 68 };

// Camera types (AndorCapabilities.cameraType). Types 9 and 11 hold a fixed
// temperature: no setpoint, no cooler switch.
enum {
    // Zero is a real camera type, so a record that was cleared and never filled looks like this
    // one. Check the code from GetCapabilities before reading cameraType.
    ANDOR_CAMERA_TYPE_CLASSIC = 0,
    ANDOR_CAMERA_TYPE_IXON = 1,
    ANDOR_CAMERA_TYPE_ISTAR = 5,
    // A test for fixed-temperature cameras has to name both 9 and 11. A range test would also
    // catch type 10.
    ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9 = 9,
    ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11 = 11
};

// Capability bits.
enum {
    // Bit positions do not follow the SetAcquisitionMode numbers, so a shift cannot convert them.
    // The pairs are SINGLE to 1, VIDEO to 5, ACCUMULATE to 2, KINETIC to 3 and FASTKINETICS to 4.
    ANDOR_ACQMODE_SINGLE = 0x01,
    ANDOR_ACQMODE_VIDEO = 0x02,  // run till abort
    ANDOR_ACQMODE_ACCUMULATE = 0x04,
    ANDOR_ACQMODE_KINETIC = 0x08,
    // Has no counterpart among the acquisition mode values. Frame transfer is switched by its own
    // call, SetFrameTransferMode, and is combined with one of the modes.
    ANDOR_ACQMODE_FRAMETRANSFER = 0x10,
    ANDOR_ACQMODE_FASTKINETICS = 0x20,

    // These bits need a lookup as well: FULLIMAGE goes to read mode 4, SINGLETRACK to 3, FVB to 0,
    // MULTITRACK to 1 and RANDOMTRACK to 2. Using the bit number would turn FVB (bit 3) into a
    // single-track readout.
    ANDOR_READMODE_FULLIMAGE = 0x01,
    // There is no separate read mode for a sub-image. It is ANDOR_READ_IMAGE with a smaller window
    // given to SetImage, so this bit decides whether limits other than the full detector may be
    // passed.
    ANDOR_READMODE_SUBIMAGE = 0x02,
    ANDOR_READMODE_SINGLETRACK = 0x04,
    ANDOR_READMODE_FVB = 0x08,
    ANDOR_READMODE_MULTITRACK = 0x10,
    ANDOR_READMODE_RANDOMTRACK = 0x20,

    // Bit number and SetTriggerMode value agree for INTERNAL (0) and EXTERNAL (1) only.
    // EXTERNAL_START is bit 2 but mode 6, and EXTERNAL_EXPOSURE is bit 5 but mode 7.
    ANDOR_TRIGGERMODE_INTERNAL = 0x01,
    ANDOR_TRIGGERMODE_EXTERNAL = 0x02,
    ANDOR_TRIGGERMODE_EXTERNAL_START = 0x04,
    ANDOR_TRIGGERMODE_EXTERNAL_EXPOSURE = 0x20,

    ANDOR_PIXELMODE_8BIT = 0x01,
    ANDOR_PIXELMODE_14BIT = 0x02,
    ANDOR_PIXELMODE_16BIT = 0x04,
    ANDOR_PIXELMODE_32BIT = 0x08,

    ANDOR_SETFUNCTION_VREADOUT = 0x01,
    ANDOR_SETFUNCTION_HREADOUT = 0x02,
    // Permission to set a temperature is separate from permission to read one, which is
    // ANDOR_GETFUNCTION_TEMPERATURE. A camera may report its temperature without accepting a
    // setpoint, so check this bit before SetTemperature.
    ANDOR_SETFUNCTION_TEMPERATURE = 0x04,
    ANDOR_SETFUNCTION_MCPGAIN = 0x08,
    ANDOR_SETFUNCTION_EMCCDGAIN = 0x10,
    ANDOR_SETFUNCTION_BASELINECLAMP = 0x20,
    ANDOR_SETFUNCTION_VSAMPLITUDE = 0x40,

    // The get bits are numbered independently of the set bits, and all of them are plain integers,
    // so the compiler accepts a test against the wrong word. Temperature is 0x01 here but 0x04 in
    // setFunctions, and 0x04 here means the temperature range. EM gain is 0x20 here but 0x10
    // there.
    ANDOR_GETFUNCTION_TEMPERATURE = 0x01,
    ANDOR_GETFUNCTION_TEMPERATURERANGE = 0x04,
    ANDOR_GETFUNCTION_DETECTORSIZE = 0x08,
    ANDOR_GETFUNCTION_EMCCDGAIN = 0x20,

    ANDOR_FEATURES_SHUTTER = 0x08,
    ANDOR_FEATURES_FANCONTROL = 0x80,
    // A bit of its own beside FANCONTROL, so a test for 0x80 alone does not cover it. A camera
    // with both answers 0x180 in these positions.
    ANDOR_FEATURES_MIDFANCONTROL = 0x100,

    // Each bit is 1 shifted left by the matching ANDOR_EMGAIN_MODE_* value, which makes this the
    // one group here whose bits convert to arguments by position.
    ANDOR_EMGAIN_8BIT = 0x01,
    ANDOR_EMGAIN_12BIT = 0x02,
    ANDOR_EMGAIN_LINEAR12 = 0x04,
    ANDOR_EMGAIN_REAL12 = 0x08
};

// Argument values.
enum {
    // SetAcquisitionMode
    ANDOR_ACQUISITION_SINGLE_SCAN = 1,
    // Sums several exposures into one image. The number of exposures comes from
    // SetNumberAccumulations and their spacing from SetAccumulationCycleTime.
    ANDOR_ACQUISITION_ACCUMULATE = 2,
    // Takes a finite series whose length is set by SetNumberKinetics and whose period is set by
    // SetKineticCycleTime. The driver may adjust requested times, so GetAcquisitionTimings is
    // called after all settings are made to learn the values in force.
    ANDOR_ACQUISITION_KINETICS = 3,
    // Configured through SetFastKineticsEx, which takes exposure, read mode, binning and row
    // offset in one call. Those arguments take the place of SetExposureTime, SetReadMode and
    // SetImage for this mode.
    ANDOR_ACQUISITION_FAST_KINETICS = 4,
    // Runs until AbortAcquisition, so there is no final image to wait for. Frames are fetched
    // while it runs, either the newest with GetMostRecentImage or a range found by
    // GetNumberNewImages and read by GetImages. Both ends of the range count: first 5 and last 8
    // are 4 images, and at 512 x 512 the size argument is 4 * 262144 = 1048576 pixels. The
    // circular buffer is finite, so a slow reader loses the oldest frames.
    ANDOR_ACQUISITION_RUN_TILL_ABORT = 5,

    // SetReadMode; SetFastKineticsEx takes FVB or IMAGE
    ANDOR_READ_FULL_VERTICAL_BINNING = 0,
    // Needs SetMultiTrack, which takes the number, height and offset of the tracks and answers
    // through bottom and gap where the driver placed them. Use those results to map data rows back
    // to the detector.
    ANDOR_READ_MULTI_TRACK = 1,
    // Needs SetRandomTracks, whose limits array holds a first and a last row for each track. The
    // array is thus twice as long as count: 3 tracks take 6 integers.
    ANDOR_READ_RANDOM_TRACK = 2,
    ANDOR_READ_SINGLE_TRACK = 3,
    // Needs SetImage, where rows and columns count from 1 and both limits are included. With hbin
    // 2 over columns 1 to 1024 and vbin 4 over rows 1 to 256, the image is 512 x 64, so
    // GetAcquiredData is given a size of 32768. The window has to be a whole multiple of the
    // binning in each direction.
    ANDOR_READ_IMAGE = 4,

    // SetTriggerMode
    ANDOR_TRIGGER_INTERNAL = 0,
    ANDOR_TRIGGER_EXTERNAL = 1,
    // The values jump from 1 to 6, so a selection index or a loop counter cannot be passed on as a
    // trigger mode.
    ANDOR_TRIGGER_EXTERNAL_START = 6,
    ANDOR_TRIGGER_EXTERNAL_EXPOSURE = 7,

    // SetShutter: TTL level that opens the shutter, then the mode
    ANDOR_SHUTTER_TTL_LOW = 0,
    // Level and mode are both andor_i32 and share the values 0 and 1, so swapping them compiles.
    // SetShutter(1, 0, ...) means active high and automatic, while SetShutter(0, 1, ...) means
    // active low and held open. The two times that follow are in milliseconds, closing before
    // opening.
    ANDOR_SHUTTER_TTL_HIGH = 1,
    ANDOR_SHUTTER_AUTO = 0,
    // Holds the shutter open regardless of acquisition, until another SetShutter call. AUTO is the
    // mode in which the driver moves it for the exposures.
    ANDOR_SHUTTER_OPEN = 1,
    ANDOR_SHUTTER_CLOSED = 2,
    ANDOR_SHUTTER_OPEN_FOR_SERIES = 3,
    ANDOR_SHUTTER_OPEN_FOR_FVB_SERIES = 4,

    // SetFanMode
    ANDOR_FAN_FULL = 0,
    ANDOR_FAN_LOW = 1,
    // Zero is full speed and 2 is off, the reverse of a boolean. Passing false to stop the fan
    // would run it at full speed.
    ANDOR_FAN_OFF = 2,

    // SetOutputAmplifier, and the type of the horizontal-speed calls
    ANDOR_AMPLIFIER_EM = 0,
    // Each combination of channel and amplifier has its own list of horizontal speeds, so an index
    // found for one amplifier may mean another speed, or none, for the other. SetHSSpeed takes the
    // type but no channel and relies on the one chosen with SetADChannel. After changing channel
    // or amplifier, look the speed up again, then ask IsPreAmpGainAvailable about the gain. Its
    // answer comes through status, and the return code only tells whether the query worked.
    ANDOR_AMPLIFIER_CONVENTIONAL = 1,

    // SetEMGainMode: the bit number of ANDOR_EMGAIN_*
    ANDOR_EMGAIN_MODE_8BIT = 0,
    // Check 1 << mode against emGainCapability before selecting: mode 1 needs bit 0x02. The gain
    // limits depend on the selected mode, so call GetEMGainRange again after SetEMGainMode and
    // before SetEMCCDGain.
    ANDOR_EMGAIN_MODE_12BIT = 1,
    ANDOR_EMGAIN_MODE_LINEAR12 = 2,
    ANDOR_EMGAIN_MODE_REAL12 = 3
};

// The entry points in the order the wrapper resolves them (drivers/EntryPoints.h):
// X(name, call number, trace record size, policy, (parameters), (arguments), (trace fields)).
// The call number is that of the trace records and of the driver thread's
// commands; the policy says what the wrapper's operation does with a failing
// code (CHECKED: the status text; RAW: nothing; CUSTOM: DriverAndor.cpp).
// clang-format off
#define ZYRA_ANDOR_ENTRY_POINTS(X)                                                                           \
    X(SetExposureTime, 3, 40, CHECKED, (float seconds), (seconds), (seconds))                                \
    X(SetNumberAccumulations, 4, 32, CHECKED, (andor_i32 count), (count), (count))                           \
    X(SetNumberKinetics, 5, 32, CHECKED, (andor_i32 count), (count), (count))                                \
    X(SetKineticCycleTime, 6, 40, CHECKED, (float seconds), (seconds), (seconds))                            \
    X(SetAcquisitionMode, 7, 32, CHECKED, (andor_i32 mode), (mode), (mode))                                  \
    X(SetBaselineClamp, 65, 32, CHECKED, (andor_i32 state), (state), (state))                                \
    X(SetReadMode, 8, 32, CHECKED, (andor_i32 mode), (mode), (mode))                                         \
    X(GetAcquisitionTimings, 9, 56, CHECKED, (float* exposure, float* accumulate, float* kinetic),           \
      (exposure, accumulate, kinetic), (TraceOut(exposure), TraceOut(accumulate), TraceOut(kinetic)))        \
    X(StartAcquisition, 10, 28, CHECKED, (void), (), ())                                                     \
    X(AbortAcquisition, 11, 28, CHECKED, (void), (), ())                                                     \
    X(GetAcquiredData, 12, 36, CHECKED, (andor_i32* pixels, andor_u32 size),                                 \
      (pixels, size), (TraceAddress(pixels), size))                                                          \
    X(GetStatus, 13, 32, CUSTOM, (andor_i32* status), (status), (TraceOut(status)))                          \
    X(SetTriggerMode, 14, 32, CHECKED, (andor_i32 mode), (mode), (mode))                                     \
    X(Initialize, 1, 288, CHECKED, (const char* directory), (directory), (directory))                        \
    X(ShutDown, 15, 28, RAW, (void), (), ())                                                                 \
    X(SetTemperature, 16, 32, CHECKED, (andor_i32 degrees), (degrees), (degrees))                            \
    X(GetTemperature, 17, 32, CUSTOM, (andor_i32* degrees), (degrees), (TraceOut(degrees)))                  \
    X(GetTemperatureRange, 18, 36, CHECKED, (andor_i32* minimum, andor_i32* maximum),                        \
      (minimum, maximum), (TraceOut(minimum), TraceOut(maximum)))                                            \
    X(CoolerON, 19, 28, CHECKED, (void), (), ())                                                             \
    X(CoolerOFF, 20, 28, CHECKED, (void), (), ())                                                            \
    X(SetShutter, 21, 44, CHECKED,                                                                           \
      (andor_i32 ttl, andor_i32 mode, andor_i32 closingMs, andor_i32 openingMs),                             \
      (ttl, mode, closingMs, openingMs),                                                                     \
      (ttl, mode, closingMs, openingMs))                                                                     \
    X(GetDetector, 2, 36, CHECKED, (andor_i32* width, andor_i32* height),                                    \
      (width, height), (TraceOut(width), TraceOut(height)))                                                  \
    X(GetSoftwareVersion, 22, 52, CHECKED,                                                                   \
      (andor_u32* eprom, andor_u32* cofFile, andor_u32* driverRevision, andor_u32* driverVersion,            \
       andor_u32* libraryRevision, andor_u32* libraryVersion),                                               \
      (eprom, cofFile, driverRevision, driverVersion, libraryRevision, libraryVersion),                      \
      (TraceOut(eprom), TraceOut(cofFile), TraceOut(driverRevision), TraceOut(driverVersion),                \
       TraceOut(libraryRevision), TraceOut(libraryVersion)))                                                 \
    X(GetHardwareVersion, 23, 52, CHECKED,                                                                   \
      (andor_u32* board, andor_u32* decode, andor_u32* reserved1, andor_u32* reserved2,                      \
       andor_u32* firmwareVersion, andor_u32* firmwareBuild),                                                \
      (board, decode, reserved1, reserved2, firmwareVersion, firmwareBuild),                                 \
      (TraceOut(board), TraceOut(decode), TraceOut(reserved1), TraceOut(reserved2),                          \
       TraceOut(firmwareVersion), TraceOut(firmwareBuild)))                                                  \
    X(SetImage, 24, 52, CHECKED,                                                                             \
      (andor_i32 hbin, andor_i32 vbin, andor_i32 hstart, andor_i32 hend, andor_i32 vstart, andor_i32 vend),  \
      (hbin, vbin, hstart, hend, vstart, vend),                                                              \
      (hbin, vbin, hstart, hend, vstart, vend))                                                              \
    X(SetGain, 25, 32, CHECKED, (andor_i32 gain), (gain), (gain))                                            \
    X(GetAcquisitionProgress, 26, 36, CHECKED, (andor_i32* accumulations, andor_i32* series),                \
      (accumulations, series), (TraceOut(accumulations), TraceOut(series)))                                  \
    X(GetNumberADChannels, 27, 32, CHECKED, (andor_i32* count), (count), (TraceOut(count)))                  \
    X(SetADChannel, 28, 32, CHECKED, (andor_i32 channel), (channel), (channel))                              \
    X(GetNumberHSSpeeds, 29, 40, CHECKED, (andor_i32 channel, andor_i32 type, andor_i32* count),             \
      (channel, type, count), (channel, type, TraceOut(count)))                                              \
    X(GetHSSpeed, 30, 48, CHECKED, (andor_i32 channel, andor_i32 type, andor_i32 index, float* speed),       \
      (channel, type, index, speed), (channel, type, index, TraceOut(speed)))                                \
    X(SetHSSpeed, 31, 36, CHECKED, (andor_i32 type, andor_i32 index), (type, index), (type, index))          \
    X(GetNumberVSSpeeds, 32, kTraceNotTraced, CHECKED, (andor_i32* count), (count), (TraceOut(count)))       \
    X(GetVSSpeed, 33, 40, CHECKED, (andor_i32 index, float* microseconds),                                   \
      (index, microseconds), (index, TraceOut(microseconds)))                                                \
    X(SetVSSpeed, 34, 32, CHECKED, (andor_i32 index), (index), (index))                                      \
    X(GetNumberPreAmpGains, 35, 32, CHECKED, (andor_i32* count), (count), (TraceOut(count)))                 \
    X(GetPreAmpGain, 36, 40, CHECKED, (andor_i32 index, float* gain),                                        \
      (index, gain), (index, TraceOut(gain)))                                                                \
    X(SetPreAmpGain, 37, 32, CHECKED, (andor_i32 index), (index), (index))                                   \
    X(SetVSAmplitude, 40, 32, CHECKED, (andor_i32 index), (index), (index))                                  \
    X(SetEMCCDGain, 41, 32, CHECKED, (andor_i32 gain), (gain), (gain))                                       \
    X(GetCapabilities, 38, 80, CHECKED, (AndorCapabilities* capabilities),                                   \
      (capabilities), (TraceWords<11>(capabilities), TraceReserved<8>))                                      \
    X(SetFanMode, 39, 32, CHECKED, (andor_i32 mode), (mode), (mode))                                         \
    X(GetMostRecentImage, 42, 36, CHECKED, (andor_i32* pixels, andor_u32 size),                              \
      (pixels, size), (TraceAddress(pixels), size))                                                          \
    X(GetNumberNewImages, 43, 36, CUSTOM, (andor_i32* first, andor_i32* last),                               \
      (first, last), (TraceOut(first), TraceOut(last)))                                                      \
    X(GetImages, 44, 52, CHECKED,                                                                            \
      (andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size, andor_i32* validFirst,            \
       andor_i32* validLast),                                                                                \
      (first, last, pixels, size, validFirst, validLast),                                                    \
      (first, last, TraceAddress(pixels), size, TraceOut(validFirst), TraceOut(validLast)))                  \
    X(GetBitDepth, 45, 36, CHECKED, (andor_i32 channel, andor_i32* depth),                                   \
      (channel, depth), (channel, TraceOut(depth)))                                                          \
    X(SetOutputAmplifier, 46, 32, CHECKED, (andor_i32 amplifier), (amplifier), (amplifier))                  \
    X(GetNumberAmp, 47, 32, CHECKED, (andor_i32* count), (count), (TraceOut(count)))                         \
    X(IsPreAmpGainAvailable, 48, 48, CHECKED,                                                                \
      (andor_i32 channel, andor_i32 amplifier, andor_i32 speedIndex, andor_i32 gainIndex,                    \
       andor_i32* status),                                                                                   \
      (channel, amplifier, speedIndex, gainIndex, status),                                                   \
      (channel, amplifier, speedIndex, gainIndex, TraceOut(status)))                                         \
    X(SetFrameTransferMode, 49, 32, CHECKED, (andor_i32 mode), (mode), (mode))                               \
    X(SetAccumulationCycleTime, 50, 40, CHECKED, (float seconds), (seconds), (seconds))                      \
    X(SetFastKineticsEx, 51, 64, CHECKED,                                                                    \
      (andor_i32 exposedRows, andor_i32 seriesLength, float seconds, andor_i32 mode, andor_i32 hbin,         \
       andor_i32 vbin, andor_i32 offset),                                                                    \
      (exposedRows, seriesLength, seconds, mode, hbin, vbin, offset),                                        \
      (exposedRows, seriesLength, seconds, mode, hbin, vbin, offset))                                        \
    X(SetRandomTracks, 52, 36, CHECKED, (andor_i32 count, const andor_i32* limits),                          \
      (count, limits), (count, TraceAddress(limits)))                                                        \
    X(SetMultiTrack, 53, 48, CHECKED,                                                                        \
      (andor_i32 count, andor_i32 height, andor_i32 offset, andor_i32* bottom, andor_i32* gap),              \
      (count, height, offset, bottom, gap),                                                                  \
      (count, height, offset, TraceOut(bottom), TraceOut(gap)))                                              \
    X(SetSingleTrack, 54, 36, CHECKED, (andor_i32 centre, andor_i32 height),                                 \
      (centre, height), (centre, height))                                                                    \
    X(GetNumberVSAmplitudes, 55, 32, CHECKED, (andor_i32* count), (count), (TraceOut(count)))                \
    X(GetFastestRecommendedVSSpeed, 56, 40, CHECKED, (andor_i32* index, float* microseconds),                \
      (index, microseconds), (TraceOut(index), TraceOut(microseconds)))                                      \
    X(GetEMGainRange, 57, 40, CHECKED, (andor_i32* low, andor_i32* high),                                    \
      (low, high), (TraceOut(low), TraceOut(high), TraceReserved<4>))                                        \
    X(SetEMGainMode, 58, 32, CHECKED, (andor_i32 mode), (mode), (mode))                                      \
    X(GetNumberFKVShiftSpeeds, 59, 32, CHECKED, (andor_i32* count), (count), (TraceOut(count)))              \
    X(GetFKVShiftSpeedF, 60, 40, CHECKED, (andor_i32 index, float* microseconds),                            \
      (index, microseconds), (index, TraceOut(microseconds)))                                                \
    X(SetFKVShiftSpeed, 61, 32, CHECKED, (andor_i32 index), (index), (index))                                \
    X(SetPhotonCounting, 62, 32, CHECKED, (andor_i32 state), (state), (state))                               \
    X(SetPhotonCountingThreshold, 63, 40, CHECKED, (andor_i32 minimum, andor_i32 maximum),                   \
      (minimum, maximum), (minimum, maximum, TraceReserved<4>))                                              \
    X(SetFastExtTrigger, 64, 32, CHECKED, (andor_i32 mode), (mode), (mode))                                  \
    X(SetImageFlip, 66, 40, CHECKED, (andor_i32 horizontal, andor_i32 vertical),                             \
      (horizontal, vertical), (horizontal, vertical, TraceReserved<4>))                                      \
    X(GetSizeOfCircularBuffer, 67, 32, CHECKED, (andor_i32* images), (images), (TraceOut(images)))           \
    X(PrepareAcquisition, 68, 32, CHECKED, (void), (), (TraceReserved<4>))                                   \
// clang-format on

#ifdef __cplusplus
extern "C" {
#endif

// One prototype and one pointer type (AndorProc<name>) per entry point.
#define ZYRA_ANDOR_DECLARE(name, call, size, policy, parameters, ...) \
    ZYRA_ANDOR_API andor_code ZYRA_ANDOR_CALL name parameters;        \
    typedef andor_code(ZYRA_ANDOR_CALL* AndorProc##name) parameters;
// The SetHSSpeed row yields the prototype SetHSSpeed(andor_i32 type, andor_i32 index) and the
// pointer type AndorProcSetHSSpeed with the same parameters and calling convention. That match
// matters on 32-bit Windows, where a stdcall function removes its own arguments and a wrong
// pointer type would unbalance the stack. The argument and trace lists fall into the macro's "..."
// and are dropped, so TraceOut or kTraceNotTraced need no declaration here. Each list keeps its
// parentheses so that its commas do not split it into further macro arguments.
ZYRA_ANDOR_ENTRY_POINTS(ZYRA_ANDOR_DECLARE)
#undef ZYRA_ANDOR_DECLARE

#ifdef __cplusplus
}
// The driver fills the record by position, so a field added, removed or widened would shift what
// follows. Twelve 4-byte fields need no padding and give 48. The GetCapabilities row depends on
// the same layout: its trace size of 80 is the 28 bytes of a record without fields, 11 words (44)
// and 8 reserved. The check stands inside the C++ branch because older C has no static_assert
// keyword.
static_assert(sizeof(AndorCapabilities) == ANDOR_CAPABILITIES_SIZE, "the capability record is 12 words");
#endif
