/*
 * Builds the fixed descriptions of six simulated Andor cameras and finds one of them by its type
 * code. Each builder fills one CameraModel: the capability record a caller can read, and the
 * speed, gain and temperature tables a simulated device indexes. The two parts have to agree,
 * since a capability bit announces what a table must then back up. CameraModelFind builds all the
 * models once, on its first call, and from then on hands out pointers into that one constant
 * table.
 */
#include "AndorCameraModel.h"

#include "AndorSimulatorControl.h"

namespace zyra::simulators::andor {
namespace {

// Full image and sub-image are two capability bits although one image read mode serves both, so a
// model that offers images sets the pair. Models with fewer modes subtract from this mask or list
// their own.
constexpr uint32_t kAllReadModes = ANDOR_READMODE_FULLIMAGE | ANDOR_READMODE_SUBIMAGE |
                                   ANDOR_READMODE_SINGLETRACK | ANDOR_READMODE_FVB |
                                   ANDOR_READMODE_MULTITRACK | ANDOR_READMODE_RANDOMTRACK;
// The acquisition modes every model below offers; frame transfer and fast kinetics are added per
// camera. The video bit is the one run-till-abort acquisition asks for.
constexpr uint32_t kSeriesModes =
    ANDOR_ACQMODE_SINGLE | ANDOR_ACQMODE_VIDEO | ANDOR_ACQMODE_ACCUMULATE | ANDOR_ACQMODE_KINETIC;
// Shared by all the models; external exposure is added only for the iXon and the iStar.
constexpr uint32_t kStandardTriggers =
    ANDOR_TRIGGERMODE_INTERNAL | ANDOR_TRIGGERMODE_EXTERNAL | ANDOR_TRIGGERMODE_EXTERNAL_START;
// For the models whose cooler can be set. The fixed-temperature camera leaves out the range bit,
// and the uncooled one keeps the detector size alone.
constexpr uint32_t kCooledGets =
    ANDOR_GETFUNCTION_TEMPERATURE | ANDOR_GETFUNCTION_TEMPERATURERANGE | ANDOR_GETFUNCTION_DETECTORSIZE;
// A gain mask may only name gains that exist: a model using this one needs three entries in
// preAmpGains, while a model with two gains stops at 0x3.
constexpr uint32_t kGain012 = 0x7;  // pre-amplifier gains 0, 1 and 2 all available

// An EMCCD with frame transfer; its horizontal speeds are pixel times. Its
// fastest EM speed cannot take the highest pre-amplifier gain, and the 16-bit
// channel's conventional 1 us speed not the lowest.
CameraModel Ixon() {
    // Channels nest as channel, amplifier, speed. Channel 0 has three speeds on amplifier 0 and
    // two on amplifier 1, channel 1 has one and two, so speed index 2 on amplifier 0 exists on
    // channel 0 only and has to be given up when the channel changes. Mask 0x3 admits gains 0 and
    // 1, mask 0x6 gains 1 and 2. Random tracks can be read, but they are missing from ftReadModes
    // and so cannot be combined with frame transfer.
    return {
        .type = ANDOR_CAMERA_TYPE_IXON,
        .name = "iXon EMCCD",
        .width = 512,
        .height = 512,
        .capabilities = {.size = ANDOR_CAPABILITIES_SIZE,
                         .acquisitionModes =
                             kSeriesModes | ANDOR_ACQMODE_FRAMETRANSFER | ANDOR_ACQMODE_FASTKINETICS,
                         .readModes = kAllReadModes,
                         .triggerModes = kStandardTriggers | ANDOR_TRIGGERMODE_EXTERNAL_EXPOSURE,
                         .cameraType = ANDOR_CAMERA_TYPE_IXON,
                         .pixelMode = ANDOR_PIXELMODE_14BIT | ANDOR_PIXELMODE_16BIT,
                         .setFunctions = ANDOR_SETFUNCTION_VREADOUT | ANDOR_SETFUNCTION_HREADOUT |
                                         ANDOR_SETFUNCTION_TEMPERATURE | ANDOR_SETFUNCTION_EMCCDGAIN |
                                         ANDOR_SETFUNCTION_BASELINECLAMP | ANDOR_SETFUNCTION_VSAMPLITUDE,
                         .getFunctions = kCooledGets | ANDOR_GETFUNCTION_EMCCDGAIN,
                         .features = ANDOR_FEATURES_SHUTTER | ANDOR_FEATURES_FANCONTROL |
                                     ANDOR_FEATURES_MIDFANCONTROL,
                         .pciCard = 30000000,
                         .emGainCapability = ANDOR_EMGAIN_8BIT | ANDOR_EMGAIN_12BIT | ANDOR_EMGAIN_LINEAR12 |
                                             ANDOR_EMGAIN_REAL12,
                         .ftReadModes = kAllReadModes & ~uint32_t{ANDOR_READMODE_RANDOMTRACK}},
        .speedsInMicroseconds = true,
        .channels = {{14,
                      {{{{0.1f, 0x3}, {0.2f, kGain012}, {0.333333f, kGain012}}},
                       {{{0.333333f, kGain012}, {1.0f, kGain012}}}}},
                     {16, {{{{1.0f, kGain012}}}, {{{1.0f, 0x6}, {2.0f, kGain012}}}}}},
        .preAmpGains = {1.0f, 2.4f, 4.9f},
        .verticalSpeeds = {0.3f, 0.5f, 0.9f, 1.7f, 3.3f},
        .recommendedVerticalSpeed = 1,
        .verticalAmplitudes = 5,
        .fastKineticSpeeds = {0.3f, 0.5f, 0.9f, 1.7f},
        .temperatureMinimum = -100,
        .temperatureMaximum = 20,
        .fixedTemperature = false,
        .photonCounting = true,
        .softwareVersion = {2, 17, 0, 1, 104, 2},
        .hardwareVersion = {3, 1, 0, 0, 7, 21},
    };
}

// A cooled spectroscopy CCD: one 16-bit channel, one conventional amplifier,
// every track mode, no frame transfer and no clock-voltage choice.
CameraModel Classic() {
    // Speeds are in MHz here: 2.5 means 0.4 us per pixel and 0.05 means 20 us. Fast kinetics is
    // offered although fastKineticSpeeds is empty, in which case the ordinary vertical speed times
    // the row shifts. With verticalAmplitudes at 0 there is no amplitude index to choose.
    return {
        .type = ANDOR_CAMERA_TYPE_CLASSIC,
        .name = "Classic CCD",
        .width = 1024,
        .height = 256,
        .capabilities = {.size = ANDOR_CAPABILITIES_SIZE,
                         .acquisitionModes = kSeriesModes | ANDOR_ACQMODE_FASTKINETICS,
                         .readModes = kAllReadModes,
                         .triggerModes = kStandardTriggers,
                         .cameraType = ANDOR_CAMERA_TYPE_CLASSIC,
                         .pixelMode = ANDOR_PIXELMODE_16BIT,
                         .setFunctions = ANDOR_SETFUNCTION_VREADOUT | ANDOR_SETFUNCTION_HREADOUT |
                                         ANDOR_SETFUNCTION_TEMPERATURE,
                         .getFunctions = kCooledGets,
                         .features = ANDOR_FEATURES_SHUTTER | ANDOR_FEATURES_FANCONTROL,
                         .pciCard = 0,
                         .emGainCapability = 0,
                         .ftReadModes = 0},
        .speedsInMicroseconds = false,
        .channels = {{16, {{{{2.5f, 0x3}, {1.0f, kGain012}, {0.05f, kGain012}}}}}},
        .preAmpGains = {1.0f, 2.0f, 4.0f},
        .verticalSpeeds = {8.25f, 16.25f, 32.25f},
        .recommendedVerticalSpeed = 0,
        .verticalAmplitudes = 0,
        .fastKineticSpeeds = {},
        .temperatureMinimum = -70,
        .temperatureMaximum = 20,
        .fixedTemperature = false,
        .photonCounting = false,
        .softwareVersion = {2, 17, 0, 1, 104, 2},
        .hardwareVersion = {1, 1, 0, 0, 5, 3},
    };
}

// An intensified camera with MCP gain and photon counting; single and multi
// tracks but no random tracks.
CameraModel Istar() {
    // The 5 MHz speed carries mask 0x1 and takes gain 0 only; the slower two take both gains. The
    // intensifier gain is announced by the MCP bit in setFunctions, while emGainCapability stays 0
    // because there is no EM register to drive. The one fast-kinetics shift speed leaves index 0
    // as the only choice.
    return {
        .type = ANDOR_CAMERA_TYPE_ISTAR,
        .name = "iStar ICCD",
        .width = 1024,
        .height = 1024,
        .capabilities = {.size = ANDOR_CAPABILITIES_SIZE,
                         .acquisitionModes = kSeriesModes | ANDOR_ACQMODE_FASTKINETICS,
                         .readModes = kAllReadModes & ~uint32_t{ANDOR_READMODE_RANDOMTRACK},
                         .triggerModes = kStandardTriggers | ANDOR_TRIGGERMODE_EXTERNAL_EXPOSURE,
                         .cameraType = ANDOR_CAMERA_TYPE_ISTAR,
                         .pixelMode = ANDOR_PIXELMODE_16BIT,
                         .setFunctions = ANDOR_SETFUNCTION_VREADOUT | ANDOR_SETFUNCTION_HREADOUT |
                                         ANDOR_SETFUNCTION_TEMPERATURE | ANDOR_SETFUNCTION_MCPGAIN |
                                         ANDOR_SETFUNCTION_BASELINECLAMP,
                         .getFunctions = kCooledGets,
                         .features = ANDOR_FEATURES_SHUTTER | ANDOR_FEATURES_FANCONTROL |
                                     ANDOR_FEATURES_MIDFANCONTROL,
                         .pciCard = 10000000,
                         .emGainCapability = 0,
                         .ftReadModes = 0},
        .speedsInMicroseconds = false,
        .channels = {{16, {{{{5.0f, 0x1}, {3.0f, 0x3}, {1.0f, 0x3}}}}}},
        .preAmpGains = {1.0f, 2.0f},
        .verticalSpeeds = {4.25f, 8.25f},
        .recommendedVerticalSpeed = 0,
        .verticalAmplitudes = 0,
        .fastKineticSpeeds = {4.25f},
        .temperatureMinimum = -40,
        .temperatureMaximum = 20,
        .fixedTemperature = false,
        .photonCounting = true,
        .softwareVersion = {2, 17, 0, 1, 104, 2},
        .hardwareVersion = {4, 2, 0, 0, 9, 40},
    };
}

// A compact EMCCD that holds -20 C by itself: no setpoint, no cooler switch,
// no fan; image and full vertical binning only, no fast kinetics.
CameraModel FixedTemperature() {
    // One mask serves both readModes and ftReadModes below, so every read mode of this camera also
    // works with frame transfer.
    constexpr uint32_t imageAndFvb = ANDOR_READMODE_FULLIMAGE | ANDOR_READMODE_SUBIMAGE | ANDOR_READMODE_FVB;
    // Both temperature limits are -20, the single value a fixedTemperature model regulates at, so
    // clamping any setpoint to the range gives -20. The temperature can be read, but its bit is
    // absent from setFunctions. Three vertical amplitudes mean indexes 0 to 2, and the recommended
    // vertical speed, index 1, is 1.13 us per row. The 27 MHz speed takes gain 0 only.
    return {
        .type = ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11,
        .name = "Compact EMCCD",
        .width = 658,
        .height = 496,
        .capabilities = {.size = ANDOR_CAPABILITIES_SIZE,
                         .acquisitionModes = kSeriesModes | ANDOR_ACQMODE_FRAMETRANSFER,
                         .readModes = imageAndFvb,
                         .triggerModes = kStandardTriggers,
                         .cameraType = ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11,
                         .pixelMode = ANDOR_PIXELMODE_14BIT,
                         .setFunctions = ANDOR_SETFUNCTION_VREADOUT | ANDOR_SETFUNCTION_HREADOUT |
                                         ANDOR_SETFUNCTION_EMCCDGAIN | ANDOR_SETFUNCTION_VSAMPLITUDE,
                         .getFunctions = ANDOR_GETFUNCTION_TEMPERATURE | ANDOR_GETFUNCTION_DETECTORSIZE |
                                         ANDOR_GETFUNCTION_EMCCDGAIN,
                         .features = ANDOR_FEATURES_SHUTTER,
                         .pciCard = 0,
                         .emGainCapability = ANDOR_EMGAIN_8BIT | ANDOR_EMGAIN_12BIT | ANDOR_EMGAIN_REAL12,
                         .ftReadModes = imageAndFvb},
        .speedsInMicroseconds = false,
        .channels = {{14, {{{{27.0f, 0x1}, {13.0f, 0x3}, {5.0f, 0x3}}}, {{{3.0f, 0x3}, {1.0f, 0x3}}}}}},
        .preAmpGains = {1.0f, 2.0f},
        .verticalSpeeds = {0.6f, 1.13f, 2.2f, 4.33f},
        .recommendedVerticalSpeed = 1,
        .verticalAmplitudes = 3,
        .fastKineticSpeeds = {},
        .temperatureMinimum = -20,
        .temperatureMaximum = -20,
        .fixedTemperature = true,
        .photonCounting = false,
        .softwareVersion = {2, 17, 0, 1, 104, 2},
        .hardwareVersion = {6, 1, 0, 0, 3, 12},
    };
}

// An uncooled camera without a shutter: the temperature can be neither set
// nor read, the shutter and the fan not driven; image and full vertical
// binning, conventional amplifier only.
CameraModel Uncooled() {
    // Used for readModes alone: without frame transfer, ftReadModes stays 0.
    constexpr uint32_t imageAndFvb = ANDOR_READMODE_FULLIMAGE | ANDOR_READMODE_SUBIMAGE | ANDOR_READMODE_FVB;
    // The range of 20 to 20 pins the setpoint at 20 whatever default is clamped into it. The
    // speeds are not sorted from fast to slow: index 0 is 1 MHz and index 1 is 3 MHz, so an index
    // says nothing about which speed is faster. Features of 0 make the shutter and fan calls
    // answer that they are not supported.
    return {
        .type = ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9,
        .name = "Uncooled CCD",
        .width = 640,
        .height = 480,
        .capabilities = {.size = ANDOR_CAPABILITIES_SIZE,
                         .acquisitionModes = kSeriesModes,
                         .readModes = imageAndFvb,
                         .triggerModes = kStandardTriggers,
                         .cameraType = ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9,
                         .pixelMode = ANDOR_PIXELMODE_16BIT,
                         .setFunctions = ANDOR_SETFUNCTION_VREADOUT | ANDOR_SETFUNCTION_HREADOUT,
                         .getFunctions = ANDOR_GETFUNCTION_DETECTORSIZE,
                         .features = 0,
                         .pciCard = 0,
                         .emGainCapability = 0,
                         .ftReadModes = 0},
        .speedsInMicroseconds = false,
        .channels = {{16, {{{{1.0f, 0x1}, {3.0f, 0x3}}}}}},
        .preAmpGains = {1.0f, 2.0f},
        .verticalSpeeds = {2.0f, 4.0f},
        .recommendedVerticalSpeed = 0,
        .verticalAmplitudes = 0,
        .fastKineticSpeeds = {},
        .temperatureMinimum = 20,
        .temperatureMaximum = 20,
        .fixedTemperature = true,
        .photonCounting = false,
        .softwareVersion = {2, 17, 0, 1, 104, 2},
        .hardwareVersion = {2, 1, 0, 0, 2, 8},
    };
}

// An EMCCD with a single output, the EM amplifier, and a slow 16-bit
// channel; the fan runs full or is off.
CameraModel EMOneAmplifier() {
    // The track modes stay except the random one, which needs a list of free track limits.
    constexpr uint32_t noRandomTracks = kAllReadModes & ~uint32_t{ANDOR_READMODE_RANDOMTRACK};
    // Each channel holds exactly one amplifier, so AmplifierCount gives 1 and index 0 is the only
    // valid amplifier. The EM gain modes stop at the 8-bit and 12-bit ones; the linear and real
    // modes are refused. The type code comes from the simulator's control header and not from the
    // camera API, and it has to be the same in both places here.
    return {
        .type = ZYRA_SIM_ANDOR_TYPE_EM_ONE_AMPLIFIER,
        .name = "EMCCD one output",
        .width = 1004,
        .height = 1002,
        .capabilities = {.size = ANDOR_CAPABILITIES_SIZE,
                         .acquisitionModes = kSeriesModes,
                         .readModes = noRandomTracks,
                         .triggerModes = kStandardTriggers,
                         .cameraType = ZYRA_SIM_ANDOR_TYPE_EM_ONE_AMPLIFIER,
                         .pixelMode = ANDOR_PIXELMODE_14BIT | ANDOR_PIXELMODE_16BIT,
                         .setFunctions = ANDOR_SETFUNCTION_VREADOUT | ANDOR_SETFUNCTION_HREADOUT |
                                         ANDOR_SETFUNCTION_TEMPERATURE | ANDOR_SETFUNCTION_EMCCDGAIN,
                         .getFunctions = kCooledGets | ANDOR_GETFUNCTION_EMCCDGAIN,
                         .features = ANDOR_FEATURES_SHUTTER | ANDOR_FEATURES_FANCONTROL,
                         .pciCard = 0,
                         .emGainCapability = ANDOR_EMGAIN_8BIT | ANDOR_EMGAIN_12BIT,
                         .ftReadModes = 0},
        .speedsInMicroseconds = false,
        .channels = {{14, {{{{10.0f, 0x3}, {5.0f, 0x3}, {3.0f, 0x3}}}}},
                     {16, {{{{1.0f, 0x3}, {0.1f, 0x3}, {0.08f, 0x3}}}}}},
        .preAmpGains = {1.0f, 2.0f},
        .verticalSpeeds = {0.6f, 1.2f, 2.4f},
        .recommendedVerticalSpeed = 1,
        .verticalAmplitudes = 0,
        .fastKineticSpeeds = {},
        .temperatureMinimum = -80,
        .temperatureMaximum = 20,
        .fixedTemperature = false,
        .photonCounting = false,
        .softwareVersion = {2, 17, 0, 1, 104, 2},
        .hardwareVersion = {5, 1, 0, 0, 4, 16},
    };
}

}  // namespace

// A linear search in which the first match wins, so every model needs a type code of its own.
const CameraModel* CameraModelFind(uint32_t type) {
    // Static because callers keep the returned pointer: a device holds on to its model for as long
    // as it is selected. The language builds the table once, even when several threads make the
    // first call together.
    static const CameraModel models[] = {Classic(), Ixon(), Istar(), Uncooled(), FixedTemperature(), EMOneAmplifier()};
    for (const CameraModel& model : models)
        if (model.type == type) return &model;
    // An unknown type is an ordinary answer, so a caller with a type from outside has to test for
    // null, as AndorDevice::CameraSet does.
    return nullptr;
}

}  // namespace zyra::simulators::andor
