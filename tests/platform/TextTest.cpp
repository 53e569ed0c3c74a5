#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "platform/Text.h"

using namespace zyra::platform;

// POSIX speaks the module's Windows-style formats through a translation;
// Windows speaks them as they are.
#if !defined(_WIN32)
TEST(TextFormat, TranslatesWindowsConventions) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"%s and %d", L"%ls and %d"},         {L"%S", L"%s"},
        {L"%hs", L"%s"},                       {L"%ls", L"%ls"},
        {L"(%Id)", L"(%zd)"},                  {L"%I64d %I64u", L"%lld %llu"},
        {L"%-10s|%5.2f", L"%-10ls|%5.2f"},     {L"100%%", L"100%%"},
        {L"%c", L"%lc"},                       {L"%I32d", L"%d"},
        {L"%Iu", L"%zu"},
    };
    for (const Case& c : cases) {
        wchar_t out[64];
        ASSERT_TRUE(TranslateWideFormat(c.in, out, 64)) << c.in;
        EXPECT_STREQ(out, c.out) << c.in;
    }
    wchar_t tiny[4];
    EXPECT_FALSE(TranslateWideFormat(L"%s%s", tiny, 4));
}
#endif

TEST(TextFormat, WindowsConventionsFormatAlike) {
    wchar_t buffer[64];
    FormatWide(buffer, 64, L"%s|%S|%hs|%c|%Id|%Iu|%I64d|%I32d|%%", L"wide", "narrow", "short", L'c',
               static_cast<intptr_t>(-5), static_cast<size_t>(7), static_cast<int64_t>(1) << 40, 9);
    EXPECT_STREQ(buffer, L"wide|narrow|short|c|-5|7|1099511627776|9|%");
}

TEST(TextFormat, TruncatesAndAlwaysTerminates) {
    wchar_t buffer[8];
    std::wmemset(buffer, L'X', 8);
    EXPECT_EQ(FormatWide(buffer, 8, L"%s-%Id", L"abcdef", static_cast<intptr_t>(42)), 7u);
    EXPECT_STREQ(buffer, L"abcdef-");
    EXPECT_EQ(FormatWide(buffer, 8, L"%d", 5), 1u);
    EXPECT_STREQ(buffer, L"5");
    EXPECT_EQ(FormatWide(buffer, 1, L"abc"), 0u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(CopyWide(buffer, 4, L"abcdef"), 3u);
    EXPECT_STREQ(buffer, L"abc");
}

// The host's code page is UTF-8 on POSIX; on Windows it is the system's ANSI
// code page, which the second test takes as Windows-1252 (Wine's default).
#if !defined(_WIN32)
TEST(TextConversion, RoundTripsAndCutsAtCharacterBoundaries) {
    const wchar_t* text = L"T=-20\u00B0C \u03BCs \U0001F4F7";
    char narrow[64];
    size_t n = WideToAnsi(narrow, sizeof narrow, text);
    EXPECT_EQ(n, AnsiLength(text));
    wchar_t back[64];
    AnsiToWide(back, 64, narrow);
    EXPECT_STREQ(back, text);

    // "\u00B0" takes two bytes: it must not be split by a cut.
    char small[7];
    EXPECT_EQ(WideToAnsi(small, sizeof small, L"T=-20\u00B0C"), 5u);
    EXPECT_STREQ(small, "T=-20");

    // Malformed 8-bit input keeps every byte as a character.
    wchar_t wide[8];
    EXPECT_EQ(AnsiToWide(wide, 8, "a\xFF" "b"), 3u);
    EXPECT_EQ(wide[1], 0xFF);
}
#else
TEST(TextConversion, AnsiCodePageRoundTripsWhatItHolds) {
    const wchar_t* text = L"T=-20\u00B0C \u00B5s";
    char narrow[64];
    ASSERT_EQ(WideToAnsi(narrow, sizeof narrow, text), AnsiLength(text));
    wchar_t back[64];
    AnsiToWide(back, 64, narrow);
    EXPECT_STREQ(back, text);
    // Cut to the capacity and always terminated.
    char small[6];
    EXPECT_EQ(WideToAnsi(small, sizeof small, L"T=-20\u00B0C"), 5u);
    EXPECT_STREQ(small, "T=-20");
    wchar_t wide[3];
    EXPECT_EQ(AnsiToWide(wide, 3, "abcd"), 2u);
    EXPECT_STREQ(wide, L"ab");
}
#endif
