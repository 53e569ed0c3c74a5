#include "AndorCameraModel.h"

namespace zyra::simulators::andor {
namespace {

constexpr uint32_t kAllReadModes = ANDOR_READMODE_FULLIMAGE | ANDOR_READMODE_SUBIMAGE | ANDOR_READMODE_SINGLETRACK |
                                   ANDOR_READMODE_FVB | ANDOR_READMODE_MULTITRACK | ANDOR_READMODE_RANDOMTRACK;
constexpr uint32_t kSeriesModes =
    ANDOR_ACQMODE_SINGLE | ANDOR_ACQMODE_VIDEO | ANDOR_ACQMODE_ACCUMULATE | ANDOR_ACQMODE_KINETIC;
constexpr uint32_t kStandardTriggers =
    ANDOR_TRIGGERMODE_INTERNAL | ANDOR_TRIGGERMODE_EXTERNAL | ANDOR_TRIGGERMODE_EXTERNAL_START;
constexpr uint32_t kGain012 = 0x7;

// An EMCCD with frame transfer; its horizontal speeds are pixel times. Its
// fastest EM speed cannot take the highest pre-amplifier gain, and the 16-bit
// channel's conventional 1 us speed not the lowest.
CameraModel Ixon() {
    return {ANDOR_CAMERA_TYPE_IXON,
            "iXon EMCCD",
            512,
            512,
            {ANDOR_CAPABILITIES_SIZE, kSeriesModes | ANDOR_ACQMODE_FRAMETRANSFER | ANDOR_ACQMODE_FASTKINETICS,
             kAllReadModes, kStandardTriggers | ANDOR_TRIGGERMODE_EXTERNAL_EXPOSURE, ANDOR_CAMERA_TYPE_IXON,
             ANDOR_PIXELMODE_14BIT | ANDOR_PIXELMODE_16BIT,
             ANDOR_SETFUNCTION_VREADOUT | ANDOR_SETFUNCTION_HREADOUT | ANDOR_SETFUNCTION_TEMPERATURE |
                 ANDOR_SETFUNCTION_EMCCDGAIN | ANDOR_SETFUNCTION_BASELINECLAMP | ANDOR_SETFUNCTION_VSAMPLITUDE,
             ANDOR_GETFUNCTION_TEMPERATURE | ANDOR_GETFUNCTION_TEMPERATURERANGE | ANDOR_GETFUNCTION_DETECTORSIZE |
                 ANDOR_GETFUNCTION_EMCCDGAIN,
             ANDOR_FEATURES_SHUTTER | ANDOR_FEATURES_FANCONTROL | ANDOR_FEATURES_MIDFANCONTROL, 30000000,
             ANDOR_EMGAIN_8BIT | ANDOR_EMGAIN_12BIT | ANDOR_EMGAIN_LINEAR12 | ANDOR_EMGAIN_REAL12,
             kAllReadModes & ~static_cast<uint32_t>(ANDOR_READMODE_RANDOMTRACK)},
            true,
            {{14, {{{{0.1f, 0x3}, {0.2f, kGain012}, {0.333333f, kGain012}}}, {{{0.333333f, kGain012}, {1.0f, kGain012}}}}},
             {16, {{{{1.0f, kGain012}}}, {{{1.0f, 0x6}, {2.0f, kGain012}}}}}},
            {1.0f, 2.4f, 4.9f},
            {0.3f, 0.5f, 0.9f, 1.7f, 3.3f},
            1,
            5,
            {0.3f, 0.5f, 0.9f, 1.7f},
            -100,
            20,
            false,
            true,
            {2, 17, 0, 1, 104, 2},
            {3, 1, 0, 0, 7, 21}};
}

// A cooled spectroscopy CCD: one 16-bit channel, one conventional amplifier,
// every track mode, no frame transfer and no clock-voltage choice.
CameraModel Classic() {
    return {ANDOR_CAMERA_TYPE_CLASSIC,
            "Classic CCD",
            1024,
            256,
            {ANDOR_CAPABILITIES_SIZE, kSeriesModes | ANDOR_ACQMODE_FASTKINETICS, kAllReadModes, kStandardTriggers,
             ANDOR_CAMERA_TYPE_CLASSIC, ANDOR_PIXELMODE_16BIT,
             ANDOR_SETFUNCTION_VREADOUT | ANDOR_SETFUNCTION_HREADOUT | ANDOR_SETFUNCTION_TEMPERATURE,
             ANDOR_GETFUNCTION_TEMPERATURE | ANDOR_GETFUNCTION_TEMPERATURERANGE | ANDOR_GETFUNCTION_DETECTORSIZE,
             ANDOR_FEATURES_SHUTTER | ANDOR_FEATURES_FANCONTROL, 0, 0, 0},
            false,
            {{16, {{{{2.5f, 0x3}, {1.0f, kGain012}, {0.05f, kGain012}}}}}},
            {1.0f, 2.0f, 4.0f},
            {8.25f, 16.25f, 32.25f},
            0,
            0,
            {},
            -70,
            20,
            false,
            false,
            {2, 17, 0, 1, 104, 2},
            {1, 1, 0, 0, 5, 3}};
}

// An intensified camera with MCP gain and photon counting; single and multi
// tracks but no random tracks.
CameraModel Istar() {
    return {ANDOR_CAMERA_TYPE_ISTAR,
            "iStar ICCD",
            1024,
            1024,
            {ANDOR_CAPABILITIES_SIZE, kSeriesModes | ANDOR_ACQMODE_FASTKINETICS,
             kAllReadModes & ~static_cast<uint32_t>(ANDOR_READMODE_RANDOMTRACK),
             kStandardTriggers | ANDOR_TRIGGERMODE_EXTERNAL_EXPOSURE, ANDOR_CAMERA_TYPE_ISTAR, ANDOR_PIXELMODE_16BIT,
             ANDOR_SETFUNCTION_VREADOUT | ANDOR_SETFUNCTION_HREADOUT | ANDOR_SETFUNCTION_TEMPERATURE |
                 ANDOR_SETFUNCTION_MCPGAIN | ANDOR_SETFUNCTION_BASELINECLAMP,
             ANDOR_GETFUNCTION_TEMPERATURE | ANDOR_GETFUNCTION_TEMPERATURERANGE | ANDOR_GETFUNCTION_DETECTORSIZE,
             ANDOR_FEATURES_SHUTTER | ANDOR_FEATURES_FANCONTROL | ANDOR_FEATURES_MIDFANCONTROL, 10000000, 0, 0},
            false,
            {{16, {{{{5.0f, 0x1}, {3.0f, 0x3}, {1.0f, 0x3}}}}}},
            {1.0f, 2.0f},
            {4.25f, 8.25f},
            0,
            0,
            {4.25f},
            -40,
            20,
            false,
            true,
            {2, 17, 0, 1, 104, 2},
            {4, 2, 0, 0, 9, 40}};
}

// A compact EMCCD that holds -20 C by itself: no setpoint, no cooler switch,
// no fan; image and full vertical binning only, no fast kinetics.
CameraModel FixedTemperature() {
    return {ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11,
            "Compact EMCCD",
            658,
            496,
            {ANDOR_CAPABILITIES_SIZE, kSeriesModes | ANDOR_ACQMODE_FRAMETRANSFER,
             ANDOR_READMODE_FULLIMAGE | ANDOR_READMODE_SUBIMAGE | ANDOR_READMODE_FVB, kStandardTriggers,
             ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11, ANDOR_PIXELMODE_14BIT,
             ANDOR_SETFUNCTION_VREADOUT | ANDOR_SETFUNCTION_HREADOUT | ANDOR_SETFUNCTION_EMCCDGAIN |
                 ANDOR_SETFUNCTION_VSAMPLITUDE,
             ANDOR_GETFUNCTION_TEMPERATURE | ANDOR_GETFUNCTION_DETECTORSIZE | ANDOR_GETFUNCTION_EMCCDGAIN,
             ANDOR_FEATURES_SHUTTER, 0, ANDOR_EMGAIN_8BIT | ANDOR_EMGAIN_12BIT | ANDOR_EMGAIN_REAL12,
             ANDOR_READMODE_FULLIMAGE | ANDOR_READMODE_SUBIMAGE | ANDOR_READMODE_FVB},
            false,
            {{14, {{{{27.0f, 0x1}, {13.0f, 0x3}, {5.0f, 0x3}}}, {{{3.0f, 0x3}, {1.0f, 0x3}}}}}},
            {1.0f, 2.0f},
            {0.6f, 1.13f, 2.2f, 4.33f},
            1,
            3,
            {},
            -20,
            -20,
            true,
            false,
            {2, 17, 0, 1, 104, 2},
            {6, 1, 0, 0, 3, 12}};
}

}  // namespace

const CameraModel* CameraModelFind(uint32_t type) {
    static const CameraModel models[] = {Classic(), Ixon(), Istar(), FixedTemperature()};
    for (const CameraModel& model : models)
        if (model.type == type) return &model;
    return nullptr;
}

}  // namespace zyra::simulators::andor
