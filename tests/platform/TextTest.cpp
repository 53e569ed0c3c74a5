#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "platform/Text.h"

using namespace zyra::platform;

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
