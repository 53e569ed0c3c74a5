/*
 * Checks the message text that a Settings table keeps about its last refusal. Texts reach the
 * table through formatters for bad values, ranges, handles and names, or as plain and formatted
 * text, and each write replaces the one before. The buffer holds 256 characters with the
 * terminator, so longer texts are cut to 255. Reading a copy through MessageGet cuts once more, to
 * the capacity the caller gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "camera/Settings.h"

namespace zyra {
namespace {

// One formatter call and the exact text it must leave; the name labels a failure.
struct FormatterCase {
    const char* name;
    std::function<void(Settings&)> write;
    const wchar_t* expected;
};

TEST(SettingsMessage, FormattersWriteTheStandardTexts) {
    // Reals are printed with six decimals, so 0.0000004 reads as 0.000000. The name with %s and %d
    // must come out unchanged, which holds only while it is passed as an argument and not used as
    // the format. A null text counts as empty.
    const FormatterCase cases[] = {
        {"invalid value", [](Settings& s) { s.MessageInvalidValue(Settings::kQuantityTriggerMode, -3); },
         L"Invalid trigger mode: -3."},
        {"integer range",
         [](Settings& s) { s.MessageInvalidRange(Settings::kQuantityBinningValueX, 2, 1, 1); },
         L"Invalid X binning value: 2. The valid range is [1, 1]."},
        {"real range",
         [](Settings& s) { s.MessageInvalidRealRange(Settings::kQuantityExposureTime, 0.0000004, -1.5, 65535.0); },
         L"Invalid exposure time: 0.000000. The valid range is [-1.500000, 65535.000000]."},
        {"unknown handle", [](Settings& s) { s.MessageUnknownHandle(-12); },
         L"Unknown settings/action handle: -12. Use the handle returned by ZYRASettingGetHandle or use the "
         L"function correspond to the type of the setting."},
        {"unknown name", [](Settings& s) { s.MessageUnknownName(L"Fan%s%d"); },
         L"Unknown setting/action name: Fan%s%d."},
        {"unknown none", [](Settings& s) { s.MessageUnknownName(nullptr); }, L"Unknown setting/action name: ."},
        {"plain", [](Settings& s) { s.MessageSet(L"Binning cannot be controlled on the camera."); },
         L"Binning cannot be controlled on the camera."},
        {"plain none", [](Settings& s) { s.MessageSet(nullptr); }, L""},
        {"format", [](Settings& s) { s.MessageFormat(L"Gain range [%.3f, %.3f] at %s.", 1.0, 2.5, L"open"); },
         L"Gain range [1.000, 2.500] at open."},
    };
    for (const auto& c : cases) {
        Settings table;
        // Old text in the table shows that a formatter starts afresh instead of appending, also
        // where the expected result is empty.
        table.MessageSet(L"stale text that must be replaced");
        c.write(table);
        EXPECT_EQ(std::wstring(table.Message()), c.expected) << c.name;
    }
}

TEST(SettingsMessage, RefuseWritesTheTextAndAnswersTheCode) {
    // Refuse hands back the code it was given, so a caller can store the text and return the
    // status in one statement.
    Settings table;
    EXPECT_EQ(table.Refuse(STATUS_DRIVER_INVALID_OPERATION, L"No settings for the camera"),
              STATUS_DRIVER_INVALID_OPERATION);
    EXPECT_EQ(std::wstring(table.Message()), L"No settings for the camera");
}

TEST(SettingsMessage, FreshTableHasAnEmptyMessageOfCapacity256) {
    Settings table;
    EXPECT_EQ(table.MessageCapacity(), 256u);
    EXPECT_EQ(std::wstring(table.Message()), L"");
    table.MessageSet(L"x");
    table.MessageClear();
    EXPECT_EQ(std::wstring(table.Message()), L"");
}

TEST(SettingsMessage, LongTextsAreCutTo255Characters) {
    const std::wstring longText(400, L'a');
    // The last writer needs no long string: 1e300 printed with %f has 301 digits before the point,
    // which overflows the message by itself.
    const std::function<void(Settings&)> writers[] = {
        [&](Settings& s) { s.MessageSet(longText.c_str()); },
        [&](Settings& s) { s.MessageUnknownName(longText.c_str()); },
        [&](Settings& s) { s.MessageInvalidValue(longText.c_str(), 1); },
        [](Settings& s) { s.MessageInvalidRealRange(Settings::kQuantityAnalogGain, 1e300, 0.0, 1.0); },
    };
    for (const auto& write : writers) {
        Settings table;
        write(table);
        EXPECT_EQ(std::wstring(table.Message()).size(), 255u);
    }
    Settings table;
    table.MessageSet(longText.c_str());
    EXPECT_EQ(std::wstring(table.Message()), longText.substr(0, 255));
}

TEST(SettingsMessage, MessageGetCutsToTheCallersCapacity) {
    Settings table;
    table.MessageSet(L"Invalid trigger mode: 3.");
    wchar_t text[8];
    // The filler shows that the terminator is really written: eight places hold the seven
    // characters of "Invalid" and the zero.
    std::fill(std::begin(text), std::end(text), L'#');
    EXPECT_EQ(table.MessageGet(text, 8), STATUS_NO_ERROR);
    EXPECT_EQ(std::wstring(text), L"Invalid");
    wchar_t whole[256];
    table.MessageGet(whole, 256);
    EXPECT_EQ(std::wstring(whole), L"Invalid trigger mode: 3.");
    // Nothing to write into: no crash, still success.
    EXPECT_EQ(table.MessageGet(nullptr, 10), STATUS_NO_ERROR);
    // With capacity 0 there is no place even for a terminator, so the first character must
    // survive.
    text[0] = L'#';
    EXPECT_EQ(table.MessageGet(text, 0), STATUS_NO_ERROR);
    EXPECT_EQ(text[0], L'#');
}

}  // namespace
}  // namespace zyra
