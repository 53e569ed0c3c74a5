/*
 * Fills a SettingsCamera through its setters, then checks what its getters and selectors return.
 * Most checks look at the returned Status, the message text left in the table, and the value read
 * back afterwards, which a refused request must leave as it was. Table-driven tests build a fresh
 * SettingsCamera for a case, while tests that share one table across calls clear the message where
 * two refusals use the same text. The last parts cover the name-and-handle calls, a derived table
 * that overrides two of them, and filling while allocation is made to fail through SeamGuard and
 * FailCall.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "camera/SettingsCamera.h"
#include "platform/Seams.h"

namespace zyra {
namespace {

using platform::FailCall;
using platform::SeamGuard;
using platform::SystemCall;

// kOperation is mostly expected where the table has nothing to control, and kParameter where a
// value or handle is refused. The split is not strict: without a trigger list, TriggerSet expects
// kParameter while TriggerSetIndex expects kOperation.
constexpr Status kOperation = STATUS_DRIVER_INVALID_OPERATION;
constexpr Status kParameter = STATUS_DRIVER_INVALID_PARAMETER;
// Ordered comparisons with NaN are false, so a check written as "below low or above high" would
// let it through. The range tests therefore expect an explicit refusal, and the gain list falls
// back to its first entry.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Returns a std::wstring so that EXPECT_EQ against a wide literal compares characters; two wide
// pointers would be compared by address.
std::wstring Message(const SettingsCamera& table) { return table.Message(); }

// --- Analog gain ------------------------------------------------------------------

struct GainCase {
    bool integers;  // integer list instead of value list
    // Holds the entries of both forms. With integers set they are converted back to int, so they
    // must be whole numbers in int range; the int limits themselves are exact in a double.
    std::vector<double> entries;
    double request;
    int index;
    double effective;
};

// With a list, GainSet picks the entry with the smallest distance, and a tie goes to the earlier
// position, not the smaller value. For 3.0 in {1, 2, 4} the distances are 2, 1, 1, so index 1
// wins; in {4, 2, 1} they are 1, 1, 2, so index 0 and gain 4.0 win.
TEST(SettingsCameraGain, NearestEntryFirstOfEqualsWins) {
    // Integer lists round the request before searching. For 1.5 in {0, 1, 2} an unrounded search
    // would tie and give index 1, but the rounded value 2 gives index 2. Requests such as 1e30 do
    // not fit an int, and converting them directly is undefined, so they must be limited first.
    // The last row puts the entries 4294967295 apart, a distance that does not fit a 32-bit int.
    const GainCase cases[] = {
        {false, {1, 2, 4}, 3.0, 1, 2.0},  // 2 and 4 equally near: the first wins
        {false, {1, 2, 4}, 1.5, 0, 1.0},
        {false, {1, 2, 4}, 0.0, 0, 1.0},
        {false, {1, 2, 4}, 100.0, 2, 4.0},
        {false, {4, 2, 1}, 3.0, 0, 4.0},
        {false, {0.5, 0.25}, kNaN, 0, 0.5},
        {true, {0, 1, 2}, 1.49, 1, 1.0},  // r = 1
        {true, {0, 1, 2}, 1.5, 2, 2.0},   // r = 2
        {true, {0, 1, 2}, -0.7, 0, 0.0},  // truncated towards zero: r = 0
        {true, {10, 20}, 15.0, 0, 10.0},
        {true, {-5, 0, 7}, 1e30, 2, 7.0},
        {true, {-5, 0, 7}, -1e30, 0, -5.0},
        {true, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}, 1e12, 1,
         static_cast<double>(std::numeric_limits<int>::max())},
    };
    for (const auto& c : cases) {
        SettingsCamera table;
        if (c.integers) {
            std::vector<int> values(c.entries.begin(), c.entries.end());
            // The label array is optional: a null pointer still has to fill the list successfully.
            ASSERT_EQ(table.SetGainLabels(static_cast<int>(values.size()), values.data(), nullptr), STATUS_NO_ERROR);
        } else {
            ASSERT_EQ(table.SetGainValues(static_cast<int>(c.entries.size()), c.entries.data()), STATUS_NO_ERROR);
        }
        // A list accepts requests beyond its ends and even NaN, moving to an entry instead of
        // refusing. The range form of the same call refuses them.
        EXPECT_EQ(table.GainSet(c.request), STATUS_NO_ERROR);
        // No case expects -1, so a GainGet that leaves its output unwritten fails the comparison.
        double effective = -1;
        table.GainGet(&effective);
        EXPECT_EQ(table.GainGroupGetIndex(), c.index) << c.request;
        EXPECT_EQ(effective, c.effective) << c.request;
    }
}

// Without limits GainSet is refused as an operation; once a range is filled, it refuses values
// outside it and stores accepted ones without rounding. Both limits belong to the range.
TEST(SettingsCameraGain, RangeFormChecksTheLimits) {
    SettingsCamera table;
    EXPECT_EQ(table.GainSet(2.0), kOperation);
    EXPECT_EQ(Message(table), L"The analog gain is not available or cannot be set.");
    double low = -1, high = -1;
    EXPECT_EQ(table.GainGetRange(&low, &high), kOperation);
    EXPECT_EQ(Message(table), L"The valid gain value for the camera is not within a range.");

    // The current gain comes first, then the minimum and maximum: 1.5 within [1.0, 4.0].
    table.SetGainRange(1.5, 1.0, 4.0);
    EXPECT_EQ(table.GainGetRange(&low, &high), STATUS_NO_ERROR);
    EXPECT_EQ(low, 1.0);
    EXPECT_EQ(high, 4.0);
    // Two values just outside the limits and NaN. The requested gain must still be the 1.5 set by
    // the filling after each refusal.
    for (double bad : {0.999, 4.001, kNaN}) {
        EXPECT_EQ(table.GainSet(bad), kParameter) << bad;
        EXPECT_EQ(table.GainRequested(), 1.5);
    }
    table.GainSet(5.0);
    EXPECT_EQ(Message(table), L"Invalid analog gain: 5.000000. The valid range is [1.000000, 4.000000].");
    // Both limits and one value between them. The three are exact in binary, so comparing doubles
    // for equality is sound here.
    for (double good : {1.0, 4.0, 2.25}) {
        EXPECT_EQ(table.GainSet(good), STATUS_NO_ERROR);
        EXPECT_EQ(table.GainRequested(), good);
        double effective = 0;
        table.GainGet(&effective);
        EXPECT_EQ(effective, good);
    }
}

TEST(SettingsCameraGain, GroupLabelsAndSelection) {
    SettingsCamera table;
    // The junk content lets the later check show that a refused GainGroupGetLabel still empties
    // the buffer.
    wchar_t text[32] = L"junk";
    for (auto op : std::vector<std::function<Status()>>{[&] { return table.GainGroupGetLabel(0, text, 32); },
                                                         [&] { return table.GainGroupSet(0); }}) {
        // Both calls expect the same text, so without clearing, the second could pass on the
        // message left by the first.
        table.MessageClear();
        EXPECT_EQ(op(), kOperation);
        EXPECT_EQ(Message(table), L"The analog gain is not available or not a group type.");
    }
    EXPECT_EQ(std::wstring(text), L"");

    // Value lists make their own labels with three decimals, so 2.5 reads as "2.500". The first
    // entry is selected by the filling.
    const double values[] = {1.0, 2.5, 16.0};
    ASSERT_EQ(table.SetGainValues(3, values), STATUS_NO_ERROR);
    int count = 0;
    table.GainGroupGetCount(&count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(table.GainGroupGetLabel(1, text, 32), STATUS_NO_ERROR);
    EXPECT_EQ(std::wstring(text), L"2.500");
    // The capacity counts the terminator. Room for 3 leaves two characters of "16.000", giving
    // "16", and the cut is not reported as an error.
    EXPECT_EQ(table.GainGroupGetLabel(2, text, 3), STATUS_NO_ERROR);
    EXPECT_EQ(std::wstring(text), L"16");
    // The nearest indexes outside a list of three, one on each side. Neither may move the
    // selection, which is still 0 after the loop.
    for (int bad : {-1, 3}) {
        EXPECT_EQ(table.GainGroupSet(bad), kParameter);
        EXPECT_EQ(Message(table), L"Invalid analog gain index: " + std::to_wstring(bad) +
                                      L". The valid range is [0, 2].");
        EXPECT_EQ(table.GainGroupGetLabel(bad, text, 32), kParameter);
    }
    EXPECT_EQ(table.GainGroupGetIndex(), 0);
    EXPECT_EQ(table.GainGroupSet(2), STATUS_NO_ERROR);
    EXPECT_EQ(table.GainGroupGetIndex(), 2);
    double effective = 0;
    table.GainGet(&effective);
    EXPECT_EQ(effective, 16.0);

    // Filling again replaces the value list and its labels, and moves the selection from index 2
    // back to 0.
    const int levels[] = {0, 1, 2};
    // A null label inside the array is allowed and reads back as an empty string.
    const wchar_t* labels[] = {L"Low", nullptr, L"High noise"};
    ASSERT_EQ(table.SetGainLabels(3, levels, labels), STATUS_NO_ERROR);
    EXPECT_EQ(table.GainGroupGetIndex(), 0);
    const wchar_t* expected[] = {L"Low", L"", L"High noise"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table.GainGroupGetLabel(i, text, 32), STATUS_NO_ERROR);
        EXPECT_EQ(std::wstring(text), expected[i]);
    }
    // Room for 5 is four characters and the terminator, so "High noise" is cut to "High".
    EXPECT_EQ(table.GainGroupGetLabel(2, text, 5), STATUS_NO_ERROR);
    EXPECT_EQ(std::wstring(text), L"High");
}

// --- Binning ------------------------------------------------------------------------

enum class BinningForm { None, Symmetric, Range, Axis, Lists };

// Brings a fresh table into one of the binning forms. The ASSERT macros need a void function and
// return only from this helper, so after a failed filling the calling test is marked as failed but
// keeps running.
void FillBinning(SettingsCamera& table, BinningForm form) {
    static const int symmetric[] = {1, 2, 4};
    static const int axis[] = {1, 2, 3, 4};
    // The lists differ in length and content so that mixing up the axes shows: 3 is valid only for
    // x, 8 only for y.
    static const int xs[] = {1, 3};
    static const int ys[] = {1, 2, 8};
    switch (form) {
        case BinningForm::None:
            break;
        case BinningForm::Symmetric:
            ASSERT_EQ(table.SetSymmetricBinning(3, symmetric), STATUS_NO_ERROR);
            break;
        case BinningForm::Range:
            // Only the maxima are given; the lower limit is 1 on both axes, as the expected range
            // [1, 4] shows.
            table.SetBinningMaximum(4, 4);
            break;
        case BinningForm::Axis:  // symmetric (1, 2); y in [1, 3]
            // The entries below the y maximum form the symmetric part. Factor 3 is not below 3, so
            // it is no symmetric entry, yet 3x3 is still accepted because 3 is in the x list and
            // within y's [1, 3].
            ASSERT_EQ(table.SetAxisBinning(4, axis, 1, 3), STATUS_NO_ERROR);
            break;
        case BinningForm::Lists:
            ASSERT_EQ(table.SetBinningLists(2, xs, 3, ys), STATUS_NO_ERROR);
            break;
    }
}

// A null message marks an accepted request, which must then read back as x and y. Otherwise the
// pair held before the call must survive.
struct BinningCase {
    BinningForm form;
    int x, y;
    Status status;
    const wchar_t* message;  // none: success
};

// X is judged before Y: 5x5 on the range form reports X, and Y is named only once X is valid, as
// with 2x5. A list form takes pairs per axis, while the symmetric form takes only equal factors
// from its list, so 2x1 fails there although 2 is an entry. A table without binning still accepts
// 1x1.
TEST(SettingsCameraBinning, BinningSetForms) {
    const BinningCase cases[] = {
        {BinningForm::None, 1, 1, STATUS_NO_ERROR, nullptr},
        {BinningForm::None, 2, 1, kParameter, L"Invalid X binning value: 2. The valid range is [1, 1]."},
        {BinningForm::None, 1, 2, kParameter, L"Invalid Y binning value: 2. The valid range is [1, 1]."},
        {BinningForm::Symmetric, 4, 4, STATUS_NO_ERROR, nullptr},
        {BinningForm::Symmetric, 3, 3, kParameter, L"Invalid X binning value: 3. The valid range is [1, 1]."},
        {BinningForm::Symmetric, 2, 1, kParameter, L"Invalid X binning value: 2. The valid range is [1, 1]."},
        {BinningForm::Range, 3, 3, STATUS_NO_ERROR, nullptr},
        {BinningForm::Range, 4, 1, STATUS_NO_ERROR, nullptr},
        {BinningForm::Range, 0, 1, kParameter, L"Invalid X binning value: 0. The valid range is [1, 4]."},
        {BinningForm::Range, 5, 5, kParameter, L"Invalid X binning value: 5. The valid range is [1, 4]."},
        {BinningForm::Range, 2, 5, kParameter, L"Invalid Y binning value: 5. The valid range is [1, 4]."},
        {BinningForm::Axis, 2, 2, STATUS_NO_ERROR, nullptr},
        {BinningForm::Axis, 3, 3, STATUS_NO_ERROR, nullptr},
        {BinningForm::Axis, 4, 1, STATUS_NO_ERROR, nullptr},
        {BinningForm::Axis, 5, 1, kParameter, L"Invalid X binning value: 5."},
        {BinningForm::Axis, 4, 4, kParameter, L"Invalid Y binning value: 4. The valid range is [1, 3]."},
        {BinningForm::Lists, 3, 8, STATUS_NO_ERROR, nullptr},
        {BinningForm::Lists, 2, 1, kParameter, L"Invalid X binning value: 2."},
        {BinningForm::Lists, 1, 3, kParameter, L"Invalid Y binning value: 3."},
    };
    for (const auto& c : cases) {
        SettingsCamera table;
        FillBinning(table, c.form);
        int x0 = 0, y0 = 0;
        // Reads the starting pair instead of assuming 1x1, because filling a table also sets its
        // current binning.
        table.BinningGet(&x0, &y0);
        EXPECT_EQ(table.BinningSet(c.x, c.y), c.status) << c.x << "," << c.y;
        int x = 0, y = 0;
        table.BinningGet(&x, &y);
        if (c.message == nullptr) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
            EXPECT_EQ(Message(table), L"");
        } else {
            EXPECT_EQ(Message(table), c.message);
            EXPECT_EQ(x, x0);  // a refusal changes nothing, not even the valid axis
            EXPECT_EQ(y, y0);
        }
    }
}

// As in BinningCase, a null message means success; here it also demands that the table's message
// stays empty.
struct AvailableCase {
    BinningForm form;
    bool yAxis;
    int value;
    const wchar_t* message;  // none: available
};

// Asks about one axis at a time, with other wording than BinningSet. The answer for a table
// without binning differs too: factor 1 is unavailable here, although BinningSet accepts 1x1. A
// message carries a range only where the axis has limits; for a list it names just the value, so
// on the axis form x = 7 gets no range and y = 4 gets [1, 3].
TEST(SettingsCameraBinning, AxisAvailability) {
    const AvailableCase cases[] = {
        {BinningForm::None, false, 1, L"Binning cannot be controlled on the camera."},
        {BinningForm::None, true, 1, L"Binning cannot be controlled on the camera."},
        {BinningForm::Symmetric, false, 4, nullptr},
        {BinningForm::Symmetric, false, 3, L"Invalid x binning: 3."},
        {BinningForm::Symmetric, true, 3, L"Invalid y binning: 3."},
        {BinningForm::Range, false, 4, nullptr},
        {BinningForm::Range, false, 5, L"Invalid x binning: 5. The valid range is [1, 4]."},
        {BinningForm::Range, true, 0, L"Invalid y binning: 0. The valid range is [1, 4]."},
        {BinningForm::Axis, false, 4, nullptr},
        {BinningForm::Axis, false, 7, L"Invalid x binning: 7."},
        {BinningForm::Axis, true, 3, nullptr},
        {BinningForm::Axis, true, 4, L"Invalid y binning: 4. The valid range is [1, 3]."},
        {BinningForm::Lists, true, 8, nullptr},
        {BinningForm::Lists, true, 4, L"Invalid y binning: 4."},
    };
    for (const auto& c : cases) {
        SettingsCamera table;
        FillBinning(table, c.form);
        const bool available = c.yAxis ? table.BinningYAvailable(c.value) : table.BinningXAvailable(c.value);
        EXPECT_EQ(available, c.message == nullptr) << c.value;
        EXPECT_EQ(Message(table), c.message != nullptr ? c.message : L"") << c.value;
    }
}

// A new table starts at 1x1, and filling moves the current binning to the first entries, so later
// code cannot count on 1x1 being current or even valid.
TEST(SettingsCameraBinning, FillingSetsTheCurrentBinning) {
    SettingsCamera table;
    int x = 0, y = 0;
    table.BinningGet(&x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);

    const int symmetric[] = {2, 4};
    // The first list entry becomes the factor for both axes, here 2x2.
    table.SetSymmetricBinning(2, symmetric);
    table.BinningGet(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);

    // No entry below the limit: no symmetric list, so equal factors go by axis.
    const int axis[] = {4, 8};
    ASSERT_EQ(table.SetAxisBinning(2, axis, 3, 4), STATUS_NO_ERROR);
    // X takes the first list entry, 4, and y takes its lower limit, 3, so the starting pair may be
    // unequal.
    table.BinningGet(&x, &y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 3);
    // 2x2 was valid under the symmetric list filled before. Its refusal shows that the axis
    // filling dropped that list.
    EXPECT_EQ(table.BinningSet(2, 2), kParameter);
    EXPECT_EQ(Message(table), L"Invalid X binning value: 2.");
    EXPECT_EQ(table.BinningSet(8, 4), STATUS_NO_ERROR);
}

// --- Region of interest and sensor ------------------------------------------------------

struct RoiCase {
    // Zero-based corners that both belong to the region, so the largest valid coordinate is the
    // sensor size minus one.
    int x1, y1, x2, y2;
    const wchar_t* message;  // none: accepted
};

// The x checks come first (x1, x2, then their order), followed by the same three for y, and the
// first failure supplies the message. In {5, 99, 4, 99} both y values are outside the sensor, yet
// the order of x1 and x2 is reported. The 10 by 8 sensor gives the limits 9 and 7.
TEST(SettingsCameraROI, ChecksInOrder) {
    const RoiCase cases[] = {
        {-1, -1, -1, -1, L"Invalid x1 coordinate for the ROI: -1. The valid range is [0, 9]."},
        {10, 0, 3, 3, L"Invalid x1 coordinate for the ROI: 10. The valid range is [0, 9]."},
        {5, 99, 10, 99, L"Invalid x2 coordinate for the ROI: 10. The valid range is [0, 9]."},
        {5, 99, 4, 99, L"Invalid x coordinate for the ROI. x1 should be less than x2."},
        {0, -1, 9, 99, L"Invalid y1 coordinate for the ROI: -1. The valid range is [0, 7]."},
        {0, 0, 9, 8, L"Invalid y2 coordinate for the ROI: 8. The valid range is [0, 7]."},
        {0, 5, 9, 4, L"Invalid y coordinate for the ROI. y1 should be less than y2."},
        {3, 2, 3, 2, nullptr},  // one pixel
        {0, 0, 9, 7, nullptr},
    };
    for (const auto& c : cases) {
        SettingsCamera table;
        table.SetSensorSize(10, 8);
        // Sets a region unlike the full sensor (0, 0, 9, 7), so that a refusal which reset the
        // region would be told apart from one that kept it.
        ASSERT_EQ(table.ROISet(1, 1, 2, 2), STATUS_NO_ERROR);
        EXPECT_EQ(table.ROISet(c.x1, c.y1, c.x2, c.y2), c.message ? kParameter : STATUS_NO_ERROR);
        int r[4] = {};
        ASSERT_EQ(table.ROIGet(&r[0], &r[1], &r[2], &r[3]), STATUS_NO_ERROR);
        if (c.message != nullptr) {
            EXPECT_EQ(Message(table), c.message);
            EXPECT_EQ(r[0], 1);
            EXPECT_EQ(r[3], 2);
        } else {
            EXPECT_EQ(r[0], c.x1);
            EXPECT_EQ(r[1], c.y1);
            EXPECT_EQ(r[2], c.x2);
            EXPECT_EQ(r[3], c.y2);
        }
    }
}

TEST(SettingsCameraROI, UncontrollableUntilTheSensorIsKnown) {
    const wchar_t* noRoi = L"The ROI cannot be controlled for the camera.";
    SettingsCamera table;
    // The value -7 marks untouched outputs: after the refused ROIGet and SensorGetSize, a must
    // still hold it.
    int a = -7, b = -7, c = -7, d = -7;
    EXPECT_EQ(table.ROIGet(&a, &b, &c, &d), kOperation);
    EXPECT_EQ(Message(table), noRoi);
    EXPECT_EQ(table.ROISet(0, 0, 0, 0), kOperation);
    EXPECT_EQ(table.SensorGetSize(&a, &b), kOperation);
    EXPECT_EQ(Message(table), L"Getting the sensor dimension is not supported yet for the camera.");
    EXPECT_EQ(a, -7);

    table.SetSensorSize(1, 1);  // a single pixel has no region to choose
    EXPECT_EQ(table.ROISet(0, 0, 0, 0), kOperation);
    EXPECT_EQ(Message(table), noRoi);
    // The size can be read although the region cannot be controlled; knowing the sensor and having
    // a selectable region are separate conditions.
    EXPECT_EQ(table.SensorGetSize(&a, &b), STATUS_NO_ERROR);

    // A new sensor size resets both the current and the default region to the whole sensor, here
    // 0, 0, 639, 479.
    table.SetSensorSize(640, 480);
    EXPECT_EQ(table.SensorGetSize(&a, &b), STATUS_NO_ERROR);
    EXPECT_EQ(a, 640);
    EXPECT_EQ(b, 480);
    ASSERT_EQ(table.ROIGet(&a, &b, &c, &d), STATUS_NO_ERROR);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({0, 0, 639, 479}));
    table.DefaultROIGet(&a, &b, &c, &d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({0, 0, 639, 479}));
    // Changes only the default region. The last check in this test still finds 639 as the current
    // right edge, not 3.
    table.SetDefaultROI(1, 2, 3, 4);
    table.DefaultROIGet(&a, &b, &c, &d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({1, 2, 3, 4}));

    // Blocks ROISet but not ROIGet: a fixed region can still be read, and the refused call leaves
    // it alone.
    table.SetROISettable(false);
    EXPECT_EQ(table.ROISet(0, 0, 1, 1), kOperation);
    EXPECT_EQ(Message(table), noRoi);
    EXPECT_EQ(table.ROIGet(&a, &b, &c, &d), STATUS_NO_ERROR);
    EXPECT_EQ(c, 639);
}

// --- Exposure, temperature, intensifier ---------------------------------------------------

TEST(SettingsCameraExposure, RangeCheckAndStoredLimits) {
    SettingsCamera table;
    double t = 0;
    // An exposure time of 0.01 is in place before any range is known.
    table.ExposureTimeGet(&t);
    EXPECT_EQ(t, 0.01);
    // The current time comes first, followed by the four values that ExposureGetRange returns in
    // the same order: low, second, high and resolution.
    table.SetExposureRange(0.03, 0.001, 0.002, 1.0, 0.0001);
    table.ExposureTimeGet(&t);
    EXPECT_EQ(t, 0.03);
    // Includes NaN with either sign, since neither may pass the range check. The time has to stay
    // at the filled 0.03.
    for (double bad : {0.0009, 1.5, kNaN, -kNaN}) {
        EXPECT_EQ(table.ExposureTimeSet(bad), kParameter);
        table.ExposureTimeGet(&t);
        EXPECT_EQ(t, 0.03);
    }
    table.ExposureTimeSet(2.0);
    EXPECT_EQ(Message(table), L"Invalid exposure time: 2.000000. The valid range is [0.001000, 1.000000].");
    // Both limits are accepted. The value 0.001 lies below the second stored value, 0.002, so that
    // one does not act as the lower bound of the check.
    for (double good : {0.001, 1.0}) {
        EXPECT_EQ(table.ExposureTimeSet(good), STATUS_NO_ERROR);
        table.ExposureTimeGet(&t);
        EXPECT_EQ(t, good);
    }
    double low = 0, second = 0, high = 0, resolution = 0;
    table.ExposureGetRange(&low, &second, &high, &resolution);
    EXPECT_EQ(std::vector<double>({low, second, high, resolution}),
              std::vector<double>({0.001, 0.002, 1.0, 0.0001}));
}

TEST(SettingsCameraTemperature, RefusedUnlessControllable) {
    const wchar_t* text = L"The temperature for the sensor cannot be controlled.";
    SettingsCamera table;
    // Starting values that the calls would not produce: the range getter must turn low and high
    // into 0, while the refused temperature getters must leave value at 9.
    double value = 9, low = 9, high = 9;
    bool locked = true, hardware = true;
    const std::function<Status()> refused[] = {
        [&] { return table.TemperatureGet(&value, &locked, &hardware); },
        [&] { return table.TemperatureGetSetpoint(&value); },
        [&] { return table.TemperatureSetSetpoint(-20.0); },
        [&] { return table.TemperatureGetRange(&low, &high); },
    };
    for (const auto& op : refused) {
        // The four calls share one text, so each has to write it again after the clearing.
        table.MessageClear();
        EXPECT_EQ(op(), kOperation);
        EXPECT_EQ(Message(table), text);
    }
    EXPECT_EQ(low, 0.0);  // the range getter clears its outputs first
    EXPECT_EQ(high, 0.0);
    EXPECT_EQ(value, 9.0);
    // The cooling calls have texts of their own, which differ from the message before them, so no
    // clearing is needed between them.
    EXPECT_EQ(table.TemperaturePowerOffCooling(), kOperation);
    EXPECT_EQ(Message(table), L"The temperature power off cooling is not supported.");
    EXPECT_EQ(table.TemperaturePowerOnCooling(), kOperation);
    EXPECT_EQ(Message(table), L"The temperature power on cooling is not supported.");

    // The arguments are the control flag, the setpoint and the two limits. From here on the same
    // calls succeed, and only values outside [-125, 50] or NaN are refused.
    table.SetTemperatureControl(true, -10.0, -125.0, 50.0);
    EXPECT_EQ(table.TemperatureSetSetpoint(-130.0), kParameter);
    EXPECT_EQ(Message(table),
              L"Invalid temperature value: -130.000000. The valid range is [-125.000000, 50.000000].");
    EXPECT_EQ(table.TemperatureSetSetpoint(kNaN), kParameter);
    EXPECT_EQ(table.TemperatureSetSetpoint(50.0), STATUS_NO_ERROR);
    // The table reports the setpoint as the temperature, so 50.0 comes back at once. Both flags
    // started as true, so reading false shows that they were written.
    EXPECT_EQ(table.TemperatureGet(&value, &locked, &hardware), STATUS_NO_ERROR);
    EXPECT_EQ(value, 50.0);
    EXPECT_FALSE(locked);
    EXPECT_FALSE(hardware);
    EXPECT_EQ(table.TemperatureGetRange(&low, &high), STATUS_NO_ERROR);
    EXPECT_EQ(low, -125.0);
    EXPECT_EQ(high, 50.0);
}

// Two getters answer different questions: IntensifierGetValue returns the gain held as the
// setting, IntensifierGet the one applied by IntensifierSet. Filling with 100 gives 100 and 0;
// after IntensifierSet(200) both give 200.
TEST(SettingsCameraIntensifier, RangeAndValues) {
    const wchar_t* text = L"The camera does not have an intensifier gain.";
    SettingsCamera table;
    double value = 0, low = 0, high = 0;
    const std::function<Status()> refused[] = {
        [&] { return table.IntensifierSet(1.0); },
        [&] { return table.IntensifierGet(&value); },
        [&] { return table.IntensifierGetRange(&low, &high); },
        [&] { return table.IntensifierGetValue(&value); },
    };
    for (const auto& op : refused) {
        table.MessageClear();
        EXPECT_EQ(op(), kOperation);
        EXPECT_EQ(Message(table), text);
    }

    table.SetIntensifierRange(500.0, 0.0, 255.0);  // outside: the minimum
    EXPECT_EQ(table.IntensifierGetValue(&value), STATUS_NO_ERROR);
    EXPECT_EQ(value, 0.0);
    table.SetIntensifierRange(100.0, 0.0, 255.0);
    EXPECT_EQ(table.IntensifierGetValue(&value), STATUS_NO_ERROR);
    EXPECT_EQ(value, 100.0);
    EXPECT_EQ(table.IntensifierGet(&value), STATUS_NO_ERROR);
    EXPECT_EQ(value, 0.0);  // nothing applied yet

    // Just above the maximum of 255. Together with the NaN request it must leave the stored 100 in
    // place.
    EXPECT_EQ(table.IntensifierSet(256.0), kParameter);
    EXPECT_EQ(Message(table), L"Invalid intensifier gain: 256.000000. The valid range is [0.000000, 255.000000].");
    EXPECT_EQ(table.IntensifierSet(kNaN), kParameter);
    EXPECT_EQ(table.IntensifierGetValue(&value), STATUS_NO_ERROR);
    EXPECT_EQ(value, 100.0);
    EXPECT_EQ(table.IntensifierSet(200.0), STATUS_NO_ERROR);
    table.IntensifierGet(&value);
    EXPECT_EQ(value, 200.0);
    table.IntensifierGetValue(&value);
    EXPECT_EQ(value, 200.0);
}

// --- Trigger modes ------------------------------------------------------------------------

TEST(SettingsCameraTrigger, WithoutAList) {
    const wchar_t* text = L"The trigger mode cannot be controlled on the given camera.";
    SettingsCamera table;
    // TriggerModeIsListed is the quiet query and leaves the message empty; TriggerModeAvailable
    // gives the same answer but also writes the reason.
    EXPECT_FALSE(table.TriggerModeIsListed(0));
    EXPECT_EQ(Message(table), L"");
    EXPECT_FALSE(table.TriggerModeAvailable(0));
    EXPECT_EQ(Message(table), text);
    // TriggerSet expects the text that TriggerModeAvailable has just left, so it is cleared to
    // prove that TriggerSet writes it.
    table.MessageClear();
    EXPECT_EQ(table.TriggerSet(0), kParameter);
    EXPECT_EQ(Message(table), text);
    int mode = -1;
    EXPECT_EQ(table.TriggerGet(&mode), kOperation);
    EXPECT_EQ(table.TriggerSetIndex(0), kOperation);
    EXPECT_EQ(Message(table), text);
    // Takes a mode and returns its index. Without a list it reports mode 2 as invalid, not the
    // trigger as uncontrollable like the calls above.
    EXPECT_EQ(table.TriggerGetIndex(2, &mode), kParameter);
    EXPECT_EQ(Message(table), L"Invalid trigger mode: 2.");
}

TEST(SettingsCameraTrigger, ListedModes) {
    SettingsCamera table;
    // The modes differ from their positions, so confusing the two shows up: index 1 is mode 2 and
    // index 2 is mode 4. The first mode is current after filling.
    const int modes[] = {0, 2, 4};
    ASSERT_EQ(table.SetTriggerModes(modes, 3), STATUS_NO_ERROR);
    EXPECT_EQ(table.TriggerGetCount(), 3);
    int mode = -1, index = -1;
    EXPECT_EQ(table.TriggerGet(&mode), STATUS_NO_ERROR);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(table.TriggerSet(4), STATUS_NO_ERROR);
    table.TriggerGet(&mode);
    EXPECT_EQ(mode, 4);

    struct Refusal {
        std::function<Status()> op;
        Status status;
        const wchar_t* message;
    };
    // The value 3 is neither a listed mode nor an index. The value 1 is a valid index but not a
    // mode, so looking it up as a mode must fail. Refused indexes quote the range [0, 2], while
    // refused modes quote only the value, since the list has gaps. TriggerModeAvailable returns a
    // bool and is mapped to a Status to fit the table.
    const Refusal refusals[] = {
        {[&] { return table.TriggerSet(3); }, kParameter, L"Invalid trigger mode: 3."},
        {[&] { return table.TriggerSetIndex(3); }, kParameter, L"Invalid trigger mode: 3. The valid range is [0, 2]."},
        {[&] { return table.TriggerSetIndex(-1); }, kParameter,
         L"Invalid trigger mode: -1. The valid range is [0, 2]."},
        {[&] { return table.TriggerGetIndex(1, &index); }, kParameter, L"Invalid trigger mode: 1."},
        {[&] { return table.TriggerModeAvailable(1) ? STATUS_NO_ERROR : kParameter; }, kParameter,
         L"Invalid trigger mode: 1."},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(r.op(), r.status);
        EXPECT_EQ(Message(table), r.message);
        // Mode 4, selected before the loop, must survive every refusal.
        table.TriggerGet(&mode);
        EXPECT_EQ(mode, 4);
    }
    // The lookup goes from mode 2 to index 1, and the next call goes the other way, from index 0
    // to mode 0.
    EXPECT_EQ(table.TriggerGetIndex(2, &index), STATUS_NO_ERROR);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(table.TriggerSetIndex(0), STATUS_NO_ERROR);
    table.TriggerGet(&mode);
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(table.TriggerModeIsListed(2));
}

// --- Name-and-handle interface and other base refusals ------------------------------------

const std::wstring kUnknownHandle7 =
    L"Unknown settings/action handle: 7. Use the handle returned by ZYRASettingGetHandle or use the function "
    L"correspond to the type of the setting.";

// One call that the base class must refuse. The op gets the table and a text buffer, which calls
// without a text output ignore; clearsText demands that the refusal leaves that buffer empty.
struct RefusalCase {
    const char* name;
    std::function<Status(SettingsCamera&, wchar_t* text)> op;
    Status status;
    std::wstring message;
    bool clearsText;
};

// Collects the refusals of the base class. Calls that take a handle share one status and text, so
// the two helpers fill those in; the others are written out because their answers differ. An
// unknown name is a parameter error, while asking for a name by position is an invalid operation.
std::vector<RefusalCase> BaseRefusals() {
    // Adapts an op without a text buffer to the common signature. It captures op by value because
    // the returned case outlives this parameter.
    auto handle = [](const char* name, std::function<Status(SettingsCamera&)> op) {
        return RefusalCase{name, [op](SettingsCamera& t, wchar_t*) { return op(t); }, kParameter, kUnknownHandle7,
                           false};
    };
    auto text = [](const char* name, std::function<Status(SettingsCamera&, wchar_t*)> op) {
        return RefusalCase{name, op, kParameter, kUnknownHandle7, true};
    };
    return {
        {"DocumentGet",
         [](SettingsCamera& t, wchar_t*) {
             // A non-null marker that is never dereferenced. DocumentGet must replace it with null
             // even while refusing; otherwise the lambda returns a different status and the case
             // fails.
             wchar_t* document = reinterpret_cast<wchar_t*>(1);
             const Status s = t.DocumentGet(&document);
             return document == nullptr ? s : STATUS_INTERNAL_ERROR;
         },
         kOperation, L"No settings information available for the camera.", false},
        {"AttributeApply", [](SettingsCamera& t, wchar_t*) { return t.AttributeApply(3, L"1"); }, kOperation,
         L"Settings information cannot be set for the camera.", false},
        {"ActionGetName", [](SettingsCamera& t, wchar_t* s) { return t.ActionGetName(0, s, 16); }, kOperation,
         L"No settings for the camera", true},
        {"SettingGetName", [](SettingsCamera& t, wchar_t* s) { return t.SettingGetName(0, s, 16); }, kOperation,
         L"No settings for the camera", true},
        {"ActionGetHandle",
         [](SettingsCamera& t, wchar_t*) {
             int h = 0;
             return t.ActionGetHandle(L"Shutter", &h);
         },
         kParameter, L"Unknown setting/action name: Shutter.", false},
        {"SettingGetHandle",
         [](SettingsCamera& t, wchar_t*) {
             // The name must reach the message as plain data: used as a format string, "%s" would
             // ask for an argument that does not exist. The row after this one passes a null name,
             // which has to appear as empty text.
             int h = 0;
             return t.SettingGetHandle(L"Fan %s", &h);
         },
         kParameter, L"Unknown setting/action name: Fan %s.", false},
        {"SettingGetHandle none", [](SettingsCamera& t, wchar_t*) { return t.SettingGetHandle(nullptr, nullptr); },
         kParameter, L"Unknown setting/action name: .", false},
        handle("ActionRun", [](SettingsCamera& t) { return t.ActionRun(7, 1); }),
        text("SettingGetText", [](SettingsCamera& t, wchar_t* s) { return t.SettingGetText(7, s, 16); }),
        text("SettingGetUnit", [](SettingsCamera& t, wchar_t* s) { return t.SettingGetUnit(7, s, 16); }),
        text("SettingGetLabel", [](SettingsCamera& t, wchar_t* s) { return t.SettingGetLabel(7, s, 16); }),
        handle("SettingGetType", [](SettingsCamera& t) { int v; return t.SettingGetType(7, &v); }),
        handle("SettingChoiceSet", [](SettingsCamera& t) { return t.SettingChoiceSet(7, 0); }),
        handle("SettingChoiceGet", [](SettingsCamera& t) { int v; return t.SettingChoiceGet(7, &v); }),
        handle("SettingChoiceGetValue", [](SettingsCamera& t) { int v; return t.SettingChoiceGetValue(7, 0, &v); }),
        text("SettingChoiceGetLabel",
             [](SettingsCamera& t, wchar_t* s) { return t.SettingChoiceGetLabel(7, 0, s, 16); }),
        handle("SettingChoiceGetCurrentValue",
               [](SettingsCamera& t) { int v; return t.SettingChoiceGetCurrentValue(7, &v); }),
        handle("SettingChoiceGetCount", [](SettingsCamera& t) { int v; return t.SettingChoiceGetCount(7, &v); }),
        handle("SettingIntegerSet", [](SettingsCamera& t) { return t.SettingIntegerSet(7, 1); }),
        handle("SettingIntegerGet", [](SettingsCamera& t) { int v; return t.SettingIntegerGet(7, &v); }),
        handle("SettingIntegerRead", [](SettingsCamera& t) { int v; return t.SettingIntegerRead(7, &v); }),
        handle("SettingIntegerGetLimit",
               [](SettingsCamera& t) { int a, b; return t.SettingIntegerGetLimit(7, &a, &b); }),
        handle("SettingBooleanGet", [](SettingsCamera& t) { bool v; return t.SettingBooleanGet(7, &v); }),
        handle("SettingBooleanSet", [](SettingsCamera& t) { return t.SettingBooleanSet(7, 1); }),
        handle("SettingRealSet", [](SettingsCamera& t) { return t.SettingRealSet(7, 1.0); }),
        handle("SettingRealGet", [](SettingsCamera& t) { double v; return t.SettingRealGet(7, &v); }),
        handle("SettingRealRead", [](SettingsCamera& t) { double v; return t.SettingRealRead(7, &v); }),
        handle("SettingRealGetLimit",
               [](SettingsCamera& t) { double a, b; return t.SettingRealGetLimit(7, &a, &b); }),
    };
}

TEST(SettingsCameraHandles, BaseRefusesEveryNameAndHandle) {
    for (const auto& c : BaseRefusals()) {
        SettingsCamera table;
        // The 16 characters match the capacity that the text cases pass, so the two numbers must
        // change together.
        wchar_t text[16] = L"junk";
        EXPECT_EQ(c.op(table, text), c.status) << c.name;
        EXPECT_EQ(Message(table), c.message) << c.name;
        if (c.clearsText) {
            EXPECT_EQ(std::wstring(text), L"") << c.name;
        }
    }
    SettingsCamera table;
    EXPECT_EQ(table.ActionGetCount(), 0);
    EXPECT_EQ(table.SettingGetCount(), 0);
    // SettingsPresent is true even with both counts at zero, so it cannot stand in for checking
    // the counts.
    EXPECT_TRUE(table.SettingsPresent());
}

// A back-end table that offers one real setting under handle 7. The base
// refusals must not lean on the operations a back-end overrides.
class OneSettingTable : public SettingsCamera {
public:
    Status SettingGetType(int handle, int* type) override {
        // Other handles go on to the base class, so its refusal still holds for them.
        if (handle != 7) return SettingsCamera::SettingGetType(handle, type);
        *type = SETTING_TYPE_REAL;
        return STATUS_NO_ERROR;
    }
    // Would expose a base refusal that delegates to this virtual call to empty its text: for
    // handle 7 it would get "1" and success in place of the refusal.
    Status SettingGetText(int handle, wchar_t* text, size_t capacity) override {
        if (handle != 7) return SettingsCamera::SettingGetText(handle, text, capacity);
        text[0] = L'1';
        text[1] = 0;
        return STATUS_NO_ERROR;
    }
};

TEST(SettingsCameraHandles, OverridesDoNotLeakIntoOtherRefusals) {
    OneSettingTable table;
    // Calls through the base type, so the overrides are reached by virtual dispatch, as they would
    // be by code that knows only SettingsCamera.
    SettingsCamera& base = table;
    int type = 0;
    EXPECT_EQ(base.SettingGetType(7, &type), STATUS_NO_ERROR);
    EXPECT_EQ(type, SETTING_TYPE_REAL);
    wchar_t text[8] = L"junk";
    // Handle 7 is known only to the two overridden calls. Operations left to the base must go on
    // refusing it.
    EXPECT_EQ(base.SettingGetUnit(7, text, 8), kParameter);
    EXPECT_EQ(base.SettingChoiceSet(7, 0), kParameter);
    EXPECT_EQ(Message(table), kUnknownHandle7);
    EXPECT_EQ(base.SettingGetType(8, &type), kParameter);
}

// --- Allocation failures ---------------------------------------------------------------------

struct MemoryCase {
    const char* name;
    unsigned skip;  // successful allocations before the failing one
    // Run three times for a case: to put a list in place, to fail while replacing it, and to fill
    // it again.
    std::function<Status(SettingsCamera&)> fill;
    // Not the same for every list: the trigger modes expect STATUS_INSUFFICIENT_MEMORY, the others
    // STATUS_OUT_OF_MEMORY.
    Status status;
    std::function<void(SettingsCamera&)> empty;  // checks the list is left empty
};

// The skip values follow the order of allocations inside the fill calls. For labelled gains these
// are the integers, the label array and then the labels one by one, so skipping 4 hits the third
// label. An allocation added or moved in a fill call changes which one fails, and skip has to
// follow.
TEST(SettingsCameraMemory, FailedFillingLeavesTheListEmpty) {
    // Static, so that the lambdas without captures below can use the arrays.
    static const int ints[] = {1, 2, 4};
    static const double reals[] = {1.0, 2.0};
    static const wchar_t* labels[] = {L"a", L"b", L"c"};
    auto noBinning = [](SettingsCamera& t) {
        // Factor 1 is valid in the binning forms filled here, so its refusal, with the text for no
        // binning at all, shows that no partial list is left.
        EXPECT_FALSE(t.BinningXAvailable(1));
        EXPECT_EQ(Message(t), L"Binning cannot be controlled on the camera.");
    };
    auto noGain = [](SettingsCamera& t) {
        // Starts at -1 so that the expected 0 has to be written by the call.
        int count = -1;
        t.GainGroupGetCount(&count);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(t.GainGroupSet(0), kOperation);
    };
    const MemoryCase cases[] = {
        {"symmetric", 0, [](SettingsCamera& t) { return t.SetSymmetricBinning(3, ints); }, STATUS_OUT_OF_MEMORY,
         noBinning},
        {"axis symmetric part", 0, [](SettingsCamera& t) { return t.SetAxisBinning(3, ints, 1, 3); },
         STATUS_OUT_OF_MEMORY, noBinning},
        {"axis x list", 1, [](SettingsCamera& t) { return t.SetAxisBinning(3, ints, 1, 3); }, STATUS_OUT_OF_MEMORY,
         noBinning},
        {"axis lists", 1, [](SettingsCamera& t) { return t.SetBinningLists(3, ints, 3, ints); },
         STATUS_OUT_OF_MEMORY, noBinning},
        {"trigger", 0, [](SettingsCamera& t) { return t.SetTriggerModes(ints, 3); }, STATUS_INSUFFICIENT_MEMORY,
         [](SettingsCamera& t) {
             int mode;
             EXPECT_EQ(t.TriggerGet(&mode), kOperation);
         }},
        {"gain values", 0, [](SettingsCamera& t) { return t.SetGainValues(2, reals); }, STATUS_OUT_OF_MEMORY, noGain},
        {"gain integers", 0, [](SettingsCamera& t) { return t.SetGainLabels(3, ints, labels); },
         STATUS_OUT_OF_MEMORY, noGain},
        {"gain label array", 1, [](SettingsCamera& t) { return t.SetGainLabels(3, ints, labels); },
         STATUS_OUT_OF_MEMORY, noGain},
        {"third label", 4, [](SettingsCamera& t) { return t.SetGainLabels(3, ints, labels); },
         STATUS_OUT_OF_MEMORY, noGain},
    };
    for (const auto& c : cases) {
        SettingsCamera table;
        // A list that was there before is replaced, so it goes too.
        ASSERT_EQ(c.fill(table), STATUS_NO_ERROR) << c.name;
        {
            // Lives only in this inner block, so the check for an empty list and the last filling
            // run after the forced failure has ended.
            SeamGuard guard;
            // Lets c.skip allocations succeed and then fails one with ENOMEM.
            FailCall(SystemCall::MemoryAlloc, ENOMEM, 1, c.skip);
            EXPECT_EQ(c.fill(table), c.status) << c.name;
        }
        c.empty(table);
        // The table is whole again once memory is back.
        EXPECT_EQ(c.fill(table), STATUS_NO_ERROR) << c.name;
    }
}

TEST(SettingsCameraMemory, ExtensionListsAreOwned) {
    // A local derived type that gives the test access to the extension list functions, which it
    // forwards to unchanged.
    struct Extended : SettingsCamera {
        Status Fill(int slot, int count, const int* list) { return SetExtensionList(slot, count, list); }
        const int* List(int slot) const { return ExtensionList(slot); }
        int Count(int slot) const { return ExtensionCount(slot); }
    } table;
    const int values[] = {5, 6};
    EXPECT_EQ(table.Fill(2, 2, values), STATUS_NO_ERROR);
    EXPECT_EQ(table.Count(2), 2);
    EXPECT_EQ(table.List(2)[1], 6);
    // Slot 3 is beyond the valid slots and gets an internal error, not a parameter error. Reading
    // slot -1 gives a null pointer.
    EXPECT_EQ(table.Fill(3, 2, values), STATUS_INTERNAL_ERROR);
    EXPECT_EQ(table.List(-1), nullptr);
    SeamGuard guard;
    FailCall(SystemCall::MemoryAlloc, ENOMEM);
    // Slot 2 still holds {5, 6} at this point. The failed replacement must drop the old list and
    // set the count to 0 with it, so that a count never goes with a null list.
    EXPECT_EQ(table.Fill(2, 2, values), STATUS_OUT_OF_MEMORY);
    EXPECT_EQ(table.List(2), nullptr);
    EXPECT_EQ(table.Count(2), 0);
}

}  // namespace
}  // namespace zyra
