// A toy family's rows expanded as a family's exports file expands them: the
// plain rows generated, the flagged one written by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "EntryPointExports.h"
#include "Simulator.h"

// clang-format off
#define TOY_ENTRY_POINTS(X)                                                                         \
    X(ToyOpen, 1, 0, CHECKED, (const char* port), (port), (port))                                   \
    X(ToyStart, 2, 0, CHECKED, (void), (), ())                                                      \
    X(ToyGainSet, 3, 0, CHECKED, (int16_t channel, double gain), (channel, gain), (channel, gain))  \
    X(ToyGainGet, 4, 0, CHECKED, (int16_t channel, double* gain), (channel, gain), (channel, gain)) \
    X(ToySize, 5, 0, RAW, (uint32_t* width, uint32_t* height), (width, height), (width, height))   \
    X(ToyRead, 6, 0, CUSTOM, (uint16_t* pixels, uint32_t count), (pixels, count), (pixels, count))
// clang-format on

extern "C" {
// Declares every row with C linkage, ToyRead included. The definitions further down stand outside
// this block and take their linkage from these declarations, so the declarations have to come
// first. The trailing dots swallow the columns not needed here.
#define TOY_DECLARE(name, call, size, policy, parameters, ...) int32_t name parameters;
TOY_ENTRY_POINTS(TOY_DECLARE)
#undef TOY_DECLARE
}

namespace {

constexpr int32_t kDone = 0, kRefused = 5;

// The members carry the rows' names because TOY_EXPORT hands the same name on for both the export
// and the member.
struct ToyDevice {
    // Assigning a fresh object restores the default of each field, so a field added later is reset
    // without a change here.
    void Reset() { *this = ToyDevice(); }
    void Advance(int64_t) {}

    // The comma expression stores first and then yields kDone; a null port changes nothing.
    int32_t ToyOpen(const char* port) { return port == nullptr ? kRefused : (open = true, kDone); }
    int32_t ToyStart() { return open ? kDone : kRefused; }
    int32_t ToyGainSet(int16_t channel, double value) {
        return channel != 1 ? kRefused : (gain = value, kDone);
    }
    // A refused channel leaves *value unwritten, which is why the log shows &? for it.
    int32_t ToyGainGet(int16_t channel, double* value) {
        return channel != 1 ? kRefused : (*value = gain, kDone);
    }
    int32_t ToySize(uint32_t* width, uint32_t* height) { return *width = 640, *height = 480, kDone; }
    // A count of 0 is refused before pixels is touched; otherwise only the first pixel is written.
    int32_t ToyRead(uint16_t* pixels, uint32_t count) {
        return count == 0 ? kRefused : (pixels[0] = 7, kDone);
    }

    bool open = false;
    double gain = 1;
};

// Built from the same rows as the exports, so the names the simulator is given can't drift from
// the functions.
constexpr const char* kNames[] = {
#define TOY_NAME(name, ...) #name,
    TOY_ENTRY_POINTS(TOY_NAME)
#undef TOY_NAME
};

// The exports are free functions and need one common device. The local static is built on first
// use and then shared by every export and test in the program.
zyra::simulators::Simulator<ToyDevice, int32_t, kDone>& Toy() {
    static zyra::simulators::Simulator<ToyDevice, int32_t, kDone> simulator(kNames);
    return simulator;
}

}  // namespace

#define ZYRA_SIM_TOY_NOT_GENERATED_ToyRead
// Pasting the name onto the prefix gives a macro defined as empty for ToyRead and an undefined
// identifier for the other rows. That first argument is what sets the handwritten row apart, so a
// further handwritten row needs its own empty define above.
#define TOY_EXPORT(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_SIM_EXPORT(ZYRA_SIM_TOY_NOT_GENERATED_##name, , Toy(), ToyDevice, name, parameters, arguments)
TOY_ENTRY_POINTS(TOY_EXPORT)
#undef TOY_EXPORT

int32_t ToyRead(uint16_t* pixels, uint32_t count) {
    // The text must equal the row's name, since failures are armed and calls logged under it. The
    // second lambda ignores its flag: the pixels are logged as the word buffer, whether or not
    // they were written.
    return Toy().Call(
        "ToyRead", [&](ToyDevice& d) { return d.ToyRead(pixels, count); },
        [&](zyra::simulators::CallText& t, bool) { t.Buffer(pixels).In(count); });
}

namespace zyra::simulators {
namespace {

class EntryPointExportsTest : public ::testing::Test {
  protected:
    // The simulator outlives each test, so without this the open state, the gain and the logged
    // calls of one test would show in the next.
    void SetUp() override { Toy().Reset(); }
    std::string Log() {
        // The first call only measures. The second gets size() + 1 because TextCopy-style capacity
        // includes the terminator, which lands on the string's own.
        std::string text(Toy().CallLogText(nullptr, 0), '\0');
        Toy().CallLogText(text.data(), text.size() + 1);
        return text;
    }
};

TEST_F(EntryPointExportsTest, APlainRowCallsItsMemberAndShowsEachArgumentByItsType) {
    double gain = 0;
    uint32_t width = 0, height = 0;
    uint16_t pixels[4] = {};
    EXPECT_EQ(ToyStart(), kRefused);
    EXPECT_EQ(ToyOpen("COM3"), kDone);
    EXPECT_EQ(ToyStart(), kDone);
    EXPECT_EQ(ToyGainSet(1, 2.5), kDone);
    EXPECT_EQ(ToyGainGet(1, &gain), kDone);
    EXPECT_EQ(gain, 2.5);
    // The variable still holds 2.5 from the call before, yet the log must show &?, since this call
    // wrote nothing.
    EXPECT_EQ(ToyGainGet(2, &gain), kRefused);
    EXPECT_EQ(ToySize(&width, &height), kDone);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(ToyRead(pixels, 4), kDone);
    EXPECT_EQ(pixels[0], 7);
    EXPECT_EQ(Log(),
              "ToyStart() = 5\n"
              "ToyOpen(\"COM3\") = 0\n"
              "ToyStart() = 0\n"
              "ToyGainSet(1, 2.5) = 0\n"
              "ToyGainGet(1, &2.5) = 0\n"
              "ToyGainGet(2, &?) = 5\n"
              "ToySize(&640, &480) = 0\n"
              "ToyRead(buffer, 4) = 0\n");
}

TEST_F(EntryPointExportsTest, AGeneratedExportAnswersAnArmedFailureUnderItsRowsName) {
    // Code 9 is none of the device's own answers, so it can only come from the armed failure,
    // which lasts for one call.
    ASSERT_EQ(Toy().FailNext("ToySize", 9, 1), 0);
    uint32_t width = 0, height = 0;
    EXPECT_EQ(ToySize(&width, &height), 9);
    EXPECT_EQ(width, 0u) << "outputs untouched";
    EXPECT_EQ(ToySize(&width, &height), kDone);
    EXPECT_EQ(Log(), "ToySize(&?, &?) = 9 (injected)\nToySize(&640, &480) = 0\n");
}

}  // namespace
}  // namespace zyra::simulators
