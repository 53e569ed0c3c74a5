// The simulated camera models. Each tells one of the camera's paths apart:
// an electron-multiplying camera with two ports of different depth and
// speed, frame-transfer and kinetics clocking and microsecond exposures; an
// interline camera with one port, a fixed setpoint and millisecond exposures
// only; an intensified camera with kinetics but no frame transfer.
#include "PvcamDevice.h"

namespace zyra::simulators::pvcam {
namespace {

// Current and default value start equal. The value is not checked against the limits, so the
// caller must pass one inside them.
Parameter Number(pvc_i32 access, pvc_i32 value, pvc_i32 minimum, pvc_i32 maximum, pvc_i32 increment = 1) {
    Parameter p;
    p.access = access;
    p.current = p.defaultValue = value;
    p.minimum = minimum;
    p.maximum = maximum;
    p.increment = increment;
    return p;
}

// The limits come from the first and last entries, so names must be listed in ascending order of
// value: {1, "Inactive"}, {2, "Active"} gives 1 to 2. An empty list gives 0 to 0.
Parameter Enumeration(pvc_i32 access, pvc_i32 value, std::vector<std::pair<pvc_i32, std::string>> names) {
    Parameter p;
    p.access = access;
    p.current = p.defaultValue = value;
    p.minimum = names.empty() ? 0 : names.front().first;
    p.maximum = names.empty() ? 0 : names.back().first;
    // Moved last, because the limits above still read the list.
    p.names = std::move(names);
    return p;
}

// What every model has.
void Common(CameraModel& m, pvc_i32 width, pvc_i32 height) {
    // m.ports must be filled before this call, since the port parameter below is built from it.
    auto& p = m.parameters;
    p[PARAM_SER_SIZE] = Number(ACC_READ_WRITE, width, 1, width);
    p[PARAM_PAR_SIZE] = Number(ACC_READ_WRITE, height, 1, height);
    p[PARAM_PREMASK] = Number(ACC_READ_WRITE, 0, 0, 100);
    p[PARAM_POSTMASK] = Number(ACC_READ_WRITE, 0, 0, 100);
    p[PARAM_PRESCAN] = Number(ACC_READ_WRITE, 0, 0, 100);
    p[PARAM_POSTSCAN] = Number(ACC_READ_WRITE, 0, 0, 100);
    // Equal limits pin a read-only value to a single number.
    p[PARAM_PIX_PAR_DIST] = Number(ACC_READ_ONLY, 1600, 1600, 1600);
    p[PARAM_PIX_SER_DIST] = Number(ACC_READ_ONLY, 1600, 1600, 1600);
    p[PARAM_CLEAR_CYCLES] = Number(ACC_READ_WRITE, 2, 0, 16);
    // Row counts here and below are limited by the sensor's height, so the 256-row camera stops at
    // 256 where the 512-row one allows 512.
    p[PARAM_NUM_OF_STRIPS_PER_CLR] = Number(ACC_READ_WRITE, 1, 1, height);
    p[PARAM_MIN_BLOCK] = Number(ACC_READ_WRITE, 2, 1, height);
    p[PARAM_NUM_MIN_BLOCK] = Number(ACC_READ_WRITE, 2, 1, height);
    p[PARAM_SKIP_AT_ONCE_BLK] = Number(ACC_READ_WRITE, 0, 0, height);
    p[PARAM_SKIP_SREG_CLEAN] = Number(ACC_READ_WRITE, 0, 0, 1);
    p[PARAM_CUSTOM_CHIP] = Number(ACC_READ_WRITE, 0, 0, 1);
    p[PARAM_CUSTOM_TIMING] = Number(ACC_READ_WRITE, 0, 0, 1);
    // The last argument is the step: this runs from 100 to 10000 in hundreds, the serial time
    // below from 50 to 5000 in fifties.
    p[PARAM_PAR_SHIFT_TIME] = Number(ACC_READ_WRITE, 1000, 100, 10000, 100);
    p[PARAM_SER_SHIFT_TIME] = Number(ACC_READ_WRITE, 100, 50, 5000, 50);
    p[PARAM_ADC_OFFSET] = Number(ACC_READ_WRITE, 0, -1000, 1000);
    p[PARAM_PREAMP_DELAY] = Number(ACC_READ_WRITE, 0, 0, 1000);
    p[PARAM_ANTI_BLOOMING] = Enumeration(ACC_READ_WRITE, 1, {{1, "Inactive"}, {2, "Active"}});
    p[PARAM_LOGIC_OUTPUT] = Enumeration(ACC_READ_WRITE, 0, {{0, "Not Scan"}, {1, "Shutter"}});
    p[PARAM_EDGE_TRIGGER] = Enumeration(ACC_READ_WRITE, EDGE_TRIG_POS, {{EDGE_TRIG_POS, "Positive"},
                                                                       {EDGE_TRIG_NEG, "Negative"}});
    // The depth, gain, speed and pixel time entries start from the same fixed values for each
    // model; they are not taken from m.ports.
    p[PARAM_BIT_DEPTH] = Number(ACC_READ_ONLY, 16, 8, 16);
    p[PARAM_GAIN_INDEX] = Number(ACC_READ_WRITE, 1, 1, 3);
    p[PARAM_SPDTAB_INDEX] = Number(ACC_READ_WRITE, 0, 0, 0);
    p[PARAM_PIX_TIME] = Number(ACC_READ_ONLY, 100, 1, 100000);
    std::vector<std::pair<pvc_i32, std::string>> ports;
    for (const Port& port : m.ports) ports.emplace_back(port.value, port.name);
    // The first port listed becomes the default. front() needs at least one port, and the limits
    // need the ports in ascending order of value.
    p[PARAM_READOUT_PORT] = Enumeration(ACC_READ_WRITE, m.ports.front().value, ports);
    p[PARAM_CLEAR_MODE] = Enumeration(ACC_READ_WRITE, 1,
                                      {{0, "Never"}, {1, "Pre-Exposure"}, {2, "Pre-Sequence"}, {3, "Post-Sequence"},
                                       {4, "Pre-Post Sequence"}, {5, "Pre-Exposure Post-Sequence"}});
    p[PARAM_SHTR_OPEN_MODE] = Enumeration(ACC_READ_WRITE, OPEN_PRE_EXPOSURE,
                                          {{OPEN_NEVER, "Never"}, {OPEN_PRE_EXPOSURE, "Pre-Exposure"},
                                           {OPEN_PRE_SEQUENCE, "Pre-Sequence"}, {OPEN_PRE_TRIGGER, "Pre-Trigger"},
                                           {OPEN_NO_CHANGE, "No Change"}});
    p[PARAM_SHTR_OPEN_DELAY] = Number(ACC_READ_WRITE, 15, 0, 10000);
    p[PARAM_SHTR_CLOSE_DELAY] = Number(ACC_READ_WRITE, 30, 0, 10000);
    // PVCAM gives temperatures in hundredths of a degree Celsius, so 2000 is 20 degrees.
    p[PARAM_TEMP] = Number(ACC_READ_ONLY, 2000, -10000, 5000);
    // The upper limit is the largest unsigned 16-bit value.
    p[PARAM_EXP_TIME] = Number(ACC_READ_WRITE, 10, 0, 65535);
    p[PARAM_CIRC_BUFFER] = Number(ACC_READ_ONLY, 1, 0, 1);
}

// For each model the ports are set first, then Common adds the shared parameters, then the model's
// own follow. A parameter a model does not have gets no entry at all, instead of one with a zero
// value. The order of the models in the result is EM512, HQ2, ICCD.
std::vector<CameraModel> Build() {
    std::vector<CameraModel> models;

    CameraModel em{"PVCAM-EM512", "CCD97B EM", {}, {}};
    // Port 0 comes first and so is the one selected at the start. It has three speed entries, port
    // 1 only one.
    em.ports = {{0, "Multiplication gain", {{16, 100, 3}, {16, 200, 3}, {14, 1000, 3}}}, {1, "Normal", {{12, 1000, 2}}}};
    Common(em, 512, 512);
    // Only this model has the multiplication gain entry.
    em.parameters[PARAM_GAIN_MULT_FACTOR] = Number(ACC_READ_WRITE, 1, 1, 1000);
    em.parameters[PARAM_PMODE] = Enumeration(ACC_READ_WRITE, PMODE_FT,
                                             {{PMODE_NORMAL, "Normal"}, {PMODE_FT, "Frame Transfer"},
                                              {PMODE_ALT_NORMAL, "Alternate Normal"},
                                              {PMODE_ALT_FT, "Alternate Frame Transfer"},
                                              {PMODE_KINETICS, "Kinetics"}});
    // The largest window equals the sensor's 512 rows; change it together with the height passed
    // to Common.
    em.parameters[PARAM_KIN_WIN_SIZE] = Number(ACC_READ_WRITE, 32, 1, 512);
    // Writable from -70 to 20 degrees, starting at -25.
    em.parameters[PARAM_TEMP_SETPOINT] = Number(ACC_READ_WRITE, -2500, -7000, 2000);
    em.parameters[PARAM_EXP_RES] = Enumeration(ACC_READ_WRITE, EXP_RES_ONE_MILLISEC,
                                               {{EXP_RES_ONE_MILLISEC, "One Millisecond"},
                                                {EXP_RES_ONE_MICROSEC, "One Microsecond"}});
    // Two resolutions are listed above, so the index runs from 0 to 1.
    em.parameters[PARAM_EXP_RES_INDEX] = Number(ACC_READ_WRITE, 0, 0, 1);
    models.push_back(em);

    CameraModel hq2{"PVCAM-HQ2", "ICX285 HQ2", {}, {}};
    hq2.ports = {{0, "Normal", {{12, 50, 3}, {12, 100, 3}}}};
    Common(hq2, 1392, 1040);
    // No kinetics mode is offered, and accordingly no window size entry is made for this camera.
    hq2.parameters[PARAM_PMODE] = Enumeration(ACC_READ_WRITE, PMODE_NORMAL,
                                              {{PMODE_NORMAL, "Normal"}, {PMODE_INTERLINE, "Interline"}});
    // Read-only with equal limits: the setpoint can be read as -30 degrees but has no range to
    // move in.
    hq2.parameters[PARAM_TEMP_SETPOINT] = Number(ACC_READ_ONLY, -3000, -3000, -3000);
    // Read-only with a single choice, so exposures stay in milliseconds; there is no resolution
    // index entry either.
    hq2.parameters[PARAM_EXP_RES] = Enumeration(ACC_READ_ONLY, EXP_RES_ONE_MILLISEC,
                                                {{EXP_RES_ONE_MILLISEC, "One Millisecond"}});
    models.push_back(hq2);

    CameraModel iccd{"PVCAM-ICCD", "EEV 57-10 60B", {}, {}};
    iccd.ports = {{0, "Normal", {{16, 1000, 2}}}};
    Common(iccd, 512, 256);
    // The intensifier gain and the gate mode below exist only on this model.
    iccd.parameters[PARAM_INTENSIFIER_GAIN] = Number(ACC_READ_WRITE, 10, 0, 255);
    iccd.parameters[PARAM_SHTR_GATE_MODE] =
        Enumeration(ACC_READ_WRITE, 0, {{0, "Safe"}, {1, "Gated"}, {2, "Shutter"}});
    iccd.parameters[PARAM_PMODE] = Enumeration(ACC_READ_WRITE, PMODE_NORMAL,
                                               {{PMODE_NORMAL, "Normal"}, {PMODE_ALT_NORMAL, "Alternate Normal"},
                                                {PMODE_KINETICS, "Kinetics"}});
    // Limited to this sensor's 256 rows.
    iccd.parameters[PARAM_KIN_WIN_SIZE] = Number(ACC_READ_WRITE, 16, 1, 256);
    iccd.parameters[PARAM_TEMP_SETPOINT] = Number(ACC_READ_WRITE, -2000, -4000, 2000);
    // Marked writable, unlike the interline camera's, yet milliseconds are the only choice; the
    // index below therefore has the range 0 to 0.
    iccd.parameters[PARAM_EXP_RES] = Enumeration(ACC_READ_WRITE, EXP_RES_ONE_MILLISEC,
                                                 {{EXP_RES_ONE_MILLISEC, "One Millisecond"}});
    iccd.parameters[PARAM_EXP_RES_INDEX] = Number(ACC_READ_WRITE, 0, 0, 0);
    models.push_back(iccd);
    return models;
}

}  // namespace

// Built once, on the first call, and then shared. The models are const, so code that changes a
// parameter has to work on its own copy.
const std::vector<CameraModel>& Catalogue() {
    static const std::vector<CameraModel> models = Build();
    return models;
}

}  // namespace zyra::simulators::pvcam
