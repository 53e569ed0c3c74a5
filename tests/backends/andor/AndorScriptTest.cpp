// The Andor family as a user's procedures reach it: zyrash script lines run
// against the module loaded into this process, whose simulated SDK the test
// chooses the camera of, arms and reads the call log of.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AndorFixture.h"
#include "Host.h"
#include "Interpreter.h"

namespace zyra::test {
namespace {

constexpr const char* kOpen =
    "Variable zyra, cam, status, value, valid, canceled, locked, hardware, other, second\n"
    "String text, document\n"
    "ZYRAOpen zyra, status\n"
    "ZYRACameraOpen zyra, \"AndorTechnology\", cam, status\n";

class AndorScript : public AndorFixture {
protected:
    void SetUp() override {
        AndorFixture::SetUp();
        handler_.emplace("ZYRA_OPEN_WITH", dir_ / "no-handler");
        host_ = std::make_unique<zyrash::Host>();
        std::string problem;
        ASSERT_TRUE(host_->LoadModule(ZYRA_MODULE, &problem)) << problem;
        interpreter_ = std::make_unique<zyrash::Interpreter>(*host_, [this](std::string_view text) { output_ += text; });
    }
    void TearDown() override {
        // What a failed script left open closes as a user's procedure would close it.
        for (const char* session : {"zyra", "other"}) {
            std::string problem;
            if (host_ != nullptr && host_->Vars().KindOf(session) != zyrash::Variables::Kind::None) {
                interpreter_->Run(std::string("ZYRAClose ") + session, &problem);
            }
        }
        interpreter_.reset();
        host_.reset();
        dialogs_.reset();
        handler_.reset();
        AndorFixture::TearDown();
    }

    // Runs the lines; what they printed. A line zyrash refuses fails the test.
    std::string Run(const std::string& script) {
        output_.clear();
        std::istringstream lines(script);
        std::string line;
        while (std::getline(lines, line)) {
            std::string problem;
            EXPECT_TRUE(interpreter_->Run(line, &problem)) << line << ": " << problem;
        }
        return output_;
    }
    // Runs one operation whose last argument is `status` and answers it; a
    // status other than `expected` fails the test with the camera's text.
    double Step(const std::string& line, double expected = 0) {
        host_->Vars().SetNumber("status", -1);
        Run(line);
        const double status = host_->Vars().Number("status");
        if (status != expected) {
            Run("ZYRACameraGetStatusText cam, " + std::to_string(static_cast<int>(status)) + ", text");
            ADD_FAILURE() << line << " answered " << status << ": " << host_->Vars().Text("text");
        }
        return status;
    }
    double Number(const std::string& variable) const { return host_->Vars().Number(variable); }
    std::string Text(const std::string& variable) const { return host_->Vars().Text(variable); }
    // The camera's setting as its tag reads it.
    std::string Setting(const std::string& tag) {
        Step("ZYRASettingGet cam, \"" + tag + "\", text, status");
        return Text("text");
    }
    // The module's dialogs answer from these blocks from now on.
    void DialogsAnswer(const std::string& blocks) {
        const std::filesystem::path file = dir_ / ("answers" + std::to_string(++answerFiles_) + ".txt");
        std::ofstream(file, std::ios::binary) << blocks;
        dialogs_.reset();
        dialogs_.emplace("ZYRA_DIALOGS", file);
    }
    // The arguments of the entry point's calls since record `from`, "GetX(1) = 20002" read as "1".
    std::vector<std::string> Arguments(const std::string& entryPoint, size_t from) const {
        std::vector<std::string> arguments;
        for (const std::string& call : CallsNamed(entryPoint, from)) {
            const size_t open = call.find('('), close = call.find(')');
            arguments.push_back(call.substr(open + 1, close - open - 1));
        }
        return arguments;
    }

    std::unique_ptr<zyrash::Host> host_;
    std::unique_ptr<zyrash::Interpreter> interpreter_;
    std::string output_;
    std::optional<EnvironmentSet> handler_, dialogs_;
    int answerFiles_ = 0;
};

// The camera's gain index is the position of its pre-amplifier gain among
// those available at the channel, amplifier and speed chosen: each way the
// gain or the speed changes keeps it. On the iXon the first EM speed lacks
// gain 2, and the 16-bit channel's first conventional speed gain 0.
TEST_F(AndorScript, TheGainIndexFollowsEveryChangeOfThePreAmplifierGain) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        int index;
    } cases[] = {
        {"the operation", {"ZYRAGainSet cam, 1, status"}, 1},
        {"the tag", {"ZYRASettingSet cam, \"AndorPreAmplifierGainCurrent\", \"1\", status"}, 1},
        {"a speed without the gain",
         {"ZYRASettingSet cam, \"AndorHorizontalSpeedCurrent\", \"1\", status", "ZYRAGainSet cam, 2, status",
          "ZYRASettingSet cam, \"AndorHorizontalSpeedCurrent\", \"0\", status"},
         0},
        {"an amplifier whose speed lacks gain 0, then a speed that has it",
         {"ZYRASettingSet cam, \"AndorADChannelCurrent\", \"1\", status",
          "ZYRASettingSet cam, \"AndorAmplifierCurrent\", \"1\", status", "ZYRAGainSet cam, 1, status",
          "ZYRASettingSet cam, \"AndorHorizontalSpeedCurrent\", \"1\", status"},
         2},
        {"a channel whose speed lacks the gain",
         {"ZYRASettingSet cam, \"AndorADChannelCurrent\", \"1\", status",
          "ZYRASettingSet cam, \"AndorAmplifierCurrent\", \"1\", status", "ZYRAGainSet cam, 1, status",
          "ZYRASettingSet cam, \"AndorADChannelCurrent\", \"0\", status"},
         0},
        {"a restored document",
         {"ZYRASettingSet cam, \"AndorHorizontalSpeedCurrent\", \"1\", status", "ZYRAGainSet cam, 2, status",
          "ZYRASettingsGet cam, document, status", "ZYRACameraClose cam",
          "ZYRASettingsOpenCamera zyra, document, cam, status"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run(kOpen);
        ASSERT_EQ(Number("status"), 0);
        for (const std::string& step : c.steps) {
            if (step.find(", status") == std::string::npos) {
                Run(step);
            } else {
                Step(step);
            }
        }
        Step("ZYRAGainGetCurrent cam, value, status");
        EXPECT_EQ(Number("value"), c.index);
        EXPECT_EQ(Setting("AndorPreAmplifierGainCurrent"), std::to_string(c.index));
        Run("ZYRAClose zyra");
    }
}

// Confirmed as it opened, the image dialog sets what the camera has: the
// pre-amplifier gain the SDK holds, and the EM gain it shows, which is the
// gain and not its index.
TEST_F(AndorScript, TheImageDialogConfirmedAsItOpenedLeavesTheGains) {
    Run(kOpen);
    Step("ZYRAGainSet cam, 1, status");
    Step("ZYRASettingSet cam, \"AndorEMGainCurrent\", \"40\", status");
    DialogsAnswer("dialog 508\nexpect 19 \"40\"\nexpect 20 \"0 ~ 255\"\nexpect 1 enabled\nclick 1\n"
                  "dialog 508\nset 19 \"101\"\nclick 1\n");
    size_t from = sim_.CallCount();
    Step("ZYRADialogImage cam, canceled, status");
    EXPECT_EQ(Number("canceled"), 0);
    EXPECT_EQ(Arguments("SetPreAmpGain", from), std::vector<std::string>{"1"});
    EXPECT_EQ(Arguments("SetEMCCDGain", from), std::vector<std::string>{"40"});
    Step("ZYRAGainGetCurrent cam, value, status");
    EXPECT_EQ(Number("value"), 1);

    from = sim_.CallCount();
    Step("ZYRADialogImage cam, canceled, status");
    EXPECT_EQ(Number("canceled"), 0);
    EXPECT_EQ(Arguments("SetEMCCDGain", from), std::vector<std::string>{"101"});
    EXPECT_EQ(Setting("AndorEMGainCurrent"), "101");
    Run("ZYRAClose zyra");
}

// Whatever happened since the camera opened, the EM operations find the
// limits the SDK has now: read at open, and again where they change.
TEST_F(AndorScript, EMGainLimitsAreReadWhereTheyChange) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        int lower, upper;
    } cases[] = {
        {"a camera just opened", {}, 0, 255},
        {"the 12-bit mode", {"ZYRASettingSet cam, \"AndorEMGainMode\", \"1\", status"}, 0, 4095},
        {"a set point deep enough for the real gain's full range",
         {"ZYRASettingSet cam, \"AndorEMGainMode\", \"3\", status", "ZYRATemperatureSetSetpoint cam, -60, status"},
         1, 1000},
        {"another channel", {"ZYRASettingSet cam, \"AndorADChannelCurrent\", \"1\", status"}, 0, 255},
        {"the EM amplifier again, on another channel",
         {"ZYRASettingSet cam, \"AndorAmplifierCurrent\", \"1\", status",
          "ZYRASettingSet cam, \"AndorADChannelCurrent\", \"1\", status"},
         0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run(kOpen);
        ASSERT_EQ(Number("status"), 0);
        for (const std::string& step : c.steps) Step(step);
        EXPECT_EQ(Setting("AndorEMGainCount"), std::to_string(c.upper - c.lower + 1));
        Step("ZYRASettingSet cam, \"AndorEMGainCurrent\", \"" + std::to_string(c.upper - 100) + "\", status");
        EXPECT_EQ(Setting("AndorEMGainCurrent"), std::to_string(c.upper - 100));
        Step("ZYRASettingSet cam, \"AndorEMGainCurrent\", \"" + std::to_string(c.upper + 1) + "\", status", 3);
        Run("ZYRAClose zyra");
    }
}

// Codes that come without a temperature answer the last one the camera
// knows; only a camera that cannot be reached is a device error.
TEST_F(AndorScript, TemperatureCodesWithoutATemperatureAnswerTheLastOne) {
    Run(kOpen);
    struct Case {
        const char* what;
        andor_code armed;  // 0: the SDK's own answer
        uint32_t advance;  // milliseconds before the reading
        double status, temperature, locked;
    } cases[] = {
        {"cooler off", 0, 0, 0, 20, 0},
        {"not supported", DRV_TEMPERATURE_NOT_SUPPORTED, 0, 0, 20, 0},
        {"acquiring", DRV_ACQUIRING, 0, 0, 20, 0},
        {"out of range", DRV_TEMPERATURE_OUT_RANGE, 0, 0, 20, 0},
        {"not initialised", DRV_NOT_INITIALIZED, 0, 14, 20, 0},
        {"no acknowledgement", DRV_ERROR_ACK, 0, 14, 20, 0},
        {"cooling", 0, 10000, 0, 10, 0},
        {"stabilised at the set point", 0, 50000, 0, -20, 1},
        {"acquiring again: the newest temperature", DRV_ACQUIRING, 0, 0, -20, 0},
    };
    Step("ZYRATemperatureSetSetpoint cam, -20, status");
    bool cooling = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.advance > 0 && !cooling) {
            Step("ZYRATemperaturePowerOnCooling cam, status");
            cooling = true;
        }
        sim_.ClockAdvance(c.advance);
        if (c.armed != 0) {
            ASSERT_EQ(sim_.FailNext("GetTemperature", c.armed, 1), 0);
        }
        Step("ZYRATemperatureGet cam, value, locked, hardware, status", c.status);
        EXPECT_EQ(Number("value"), c.temperature);
        EXPECT_EQ(Number("locked"), c.locked);
        EXPECT_EQ(Number("hardware"), 1);
    }
    Run("ZYRAClose zyra");
}

// The open reads the temperature; only an unreachable camera ends it.
TEST_F(AndorScript, ACameraOpensWhateverItsTemperatureReadingAnswers) {
    struct Case {
        const char* what;
        uint32_t type;
        andor_code armed;
        double status;
    } cases[] = {
        {"a camera without a temperature reading", ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9, 0, 0},
        {"an SDK that is acquiring", ANDOR_CAMERA_TYPE_IXON, DRV_ACQUIRING, 0},
        {"an SDK that does not answer", ANDOR_CAMERA_TYPE_IXON, DRV_ERROR_ACK, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(sim_.CameraSet(c.type, 1), 0);
        if (c.armed != 0) {
            ASSERT_EQ(sim_.FailNext("GetTemperature", c.armed, 1), 0);
        }
        Run(kOpen);
        EXPECT_EQ(Number("status"), c.status);
        Run("ZYRAClose zyra");
    }
}

// A camera whose SDK refuses the shutter (and cannot read its temperature)
// restores the document it wrote.
TEST_F(AndorScript, ADocumentSavedOnACameraWithoutAShutterRestores) {
    ASSERT_EQ(sim_.CameraSet(ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9, 1), 0);
    Run(kOpen);
    Step("ZYRAShutterSet cam, 4, status");
    Step("ZYRASettingSet cam, \"AndorShutterClosingTime\", \"30\", status");
    EXPECT_EQ(Setting("AndorShutterClosingTime"), "0") << "what the SDK refused is not kept";
    Step("ZYRASettingsGet cam, document, status");
    const std::string saved = Text("document");
    EXPECT_NE(saved.find("ShutterMode=\"0\" ShutterTime=\"0\""), std::string::npos) << saved;
    Run("ZYRACameraClose cam");
    Step("ZYRASettingsOpenCamera zyra, document, cam, status");
    Step("ZYRASettingsGet cam, document, status");
    EXPECT_EQ(Text("document"), saved);
    Run("ZYRAClose zyra");
}

// The settings table holds binning 1 to 16 and answers for it, and the
// image dialog tells a binning it does not hold from a failing camera.
TEST_F(AndorScript, BinningIsAnsweredByTheSettingsTable) {
    Run(kOpen);
    DialogsAnswer("dialog 508\nset 4 \"17\"\nexpect 15 \"X binning setting is out of range\"\n"
                  "set 4 \"16\"\nexpect 1 enabled\nclick 1\n");
    Step("ZYRADialogImage cam, canceled, status");
    EXPECT_EQ(Number("canceled"), 0) << "every expectation met";
    Step("ZYRABinningSet cam, 17, 17, status", 36);
    Run("ZYRACameraGetStatusText cam, 36, text");
    EXPECT_NE(Text("text").find("Invalid X binning value: 17."), std::string::npos) << Text("text");
    Step("ZYRABinningXAvailable cam, 17, valid, status");
    EXPECT_EQ(Number("valid"), 0);
    Step("ZYRABinningYAvailable cam, 16, valid, status");
    EXPECT_EQ(Number("valid"), 1);
    Step("ZYRABinningSet cam, 16, 2, status");
    Run("ZYRAClose zyra");
}

// The SDK serves one camera a process: a second session finds it taken and
// leaves the first session's camera working, and finds it once it is closed.
TEST_F(AndorScript, TwoSessionsSideBySide) {
    Run(kOpen);
    Step("ZYRAOpen other, status");
    Step("ZYRAGetCameraCount other, value, status");
    EXPECT_EQ(Number("value"), 1) << "the demonstration camera only";
    Step("ZYRACameraOpen other, \"AndorTechnology\", second, status", 12);
    Run("ZYRAGetStatusText other, 12, text");
    EXPECT_NE(Text("text").find("failed with error 20990 (0x51FE)"), std::string::npos) << Text("text");
    Step("ZYRAExposureTimeSet cam, 0.2, status");
    EXPECT_EQ(Setting("AndorHorizontalSpeedCount"), "3");

    Run("ZYRACameraClose cam");
    Step("ZYRAGetCameraCount other, value, status");
    EXPECT_EQ(Number("value"), 2);
    Step("ZYRACameraOpen other, \"AndorTechnology\", second, status");
    Run("ZYRAClose other\nZYRAClose zyra");
}

// An older product's Andor path beside an empty driver key: the value is
// copied, and Andor opens.
TEST_F(AndorScript, AnOlderProductsPathOpensAndorBesideAnEmptyDriverKey) {
    std::string folder;
    for (char c : SimulatorFolder()) {
        if (c == '\\' || c == '"') folder += '\\';
        folder += c;
    }
    sandbox_.RegistryStore("[HKEY_LOCAL_MACHINE\\Software\\Morvane]\n\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\Old ZYRA\\2.0\\Driver]\n"
                     "\"Andor_Driver_Path\"=\"" + folder + "\"\n\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\n\n");
    Run(kOpen);
    EXPECT_EQ(Number("status"), 0);
    Run("ZYRAClose zyra");
}

}  // namespace
}  // namespace zyra::test
