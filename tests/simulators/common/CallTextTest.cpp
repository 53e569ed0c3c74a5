// The recorded text of a call, for arguments of every width a vendor uses.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "CallText.h"
#include "Simulator.h"

namespace zyra::simulators {
namespace {

// One recorded call: describe adds the arguments to an empty CallText, and text is the whole line
// expected, closing code included.
struct TextCase {
    std::function<void(CallText&)> describe;
    std::string text;
};

// Taking the array by reference lets Count be deduced, so a new case needs no length kept in step.
template <size_t Count>
void ExpectTexts(const TextCase (&cases)[Count]) {
    for (const TextCase& c : cases) {
        // Arguments pile up in a CallText, so each case starts with a new one.
        CallText text("Call");
        c.describe(text);
        EXPECT_EQ(text.Finish(0u, false), c.text);
    }
}

// The fixed underlying type is signed, so Failed must appear as -3 and not as an unsigned number.
enum class Code : int16_t { Failed = -3 };

TEST(CallText, WritesEachArgumentAsTheCallerSeesIt) {
    // The cases capture these locals by reference and pass some of their addresses to Out, so they
    // have to live until ExpectTexts has run.
    const int32_t negative = -17;
    const uint16_t small = 65535;
    const double half = 0.5;
    // Shown with six significant digits, 0.333333, where 0.5 stays short and 1e-7 turns into
    // 1e-07.
    const float third = 1.0f / 3;
    const int64_t large = std::numeric_limits<int64_t>::min();
    const uint32_t unsignedMost = std::numeric_limits<uint32_t>::max();
    const TextCase cases[] = {
        {[](CallText&) {}, "Call() = 0"},
        {[&](CallText& t) { t.In(negative).In(small).In(unsignedMost); }, "Call(-17, 65535, 4294967295) = 0"},
        {[&](CallText& t) { t.In(half).In(third).In(1e-7); }, "Call(0.5, 0.333333, 1e-07) = 0"},
        {[&](CallText& t) { t.In(large); }, "Call(-9223372036854775808) = 0"},
        {[&](CallText& t) { t.Out(&negative, true).Out(&half, true); }, "Call(&-17, &0.5) = 0"},
        {[&](CallText& t) { t.Out(&negative, false).Out(static_cast<const float*>(nullptr), true); },
         "Call(&?, null) = 0"},
        {[](CallText& t) { t.Text("C:\\andor").Text(nullptr); }, "Call(\"C:\\andor\", null) = 0"},
        {[&](CallText& t) { t.Buffer(&small).Buffer(nullptr).Append("{1, 2}"); },
         "Call(buffer, null, {1, 2}) = 0"},
    };
    ExpectTexts(cases);
}

// The flag tells whether outputs were written, and matters only for a non-null pointer to a
// number: &count gives &4 with true and &? with false. Plain values and strings show either way,
// and a null pointer shows as null.
TEST(CallText, TakesEachArgumentsDirectionFromItsType) {
    int32_t count = 4;
    // An eight-bit value has to come out as the number 200, not as a character.
    uint8_t level = 200;
    float gain = 2.5f;
    const char* port = "COM1";
    const TextCase cases[] = {
        {[&](CallText& t) { t.Argument(count, true).Argument(gain, false).Argument(Code::Failed, true); },
         "Call(4, 2.5, -3) = 0"},
        {[&](CallText& t) { t.Argument(&count, true).Argument(&level, true).Argument(&gain, true); },
         "Call(&4, &200, &2.5) = 0"},
        {[&](CallText& t) { t.Argument(&count, false).Argument(static_cast<float*>(nullptr), true); },
         "Call(&?, null) = 0"},
        {[&](CallText& t) { t.Argument(port, false).Argument(static_cast<const char*>(nullptr), true); },
         "Call(\"COM1\", null) = 0"},
    };
    ExpectTexts(cases);
}

TEST(CallText, EndsWithTheVendorsCodeAndMarksInjectedOnes) {
    EXPECT_EQ(CallText("Open").Finish(uint32_t{20002}, false), "Open() = 20002");
    EXPECT_EQ(CallText("Open").Finish(Code::Failed, true), "Open() = -3 (injected)");
    // A bool result is written as a number, so true ends the line with 1.
    EXPECT_EQ(CallText("Open").Finish(true, false), "Open() = 1");
}

TEST(CallText, CopiesCutToTheCallersCapacityAndAnswersTheWholeLength) {
    // Filled with x so that a byte TextCopy leaves alone can be told from one it wrote.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Capacity 4 holds three characters and the terminator, while the answer 6 counts the whole
    // text without its terminator.
    EXPECT_EQ(TextCopy("abcdef", buffer, sizeof buffer), 6u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(TextCopy("abcdef", buffer, 1), 6u);
    EXPECT_STREQ(buffer, "");
    // With no buffer the capacity is ignored and only the length comes back.
    EXPECT_EQ(TextCopy("ab", nullptr, 8), 2u);
    // The capacity 1 call left a terminator here, so the x is put back to show a later write.
    buffer[0] = 'x';
    EXPECT_EQ(TextCopy("ab", buffer, 0), 2u);
    EXPECT_EQ(buffer[0], 'x') << "no capacity, nothing written";
}

}  // namespace
}  // namespace zyra::simulators
