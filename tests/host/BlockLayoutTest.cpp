/*
 * Checks where each parameter of an operation lies in the memory block passed between host and
 * module. A template string such as "ZYRAClose number:handle" is measured in two ways, by
 * ParameterBlockSize alone and by OperationTemplate, which also answers the place of each
 * parameter, and the two must agree. The expected values come from a table of 32-bit block sizes
 * and from a plain structure laid out by the compiler. The tests share only that constant table,
 * so they can run in any order. The rest covers refused templates, lenient spelling and the number
 * made from a file version.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "OperationTemplate.h"
#include "host/HostInterface.h"

namespace xop = zyra::xop;
using zyra::zyrash::OperationTemplate;

namespace {

// One row of the table: a template and its size under the 32-bit rule. The sizes are written out
// rather than computed, so an error in the layout code cannot hide in its own expectation.
struct Operation {
    // The operation's name, a blank, then kind:name pairs separated by commas. Kind and order
    // decide the layout; the parameter names do not change the size.
    const char* form;
    size_t block;  // the block on a 32-bit build
};

// The module's operations with their 32-bit parameter blocks.
const Operation kOperations[] = {
    {"ZYRAOpen varName:handle,varName:status", 88},
    {"ZYRAClose number:handle", 24},
    {"ZYRASettingsOpenCamera number:zyra_handle,varName:settings,varName:camera_handle_name,varName:status",
     144},
    {"ZYRACameraOpen number:zyra_handle,string:settings,varName:camera_handle_name,varName:status", 116},
    {"ZYRAGetStatusText number:zyra_handle,number:error,varName:message_name", 80},
    {"ZYRADialogCameraSelector "
     "number:zyra_handle,varName:canceled_name,varName:camera_handle_name,varName:status",
     144},
    {"ZYRAGetCameraCount number:zyra_handle,varName:count_name,varName:status", 104},
    {"ZYRAGetCameraName number:zyra_handle,number:index,varName:camera_name,varName:status", 120},
    {"ZYRASettingsRestoreCamera number:zyra_handle,varName:camera_handle_name,varName:status", 104},
    {"ZYRACameraClose number:camera_handle", 24},
    {"ZYRASettingsSaveCamera number:camera_handle,varName:status", 64},
    {"ZYRACameraIsVendor number:camera_handle,number:vendor,varName:is_vendor_name,varName:status", 120},
    {"ZYRACameraGetName number:camera_handle,varName:value_name,varName:status", 104},
    {"ZYRADialogCamera number:camera_handle,varName:canceled_name,varName:status", 104},
    {"ZYRADialogImage number:camera_handle,varName:canceled_name,varName:status", 104},
    {"ZYRASettingSet number:camera_handle,string:tag,string:value,varName:status", 88},
    {"ZYRASettingGet number:camera_handle,string:tag,varName:value,varName:status", 116},
    {"ZYRASettingsGet number:camera_handle,varName:settings_name,varName:status", 104},
    {"ZYRATemperaturePowerOnCooling number:camera_handle,varName:status", 64},
    {"ZYRATemperaturePowerOffCooling number:camera_handle,varName:status", 64},
    {"ZYRATemperatureGet "
     "number:camera_handle,varName:temperature_name,varName:lock_name,varName:hardware_name,varName:status",
     184},
    {"ZYRATemperatureSetSetpoint number:camera_handle,number:value,varName:status", 80},
    {"ZYRATemperatureGetSetpoint "
     "number:camera_handle,varName:setpoint_name,varName:minimum_name,varName:maximum_name,varName:range_"
     "name,varName:status",
     224},
    {"ZYRAShutterGet number:camera_handle,varName:mode_name,varName:status", 104},
    {"ZYRAShutterSet number:camera_handle,number:mode,varName:status", 80},
    {"ZYRAShutterModeAvailable number:camera_handle,number:mode,varName:available_name,varName:status", 120},
    {"ZYRAROIClear number:camera_handle,varName:status", 64},
    {"ZYRASensorGetParameters "
     "number:camera_handle,varName:x_name,varName:y_name,varName:pixel_depth_name,varName:status",
     184},
    {"ZYRABinningXAvailable number:camera_handle,number:binning_x,varName:valid_name,varName:status", 120},
    {"ZYRABinningYAvailable number:camera_handle,number:binning_y,varName:valid_name,varName:status", 120},
    {"ZYRABinningSet number:camera_handle,number:binning_x,number:binningY,varName:status", 96},
    {"ZYRAROISet number:camera_handle,number:x1,number:y1,number:x2,number:y2,varName:status", 128},
    {"ZYRAGainGetCount number:camera_handle,varName:count_name,varName:status", 104},
    {"ZYRAGainGet number:camera_handle,number:index,varName:gain_name,varName:status", 120},
    {"ZYRAGainSet number:camera_handle,number:index,varName:status", 80},
    {"ZYRAGainGetCurrent number:camera_handle,varName:gain_name,varName:status", 104},
    {"ZYRAModeGetCount number:camera_handle,varName:count_name,varName:status", 104},
    {"ZYRAModeGet number:camera_handle,number:index,varName:mode_name,varName:status", 120},
    {"ZYRAModeSet number:camera_handle,number:index,varName:status", 80},
    {"ZYRAModeGetCurrent number:camera_handle,varName:mode_name,varName:status", 104},
    {"ZYRAExposureTimeGetRange "
     "number:camera_handle,varName:minimum,varName:maximu,varName:resolution,varName:status",
     184},
    {"ZYRAExposureTimeSet number:camera_handle,number:value,varName:status", 80},
    {"ZYRAExposureTimeGet number:camera_handle,varName:exposure,varName:status", 104},
    {"ZYRATriggerGet number:camera_handle,varName:mode,varName:status", 104},
    {"ZYRATriggerSet number:camera_handle,number:mode,varName:status", 80},
    {"ZYRATriggerModeAvailable number:camera_handle,number:mode,varName:available,varName:status", 120},
    {"ZYRAAcquisitionAbort number:camera_handle", 24},
    {"ZYRAAcquisitionBeginContinuous number:camera_handle,varName:status", 64},
    {"ZYRAAcquisitionBeginFocus number:camera_handle,varName:status", 64},
    {"ZYRAAcquisitionBeginSequence number:camera_handle,number:frames,varName:status", 80},
    {"ZYRAAcquisitionEnd number:camera_handle", 24},
    {"ZYRAAcquisitionStop number:camera_handle", 24},
    {"ZYRAAcquisitionFramesAvailable number:camera_handle,varName:frames,varName:status", 104},
    {"ZYRAAcquisitionGetFrames "
     "number:camera_handle,number:frames,number:roi,dataFolderAndName:new_data_folder,varName:time_name,"
     "varName:status",
     180},
    {"ZYRAAcquisitionGetSize "
     "number:camera_handle,number:roi,varName:bytes,varName:x_pixels,varName:y_pixels,varName:status",
     200},
    {"ZYRAAcquisitionStart number:camera_handle,varName:status", 64},
    {"ZYRACameraGetStatusText number:camera_handle,number:error,varName:status", 80},
    {"ZYRACameraServiceGet number:camera_handle,varName:information,varName:status", 104},
    {"ZYRARotateReset number:camera_handle,varName:status", 64},
    {"ZYRARotateSet number:camera_handle,number:count,varName:status", 80},
    {"ZYRARotateMirrorX number:camera_handle,varName:status", 64},
    {"ZYRARotateMirrorY number:camera_handle,varName:status", 64},
    {"ZYRACameraServiceIntervalGet number:camera_handle,varName:interval,varName:status", 104},
    {"ZYRACameraServiceIntervalSet number:camera_handle,number:value,varName:status", 80},
    {"ZYRATestSet number:zyra_handle,number:index,number:value,varName:status", 96},
};

// With every value of the rule at 4, nothing in a block needs padding, and sizes are plain sums:
// 16 bytes for a number (4 + 8 + 4), 12 for a string, 40 for a varName, 44 for a
// dataFolderAndName, and 8 for the closing words. ZYRACameraOpen has a number, a string and two
// varNames: 16 + 12 + 80 + 8 = 116.
constexpr xop::LayoutRule kThirtyTwoBit{4, 4, 4};

}  // namespace

// Runs on every build, since the rule is passed in explicitly and nothing here depends on the
// pointer size of the compiler.
TEST(BlockLayout, ThirtyTwoBitBlocksOfEveryOperation) {
    // The loops below would pass just as well over a shortened table, so the count is pinned;
    // adding or removing an operation means changing it here too.
    ASSERT_EQ(std::size(kOperations), 65u);
    for (const Operation& operation : kOperations) {
        EXPECT_EQ(xop::ParameterBlockSize(operation.form, kThirtyTwoBit), operation.block) << operation.form;
        OperationTemplate form;
        std::string problem;
        // An assertion, not an expectation: after a failed parse the block size below would only
        // add a misleading second failure.
        ASSERT_TRUE(form.Parse(operation.form, kThirtyTwoBit, &problem)) << operation.form << ": " << problem;
        EXPECT_EQ(form.BlockSize(), operation.block) << operation.form;
    }
    // The module can check its structures at compile time.
    static_assert(xop::ParameterBlockSize("ZYRAClose number:handle", kThirtyTwoBit) == 24);
}

#if UINTPTR_MAX == 0xFFFFFFFFu
// Leaves the rule out, so the build's own layout is measured. This would show a build that aligns
// doubles to 8: ZYRAClose would then put its number at 8, its flags at 16 and the closing words at
// 20, and round 28 up to 32 instead of 24.
TEST(BlockLayout, ThisThirtyTwoBitBuildUsesTheseBlocks) {
    for (const Operation& operation : kOperations)
        EXPECT_EQ(xop::ParameterBlockSize(operation.form), operation.block) << operation.form;
}
#endif

namespace {
// What a module declares for a template with every kind, a number after a name.
ZYRA_HOST_PACKING_BEGIN
struct EveryKind {
    // Each parameter takes three members: a flag before the value, the value, and a flag word
    // after it. Their order must follow the template in NativeLayoutIsThatOfThePlainStructure, and
    // a member added here needs a row in that test's table of offsets.
    xop::ParameterFlag numberPresent;
    xop::NumberParameter number;
    xop::ParameterFlag numberFlags;
    xop::ParameterFlag stringPresent;
    xop::StringParameter string;
    xop::ParameterFlag stringFlags;
    xop::ParameterFlag namePresent;
    xop::NameParameter name;
    xop::ParameterFlag nameFlags;
    xop::ParameterFlag wavePresent;
    xop::DataFolderAndName wave;
    xop::ParameterFlag waveFlags;
    xop::ParameterFlag secondPresent;
    xop::NameParameter second;
    xop::ParameterFlag secondFlags;
    // A number behind a 32-byte name, which itself needs no alignment, shows whether the layout
    // code aligns again for the double instead of carrying on from the last offset.
    xop::ParameterFlag lastPresent;
    xop::NumberParameter last;
    xop::ParameterFlag lastFlags;
    // These two words end every block, after the last parameter; CloseWords answers the offset of
    // the first.
    int32_t calledFromFunction;
    int32_t calledFromMacro;
};
ZYRA_HOST_PACKING_END
}  // namespace

// Takes the compiler as the authority: the offsets OperationTemplate works out must equal those of
// a real structure, whatever the alignment of handles and doubles on this build.
TEST(BlockLayout, NativeLayoutIsThatOfThePlainStructure) {
    // Names each kind in the member order of EveryKind. The names themselves are free, as long as
    // they differ.
    const char* form = "Op number:n,string:s,varName:v,dataFolderAndName:w,varName:second,number:last";
    OperationTemplate parsed;
    std::string problem;
    ASSERT_TRUE(parsed.Parse(form, xop::kNativeLayout, &problem)) << problem;
    const auto& p = parsed.Parameters();
    // Must stop the test on failure, because the loop below indexes six parameters without another
    // check.
    ASSERT_EQ(p.size(), 6u);
    const size_t expected[6][3] = {
        {offsetof(EveryKind, numberPresent), offsetof(EveryKind, number), offsetof(EveryKind, numberFlags)},
        {offsetof(EveryKind, stringPresent), offsetof(EveryKind, string), offsetof(EveryKind, stringFlags)},
        {offsetof(EveryKind, namePresent), offsetof(EveryKind, name), offsetof(EveryKind, nameFlags)},
        {offsetof(EveryKind, wavePresent), offsetof(EveryKind, wave), offsetof(EveryKind, waveFlags)},
        {offsetof(EveryKind, secondPresent), offsetof(EveryKind, second), offsetof(EveryKind, secondFlags)},
        {offsetof(EveryKind, lastPresent), offsetof(EveryKind, last), offsetof(EveryKind, lastFlags)},
    };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(p[i].place.present, expected[i][0]) << p[i].name;
        EXPECT_EQ(p[i].place.value, expected[i][1]) << p[i].name;
        EXPECT_EQ(p[i].place.flags, expected[i][2]) << p[i].name;
    }
    EXPECT_EQ(parsed.CloseWords(), offsetof(EveryKind, calledFromFunction));
    // Includes any padding at the end, which is part of sizeof, so a block that merely stops after
    // the closing words would fail where the alignment is larger than 4.
    EXPECT_EQ(parsed.BlockSize(), sizeof(EveryKind));
    EXPECT_EQ(parsed.BlockAlignment(), alignof(EveryKind));
    EXPECT_EQ(xop::ParameterBlockSize(form), sizeof(EveryKind));
}

// No table of native sizes exists, so this checks properties instead: every field aligned, none
// overlapping, and no more padding at the end than alignment calls for.
TEST(BlockLayout, NativeBlocksOfEveryOperationAreConsistent) {
    for (const Operation& operation : kOperations) {
        OperationTemplate form;
        std::string problem;
        ASSERT_TRUE(form.Parse(operation.form, xop::kNativeLayout, &problem)) << problem;
        // The first byte after the last field seen; the lambda moves it forward, so fields must be
        // visited in block order: present, value, flags, then the next parameter.
        size_t end = 0;
        auto field = [&](size_t at, size_t size, size_t alignment) {
            EXPECT_EQ(at % alignment, 0u) << operation.form << " at " << at;
            // At least, not equal: a gap before a field is allowed as padding, while a smaller
            // offset means that two fields share bytes.
            EXPECT_GE(at, end) << operation.form << " overlaps at " << at;
            end = at + size;
        };
        for (const auto& parameter : form.Parameters()) {
            field(parameter.place.present, 4, 4);
            switch (parameter.kind) {
                case xop::ParameterKind::Number:
                    field(parameter.place.value, 8, xop::kNativeLayout.doubleAlignment);
                    break;
                case xop::ParameterKind::String:
                    field(parameter.place.value, sizeof(xop::Handle), alignof(xop::Handle));
                    break;
                case xop::ParameterKind::VarName:
                    // A name is an array of characters stored in the block itself, so it has
                    // alignment 1 and follows its flag directly.
                    field(parameter.place.value, xop::kNameCapacity, 1);
                    break;
                case xop::ParameterKind::DataFolderAndName:
                    field(parameter.place.value, sizeof(xop::DataFolderAndName),
                          alignof(xop::DataFolderAndName));
                    break;
            }
            field(parameter.place.flags, 4, 4);
        }
        // Both closing words are checked as one field of 8 bytes that needs only the alignment of
        // a 4-byte word.
        field(form.CloseWords(), 8, 4);
        EXPECT_EQ(form.BlockSize() % form.BlockAlignment(), 0u) << operation.form;
        EXPECT_GE(form.BlockSize(), end);
        // Together with the two checks above, this fixes the size as the end rounded up once. With
        // an alignment of 8 and an end of 28, only 32 passes: it is a multiple of 8, not below 28,
        // and below 36.
        EXPECT_LT(form.BlockSize(), end + form.BlockAlignment());
        // Handles and doubles only grow on a wider build.
        EXPECT_GE(form.BlockSize(), operation.block) << operation.form;
    }
}

// Every refused template must be refused by all three ways in: ParseTemplate with the exact fault,
// ParameterBlockSize with 0, and OperationTemplate with false and a message.
TEST(BlockLayout, MalformedTemplates) {
    struct Case {
        const char* form;
        xop::TemplateFault fault;
    };
    // The faults are told apart by what is wrong first. A parameter without a colon lacks its
    // type, "float:a" is well formed but names no known kind, and brackets, a slash flag, key= or
    // a blank in place of a comma are syntax that is not supported. A comma at the end or two in a
    // row leave an empty parameter.
    const Case cases[] = {
        {"", xop::TemplateFault::BadOperationName},
        {"   ", xop::TemplateFault::BadOperationName},
        {"1Op number:a", xop::TemplateFault::BadOperationName},
        {"OperationWithANameOfThirtyTwoChar number:a", xop::TemplateFault::BadOperationName},
        {"Op number", xop::TemplateFault::MissingType},
        {"Op number:a,handle", xop::TemplateFault::MissingType},
        {"Op number:", xop::TemplateFault::BadParameterName},
        {"Op number:9a", xop::TemplateFault::BadParameterName},
        {"Op number:a,", xop::TemplateFault::EmptyParameter},
        {"Op number:a,,string:b", xop::TemplateFault::EmptyParameter},
        {"Op float:a", xop::TemplateFault::UnknownType},
        {"Op [number:a]", xop::TemplateFault::UnsupportedSyntax},
        {"Op number:a,[string:b]", xop::TemplateFault::UnsupportedSyntax},
        {"Op/Z number:a", xop::TemplateFault::UnsupportedSyntax},
        {"Op number:a string:b", xop::TemplateFault::UnsupportedSyntax},
        {"Op key=number:a", xop::TemplateFault::UnsupportedSyntax},
    };
    for (const Case& c : cases) {
        // The callback receives each parameter's kind and name; it does nothing here because only
        // the fault matters.
        const auto parse = xop::ParseTemplate(c.form, [](xop::ParameterKind, std::string_view) {});
        EXPECT_EQ(parse.fault, c.fault) << c.form;
        // Zero cannot be mistaken for a real size, since even an operation without parameters
        // takes 8 bytes.
        EXPECT_EQ(xop::ParameterBlockSize(c.form), 0u) << c.form;
        OperationTemplate form;
        std::string problem;
        EXPECT_FALSE(form.Parse(c.form, xop::kNativeLayout, &problem)) << c.form;
        EXPECT_FALSE(problem.empty());
    }
    OperationTemplate form;
    std::string problem;
    // Names differing only in case count as the same one, so a and A clash although their kinds
    // differ.
    EXPECT_FALSE(form.Parse("Op number:a,string:A", xop::kNativeLayout, &problem));
    EXPECT_NE(problem.find("used twice"), std::string::npos) << problem;
}

TEST(BlockLayout, TemplateForms) {
    // No parameters: only the closing words. Type names and blanks are lenient.
    EXPECT_EQ(xop::ParameterBlockSize("Op", kThirtyTwoBit), 8u);
    // Blanks around the name, colon and comma are skipped and the case of a kind is ignored: 16
    // for the number, 40 for the name and 8 for the closing words make 64.
    EXPECT_EQ(xop::ParameterBlockSize("  Op  NUMBER : a , VarName:b  ", kThirtyTwoBit), 64u);
    OperationTemplate form;
    std::string problem;
    ASSERT_TRUE(form.Parse("Op_2 dataFolderAndName:w", kThirtyTwoBit, &problem)) << problem;
    EXPECT_EQ(form.Name(), "Op_2");
    ASSERT_EQ(form.Parameters().size(), 1u);
    EXPECT_EQ(form.Parameters()[0].name, "w");
    EXPECT_EQ(form.Parameters()[0].kind, xop::ParameterKind::DataFolderAndName);
    // The present flag, a value of 36 bytes (four more than a plain name), the flags and the
    // closing words: 52 in all.
    EXPECT_EQ(form.BlockSize(), 4u + 36 + 4 + 8);
}

TEST(BlockLayout, HostVersionFromFileVersion) {
    // Each argument packs two 16-bit parts, the higher first. The result is the first part times
    // 100, plus the second times 10, plus the third: 6, 2 and 1 give 621. The lower half of the
    // second argument is zero in all three cases, so its effect is not tested.
    EXPECT_EQ(xop::HostVersionFromFileVersion(6 << 16 | 2, 1 << 16), 621);
    EXPECT_EQ(xop::HostVersionFromFileVersion(2 << 16 | 5, 0), 250);
    EXPECT_EQ(xop::HostVersionFromFileVersion(0, 0), 0);
}
