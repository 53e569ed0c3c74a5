// What the module registers and how every handler takes its parameters.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "OperationList.h"
#include "platform/DynamicLibrary.h"

namespace module_test {
namespace {

using OperationTable = ModuleTest;

TEST_F(OperationTable, RegistersEveryOperationInOrder) {
    std::string listed;
    for (const auto& operation : host->Operations()) listed += operation.form.Text() + "\n";
    EXPECT_EQ(listed, kOperationList);
}

TEST_F(OperationTable, ExportsOnlyTheEntryPoint) {
    zyra::platform::DynamicLibrary library;
    ASSERT_TRUE(library.Load(ZYRA_MODULE));
    EXPECT_NE(library.Find("main"), nullptr);
    for (const char* hidden : {"ZyraModuleEntryPoint", "_ZN4zyra14HandleRegistry8InstanceEv",
                               "_ZN4zyra8HostLink6AttachEPPNS_3xop12ModuleRecordE", "_ZN4zyra7SessionD1Ev"})
        EXPECT_EQ(library.Find(hidden), nullptr) << hidden;
}

// An absent parameter, wherever it stands, stops every operation before it
// looks at a handle or stores anything.
TEST_F(OperationTable, AnAbsentParameterIsHostError94) {
    const std::string before = Trace();
    for (const auto& operation : host->Operations()) {
        const auto& parameters = operation.form.Parameters();
        for (size_t absent = 0; absent < parameters.size(); ++absent) {
            std::vector<Argument> arguments;
            for (size_t i = 0; i < parameters.size(); ++i) {
                if (i == absent) {
                    arguments.push_back(Argument::Missing());
                    continue;
                }
                switch (parameters[i].kind) {
                    case zyra::xop::ParameterKind::Number: arguments.push_back(Num(0)); break;
                    case zyra::xop::ParameterKind::String: arguments.push_back(Str("x")); break;
                    case zyra::xop::ParameterKind::VarName: arguments.push_back(Var("stored")); break;
                    case zyra::xop::ParameterKind::DataFolderAndName:
                        arguments.push_back(Argument::OfFolderAndName(nullptr, "frames"));
                        break;
                }
            }
            std::string problem;
            EXPECT_EQ(host->Call(operation, arguments, &problem), zyra::xop::kErrorMissingParameter)
                << operation.form.Name() << " without parameter " << absent;
        }
    }
    EXPECT_FALSE(Exists("stored"));
    EXPECT_EQ(host->Data().FindWave("frames"), nullptr);
    EXPECT_EQ(Trace(), before);
}

TEST_F(OperationTable, NumbersAreTruncatedTowardZero) {
    const int32_t session = OpenSession();
    struct Case {
        double index;
        double status;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Only index 0 names a camera; -0.9 truncates to 0 (a floor would give -1),
    // the 32-bit ends stand for every finite number beyond them, and NaN and
    // the infinities are no integer at all.
    const Case cases[] = {{0.9, 0},   {-0.9, 0},   {nan, 1002}, {1.0, 3}, {1.5, 3}, {-1.0, 3},
                          {1e300, 3}, {-1e300, 3}, {inf, 1002}, {-inf, 1002}, {4294967296.0, 3}};
    ASSERT_EQ(Status("ZYRAGetCameraCount", {Num(session), Var("count")}), 0);
    for (const Case& c : cases) {
        EXPECT_EQ(Status("ZYRAGetCameraName", {Num(session), Num(c.index), Var("name")}), c.status) << c.index;
    }
    EXPECT_EQ(Text("name"), kDemoCamera);
    // Handles go the same way: the session is 2057, so 2057.99 names it too.
    EXPECT_EQ(Status("ZYRAGetCameraCount", {Num(session + 0.99), Var("count")}), 0);
    for (double handle : {nan, 1e300, -1e300, inf, session + 4294967296.0})
        EXPECT_EQ(Status("ZYRAGetCameraCount", {Num(handle), Var("count")}), 1000) << handle;
}

}  // namespace
}  // namespace module_test
