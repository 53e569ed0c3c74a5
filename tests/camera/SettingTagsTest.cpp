// The tag kit: number texts under each caller's rules, the sorted table's
// search, the list of index 5000, and the row forms expanded into a small
// camera-like class the way a family expands its rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <cwchar>
#include <string>

#include "camera/SettingTags.h"
#include "platform/Text.h"

namespace zyra {
namespace {

using TagValue::Reals;
using TagValue::Rest;

std::string Narrow(const wchar_t* text) {
    std::string s;
    for (; text != nullptr && *text != 0; ++text) s += *text < 128 ? static_cast<char>(*text) : '?';
    return s;
}

TEST(TagValue, IntegersFollowTheRuleForWhatMayFollowThem) {
    struct Case {
        const wchar_t* text;
        // Accepted with nothing, spaces, anything after the number; the value when accepted.
        bool nothing, spaces, anything;
        int value;
    };
    // Leading blanks may include a tab, but the Spaces rule takes only real spaces after the
    // number. Under Anything the parse stops at the first foreign character, so 1.5 reads as 1. A
    // number outside the int range is refused under all three rules, not cut off or clamped.
    const Case cases[] = {
        {L"12", true, true, true, 12},
        {L" \t12", true, true, true, 12},
        {L"+7", true, true, true, 7},
        {L"-2147483648", true, true, true, INT_MIN},
        {L"12  ", false, true, true, 12},
        {L"12\t", false, false, true, 12},
        {L"12x", false, false, true, 12},
        {L"12 x", false, false, true, 12},
        {L"1.5", false, false, true, 1},
        {L"2147483648", false, false, false, 0},
        {L"-2147483649", false, false, false, 0},
        {L"99999999999999999999", false, false, false, 0},
        {L"", false, false, false, 0},
        {L"   ", false, false, false, 0},
        {L"x12", false, false, false, 0},
        {L"-", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        const struct {
            Rest rest;
            bool accepted;
        } rules[] = {{Rest::Nothing, c.nothing}, {Rest::Spaces, c.spaces}, {Rest::Anything, c.anything}};
        for (const auto& rule : rules) {
            // No row expects -99, so finding it afterwards shows that nothing was stored.
            int value = -99;
            EXPECT_EQ(TagValue::ParseInteger(c.text, &value, rule.rest), rule.accepted);
            EXPECT_EQ(value, rule.accepted ? c.value : -99) << "a refused text leaves the value";
        }
    }
    int value = -99;
    EXPECT_FALSE(TagValue::ParseInteger(nullptr, &value, Rest::Anything));
    EXPECT_EQ(value, -99);
}

TEST(TagValue, RealsFollowTheRuleForWhichNumbersCount) {
    struct Case {
        const wchar_t* text;
        // Each row fixes what may follow the number, and the loop below varies only which numbers
        // count.
        Rest rest;
        // Accepted as any number, as a finite one, as one in range.
        bool any, finite, inRange;
    };
    // The three rules narrow step by step. 1e400 overflows to infinity, so only Any takes it,
    // while 1e-400 underflows to a finite value that Finite takes and InRange refuses.
    const Case cases[] = {
        {L"1.5", Rest::Nothing, true, true, true},
        {L" -2e3", Rest::Nothing, true, true, true},
        {L"2.5 ", Rest::Nothing, false, false, false},
        {L"2.5 ", Rest::Spaces, true, true, true},
        {L"2.5abc", Rest::Spaces, false, false, false},
        {L"2.5abc", Rest::Anything, true, true, true},
        {L"inf", Rest::Nothing, true, false, false},
        {L"nan", Rest::Nothing, true, false, false},
        {L"1e400", Rest::Nothing, true, false, false},
        // Underflow is finite but out of range.
        {L"1e-400", Rest::Nothing, true, true, false},
        {L"", Rest::Anything, false, false, false},
        {L"e5", Rest::Anything, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        const struct {
            Reals reals;
            bool accepted;
        } rules[] = {{Reals::Any, c.any}, {Reals::Finite, c.finite}, {Reals::InRange, c.inRange}};
        for (const auto& rule : rules) {
            double value = -99.0;
            EXPECT_EQ(TagValue::ParseReal(c.text, &value, c.rest, rule.reals), rule.accepted);
            // Accepted values are not compared in this loop; a nan would not even equal itself.
            if (!rule.accepted) {
                EXPECT_EQ(value, -99.0) << "a refused text leaves the value";
            }
        }
    }
    double value = 0.0;
    ASSERT_TRUE(TagValue::ParseReal(L" 0.25 ", &value, Rest::Spaces, Reals::InRange));
    // 0.25 is exact in binary, so plain equality holds.
    EXPECT_EQ(value, 0.25);
}

// The order is by character code: Z (90) comes before a (97), and a name comes before a longer one
// that begins with it.
constexpr const wchar_t* kNames[] = {L"Alpha", L"AlphaBeta", L"Beta", L"Zeta", L"alpha", L"z\u00e9"};
constexpr TagTable kTable(kNames);
// Unsorted gives the row count when no row is out of order, so a misplaced name stops the build.
static_assert(kTable.Unsorted() == kTable.Count(), "code-unit order: capitals first, beyond ASCII last");

TEST(TagTable, FindsEveryRowAndNothingElse) {
    for (int row = 0; row < kTable.Count(); ++row) EXPECT_EQ(kTable.Find(kNames[row]), row) << Narrow(kNames[row]);
    for (const wchar_t* absent : {L"", L"Alph", L"AlphaB", L"Gamma", L"zz", L"\u00e9"}) {
        EXPECT_EQ(kTable.Find(absent), -1) << Narrow(absent);
    }
    EXPECT_EQ(kTable.Find(nullptr), -1);
    EXPECT_EQ(kTable.Name(-1), nullptr);
    EXPECT_EQ(kTable.Name(kTable.Count()), nullptr);
}

TEST(TagTable, NamesTheFirstRowOutOfOrderOrRepeated) {
    static constexpr const wchar_t* kSwapped[] = {L"A", L"C", L"B", L"D"};
    static constexpr const wchar_t* kRepeated[] = {L"A", L"B", L"B"};
    // Row 2 is the first that does not sort strictly after its predecessor: B after C here, B
    // after B below. Both checks run at compile time, so the test has nothing left to do when it
    // runs.
    static_assert(TagTable(kSwapped).Unsorted() == 2);
    static_assert(TagTable(kRepeated).Unsorted() == 2);
}

TEST(ChoiceList, JoinsEntriesAndRefusesTheWholeListThatDoesNotFit) {
    wchar_t out[32];
    // The capacity counts the terminator: 0:Off;1:On has ten characters and needs 11.
    ChoiceList fits(out, 11);
    fits.Add(L"%d:%s", 0, L"Off");
    fits.Add(L"%d:%s", 1, L"On");
    EXPECT_FALSE(fits.Overflow()) << "ten characters and the terminator";
    EXPECT_STREQ(out, L"0:Off;1:On");

    // The filler makes stray writes visible in the rest of the buffer.
    std::fill(std::begin(out), std::end(out), L'#');
    ChoiceList tight(out, 10);
    tight.Add(L"%d:%s", 0, L"Off");
    tight.Add(L"%d:%s", 1, L"On");
    // On its own this would fit, since 0:Off;x and its terminator need only 8 of the 10 places.
    tight.Add(L"x");
    EXPECT_TRUE(tight.Overflow());
    EXPECT_STREQ(out, L"0:Off") << "entries after the overflow are not added, however short";
    // Element 5 is the terminator. The check starts right behind it, inside the capacity, so the
    // refused entry must leave no trace there either.
    for (int i = 6; i < 32; ++i) EXPECT_EQ(out[i], L'#') << i;

    // With no capacity there is no room even for a terminator, so the first entry already
    // overflows.
    ChoiceList none(out, 0);
    none.Add(L"a");
    EXPECT_TRUE(none.Overflow());
}

// The row forms as a family expands them.
#define TEST_TAGS(X)                                                  \
    X(Count, INT(count_), NONE)                                       \
    X(Name, INDEX(NameAt), NONE)                                      \
    X(Rate, REAL(rate_), SET_REAL(RateSet(v)))                        \
    X(Read, INT_FROM(ReadCount), SET_INT(CountSet(v)))                \
    X(Silent, SILENT, SET(Remember(text)))                            \
    X(Text, TEXT(count_ > 1 ? L"many" : L"few"), NONE)                \
    X(Whole, CUSTOM(WholeGet), NONE)

// A small owner of tag rows. TEST_TAGS is expanded into the row numbers, the sorted names and the
// cases of both switches, so a row found by name leads to the matching case. The row forms refer
// to members by name, so the fields and the private helpers must keep the names and signatures the
// forms expect.
class Tagged {
public:
    // An unknown tag is an invalid format when read but an invalid parameter in Set. Either way it
    // is turned down before any row code runs.
    Status Get(const wchar_t* tag, const wchar_t* input, wchar_t* value, size_t capacity) {
        const int row = kRows.Find(tag);
        return row < 0 ? STATUS_INVALID_FORMAT : TagGet(row, input, value, capacity);
    }
    Status Set(const wchar_t* tag, const wchar_t* text) {
        const int row = kRows.Find(tag);
        return row < 0 ? STATUS_INVALID_PARAMETER : TagSet(row, text);
    }

    int count_ = 2;
    double rate_ = 0.5;
    Status readStatus_ = STATUS_NO_ERROR;
    std::wstring remembered_;
    std::wstring custom_;

private:
    // Numbering starts at 0 in list order, the same order as kRowNames, which is what lets the
    // result of Find serve as a Row.
    enum Row : int { TEST_TAGS(ZYRA_TAG_ENUM) };
#define TEST_TAG_NAME(name, get, set) L"Test" #name,
    static constexpr const wchar_t* kRowNames[] = {TEST_TAGS(TEST_TAG_NAME)};
#undef TEST_TAG_NAME
    static constexpr TagTable kRows{kRowNames};
    // Rows must be listed in name order. Moving Read above Rate, for example, would fail here.
    static_assert(kRows.Unsorted() == kRows.Count());

    Status TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity) {
        switch (row) { TEST_TAGS(ZYRA_TAG_GET_CASE) }
        // Reached only when no case has returned; rows from Find come from the same list as the
        // cases.
        return STATUS_INTERNAL_ERROR;
    }
    Status TagSet(int row, const wchar_t* text) {
        switch (row) { TEST_TAGS(ZYRA_TAG_SET_CASE) }
        return STATUS_INTERNAL_ERROR;
    }
    Status TagInteger(const wchar_t* text, int* value) {
        return TagValue::ParseInteger(text, value) ? STATUS_NO_ERROR : STATUS_INVALID_FORMAT;
    }
    Status TagReal(const wchar_t* text, double* value) {
        // Finite turns inf away as a format error before RateSet is called, while -1.0 passes and
        // is judged by RateSet.
        return TagValue::ParseReal(text, value, Rest::Nothing, Reals::Finite) ? STATUS_NO_ERROR : STATUS_INVALID_FORMAT;
    }
    // Answers one name for an index from 0 to count_ - 1, or the joined list for kListIndex. With
    // count_ at 2 the list is 0:n0;1:n1.
    Status NameAt(int index, wchar_t* value, size_t capacity) {
        if (index == ChoiceList::kListIndex) {
            ChoiceList list(value, capacity);
            for (int i = 0; i < count_; ++i) list.Add(L"%d:n%d", i, i);
            return list.Overflow() ? STATUS_BUFFER_TOO_SMALL : STATUS_NO_ERROR;
        }
        // Refusing before formatting leaves the caller's buffer as it was.
        if (index < 0 || index >= count_) return STATUS_INVALID_PARAMETER;
        platform::FormatWide(value, capacity, L"n%d", index);
        return STATUS_NO_ERROR;
    }
    Status ReadCount(int* count) {
        // On failure the count stays unset, so a caller must look at the status before using it.
        if (readStatus_ == STATUS_NO_ERROR) *count = count_;
        return readStatus_;
    }
    // The comma expression stores the rate and then yields the status; a negative rate leaves
    // rate_ alone.
    Status RateSet(double rate) { return rate < 0 ? STATUS_INVALID_PARAMETER : (rate_ = rate, STATUS_NO_ERROR); }
    Status CountSet(int count) { return count_ = count, STATUS_NO_ERROR; }
    Status Remember(const wchar_t* text) { return remembered_ = text, STATUS_NO_ERROR; }
    Status WholeGet(const wchar_t* input, wchar_t* value, size_t capacity) {
        // Keeps the raw input so that the test can see what a custom reader receives.
        custom_ = input;
        return TagValue::PutText(value, capacity, L"whole");
    }
};

TEST(TagRows, EachFormReadsAndWritesItsWay) {
    // One object serves the whole test, so the order matters: the reads rely on count_ being 2,
    // which a later write changes to 5.
    Tagged t;
    struct Read {
        const wchar_t* tag;
        const wchar_t* input;
        Status status;
        const wchar_t* value;
    };
    // A value of keep means the buffer must stay untouched. That covers the refused reads, and
    // also TestSilent, which succeeds without writing. Index 2 is the first one past the two
    // names.
    const Read reads[] = {
        {L"TestCount", L"", STATUS_NO_ERROR, L"2"},
        {L"TestName", L"1", STATUS_NO_ERROR, L"n1"},
        {L"TestName", L"5000", STATUS_NO_ERROR, L"0:n0;1:n1"},
        {L"TestName", L"2", STATUS_INVALID_PARAMETER, L"keep"},
        {L"TestName", L"one", STATUS_INVALID_FORMAT, L"keep"},
        {L"TestRate", L"", STATUS_NO_ERROR, L"0.500000"},
        {L"TestRead", L"", STATUS_NO_ERROR, L"2"},
        {L"TestSilent", L"", STATUS_NO_ERROR, L"keep"},
        {L"TestText", L"", STATUS_NO_ERROR, L"many"},
        {L"TestWhole", L"in", STATUS_NO_ERROR, L"whole"},
        {L"TestMissing", L"", STATUS_INVALID_FORMAT, L"keep"},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(Narrow(r.tag) + " " + Narrow(r.input));
        wchar_t value[32] = L"keep";
        EXPECT_EQ(t.Get(r.tag, r.input, value, 32), r.status);
        EXPECT_STREQ(value, r.value);
    }
    EXPECT_EQ(t.custom_, L"in") << "a custom reader sees the input";

    // The failure stays set for the rest of the test. Later writes to TestRead still work because
    // CountSet does not look at it.
    t.readStatus_ = STATUS_DEVICE_ERROR;
    wchar_t value[32] = L"keep";
    EXPECT_EQ(t.Get(L"TestRead", L"", value, 32), STATUS_DEVICE_ERROR);
    EXPECT_STREQ(value, L"keep") << "a failed read writes nothing";

    EXPECT_EQ(t.Set(L"TestCount", L"9"), STATUS_NO_ERROR) << "a read-only tag ignores writes";
    EXPECT_EQ(t.count_, 2);
    // The text is refused before CountSet is called, unlike the next line, where 5 gets through.
    EXPECT_EQ(t.Set(L"TestRead", L"x"), STATUS_INVALID_FORMAT);
    EXPECT_EQ(t.Set(L"TestRead", L"5"), STATUS_NO_ERROR);
    EXPECT_EQ(t.count_, 5);
    EXPECT_EQ(t.Set(L"TestRate", L"-1.0"), STATUS_INVALID_PARAMETER) << "the setter's own answer";
    EXPECT_EQ(t.Set(L"TestRate", L"inf"), STATUS_INVALID_FORMAT);
    EXPECT_EQ(t.Set(L"TestRate", L"1.25"), STATUS_NO_ERROR);
    EXPECT_EQ(t.rate_, 1.25);
    // The comma would not pass as part of a number, but this row hands the text on without parsing
    // it.
    EXPECT_EQ(t.Set(L"TestSilent", L"1,2"), STATUS_NO_ERROR);
    EXPECT_EQ(t.remembered_, L"1,2") << "a plain setter takes the text as it came";
    EXPECT_EQ(t.Set(L"TestMissing", L"1"), STATUS_INVALID_PARAMETER);
}

}  // namespace
}  // namespace zyra
