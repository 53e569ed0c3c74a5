// The simulated Andor library as a driver wrapper sees it: its exports, the
// camera types, readout tables, cooling, argument checks, armed failures and
// the call log.
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "AndorSimulatorFixture.h"
#include "platform/Clock.h"

namespace zyra::test {
namespace {

// Uses no fixture, because it needs two libraries side by side and a table of its own rather than
// the suite's shared one.
TEST(AndorSimulatorLibrary, BothBuildsExportEveryNameButTheOlderLacksPrepareAcquisition) {
    platform::DynamicLibrary full, missing;
    ASSERT_TRUE(full.Load(ANDOR_SIMULATOR_PATH));
    ASSERT_TRUE(missing.Load(ANDOR_SIMULATOR_MISSING_PATH));
    AndorLibrary sdk;
    EXPECT_TRUE(sdk.Resolve(full).empty());
    // Comparing the whole list also proves that the older build still exports the test controls,
    // since Resolve looks those up as well.
    EXPECT_EQ(sdk.Resolve(missing), std::vector<std::string>{"PrepareAcquisition"});
    // Two files, two devices: the older build's state is its own.
    EXPECT_NE(full.Find("Initialize"), missing.Find("Initialize"));
}

// Relies on SetUp's reset leaving the library uninitialised. The calls are kept as lambdas so that
// one loop can hold them all to the same answer, ShutDown included.
TEST_F(AndorSimulatorTest, InitialisesOnlyWithACameraAndRefusesEverythingElseBefore) {
    int32_t w = 0, h = 0, status = 0;
    AndorCapabilities caps{};
    caps.size = ANDOR_CAPABILITIES_SIZE;
    const std::function<andor_code()> calls[] = {
        [&] { return sdk_.GetDetector(&w, &h); },
        [&] { return sdk_.GetStatus(&status); },
        [&] { return sdk_.GetCapabilities(&caps); },
        [&] { return sdk_.SetExposureTime(0.1f); },
        [&] { return sdk_.StartAcquisition(); },
        [&] { return sdk_.GetTemperature(&status); },
        [&] { return sdk_.CoolerON(); },
        [&] { return sdk_.GetNumberNewImages(&w, &h); },
        [&] { return sdk_.ShutDown(); },
    };
    for (const auto& call : calls) EXPECT_EQ(call(), DRV_NOT_INITIALIZED);

    // A null directory is refused as a bad first parameter. The next step passes a proper
    // directory and sets up a device without a camera, so the two failures are told apart by their
    // codes.
    EXPECT_EQ(sdk_.Initialize(nullptr), DRV_P1INVALID);
    ASSERT_EQ(sdk_.CameraSet(ANDOR_CAMERA_TYPE_IXON, 0), 0);
    EXPECT_EQ(sdk_.Initialize("/opt/andor"), DRV_ERROR_NOCAMERA);
    // Type 7 is unknown to the simulator. The control functions answer -1 for a refusal and 0 for
    // success, not a DRV_ code.
    EXPECT_EQ(sdk_.CameraSet(7, 1), -1);

    // Open calls CameraSet again with 1, which undoes the missing camera set above; otherwise
    // Initialize would still answer DRV_ERROR_NOCAMERA.
    Open(ANDOR_CAMERA_TYPE_CLASSIC);
    EXPECT_EQ(sdk_.CameraSet(ANDOR_CAMERA_TYPE_IXON, 1), -1) << "the camera is chosen before Initialize";
    EXPECT_EQ(sdk_.GetDetector(&w, &h), DRV_SUCCESS);
    EXPECT_EQ(sdk_.ShutDown(), DRV_SUCCESS);
    EXPECT_EQ(sdk_.GetDetector(&w, &h), DRV_NOT_INITIALIZED);
}

// What one camera type is expected to answer. The flags select between success and a refusal code,
// so a type is tested for what it lacks as well as for what it has.
struct TypeCase {
    uint32_t type;
    int32_t width, height, channels, amplifiers;
    bool em, frameTransfer, fixedTemperature, amplitudes, fastKineticSpeeds;
    int32_t temperatureMinimum, temperatureMaximum;
};

// Inherits the fixture's reset, so each type starts on a fresh device although all of them share
// one loaded library.
class AndorSimulatorTypeTest : public AndorSimulatorTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(AndorSimulatorTypeTest, ReportsItsSensorCapabilitiesAndReadoutTables) {
    const TypeCase& c = GetParam();
    Open(c.type);
    int32_t w = 0, h = 0, n = 0, low = 0, high = 0;
    ASSERT_EQ(sdk_.GetDetector(&w, &h), DRV_SUCCESS);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);

    AndorCapabilities caps{};
    // The caller states the structure's size before the call. Four bytes short must be refused,
    // and the right size must come back unchanged.
    caps.size = ANDOR_CAPABILITIES_SIZE - 4;
    EXPECT_EQ(sdk_.GetCapabilities(&caps), DRV_P1INVALID);
    caps.size = ANDOR_CAPABILITIES_SIZE;
    ASSERT_EQ(sdk_.GetCapabilities(&caps), DRV_SUCCESS);
    EXPECT_EQ(caps.size, uint32_t{ANDOR_CAPABILITIES_SIZE});
    EXPECT_EQ(caps.cameraType, c.type);
    // EM gain shows up in three places that have to agree: this function bit, the EM gain modes
    // below and the answer of GetEMGainRange further down.
    EXPECT_EQ((caps.setFunctions & ANDOR_SETFUNCTION_EMCCDGAIN) != 0, c.em);
    EXPECT_EQ(caps.emGainCapability != 0, c.em);
    EXPECT_EQ((caps.acquisitionModes & ANDOR_ACQMODE_FRAMETRANSFER) != 0, c.frameTransfer);
    EXPECT_NE(caps.readModes & ANDOR_READMODE_FULLIMAGE, 0u);
    EXPECT_NE(caps.triggerModes & ANDOR_TRIGGERMODE_INTERNAL, 0u);

    ASSERT_EQ(sdk_.GetNumberADChannels(&n), DRV_SUCCESS);
    EXPECT_EQ(n, c.channels);
    ASSERT_EQ(sdk_.GetNumberAmp(&n), DRV_SUCCESS);
    EXPECT_EQ(n, c.amplifiers);
    int32_t gains = 0;
    ASSERT_EQ(sdk_.GetNumberPreAmpGains(&gains), DRV_SUCCESS);
    ASSERT_GT(gains, 0);
    // Every channel, amplifier and speed answers, each gain is 0 or 1, and at
    // least one combination lacks a gain.
    int32_t unavailable = 0;
    // Speeds are counted per channel and amplifier, so the count is asked again inside the loops
    // instead of being taken once for the camera.
    for (int32_t channel = 0; channel < c.channels; ++channel) {
        int32_t depth = 0;
        ASSERT_EQ(sdk_.GetBitDepth(channel, &depth), DRV_SUCCESS);
        EXPECT_TRUE(depth == 14 || depth == 16) << depth;
        for (int32_t amplifier = 0; amplifier < c.amplifiers; ++amplifier) {
            int32_t speeds = 0;
            ASSERT_EQ(sdk_.GetNumberHSSpeeds(channel, amplifier, &speeds), DRV_SUCCESS);
            ASSERT_GT(speeds, 0);
            for (int32_t s = 0; s < speeds; ++s) {
                float speed = 0;
                ASSERT_EQ(sdk_.GetHSSpeed(channel, amplifier, s, &speed), DRV_SUCCESS);
                EXPECT_GT(speed, 0.0f);
                for (int32_t g = 0; g < gains; ++g) {
                    // Starts at -1, which is neither valid answer, so a call that succeeds without
                    // writing its output fails the check below.
                    int32_t available = -1;
                    ASSERT_EQ(sdk_.IsPreAmpGainAvailable(channel, amplifier, s, g, &available), DRV_SUCCESS);
                    ASSERT_TRUE(available == 0 || available == 1);
                    unavailable += available == 0;
                }
            }
        }
    }
    // Guards the tables themselves: if each combination had each gain, a driver's handling of
    // missing gains would never be exercised.
    EXPECT_GT(unavailable, 0);

    int32_t recommended = -1;
    float microseconds = 0;
    ASSERT_EQ(sdk_.GetNumberVSSpeeds(&n), DRV_SUCCESS);
    ASSERT_EQ(sdk_.GetFastestRecommendedVSSpeed(&recommended, &microseconds), DRV_SUCCESS);
    // The recommended index must lie inside the list, since it is used to look the speed up next.
    // Both calls have to report the same number, hence the exact comparison of floats.
    ASSERT_TRUE(recommended >= 0 && recommended < n);
    float listed = 0;
    ASSERT_EQ(sdk_.GetVSSpeed(recommended, &listed), DRV_SUCCESS);
    EXPECT_EQ(listed, microseconds);

    // The refusal codes differ by feature: missing amplitudes and fast kinetic speeds answer
    // DRV_NOT_AVAILABLE, a missing EM gain DRV_NOT_SUPPORTED.
    EXPECT_EQ(sdk_.GetNumberVSAmplitudes(&n), c.amplitudes ? DRV_SUCCESS : DRV_NOT_AVAILABLE);
    EXPECT_EQ(sdk_.GetNumberFKVShiftSpeeds(&n), c.fastKineticSpeeds ? DRV_SUCCESS : DRV_NOT_AVAILABLE);
    EXPECT_EQ(sdk_.GetEMGainRange(&low, &high), c.em ? DRV_SUCCESS : DRV_NOT_SUPPORTED);

    // The range is readable on fixed-temperature types too, where both ends are equal, such as -20
    // and -20. Those types refuse only the three control calls checked below.
    ASSERT_EQ(sdk_.GetTemperatureRange(&low, &high), DRV_SUCCESS);
    EXPECT_EQ(low, c.temperatureMinimum);
    EXPECT_EQ(high, c.temperatureMaximum);
    andor_code control = c.fixedTemperature ? DRV_NOT_SUPPORTED : DRV_SUCCESS;
    EXPECT_EQ(sdk_.SetTemperature(c.temperatureMinimum), control);
    EXPECT_EQ(sdk_.CoolerON(), control);
    EXPECT_EQ(sdk_.CoolerOFF(), control);
}

// The two fixed-temperature rows differ in EM gain, so that regulation and multiplication are
// tested independently. Test names come from the type number, which must therefore stay unique
// among the rows, as GoogleTest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Types, AndorSimulatorTypeTest,
                         ::testing::Values(TypeCase{ANDOR_CAMERA_TYPE_IXON, 512, 512, 2, 2, true, true, false,
                                                    true, true, -100, 20},
                                           TypeCase{ANDOR_CAMERA_TYPE_CLASSIC, 1024, 256, 1, 1, false, false,
                                                    false, false, false, -70, 20},
                                           TypeCase{ANDOR_CAMERA_TYPE_ISTAR, 1024, 1024, 1, 1, false, false,
                                                    false, false, true, -40, 20},
                                           TypeCase{ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9, 640, 480, 1, 1, false,
                                                    false, true, false, false, 20, 20},
                                           TypeCase{ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11, 658, 496, 1, 2,
                                                    true, true, true, true, false, -20, -20}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

TEST_F(AndorSimulatorTest, PreAmpGainsFollowTheirAvailability) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // Channel 0, EM amplifier, fastest speed: the highest gain is missing there.
    int32_t available = -1;
    ASSERT_EQ(sdk_.IsPreAmpGainAvailable(0, 0, 0, 2, &available), DRV_SUCCESS);
    EXPECT_EQ(available, 0);
    // SetPreAmpGain takes no channel, amplifier or speed, so the gain is judged against the
    // current selection. Gain 2 is refused here and accepted once speed 1 is selected.
    EXPECT_EQ(sdk_.SetPreAmpGain(2), DRV_P1INVALID);
    ASSERT_EQ(sdk_.SetHSSpeed(ANDOR_AMPLIFIER_EM, 1), DRV_SUCCESS);
    EXPECT_EQ(sdk_.SetPreAmpGain(2), DRV_SUCCESS);
    // Channel 1 has a single EM speed: a speed index past it falls back.
    ASSERT_EQ(sdk_.SetADChannel(1), DRV_SUCCESS);
    // Speed 1 was valid on channel 0 and is still the last one set when the channel changes.
    // Asking for it again on channel 1 is refused, yet the gain call below must find a usable
    // speed.
    EXPECT_EQ(sdk_.SetHSSpeed(ANDOR_AMPLIFIER_EM, 1), DRV_P2INVALID);
    EXPECT_EQ(sdk_.SetPreAmpGain(0), DRV_SUCCESS);
}

TEST_F(AndorSimulatorTest, ParametersOutOfRangeNameTheirPosition) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    float f = 0;
    int32_t i = 0, j = 0;
    // Tracks are pairs of first and last row. Here 5-9 and 9-20 share row 9, which makes them
    // overlap; the array below has 5-9 and 10-20, which only touch.
    const int32_t overlapping[] = {5, 9, 9, 20};
    const int32_t tracks[] = {5, 9, 10, 20};
    // The call is stored rather than its result, so it runs in the loop after the whole table is
    // built, and its label names the entry that failed.
    struct Case {
        const char* what;
        std::function<andor_code()> call;
        andor_code expected;
    };
    // Entries run in order on one open camera, so the settings of accepted calls carry over to
    // later ones; none starts an acquisition, which the idle and no-data entries need. The sensor
    // is 512 by 512: bins of 3 leave a remainder, three tracks of 200 rows need 600, and 10 rows
    // at offset 503 would end at 513. A single track of height 5 centred on row 2 would begin at
    // row 0, while rows count from 1. Six fast kinetic images of 100 rows also exceed 512, but are
    // accepted with a vertical bin of 2.
    const Case cases[] = {
        {"channel", [&] { return sdk_.GetHSSpeed(2, 0, 0, &f); }, DRV_P1INVALID},
        {"amplifier", [&] { return sdk_.GetHSSpeed(0, 2, 0, &f); }, DRV_P2INVALID},
        {"speed", [&] { return sdk_.GetHSSpeed(0, 0, 3, &f); }, DRV_P3INVALID},
        {"speed output", [&] { return sdk_.GetHSSpeed(0, 0, 0, nullptr); }, DRV_P4INVALID},
        {"gain", [&] { return sdk_.IsPreAmpGainAvailable(0, 0, 0, 3, &i); }, DRV_P4INVALID},
        {"vertical speed", [&] { return sdk_.SetVSSpeed(5); }, DRV_P1INVALID},
        {"clock voltage", [&] { return sdk_.SetVSAmplitude(5); }, DRV_P1INVALID},
        {"hbin", [&] { return sdk_.SetImage(0, 1, 1, 512, 1, 512); }, DRV_P1INVALID},
        {"vbin", [&] { return sdk_.SetImage(1, 513, 1, 512, 1, 512); }, DRV_P2INVALID},
        {"hstart", [&] { return sdk_.SetImage(1, 1, 0, 512, 1, 512); }, DRV_P3INVALID},
        {"hend", [&] { return sdk_.SetImage(1, 1, 10, 9, 1, 512); }, DRV_P4INVALID},
        {"vstart", [&] { return sdk_.SetImage(1, 1, 1, 512, 513, 512); }, DRV_P5INVALID},
        {"vend", [&] { return sdk_.SetImage(1, 1, 1, 512, 1, 513); }, DRV_P6INVALID},
        {"width not whole bins", [&] { return sdk_.SetImage(3, 1, 1, 512, 1, 512); }, DRV_P1INVALID},
        {"height not whole bins", [&] { return sdk_.SetImage(1, 3, 1, 512, 1, 512); }, DRV_P2INVALID},
        {"exposure", [&] { return sdk_.SetExposureTime(-1.0f); }, DRV_P1INVALID},
        {"accumulations", [&] { return sdk_.SetNumberAccumulations(0); }, DRV_P1INVALID},
        {"kinetics", [&] { return sdk_.SetNumberKinetics(0); }, DRV_P1INVALID},
        {"acquisition mode", [&] { return sdk_.SetAcquisitionMode(6); }, DRV_P1INVALID},
        {"read mode", [&] { return sdk_.SetReadMode(5); }, DRV_P1INVALID},
        {"trigger mode", [&] { return sdk_.SetTriggerMode(2); }, DRV_P1INVALID},
        {"accumulation cycle in a single scan", [&] { return sdk_.SetAccumulationCycleTime(0.2f); },
         DRV_P1INVALID},
        {"shutter ttl", [&] { return sdk_.SetShutter(2, 0, 0, 0); }, DRV_P1INVALID},
        {"shutter mode", [&] { return sdk_.SetShutter(1, 5, 0, 0); }, DRV_P2INVALID},
        {"shutter closing", [&] { return sdk_.SetShutter(1, 0, -1, 0); }, DRV_P3INVALID},
        {"fan", [&] { return sdk_.SetFanMode(3); }, DRV_P1INVALID},
        {"baseline clamp", [&] { return sdk_.SetBaselineClamp(2); }, DRV_P1INVALID},
        {"em gain", [&] { return sdk_.SetEMCCDGain(256); }, DRV_P1INVALID},
        {"em gain mode", [&] { return sdk_.SetEMGainMode(4); }, DRV_P1INVALID},
        {"mcp gain on an EMCCD", [&] { return sdk_.SetGain(10); }, DRV_NOT_SUPPORTED},
        {"photon threshold", [&] { return sdk_.SetPhotonCountingThreshold(10, 9); }, DRV_P2INVALID},
        {"photon threshold up to 65355", [&] { return sdk_.SetPhotonCountingThreshold(1, 65355); }, DRV_SUCCESS},
        {"photon threshold above 65355", [&] { return sdk_.SetPhotonCountingThreshold(1, 65356); },
         DRV_P2INVALID},
        {"flip", [&] { return sdk_.SetImageFlip(0, 2); }, DRV_P2INVALID},
        {"single track off the sensor", [&] { return sdk_.SetSingleTrack(2, 5); }, DRV_P1INVALID},
        {"single track height", [&] { return sdk_.SetSingleTrack(100, 0); }, DRV_P2INVALID},
        {"multi track beyond the sensor", [&] { return sdk_.SetMultiTrack(3, 200, 0, &i, &j); },
         DRV_P1INVALID},
        {"multi track offset", [&] { return sdk_.SetMultiTrack(1, 10, 503, &i, &j); }, DRV_P3INVALID},
        {"overlapping random tracks", [&] { return sdk_.SetRandomTracks(2, overlapping); }, DRV_P2INVALID},
        {"no random tracks", [&] { return sdk_.SetRandomTracks(0, tracks); }, DRV_P1INVALID},
        {"fast kinetic rows", [&] { return sdk_.SetFastKineticsEx(0, 2, 0.01f, 4, 1, 1, 0); }, DRV_P1INVALID},
        {"fast kinetic series beyond the sensor",
         [&] { return sdk_.SetFastKineticsEx(100, 6, 0.01f, 4, 1, 1, 0); }, DRV_P2INVALID},
        {"fast kinetic series that fits the sensor binned",
         [&] { return sdk_.SetFastKineticsEx(100, 6, 0.01f, 4, 1, 2, 0); }, DRV_SUCCESS},
        {"fast kinetic mode", [&] { return sdk_.SetFastKineticsEx(10, 2, 0.01f, 1, 1, 1, 0); },
         DRV_P4INVALID},
        {"fast kinetic vbin", [&] { return sdk_.SetFastKineticsEx(10, 2, 0.01f, 4, 1, 11, 0); },
         DRV_P6INVALID},
        {"fast kinetic offset", [&] { return sdk_.SetFastKineticsEx(10, 2, 0.01f, 4, 1, 1, 503); },
         DRV_P7INVALID},
        {"fast kinetic shift speed", [&] { return sdk_.SetFKVShiftSpeed(4); }, DRV_P1INVALID},
        {"no data yet", [&] { return sdk_.GetMostRecentImage(&i, 1); }, DRV_NO_NEW_DATA},
        {"not acquiring", [&] { return sdk_.AbortAcquisition(); }, DRV_IDLE},
        {"null status", [&] { return sdk_.GetStatus(nullptr); }, DRV_P1INVALID},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;

    // What one type lacks, another has.
    ASSERT_EQ(sdk_.ShutDown(), DRV_SUCCESS);
    // The shut-down before each change of type is required, because CameraSet refuses to choose a
    // camera while one is initialised.
    Open(ANDOR_CAMERA_TYPE_ISTAR);
    EXPECT_EQ(sdk_.SetReadMode(ANDOR_READ_RANDOM_TRACK), DRV_P1INVALID);
    EXPECT_EQ(sdk_.SetRandomTracks(2, tracks), DRV_NOT_SUPPORTED);
    EXPECT_EQ(sdk_.SetGain(255), DRV_SUCCESS);
    // Switching on a feature the camera lacks is an error, but switching it off is accepted, so a
    // driver may send 0 to any of these types without asking first.
    EXPECT_EQ(sdk_.SetFrameTransferMode(1), DRV_P1INVALID);
    EXPECT_EQ(sdk_.SetFrameTransferMode(0), DRV_SUCCESS);
    ASSERT_EQ(sdk_.ShutDown(), DRV_SUCCESS);
    Open(ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11);
    EXPECT_EQ(sdk_.SetAcquisitionMode(ANDOR_ACQUISITION_FAST_KINETICS), DRV_P1INVALID);
    EXPECT_EQ(sdk_.SetFanMode(ANDOR_FAN_FULL), DRV_NOT_SUPPORTED);
    EXPECT_EQ(sdk_.SetEMGainMode(ANDOR_EMGAIN_MODE_LINEAR12), DRV_P1INVALID) << "not among its EM gain modes";
    ASSERT_EQ(sdk_.ShutDown(), DRV_SUCCESS);
    Open(ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9);
    // A marker no call would produce: if it survives, the call left its output alone.
    i = -7;
    EXPECT_EQ(sdk_.GetTemperature(&i), DRV_TEMPERATURE_NOT_SUPPORTED);
    EXPECT_EQ(i, -7) << "no temperature is written";
    char text[64] = {};
    // The newest record sits at count - 1. An output that was not written is logged as &? in place
    // of a value.
    sdk_.CallGet(sdk_.CallCount() - 1, text, sizeof text, nullptr, nullptr);
    EXPECT_STREQ(text, "GetTemperature(&?) = 20039") << "and the log says so";
    EXPECT_EQ(sdk_.SetShutter(1, ANDOR_SHUTTER_AUTO, 0, 0), DRV_NOT_SUPPORTED);
    EXPECT_EQ(sdk_.SetFastExtTrigger(1), DRV_SUCCESS);
}

// One camera a process: a second Initialize, say by another session's probe,
// finds it taken and leaves it as its first user set it.
TEST_F(AndorSimulatorTest, ASecondInitializeFindsTheCameraTakenAndLeavesIt) {
    // The exposure serves as evidence. Were the second Initialize to reinitialise the camera, the
    // 0.25 s read back below could be lost.
    Open(ANDOR_CAMERA_TYPE_IXON);
    ASSERT_EQ(sdk_.SetExposureTime(0.25f), DRV_SUCCESS);
    EXPECT_EQ(sdk_.Initialize("/opt/andor"), DRV_ERROR_NOCAMERA);
    float exposure = 0, accumulate = 0, kinetic = 0;
    ASSERT_EQ(sdk_.GetAcquisitionTimings(&exposure, &accumulate, &kinetic), DRV_SUCCESS);
    EXPECT_FLOAT_EQ(exposure, 0.25f);
    ASSERT_EQ(sdk_.ShutDown(), DRV_SUCCESS);
    EXPECT_EQ(sdk_.Initialize("/opt/andor"), DRV_SUCCESS) << "free again once shut down";
}

TEST_F(AndorSimulatorTest, EmGainRangeFollowsModeAndSetpoint) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // The range expected for a gain mode at a given temperature setpoint.
    struct Case {
        int32_t mode, setpoint, low, high;
    };
    // The last two cases share a mode and differ in setpoint alone: the upper limit is 300 at -20
    // and 1000 at -80. The cooler is never switched on and the clock stands still, so the limit
    // must follow the setpoint and not the sensor's temperature.
    for (Case c :
         {Case{ANDOR_EMGAIN_MODE_8BIT, -20, 0, 255}, Case{ANDOR_EMGAIN_MODE_12BIT, -20, 0, 4095},
          Case{ANDOR_EMGAIN_MODE_REAL12, -20, 1, 300}, Case{ANDOR_EMGAIN_MODE_REAL12, -80, 1, 1000}}) {
        ASSERT_EQ(sdk_.SetEMGainMode(c.mode), DRV_SUCCESS);
        ASSERT_EQ(sdk_.SetTemperature(c.setpoint), DRV_SUCCESS);
        int32_t low = -1, high = -1;
        ASSERT_EQ(sdk_.GetEMGainRange(&low, &high), DRV_SUCCESS);
        EXPECT_EQ(low, c.low) << c.mode << " at " << c.setpoint;
        EXPECT_EQ(high, c.high) << c.mode << " at " << c.setpoint;
        EXPECT_EQ(sdk_.SetEMCCDGain(c.high), DRV_SUCCESS);
        // One past the limit must fail: 256, 4096, 301 and 1001 in turn. The range is therefore
        // enforced by the setter as well as reported.
        EXPECT_EQ(sdk_.SetEMCCDGain(c.high + 1), DRV_P1INVALID);
        EXPECT_EQ(sdk_.SetEMCCDGain(0), DRV_SUCCESS) << "0 switches multiplication off in every mode";
    }
}

TEST_F(AndorSimulatorTest, TemperatureApproachesTheSetpointAsTheClockAdvances) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    int32_t degrees = 0;
    auto read = [&] { return sdk_.GetTemperature(&degrees); };
    // Reading works with the cooler off: the code says so and the output still holds the
    // temperature, here the room's 20 degrees.
    EXPECT_EQ(read(), DRV_TEMPERATURE_OFF);
    EXPECT_EQ(degrees, 20);
    ASSERT_EQ(sdk_.SetTemperature(-101), DRV_P1INVALID);
    ASSERT_EQ(sdk_.SetTemperature(-60), DRV_SUCCESS);
    ASSERT_EQ(sdk_.CoolerON(), DRV_SUCCESS);
    // The clock is advanced first and the temperature read afterwards, so the state and degrees
    // are those at the end of the step.
    struct Step {
        uint32_t advanceMs;
        andor_code state;
        int32_t degrees;
    };
    // One degree a second down; stable ten seconds after arriving.
    for (Step s :
         {Step{0, DRV_TEMPERATURE_NOT_REACHED, 20}, Step{40000, DRV_TEMPERATURE_NOT_REACHED, -20},
          Step{40000, DRV_TEMPERATURE_NOT_STABILIZED, -60}, Step{9000, DRV_TEMPERATURE_NOT_STABILIZED, -60},
          Step{1000, DRV_TEMPERATURE_STABILIZED, -60}}) {
        // From 20 degrees, 40 s lead to -20 and another 40 s to -60, where the ten seconds of
        // settling begin. After 9 s the state is still not stabilised; the last second completes
        // it.
        sdk_.ClockAdvance(s.advanceMs);
        EXPECT_EQ(read(), s.state) << "at " << sdk_.ClockMilliseconds() << " ms";
        EXPECT_EQ(degrees, s.degrees) << "at " << sdk_.ClockMilliseconds() << " ms";
    }
    // A heat load makes a stable camera drift until it is back and settled.
    sdk_.TemperatureDisturb(3.0);
    EXPECT_EQ(read(), DRV_TEMPERATURE_DRIFT);
    EXPECT_EQ(degrees, -57);
    // The 3 degrees of heat take 3 s to cool away. Back at -60 the state is not yet stable,
    // because the settling time starts afresh and needs its full ten seconds again.
    sdk_.ClockAdvance(3000);
    EXPECT_EQ(read(), DRV_TEMPERATURE_NOT_STABILIZED);
    sdk_.ClockAdvance(10000);
    EXPECT_EQ(read(), DRV_TEMPERATURE_STABILIZED);
    // A new setpoint is a new approach, not a drift.
    ASSERT_EQ(sdk_.SetTemperature(-70), DRV_SUCCESS);
    // The clock has not moved since the new setpoint, so the sensor is still at -60, ten degrees
    // short of it.
    EXPECT_EQ(read(), DRV_TEMPERATURE_NOT_REACHED);
    // Cooler off: half a degree a second back towards the room.
    ASSERT_EQ(sdk_.CoolerOFF(), DRV_SUCCESS);
    // 20 s at half a degree a second warm the sensor by 10 degrees, from -60 to -50.
    sdk_.ClockAdvance(20000);
    EXPECT_EQ(read(), DRV_TEMPERATURE_OFF);
    EXPECT_EQ(degrees, -50);
    // The sensor stays as cold as it is across a shut-down.
    ASSERT_EQ(sdk_.ShutDown(), DRV_SUCCESS);
    Open(ANDOR_CAMERA_TYPE_IXON);
    EXPECT_EQ(read(), DRV_TEMPERATURE_OFF);
    // No time passes between the shut-down and this reading, so the value has to match the one
    // before exactly. Choosing the camera again in Open must not warm it up.
    EXPECT_EQ(degrees, -50);
}

// No call sets a temperature or switches a cooler on, since this type refuses both; the setpoint
// of -20 is approached from Initialize onwards.
TEST_F(AndorSimulatorTest, FixedTemperatureCameraRegulatesByItself) {
    Open(ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11);
    int32_t degrees = 0;
    EXPECT_EQ(sdk_.GetTemperature(&degrees), DRV_TEMPERATURE_NOT_REACHED);
    // 40 s cover the way from the room's 20 degrees to -20 at one degree a second. The settling
    // time of ten seconds then applies as it does for a cooled camera.
    sdk_.ClockAdvance(40000);
    EXPECT_EQ(sdk_.GetTemperature(&degrees), DRV_TEMPERATURE_NOT_STABILIZED);
    EXPECT_EQ(degrees, -20);
    sdk_.ClockAdvance(10000);
    EXPECT_EQ(sdk_.GetTemperature(&degrees), DRV_TEMPERATURE_STABILIZED);
}

TEST_F(AndorSimulatorTest, ArmedFailuresAnswerTheirCodeAndTouchNothing) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // An unknown name is refused when the failure is armed, so a misspelt entry point shows up
    // here and not as a failure that never happens.
    EXPECT_EQ(sdk_.FailNext("NoSuchEntryPoint", DRV_ERROR_ACK, 1), -1);
    // The last argument is the number of calls that fail: two are refused in the loop, and the
    // third one works without any disarming.
    ASSERT_EQ(sdk_.FailNext("GetDetector", DRV_ERROR_ACK, 2), 0);
    int32_t w = -7, h = -7;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sdk_.GetDetector(&w, &h), DRV_ERROR_ACK);
        EXPECT_EQ(w, -7);
        // The log marks an injected failure, which keeps it apart from the same code returned by
        // the device itself. Both outputs read &? because nothing was written.
        EXPECT_EQ(CallFromEnd(), "GetDetector(&?, &?) = 20013 (injected)");
    }
    EXPECT_EQ(sdk_.GetDetector(&w, &h), DRV_SUCCESS);
    EXPECT_EQ(w, 512);

    // An armed start leaves the device idle; disarming and a reset clear it.
    ASSERT_EQ(sdk_.FailNext("StartAcquisition", DRV_ERROR_PAGELOCK, 3), 0);
    EXPECT_EQ(sdk_.StartAcquisition(), DRV_ERROR_PAGELOCK);
    // The failed start must not have begun an acquisition, or the driver would wait for images
    // after an error.
    EXPECT_EQ(Status(), DRV_IDLE);
    // One of the three armed failures is used up at this point. Arming again with a count of 0
    // drops the remaining two, so the next start succeeds.
    ASSERT_EQ(sdk_.FailNext("StartAcquisition", DRV_ERROR_PAGELOCK, 0), 0);
    EXPECT_EQ(sdk_.StartAcquisition(), DRV_SUCCESS);
    ASSERT_EQ(sdk_.FailNext("Initialize", DRV_VXDNOTINSTALLED, 1), 0);
    // Clears failures for all entry points at once. Without it the Initialize below would answer
    // DRV_VXDNOTINSTALLED.
    sdk_.FailNone();
    ASSERT_EQ(sdk_.ShutDown(), DRV_SUCCESS);
    EXPECT_EQ(sdk_.Initialize("/opt/andor"), DRV_SUCCESS);
}

TEST_F(AndorSimulatorTest, CallLogRecordsArgumentsThreadAndTime) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    // Drops the records of Open, so that index 0 is the first call made below. The clock is
    // advanced before any of them and stands still afterwards.
    sdk_.CallLogClear();
    sdk_.ClockAdvance(1500);
    int32_t w = 0, h = 0;
    ASSERT_EQ(sdk_.GetDetector(&w, &h), DRV_SUCCESS);
    ASSERT_EQ(sdk_.SetImage(2, 2, 1, 512, 1, 512), DRV_SUCCESS);
    EXPECT_EQ(sdk_.SetExposureTime(-0.5f), DRV_P1INVALID);
    EXPECT_EQ(sdk_.GetTemperature(&w), DRV_TEMPERATURE_OFF);
    EXPECT_EQ(sdk_.GetDetector(nullptr, &h), DRV_P1INVALID);
    const int32_t tracks[] = {1, 5, 10, 12};
    ASSERT_EQ(sdk_.SetRandomTracks(2, tracks), DRV_SUCCESS);
    // The text of each record in call order: a written output appears as & and its value, a null
    // pointer as null, an unwritten output as &?. Random tracks are logged as row pairs, and the
    // number after the equals sign is the returned code.
    const char* expected[] = {
        "GetDetector(&512, &512) = 20002", "SetImage(2, 2, 1, 512, 1, 512) = 20002",
        "SetExposureTime(-0.5) = 20066",   "GetTemperature(&20) = 20034",
        "GetDetector(null, &?) = 20066",   "SetRandomTracks(2, [1-5 10-12]) = 20002",
    };
    // Six calls, six records: ClockAdvance is a test control and leaves no trace in the log.
    ASSERT_EQ(sdk_.CallCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        char text[128];
        uint32_t thread = 0;
        uint64_t time = 0;
        // The return value is the length of the text without its terminator, which is why it is
        // compared with strlen.
        ASSERT_EQ(sdk_.CallGet(i, text, sizeof text, &thread, &time),
                  static_cast<int32_t>(std::strlen(expected[i])));
        EXPECT_STREQ(text, expected[i]);
        EXPECT_EQ(thread, platform::CurrentThreadId());
        // Times are in microseconds of the simulated clock, so the 1500 ms advanced above read as
        // 1500000 in each record.
        EXPECT_EQ(time, 1500000u);
    }
    EXPECT_EQ(sdk_.CallGet(std::size(expected), nullptr, 0, nullptr, nullptr), -1);
    EXPECT_EQ(sdk_.CallCountNamed("GetDetector"), 2u);
    // Names are counted by full match; a prefix such as this one finds nothing.
    EXPECT_EQ(sdk_.CallCountNamed("GetDetect"), 0u);
    char cut[8];
    // Eight bytes hold seven characters and the terminator. The return value is still the full
    // length of 31, so a caller can tell that the text was cut.
    EXPECT_EQ(sdk_.CallGet(0, cut, sizeof cut, nullptr, nullptr), 31);
    EXPECT_STREQ(cut, "GetDete");

    // The first call, without a buffer, returns the length needed. The second passes one byte more
    // for the terminator, which lands on the string's own.
    std::string all(sdk_.CallLogText(nullptr, 0), '\0');
    sdk_.CallLogText(all.data(), all.size() + 1);
    // The first record is 31 characters long and ends in a newline, which makes 32.
    EXPECT_EQ(all.substr(0, 32), std::string(expected[0]) + "\n");
    sdk_.CallLogClear();
    EXPECT_EQ(sdk_.CallCount(), 0u);
}

TEST_F(AndorSimulatorTest, CallsFromAnotherThreadAreRecordedWithItsIdWhileTheLogIsRead) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    sdk_.CallLogClear();
    constexpr int kCalls = 500;
    // Written by the driver thread and compared here after the join. It is atomic so that the two
    // threads never share a plain variable.
    std::atomic<uint32_t> driverThread{0};
    std::thread driver([&] {
        driverThread = platform::CurrentThreadId();
        int32_t status = 0;
        for (int i = 0; i < kCalls; ++i) sdk_.GetStatus(&status);
    });
    // The test thread reads and calls while the other thread calls.
    size_t seen = 0;
    // Ends once the log holds all 500 calls. The clock is advanced in each round to mix control
    // calls with the driver's.
    while (seen < kCalls) {
        seen = sdk_.CallCountNamed("GetStatus");
        sdk_.ClockAdvance(1);
    }
    driver.join();
    int32_t w = 0, h = 0;
    ASSERT_EQ(sdk_.GetDetector(&w, &h), DRV_SUCCESS);
    // 500 calls of the driver and one of this thread: a record lost or doubled under contention
    // would change the 501.
    ASSERT_EQ(sdk_.CallCount(), size_t{kCalls + 1});
    uint32_t thread = 0;
    // Text and time may be left out with null pointers when only the thread is wanted.
    sdk_.CallGet(0, nullptr, 0, &thread, nullptr);
    EXPECT_EQ(thread, driverThread.load());
    EXPECT_NE(thread, platform::CurrentThreadId());
    // Index 500 is the record after the driver's 500, the GetDetector made here after the join.
    sdk_.CallGet(kCalls, nullptr, 0, &thread, nullptr);
    EXPECT_EQ(thread, platform::CurrentThreadId());
}

TEST_F(AndorSimulatorTest, ClockRunsByItselfOnlyWhenAsked) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    sdk_.ClockAdvance(250);
    // Initialising took no simulated time: the clock shows just what was advanced.
    EXPECT_EQ(sdk_.ClockMilliseconds(), 250u);
    // A step per call lets a polling caller see time pass.
    sdk_.ClockStepPerCall(10);
    // Five calls at 10 ms each add 50 to the 250. Reading the clock is not counted as a call, or
    // the value below would be higher.
    for (int i = 0; i < 5; ++i) Status();
    EXPECT_EQ(sdk_.ClockMilliseconds(), 300u);
    sdk_.ClockStepPerCall(0);
    // Real time: the clock moves on from where it stood, never back.
    sdk_.ClockRealTime(1);
    uint64_t start = sdk_.ClockMilliseconds();
    EXPECT_GE(start, 300u);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline comes from the steady clock and not from the simulator's, so a simulated clock
    // that stands still ends in a failed check instead of an endless loop.
    while (sdk_.ClockMilliseconds() < start + 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_GE(sdk_.ClockMilliseconds(), start + 2);
    sdk_.ClockRealTime(0);
    // Back on the manual clock, two readings in a row have to agree. The time gained stays until
    // Reset sets it to zero.
    uint64_t stopped = sdk_.ClockMilliseconds();
    EXPECT_EQ(sdk_.ClockMilliseconds(), stopped);
    sdk_.Reset();
    EXPECT_EQ(sdk_.ClockMilliseconds(), 0u);
}

}  // namespace
}  // namespace zyra::test
