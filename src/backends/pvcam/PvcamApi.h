/*
 * Defines the integer types, structures, constants and C prototypes needed to call PVCAM, and
 * keeps the entry points as two macro lists. Each row is the single source of a call's signature:
 * the wrapper expands it into an operation, the tracing wrapper into a trace record, and the end
 * of the header into a prototype. The wrapper takes its function pointer types from those
 * prototypes, so a wrong row compiles cleanly and fails only when the library is called. The
 * structures cross the library boundary as raw memory, so their layout is fixed too.
 */
#pragma once
// The PVCAM libraries as ZYRA uses them: "Pvcam32.dll" with the camera,
// parameter and acquisition calls, and the optional script library
// "pv_icl32.dll". Every entry point answers a one-byte boolean (0: refused;
// pl_error_code then tells why). Both the PVCAM back-end and the simulated
// libraries include this header.
//
// Parameter values: every parameter's value, whatever the attribute asked
// for, is one pvc_i32 (counts, access words and availability too), so a
// value address always points at 4 bytes.
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
// On 32-bit Windows the called function removes its own arguments from the stack, so a caller
// built with another convention would leave the stack pointer wrong after the call. The prototypes
// carry this into the pointer types made with decltype.
#define ZYRA_PVCAM_CALL __stdcall
#else
#define ZYRA_PVCAM_CALL
#endif

#ifndef ZYRA_PVCAM_API
#define ZYRA_PVCAM_API
#endif

// Must stay one byte wide: a wider result type would also read register bits that the called
// function need not set, and a refusal could then look like success.
typedef uint8_t pvc_bool;
// Signed 16-bit, used for camera handles, modes, states and the code that pl_error_code answers.
typedef int16_t pvc_i16;
// Also carries the packed version: 0x0267 is 2 << 8 | 6 << 4 | 7, so major 2, minor 6, build 7.
typedef uint16_t pvc_u16;
// pl_set_param and pl_get_param take a void pointer, so the compiler cannot catch a value of
// another width; passing the address of a pvc_i16 would let 4 bytes be read or written where only
// 2 exist.
typedef int32_t pvc_i32;
typedef uint32_t pvc_u32;

enum { PVC_FALSE = 0, PVC_TRUE = 1 };

// Lengths of the texts PVCAM fills.
enum {
    // pl_cam_get_name takes no length, so the caller's buffer has to be big enough beforehand;
    // nothing in the call can shorten the text.
    PVC_CAMERA_NAME_LENGTH = 32,
    // pl_ccd_get_chip_name takes no length either, so its buffer needs this size.
    PVC_CHIP_NAME_LENGTH = 40,
    // Sizes the buffer for pl_error_message, another call without a length argument.
    PVC_ERROR_MESSAGE_LENGTH = 256,
    PVC_PORT_NAME_LENGTH = 48,
    // pl_pvcam_get_ver: major << 8 | minor << 4 | build; ZYRA needs this one.
    PVC_VERSION_REQUIRED = 0x0267
};

// One region of a readout, inclusive sensor coordinates and binning.
typedef struct PvcamRegion {
    // Both ends of a range count, so coordinates 0 to 1023 cover 1024 positions, and a binning of
    // 2 makes 512 of them.
    pvc_u16 s1, s2, sbin;
    pvc_u16 p1, p2, pbin;
} PvcamRegion;

// One frame of a script acquisition, as pl_exp_display_script describes it.
typedef struct PvcamScriptFrame {
    // Each frame has its own size, so the place of a frame cannot be taken as its index times one
    // common frame size; use its offset.
    pvc_u32 width;
    pvc_u32 height;
    // Add this to a byte pointer: added to a pointer to 16-bit pixels it would move twice as far.
    pvc_u32 offset;  // bytes from the start of the script buffer
} PvcamScriptFrame;

// Parameter identifiers.
enum {
    // This and the next three are the custom chip counts. The settings document writes each of
    // them only while CustomChipOn holds for it.
    PARAM_PREMASK = 100794421,
    PARAM_POSTMASK = 100794422,
    PARAM_PRESCAN = 100794423,
    PARAM_POSTSCAN = 100794424,
    // The settings use this one for CCDHeight and PARAM_SER_SIZE for CCDWidth; exchanging the two
    // would transpose the sensor.
    PARAM_PAR_SIZE = 100794425,
    PARAM_SER_SIZE = 100794426,
    PARAM_PIX_PAR_DIST = 100794868,
    PARAM_PIX_SER_DIST = 100794869,
    PARAM_CLEAR_CYCLES = 100794465,
    PARAM_NUM_OF_STRIPS_PER_CLR = 16908386,
    PARAM_MIN_BLOCK = 16908348,
    PARAM_NUM_MIN_BLOCK = 16908349,
    PARAM_SKIP_AT_ONCE_BLK = 33686040,
    PARAM_SKIP_SREG_CLEAN = 184680778,
    PARAM_CUSTOM_CHIP = 184680535,
    // The document writes the two shift times below only while CustomTimingOn holds, and restores
    // this switch before them.
    PARAM_CUSTOM_TIMING = 184680536,
    PARAM_PAR_SHIFT_TIME = 117572129,
    PARAM_SER_SHIFT_TIME = 117572130,
    PARAM_ADC_OFFSET = 16908483,
    // The settings hand WithinFixed a constant range for this one, 0 to 255, and for
    // PARAM_SHTR_GATE_MODE 0 to 2.
    PARAM_INTENSIFIER_GAIN = 16908504,
    PARAM_SHTR_GATE_MODE = 151126233,
    PARAM_PREAMP_DELAY = 100794870,
    PARAM_ANTI_BLOOMING = 151126309,
    PARAM_LOGIC_OUTPUT = 151126082,
    PARAM_EDGE_TRIGGER = 151126122,
    PARAM_BIT_DEPTH = 16908799,
    // Restored after the readout port and the speed entry, because in PVCAM the gains on offer
    // depend on the speed entry, and the speed entries on the port.
    PARAM_GAIN_INDEX = 16908800,
    PARAM_SPDTAB_INDEX = 16908801,
    PARAM_PIX_TIME = 100794884,
    PARAM_READOUT_PORT = 151126263,
    PARAM_GAIN_MULT_FACTOR = 100794905,
    PARAM_CLEAR_MODE = 151126539,
    PARAM_PMODE = 151126540,
    PARAM_KIN_WIN_SIZE = 100794494,
    PARAM_SHTR_OPEN_MODE = 151126537,
    // The numbers do not follow the list here: the open delay ends in 888 and the close delay in
    // 887. Renumbering them in order would exchange the two delays.
    PARAM_SHTR_OPEN_DELAY = 100794888,
    PARAM_SHTR_CLOSE_DELAY = 100794887,
    PARAM_TEMP = 16908813,
    // The document stores and restores this set point; PARAM_TEMP is the measured temperature and
    // has no attribute row.
    PARAM_TEMP_SETPOINT = 16908814,
    PARAM_EXP_TIME = 100859905,
    PARAM_EXP_RES = 151191554,
    PARAM_EXP_RES_INDEX = 100859908,
    PARAM_CIRC_BUFFER = 184746283
};

// Attributes of pl_get_param.
enum {
    ATTR_CURRENT = 0,
    // For an enumerated parameter this is the number of entries, so a count of 3 allows the
    // indexes 0, 1 and 2 in pl_get_enum_param.
    ATTR_COUNT = 1,
    // The number 2 is skipped, so the values have to stay written out; left to count by itself,
    // the compiler would give this one 2 and shift those after it.
    ATTR_MIN = 3,
    ATTR_MAX = 4,
    ATTR_DEFAULT = 5,
    ATTR_INCREMENT = 6,
    // The answer is one of the ACC_ words below, not a set of flags: ACC_EXIST_CHECK_ONLY is 3 but
    // does not mean read-only and read-write together.
    ATTR_ACCESS = 7,
    ATTR_AVAIL = 8
};

// Access words.
enum { ACC_READ_ONLY = 1, ACC_READ_WRITE = 2, ACC_EXIST_CHECK_ONLY = 3, ACC_WRITE_ONLY = 4 };

// Values.
enum {
    // PARAM_PMODE
    PMODE_NORMAL = 0,
    // This enumeration holds several unrelated sets whose numbers overlap: 1 is PMODE_FT,
    // EXP_RES_ONE_MICROSEC, STROBED_MODE and CIRC_OVERWRITE alike. The compiler will not notice a
    // constant from the wrong set.
    PMODE_FT = 1,
    PMODE_MPP = 2,
    PMODE_FT_MPP = 3,
    // The four alternate modes are the first four plus 4: PMODE_FT is 1 and PMODE_ALT_FT is 5,
    // PMODE_FT_MPP is 3 and PMODE_ALT_FT_MPP is 7.
    PMODE_ALT_NORMAL = 4,
    PMODE_ALT_FT = 5,
    PMODE_ALT_MPP = 6,
    PMODE_ALT_FT_MPP = 7,
    // The plus 4 pattern ends here. Masking the low two bits of PMODE_KINETICS, 9, would give 1
    // and mistake it for PMODE_FT.
    PMODE_INTERLINE = 8,
    PMODE_KINETICS = 9,
    // PARAM_EXP_RES
    EXP_RES_ONE_MILLISEC = 0,
    // The resolution sets the unit of the exposure count: 0.05 s is 50 in milliseconds but 50000
    // in microseconds. A pvc_u32 count of microseconds ends at about 4294 s, so longer exposures
    // need milliseconds.
    EXP_RES_ONE_MICROSEC = 1,
    // exposure modes of the setup calls
    TIMED_MODE = 0,
    STROBED_MODE = 1,
    BULB_MODE = 2,
    // One trigger starts the whole sequence, whereas STROBED_MODE waits for a trigger before each
    // exposure.
    TRIGGER_FIRST_MODE = 3,
    // buffer modes of pl_exp_setup_cont
    CIRC_OVERWRITE = 1,
    // Frames are not overwritten in this mode, so each one taken with pl_exp_get_oldest_frame has
    // to be released with pl_exp_unlock_oldest_frame, or the buffer fills up.
    CIRC_NO_OVERWRITE = 2,
    // PARAM_SHTR_OPEN_MODE
    OPEN_NEVER = 0,
    OPEN_PRE_EXPOSURE = 1,
    OPEN_PRE_SEQUENCE = 2,
    OPEN_PRE_TRIGGER = 3,
    OPEN_NO_CHANGE = 4,
    // PARAM_EDGE_TRIGGER
    EDGE_TRIG_POS = 2,
    // The edges are numbered 2 and 3, so neither a boolean nor a zero-based index can be passed as
    // it stands.
    EDGE_TRIG_NEG = 3,
    // the camera state argument of pl_exp_abort and pl_exp_stop_cont
    CCS_NO_CHANGE = 0,
    CCS_HALT = 1,
    CCS_HALT_CLOSE_SHTR = 2,
    CCS_CLEAR = 3,
    // The states are plain numbers, not flags to combine: CCS_CLEAR | CCS_HALT_CLOSE_SHTR is 3 |
    // 2, which is 3, CCS_CLEAR again, and the shutter request is lost. Use the combined constant.
    CCS_CLEAR_CLOSE_SHTR = 4,
    CCS_OPEN_SHTR = 5,
    CCS_CLEAR_OPEN_SHTR = 6,
    // pl_exp_check_status and pl_exp_check_cont_status
    READOUT_NOT_ACTIVE = 0,
    EXPOSURE_IN_PROGRESS = 1,
    READOUT_IN_PROGRESS = 2,
    READOUT_COMPLETE = 3,
    // A loop that polls the status has to end on this value as well as on READOUT_COMPLETE, or a
    // failed readout would keep it waiting. The status comes through the out argument and is
    // separate from the boolean, which tells whether the query itself was answered.
    READOUT_FAILED = 4
};

// Error codes pl_error_code answers.
enum {
    // Ask pl_error_code straight after the refusal, before another PVCAM call can replace the
    // code.
    PVC_ERROR_NONE = 0,
    PVC_ERROR_NOT_INITIALISED = 1,
    PVC_ERROR_ALREADY_INITIALISED = 2,
    PVC_ERROR_BAD_CAMERA_NUMBER = 3,
    PVC_ERROR_CAMERA_UNKNOWN = 4,
    PVC_ERROR_CAMERA_BUSY = 5,
    PVC_ERROR_BAD_HANDLE = 6,
    PVC_ERROR_PARAMETER_UNAVAILABLE = 7,
    PVC_ERROR_ATTRIBUTE_UNKNOWN = 8,
    PVC_ERROR_READ_ONLY = 9,
    PVC_ERROR_OUT_OF_RANGE = 10,
    PVC_ERROR_NULL_POINTER = 11,
    // A sequence runs in a fixed order: pl_exp_init_seq, pl_exp_setup_seq, pl_exp_start_seq,
    // polling with pl_exp_check_status, pl_exp_finish_seq and at last pl_exp_uninit_seq.
    PVC_ERROR_SEQUENCE_NOT_INITIALISED = 12,
    PVC_ERROR_NOT_SET_UP = 13,
    PVC_ERROR_BAD_REGION = 14,
    PVC_ERROR_ACQUISITION_ACTIVE = 15,
    PVC_ERROR_NO_FRAME = 16,
    // pl_exp_start_seq gets no buffer size, so the caller must allocate at least the streamBytes
    // that pl_exp_setup_seq reported. pl_exp_start_cont is told the size: with frameBytes of
    // 2097152, a ring of 4 frames is 8388608 bytes.
    PVC_ERROR_BUFFER_SMALL = 17,
    // pl_exp_listerr_script gives the line, column and text of a script error. Its row is
    // SCRIPT_RAW, so a refusal of that query by the library leaves the status text as it was.
    PVC_ERROR_SCRIPT_SYNTAX = 18,
    PVC_ERROR_DEVICE = 19
};

// The entry points of "Pvcam32.dll", in the order the wrapper resolves them
// (drivers/EntryPoints.h): X(name, call, trace size, policy, (parameters),
// (arguments), (trace fields)). REPORTED: a refusal becomes the status text
// through pl_error_code; RAW: nothing; CUSTOM: DriverRoperPVCAM.cpp.
// clang-format off
#define ZYRA_PVCAM_ENTRY_POINTS(X)                                                                              \
    X(pl_pvcam_init, 1, 32, REPORTED, (void), (), (TraceReserved<4>))                                           \
    X(pl_pvcam_uninit, 2, 32, REPORTED, (void), (), (TraceReserved<4>))                                         \
    X(pl_pvcam_get_ver, 3, 32, REPORTED, (pvc_u16* version), (version), (TraceOut(version)))                    \
    X(pl_cam_get_diags, 4, 32, REPORTED, (pvc_i16 hcam), (hcam), (hcam))                                        \
    X(pl_cam_open, 5, 300, REPORTED, (const char* name, pvc_i16* hcam, pvc_i16 mode),                            \
      (name, hcam, mode), (name, TraceOut(hcam), mode, TraceReserved<4>))                                        \
    X(pl_cam_close, 6, 32, RAW, (pvc_i16 hcam), (hcam), (hcam))                                                  \
    X(pl_exp_init_seq, 7, 32, REPORTED, (void), (), (TraceReserved<4>))                                         \
    X(pl_exp_setup_seq, 8, 88, REPORTED,                                                                        \
      (pvc_i16 hcam, pvc_u16 exposures, pvc_u16 regionCount, const PvcamRegion* regions, pvc_i16 mode,          \
       pvc_u32 exposure, pvc_u32* streamBytes),                                                                 \
      (hcam, exposures, regionCount, regions, mode, exposure, streamBytes),                                     \
      (hcam, exposures, regionCount, TraceAddress(regions), TraceRegion(regions), mode, exposure,               \
       TraceOut(streamBytes), TraceReserved<8>))                                                                \
    X(pl_exp_setup_cont, 9, 64, REPORTED,                                                                       \
      (pvc_i16 hcam, pvc_u16 regionCount, const PvcamRegion* regions, pvc_i16 mode, pvc_u32 exposure,           \
       pvc_u32* frameBytes, pvc_i16 bufferMode),                                                                \
      (hcam, regionCount, regions, mode, exposure, frameBytes, bufferMode),                                     \
      (hcam, regionCount, TraceAddress(regions), mode, exposure, TraceOut(frameBytes), bufferMode,              \
       TraceReserved<8>))                                                                                       \
    X(pl_exp_check_cont_status, 21, 48, REPORTED,                                                               \
      (pvc_i16 hcam, pvc_i16* status, pvc_u32* bytes, pvc_u32* buffers),                                        \
      (hcam, status, bytes, buffers), (hcam, TraceOut(status), TraceOut(bytes), TraceOut(buffers),              \
                                       TraceReserved<4>))                                                       \
    X(pl_exp_stop_cont, 15, 40, REPORTED, (pvc_i16 hcam, pvc_i16 state), (hcam, state),                         \
      (hcam, state, TraceReserved<4>))                                                                          \
    X(pl_exp_get_oldest_frame, 17, 40, REPORTED, (pvc_i16 hcam, void** frame), (hcam, frame),                   \
      (hcam, TraceOutAddress(frame), TraceReserved<4>))                                                         \
    X(pl_exp_get_latest_frame, 16, 40, REPORTED, (pvc_i16 hcam, void** frame), (hcam, frame),                   \
      (hcam, TraceOutAddress(frame), TraceReserved<4>))                                                         \
    X(pl_exp_unlock_oldest_frame, 19, 32, REPORTED, (pvc_i16 hcam), (hcam), (hcam))                             \
    X(pl_error_code, 10, 32, RAW, (void), (), (TraceReserved<4>))                                               \
    X(pl_set_param, 26, 40, CUSTOM, (pvc_i16 hcam, pvc_u32 id, void* value), (hcam, id, value),                 \
      (hcam, id, TraceAddress(value)))                                                                          \
    X(pl_get_param, 27, 112, CUSTOM, (pvc_i16 hcam, pvc_u32 id, pvc_i16 attribute, void* value),                \
      (hcam, id, attribute, value), (hcam, id, attribute, TraceAddress(value), TraceValue(value),               \
                                     TraceReserved<64>))                                                        \
    X(pl_get_enum_param, 28, 308, REPORTED,                                                                     \
      (pvc_i16 hcam, pvc_u32 id, pvc_u32 index, pvc_i32* value, char* text, pvc_u32 length),                    \
      (hcam, id, index, value, text, length), (hcam, id, index, TraceOut(value), TraceText(text), length))      \
    X(pl_enum_str_length, 29, 48, REPORTED, (pvc_i16 hcam, pvc_u32 id, pvc_u32 index, pvc_u32* length),         \
      (hcam, id, index, length), (hcam, id, index, TraceOut(length), TraceReserved<4>))                         \
    X(pl_exp_uninit_seq, 11, 32, RAW, (void), (), (TraceReserved<4>))                                           \
    X(pl_exp_start_seq, 12, 40, REPORTED, (pvc_i16 hcam, void* stream), (hcam, stream),                         \
      (hcam, TraceAddress(stream), TraceReserved<4>))                                                           \
    X(pl_exp_start_cont, 13, 48, REPORTED, (pvc_i16 hcam, void* stream, pvc_u32 bytes), (hcam, stream, bytes),  \
      (hcam, TraceAddress(stream), bytes, TraceReserved<8>))                                                    \
    X(pl_exp_finish_seq, 14, 48, REPORTED, (pvc_i16 hcam, void* stream, pvc_i16 buffer), (hcam, stream, buffer),\
      (hcam, TraceAddress(stream), buffer, TraceReserved<8>))                                                   \
    X(pl_exp_abort, 18, 40, REPORTED, (pvc_i16 hcam, pvc_i16 state), (hcam, state),                             \
      (hcam, state, TraceReserved<4>))                                                                          \
    X(pl_exp_check_status, 20, 40, REPORTED, (pvc_i16 hcam, pvc_i16* status, pvc_u32* bytes),                   \
      (hcam, status, bytes), (hcam, TraceOut(status), TraceOut(bytes)))                                         \
    X(pl_cam_get_name, 24, 64, REPORTED, (pvc_i16 number, char* name), (number, name),                          \
      (number, TraceName(name)))                                                                                \
    X(pl_ccd_get_chip_name, 25, 292, REPORTED, (pvc_i16 hcam, char* name), (hcam, name),                        \
      (hcam, TraceText(name)))                                                                                  \
    X(pl_error_message, 22, 292, REPORTED, (pvc_i16 code, char* text), (code, text), (code, TraceText(text)))  \
    X(pl_cam_get_total, 23, 32, REPORTED, (pvc_i16* total), (total), (TraceOut(total)))

// The entry points of "pv_icl32.dll", in the order the wrapper resolves them.
#define ZYRA_PVCAM_SCRIPT_ENTRY_POINTS(X)                                                                       \
    X(pl_exp_init_script, 30, 32, SCRIPT_REPORTED, (void), (), (TraceReserved<4>))                              \
    X(pl_exp_listerr_script, 31, 304, SCRIPT_RAW,                                                               \
      (pvc_i16 hcam, pvc_u16* line, pvc_u16* column, char* text, pvc_u32 length),                               \
      (hcam, line, column, text, length), (hcam, TraceOut(line), TraceOut(column), TraceText(text), length))    \
    X(pl_exp_uninit_script, 34, 32, SCRIPT_RAW, (void), (), (TraceReserved<4>))                                 \
    X(pl_exp_setup_script, 32, 300, SCRIPT_REPORTED,                                                            \
      (pvc_i16 hcam, const char* script, pvc_u16* frames, pvc_u32* streamBytes),                                \
      (hcam, script, frames, streamBytes), (hcam, script, TraceOut(frames), TraceOut(streamBytes)))             \
    X(pl_exp_display_script, 33, 40, SCRIPT_REPORTED, (pvc_i16 hcam, pvc_u16* frames, PvcamScriptFrame* table), \
      (hcam, frames, table), (hcam, TraceOut(frames), TraceAddress(table)))
// clang-format on

enum { PVCAM_ENTRY_POINT_COUNT = 29, PVCAM_SCRIPT_ENTRY_POINT_COUNT = 5 };

#ifdef __cplusplus
extern "C" {
#endif

// Every entry point answers a pvc_bool but pl_error_code, which answers the code.
#define ZYRA_PVCAM_RESULT_IS_CODE_pl_error_code
// Picks the second argument after expansion; the two cases below differ only in whether an empty
// first argument pushes the list along by one.
#define ZYRA_PVCAM_RESULT_SECOND(first, second, ...) second
// With nothing passed, the list is pvc_bool, pvc_i16, ~ and the second is pvc_i16. With any token
// passed, __VA_OPT__ adds a leading comma, the list becomes empty, pvc_bool, pvc_i16, ~ and the
// second is pvc_bool. The ~ only keeps the variadic part from being empty.
#define ZYRA_PVCAM_RESULT_PICK(...) ZYRA_PVCAM_RESULT_SECOND(__VA_OPT__(, ) pvc_bool, pvc_i16, ~)
// Pasting pl_error_code forms the macro defined empty above, which vanishes; pasting another name
// forms an unknown identifier, which stays as a token. A further call that answers a code
// therefore needs just one more empty macro of that pattern.
#define ZYRA_PVCAM_RESULT(name) ZYRA_PVCAM_RESULT_PICK(ZYRA_PVCAM_RESULT_IS_CODE_##name)
// The parameters come with their own parentheses, so the row of pl_cam_close becomes a prototype
// ending in pl_cam_close(pvc_i16 hcam). The variadic part swallows the arguments and the trace
// fields.
#define ZYRA_PVCAM_DECLARE(name, call, size, policy, parameters, ...) \
    ZYRA_PVCAM_API ZYRA_PVCAM_RESULT(name) ZYRA_PVCAM_CALL name parameters;
// The trace field types in the rows are dropped by this expansion, so a user of the header needs
// no trace declarations unless it expands the rows for tracing.
ZYRA_PVCAM_ENTRY_POINTS(ZYRA_PVCAM_DECLARE)
ZYRA_PVCAM_SCRIPT_ENTRY_POINTS(ZYRA_PVCAM_DECLARE)
#undef ZYRA_PVCAM_DECLARE

#ifdef __cplusplus
}
// Regions are passed as an array with a count, so the second must begin at byte 12; padding or
// another field would shift every region after the first.
static_assert(sizeof(PvcamRegion) == 12, "six 16-bit fields");
// The table of frames is an array as well, so its stride of 3 times 4 bytes must agree with the
// library's.
static_assert(sizeof(PvcamScriptFrame) == 12, "three words");
#endif
