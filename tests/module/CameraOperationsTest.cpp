// Camera operations through the loaded module: the state checks, the
// argument checks, stopping and ending, and what the mechanical handlers
// store.
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Interpreter.h"
#include "ModuleFixture.h"
#include "camera/Camera.h"

namespace module_test {
namespace {

// Calls the module's camera operations by name through the host and compares the status, the
// stored variables and the trace text with expected values, mostly held in tables. InState brings
// a fresh camera into one of five states, from closed to stopped, by way of the fixture's
// sessions, so a test can start from whichever state it needs. Mechanical builds an argument list
// from an operation's declared parameters, which lets one table row exercise an operation without
// code of its own. Host errors are read through Call and leave the status variable unwritten;
// camera errors arrive in that variable through Status. Trace checks take a mark before the call
// and search only what was written after it.
class CameraOperations : public ModuleTest {
protected:
    // No operation leaves a closed camera behind a live handle, so the test
    // closes one itself: through the object the trace names, with nothing
    // but the camera model's interface. The object's classes are the
    // module's own, which the dynamic type check cannot know.
    __attribute__((no_sanitize("vptr"))) int32_t ClosedCamera() {
        const int32_t handle = CameraIn(1);
        const std::string trace = Trace(), added = "Added camera object (",
                          line = ") as handle (" + std::to_string(handle) + ").\n";
        // The handle part of the trace line is looked for first because it tells this camera from
        // others opened earlier in the same test.
        const size_t end = trace.find(line);
        // Searching backwards from there finds the nearest opening text. A forward search from the
        // start of the trace would stop at the first camera ever added and cut out the wrong
        // address.
        const size_t start = trace.rfind(added, end);
        EXPECT_NE(start, std::string::npos) << trace;
        const std::string address = trace.substr(start + added.size(), end - start - added.size());
        // The text between the two pieces is the object's address in hexadecimal. It can be used
        // as a pointer because the module is loaded into the test's own process.
        auto* camera = reinterpret_cast<zyra::Camera*>(std::stoull(address, nullptr, 16));
        // Closing the object directly bypasses the module's operations, so the handle stays
        // registered while the camera behind it is closed.
        camera->CameraClose();
        return handle;
    }
    // The numbering is that of the status columns in the state table: 0 is closed, and 1 to 4 are
    // passed on to CameraIn.
    int32_t InState(int state) { return state == 0 ? ClosedCamera() : CameraIn(state); }

    // Calls an operation with the camera, the numbers for its number
    // parameters and fresh variables for its results; answers the
    // status and the results as zyrash prints them ("unset" for none).
    double Mechanical(int32_t camera, const std::string& name, const std::vector<double>& numbers,
                      std::vector<std::string>* results) {
        const auto* operation = host->FindOperation(name);
        EXPECT_NE(operation, nullptr) << name;
        if (operation == nullptr) return -1;
        const auto& parameters = operation->form.Parameters();
        std::vector<Argument> arguments{Num(camera)};
        std::vector<std::string> names;
        size_t next = 0;
        // The first parameter is the camera, already in the list, and the last is the status
        // variable, which Status appends. With five parameters only indexes 1 to 3 are filled
        // here.
        for (size_t i = 1; i + 1 < parameters.size(); ++i) {
            if (parameters[i].kind == zyra::xop::ParameterKind::Number) {
                // Numbers are used up in order, and a number parameter beyond the given ones gets
                // 0.
                arguments.push_back(Num(next < numbers.size() ? numbers[next++] : 0));
            } else {
                // The counter runs on across calls, so a variable left by an earlier operation
                // cannot pass for a result of this one.
                names.push_back("result" + std::to_string(++results_));
                arguments.push_back(Var(names.back()));
            }
        }
        const double status = Status(name, arguments);
        results->clear();
        using Kind = zyra::zyrash::Variables::Kind;
        for (const std::string& variable : names) {
            const Kind kind = host->Vars().KindOf(variable);
            results->push_back(kind == Kind::None     ? "unset"
                               : kind == Kind::String ? Text(variable)
                                                      : zyra::zyrash::Interpreter::FormatNumber(Value(variable)));
        }
        return status;
    }

    int results_ = 0;
};

TEST_F(CameraOperations, StateChecksOfEachKind) {
    struct Case {
        const char* operation;
        std::vector<Argument> rest;
        double status[5];  // closed, open, locked, running, stopped
    };
    // Each row reads across the states. Setting the exposure time, for example, succeeds only on
    // an open camera: 4 when closed, 5 when locked or stopped, 7 while running.
    const Case cases[] = {
        {"ZYRAExposureTimeSet", {Num(0.5)}, {4, 0, 5, 7, 5}},
        {"ZYRACameraIsVendor", {Num(1), Var("vendor")}, {4, 0, 0, 0, 0}},
        {"ZYRAAcquisitionBeginFocus", {}, {4, 0, 5, 5, 5}},
        {"ZYRAAcquisitionGetSize", {Num(0), Var("b"), Var("x"), Var("y")}, {4, 6, 0, 7, 0}},
        {"ZYRAAcquisitionFramesAvailable", {Var("frames")}, {4, 6, 8, 0, 8}},
        // A sequence is read once it has stopped.
        {"ZYRAAcquisitionGetFrames", {Num(1), Num(0), Argument::OfFolderAndName(nullptr, "w"), Var("t")},
         {4, 6, 8, 7, 0}},
    };
    for (const Case& c : cases) {
        for (int state = 0; state < 5; ++state) {
            // A new camera for each pair of operation and state, because a successful call may
            // move the camera on, as beginning a focus acquisition does, and the next case would
            // then start from the wrong state.
            const int32_t camera = InState(state);
            std::vector<Argument> arguments{Num(camera)};
            arguments.insert(arguments.end(), c.rest.begin(), c.rest.end());
            EXPECT_EQ(Status(c.operation, arguments), c.status[state]) << c.operation << " in state " << state;
        }
    }
    // The vendor question is answered in every state the camera is open in.
    EXPECT_EQ(Value("vendor"), 1);
}

TEST_F(CameraOperations, SettingArgumentsAreCheckedAroundTheState) {
    const int32_t closed = ClosedCamera();
    // ZYRASettingSet looks at its texts first, ZYRASettingGet at the state.
    EXPECT_EQ(Status("ZYRASettingSet", {Num(closed), Str("tag"), Str("")}), 1002);
    EXPECT_EQ(Status("ZYRASettingSet", {Num(closed), Str(""), Str("value")}), 1002);
    EXPECT_EQ(Status("ZYRASettingSet", {Num(closed), Str("tag"), Str("value")}), 4);
    // The empty tag is also invalid here, yet 4 comes back: the closed state wins. The same call
    // on an open camera below gives 1002.
    EXPECT_EQ(Status("ZYRASettingGet", {Num(closed), Str(""), Var("value")}), 4);
    EXPECT_NE(Trace().find("SetStatus with error 1002 at line 164.\n"), std::string::npos);

    const int32_t open = CameraIn(1);
    EXPECT_EQ(Status("ZYRASettingGet", {Num(open), Str(""), Var("value")}), 1002);
    EXPECT_FALSE(Exists("value"));
    EXPECT_EQ(Status("ZYRASettingGet", {Num(open), Str("AnyTag"), Var("value")}), 0);
    EXPECT_EQ(Text("value"), "");  // the demonstration camera writes an empty text
    EXPECT_EQ(Status("ZYRASettingSet", {Num(open), Str("AnyTag"), Str("7")}), 0);
    EXPECT_EQ(Status("ZYRASettingSet", {Num(CameraIn(2)), Str("AnyTag"), Str("7")}), 5);

    // The next three calls fail as host errors, so they go through Call, which returns the error,
    // and not Status, which expects none. The -1 must still be there at the end.
    host->Vars().SetNumber("status", -1);
    const std::string tooLong(261, 't');
    EXPECT_EQ(Call("ZYRASettingSet", {Num(open), Str(tooLong), Str("v"), Var("status")}),
              zyra::xop::kErrorStringTooLong);
    EXPECT_EQ(Call("ZYRASettingSet", {Num(open), Str("t"), Argument::OfHandle(nullptr), Var("status")}),
              zyra::xop::kErrorNoStringHandle);
    EXPECT_EQ(Call("ZYRASettingGet", {Num(open), Str(tooLong), Var("value"), Var("status")}),
              zyra::xop::kErrorStringTooLong);
    EXPECT_EQ(Value("status"), -1);
}

TEST_F(CameraOperations, StopAbortAndEnd) {
    const int32_t camera = CameraIn(3);
    host->Vars().SetNumber("status", -1);
    const size_t mark = Trace().size();
    // Stop, abort and end take no status variable and return 0 even for a repeated call or handle
    // 0. Only the trace shows which path was taken.
    EXPECT_EQ(Call("ZYRAAcquisitionStop", {Num(camera)}), 0);
    EXPECT_EQ(Call("ZYRAAcquisitionStop", {Num(camera)}), 0);
    EXPECT_EQ(Call("ZYRAAcquisitionAbort", {Num(camera)}), 0);
    EXPECT_EQ(Call("ZYRAAcquisitionAbort", {Num(0)}), 0);
    EXPECT_EQ(Call("ZYRAAcquisitionStop", {Num(0)}), 0);
    EXPECT_EQ(Call("ZYRAAcquisitionEnd", {Num(camera)}), 0);
    EXPECT_EQ(Call("ZYRAAcquisitionEnd", {Num(camera)}), 0);
    EXPECT_EQ(Call("ZYRAAcquisitionEnd", {Num(0)}), 0);
    std::string exits, line;
    const std::string exit = "Exiting function ";
    std::istringstream trace(TraceSince(mark));
    while (std::getline(trace, line)) {
        // Keeps just the lines that begin with the prefix and drops the prefix, so the comparison
        // below covers the order of the exits as well as their wording.
        if (line.rfind(exit, 0) == 0) exits += line.substr(exit.size()) + "\n";
    }
    EXPECT_EQ(exits,
              "ZYRAAcquisitionStop.\n"
              "ZYRAAcquisitionStop (already stopped).\n"
              "ZYRAAcquisitionAbort (already stopped).\n"
              "ZYRAAcquisitionAbort (invalid handle).\n"
              "ZYRAAcquisitionStop (invalid handle).\n"
              "ZYRAAcquisitionEnd.\n"
              "ZYRAAcquisitionEnd (already ended).\n"
              "ZYRAAcquisitionEnd (invalid handle).\n");
    EXPECT_EQ(Value("status"), -1);
    // Success here shows that ending returned the camera to the open state, since a locked or
    // stopped one would answer 5 and a running one 7.
    EXPECT_EQ(Status("ZYRAExposureTimeSet", {Num(camera), Num(0.5)}), 0);

    // A running camera is aborted and ended in one call; an abort stops it.
    const int32_t running = CameraIn(3);
    EXPECT_EQ(Call("ZYRAAcquisitionEnd", {Num(running)}), 0);
    EXPECT_EQ(Status("ZYRAExposureTimeSet", {Num(running), Num(0.5)}), 0);
    const int32_t aborted = CameraIn(3);
    EXPECT_EQ(Call("ZYRAAcquisitionAbort", {Num(aborted)}), 0);
    // 8 is what a stopped camera answers; one still running would give 0.
    EXPECT_EQ(Status("ZYRAAcquisitionFramesAvailable", {Num(aborted), Var("frames")}), 8);
    EXPECT_NE(Trace().find("Exiting function ZYRAAcquisitionAbort.\n"), std::string::npos);
}

// Texts cross to the host through buffers of the host's memory.
TEST_F(CameraOperations, NoMemoryForATextIsHostError1) {
    const int32_t camera = CameraIn(1);
    host->Vars().SetNumber("status", -1);
    // With the limit set to what is already in use, the next allocation from the host's heap
    // fails.
    host->Heap().SetLimit(host->Heap().LiveBytes());
    EXPECT_EQ(Call("ZYRASettingsGet", {Num(camera), Var("settings"), Var("status")}), zyra::xop::kErrorNoMemory);
    EXPECT_EQ(Call("ZYRACameraGetName", {Num(camera), Var("name"), Var("status")}), zyra::xop::kErrorNoMemory);
    // The limit is lifted before the success call below, which needs a buffer again.
    host->Heap().SetLimit(SIZE_MAX);
    EXPECT_EQ(Value("status"), -1);
    EXPECT_FALSE(Exists("settings"));
    EXPECT_FALSE(Exists("name"));
    EXPECT_EQ(Status("ZYRASettingsGet", {Num(camera), Var("settings")}), 0);
    // No buffer may remain, neither from the two failed calls nor from the one that succeeded.
    EXPECT_EQ(host->Heap().LivePointers(), 0u);
}

TEST_F(CameraOperations, MechanicalHandlersStoreWhatTheCameraAnswers) {
    const int32_t camera = CameraIn(1);
    struct Case {
        const char* operation;
        std::vector<double> numbers;
        double status;
        std::vector<std::string> results;  // after a failure nothing is stored
    };
    // The rows share one camera and run in order, so a getter depends on the setter before it:
    // exposure 0.25 is stored, then read back. Refused values sit just past a limit: -125.5 under
    // the setpoint minimum of -125, gain 2 where the count is 2 and the indexes are 0 and 1,
    // column 1650 on a sensor 1650 wide. Moving a row can change what later ones expect.
    const Case cases[] = {
        {"ZYRASensorGetParameters", {}, 0, {"1650", "1650", "4095"}},
        {"ZYRAExposureTimeGetRange", {}, 0, {"0", "65535", "0.001"}},
        {"ZYRAExposureTimeSet", {0.25}, 0, {}},
        {"ZYRAExposureTimeGet", {}, 0, {"0.25"}},
        {"ZYRAExposureTimeSet", {-1}, 3, {}},
        {"ZYRATemperatureSetSetpoint", {-20.5}, 0, {}},
        {"ZYRATemperatureGet", {}, 0, {"-20.5", "1", "0"}},
        {"ZYRATemperatureGetSetpoint", {}, 0, {"-20.5", "-125", "50", "1"}},
        {"ZYRATemperatureSetSetpoint", {-125.5}, 3, {}},
        {"ZYRATemperaturePowerOnCooling", {}, 13, {}},
        {"ZYRATemperaturePowerOffCooling", {}, 13, {}},
        {"ZYRAGainGetCount", {}, 0, {"2"}},
        {"ZYRAGainGet", {1}, 0, {"1000"}},
        {"ZYRAGainGet", {2}, 13, {"unset"}},
        {"ZYRAGainSet", {1}, 0, {}},
        {"ZYRAGainGetCurrent", {}, 0, {"1"}},
        {"ZYRAGainSet", {2}, 3, {}},
        {"ZYRAModeGetCount", {}, 13, {"unset"}},
        {"ZYRAModeGet", {0}, 13, {"unset"}},
        {"ZYRAModeSet", {0}, 13, {}},
        {"ZYRAModeGetCurrent", {}, 13, {"unset"}},
        {"ZYRAShutterSet", {1}, 3, {}},
        {"ZYRAShutterSet", {0}, 0, {}},
        {"ZYRAShutterGet", {}, 0, {"0"}},
        {"ZYRAShutterModeAvailable", {0}, 0, {"1"}},
        {"ZYRAShutterModeAvailable", {1}, 0, {"0"}},
        {"ZYRATriggerSet", {2}, 3, {}},
        {"ZYRATriggerGet", {}, 0, {"0"}},
        {"ZYRATriggerModeAvailable", {0}, 0, {"1"}},
        {"ZYRATriggerModeAvailable", {4}, 0, {"0"}},
        {"ZYRABinningXAvailable", {2}, 0, {"1"}},
        {"ZYRABinningYAvailable", {0}, 3, {"unset"}},
        {"ZYRABinningSet", {0, 1}, 3, {}},
        {"ZYRABinningSet", {3, 2}, 0, {}},
        {"ZYRAROISet", {0, 0, 1650, 1649}, 3, {}},
        {"ZYRAROISet", {10, 20, 30, 40}, 0, {}},
        {"ZYRAROIClear", {}, 0, {}},
        {"ZYRACameraIsVendor", {1}, 0, {"1"}},
        {"ZYRACameraIsVendor", {0}, 0, {"0"}},
        {"ZYRACameraGetName", {}, 0, {kDemoCamera}},
        {"ZYRACameraServiceGet", {}, 0, {""}},
        {"ZYRACameraServiceIntervalSet", {2.5}, 0, {}},
        {"ZYRACameraServiceIntervalGet", {}, 0, {"2.5"}},
        {"ZYRACameraServiceIntervalSet", {0}, 3, {}},
        {"ZYRADialogCamera", {}, 0, {"0"}},
        {"ZYRADialogImage", {}, 32, {"unset"}},
        {"ZYRARotateSet", {-1}, 0, {}},
        {"ZYRARotateMirrorX", {}, 0, {}},
        {"ZYRARotateMirrorY", {}, 0, {}},
        {"ZYRARotateReset", {}, 0, {}},
        {"ZYRASettingsSaveCamera", {}, 0, {}},
    };
    std::vector<std::string> results;
    for (const Case& c : cases) {
        const size_t mark = Trace().size();
        EXPECT_EQ(Mechanical(camera, c.operation, c.numbers, &results), c.status) << c.operation;
        EXPECT_EQ(results, c.results) << c.operation;
        // A failure leaves through SetStatus, a success under the operation's own name, except
        // that ZYRACameraServiceGet is traced as ZYRAServiceGet.
        const std::string exit = c.status != 0                                  ? "SetStatus"
                                 : std::string(c.operation) == "ZYRACameraServiceGet" ? "ZYRAServiceGet."
                                                                                      : std::string(c.operation) + ".";
        EXPECT_NE(TraceSince(mark).find("Exiting function " + exit), std::string::npos) << c.operation;
    }
    // Saving the settings stores no result variable, so the file on disk is the evidence.
    EXPECT_TRUE(fs::exists(sandbox->SettingsFile()));
}

// NaN truncated to 0 and infinities saturated would each name a valid
// index, factor or coordinate: where an integer is expected they are refused
// before the camera sees them, and the camera keeps what it had.
TEST_F(CameraOperations, NumbersThatAreNotNumbersAreInvalidParameters) {
    const int32_t camera = CameraIn(1);
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* operation;
        std::vector<double> numbers;
    };
    const Case cases[] = {
        {"ZYRAGainSet", {kNaN}},
        {"ZYRAGainSet", {-kInfinity}},
        {"ZYRAROISet", {kNaN, 0, 100, 100}},
        {"ZYRAROISet", {0, 0, kInfinity, 100}},
        {"ZYRABinningSet", {kNaN, 1}},
        {"ZYRABinningSet", {1, kInfinity}},
        {"ZYRAShutterSet", {kNaN}},
        {"ZYRAGainGet", {kNaN}},
    };
    std::vector<std::string> results;
    // The gain is set to 1 first because a NaN truncated to 0 would select gain 0, and the read
    // after the loop would then show the difference.
    ASSERT_EQ(Mechanical(camera, "ZYRAGainSet", {1}, &results), 0);
    for (const Case& c : cases) {
        const size_t mark = Trace().size();
        EXPECT_EQ(Mechanical(camera, c.operation, c.numbers, &results), 1002) << c.operation;
        // Exactly one entry: the refusal is reported once.
        EXPECT_EQ(Occurrences(TraceSince(mark), "SetStatus with error 1002"), 1u) << c.operation;
    }
    EXPECT_EQ(Mechanical(camera, "ZYRAGainGetCurrent", {}, &results), 0);
    EXPECT_EQ(results, std::vector<std::string>{"1"});
    // A real stays a real: a NaN exposure is the camera's to refuse.
    EXPECT_EQ(Mechanical(camera, "ZYRAExposureTimeSet", {kNaN}, &results), 3);

    // Mechanical supplies only numbers and variable names, so the operation that also takes a wave
    // is called directly.
    const auto frames = [&](double count, double roi) {
        return Status("ZYRAAcquisitionGetFrames",
                      {Num(camera), Num(count), Num(roi), Argument::OfFolderAndName(nullptr, "w"), Var("t")});
    };
    // The camera is merely open, a state in which reading frames answers 6. Getting 1002 shows
    // that the numbers are checked before the state.
    EXPECT_EQ(frames(kInfinity, 0), 1002);
    EXPECT_EQ(frames(1, kNaN), 1002);
}

}  // namespace
}  // namespace module_test
