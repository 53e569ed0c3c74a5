/*
 * Loads stored strings by number into wide and narrow buffers, and diverts message boxes to a
 * callback that records them.
 */
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/Seams.h"
#include "platform/StringTable.h"

using namespace zyra::platform;

TEST(StringTable, ResourceStringsAsStored) {
    struct Case {
        uint32_t id;
        const wchar_t* text;
    } cases[] = {
        {1001, L"Software\\Morvane\\ZYRA\\Driver"},
        {1004, L"Help\\Reference\\C_VisualBasic_IGORPRO\\"},
        {1006, L"Unable to open the help file %ls.\"\""},
        {1021, L"\\Morvane\\ZYRA"},
        {1022, L"\\default.zyra"},
        {1023, L"\\Morvane"},
        {1024, L"ZYRACameraDialogQImaging.html"},
    };
    for (const Case& c : cases) {
        wchar_t text[260];
        EXPECT_GT(StringLoad(c.id, text, 260), 0u);
        EXPECT_STREQ(text, c.text);
    }
    char narrow[8];
    // Eight bytes hold seven characters and the terminator. The result counts what was written,
    // not the full length of the string.
    EXPECT_EQ(StringLoadAnsi(1001, narrow, sizeof narrow), 7u);
    EXPECT_STREQ(narrow, "Softwar");
    wchar_t text[16];
    EXPECT_EQ(StringLoad(1020, text, 16), 0u);
    // The buffer was never initialised, so this zero comes from the call: a load that yields
    // nothing still terminates the text.
    EXPECT_EQ(text[0], 0);
    SeamGuard guard;
    FailCall(SystemCall::StringLoad, 1814);
    // String 1001 loaded above, so the zero here is due to the armed failure.
    EXPECT_EQ(StringLoad(1001, text, 16), 0u);
}

TEST(MessageBox, SinkCapturesText) {
    struct Capture {
        std::wstring text, caption;
        uint32_t flags = 0;
    } capture;
    MessageBoxSinkSet(
        [](const wchar_t* text, const wchar_t* caption, uint32_t flags, void* context) {
            auto* c = static_cast<Capture*>(context);
            c->text = text;
            c->caption = caption;
            c->flags = flags;
        },
        &capture);
    MessageBoxShow(L"hello", L"ZYRA", kMessageBoxError);
    // The context points to a local variable, so the sink has to be removed before the test
    // returns.
    MessageBoxSinkSet(nullptr, nullptr);
    EXPECT_EQ(capture.text, L"hello");
    EXPECT_EQ(capture.caption, L"ZYRA");
    EXPECT_EQ(capture.flags, kMessageBoxError);
}
