// The attribute kit: numbering by sorted name over rows in document order,
// the row forms expanded the way a family expands them (writer and
// AttributeSet), and the parser's store with its not-given states and
// restore order.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "TestCamera.h"
#include "camera/AttributeTable.h"

namespace zyra {
namespace {

// Document order differs from name order on purpose.
#define TEST_ATTRIBUTES(X)                                              \
    X(Zoom, INTEGER, ALWAYS(zoom_), APPLY(ZoomSet(v)))                  \
    X(Alpha, REAL(2), WHEN(alphaShown_, alpha_), APPLY(AlphaSet(v)))    \
    X(Mid, INTEGER, NEVER, NONE)                                        \
    X(Beta, REAL(6), ALWAYS(beta_), APPLY(BetaSet(v)))

// The expansion keeps document order, so the row indexes are Zoom 0, Alpha 1, Mid 2, Beta 3, while
// sorting by name gives the numbers Alpha 0, Beta 1, Mid 2, Zoom 3. Both are plain ints that agree
// only for Mid, so a mix-up of the two shows in the tests.
constexpr AttributeRow kRows[] = {TEST_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
// With no bad row, invalid equals the row count; otherwise it is the index of the offending row,
// so a faulty list stops the build here.
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)));
enum TestAttribute : int { TEST_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };
constexpr AttributeTable kTable = {kRows, kNumbering.numbers, kNumbering.rowsByNumber,
                                   static_cast<int>(std::size(kRows)), true};

TEST(AttributeTable, NumbersAreTheSortedPlacesOfTheNames) {
    const struct {
        const wchar_t* name;
        int number;
        int row;
    } expected[] = {{L"Alpha", 0, kAttributeAlpha}, {L"Beta", 1, kAttributeBeta}, {L"Mid", 2, kAttributeMid},
                    {L"Zoom", 3, kAttributeZoom}};
    for (const auto& e : expected) {
        EXPECT_EQ(kTable.Find(e.name), e.number);
        EXPECT_EQ(kTable.RowOf(e.number), e.row);
        EXPECT_EQ(kTable.numbers[e.row], e.number);
        EXPECT_STREQ(kTable.Name(e.number), e.name);
    }
    for (const wchar_t* absent : {L"", L"alpha", L"Alph", L"Zoomed", L"A"}) EXPECT_EQ(kTable.Find(absent), -1);
    EXPECT_EQ(kTable.RowOf(-1), -1);
    EXPECT_EQ(kTable.RowOf(4), -1);
    EXPECT_EQ(kTable.Name(4), nullptr);
}

// Of two rows sharing a name the later one is reported, here index 2 rather than 0. Both checks
// run at compile time, so a failure breaks the build.
TEST(AttributeTable, ARepeatedNameOrAnImpossiblePrecisionIsNamed) {
    static constexpr AttributeRow kRepeated[] = {
        {L"B", AttributeKind::Integer, 0, true}, {L"A", AttributeKind::Integer, 0, true},
        {L"B", AttributeKind::Real, 1, true}};
    static constexpr AttributeRow kDigits[] = {
        {L"A", AttributeKind::Integer, 0, true}, {L"B", AttributeKind::Real, 10, true}};
    static_assert(AttributeNumbering(kRepeated).invalid == 2);
    static_assert(AttributeNumbering(kDigits).invalid == 1);
}

class Attributed {
public:
    // The capacity counts the terminator and must not exceed the 128 elements of the local array,
    // since it is passed on unchecked.
    std::wstring Document(size_t capacity = 128) {
        wchar_t text[128];
        DocumentText d(text, capacity);
        d.Add(L"<A ");
        d.Attributes(kTable, [this](int row, double* value) { return Written(row, value); });
        d.Add(L">");
        return text;
    }
    // Takes a number of the sorted order and turns it into a row, because kRows and the switch
    // cases go by document order. For number 3, RowOf gives row 0, the text is parsed as an
    // integer and ZoomSet answers.
    Status Set(int number, const wchar_t* text) {
        const int row = kTable.RowOf(number);
        AttributeNumber parsed;
        // An unknown number gives row -1, which must skip the parse or kRows[-1] would be read.
        // That is why Set(9, L"x") reports the parameter and not the format.
        if (row >= 0 && !parsed.Parse(kRows[row].kind, text, TagValue::Rest::Nothing, TagValue::Reals::Finite)) {
            return STATUS_INVALID_FORMAT;
        }
        switch (row) { TEST_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
        return STATUS_INVALID_PARAMETER;
    }

    int zoom_ = 3;
    bool alphaShown_ = false;
    double alpha_ = 2.5;
    double beta_ = 0.125;

private:
    // True means the value was filled in and the row is to be written; false leaves the row out,
    // as for Mid, or for Alpha while alphaShown_ is false.
    bool Written(int row, double* value) {
        switch (row) { TEST_ATTRIBUTES(ZYRA_ATTRIBUTE_WRITE_CASE) }
        return false;
    }
    Status ZoomSet(int zoom) { return zoom > 10 ? STATUS_INVALID_PARAMETER : (zoom_ = zoom, STATUS_NO_ERROR); }
    Status AlphaSet(double alpha) { return alpha_ = alpha, STATUS_NO_ERROR; }
    Status BetaSet(double beta) { return beta_ = beta, STATUS_NO_ERROR; }
};

TEST(AttributeRows, TheWriterJoinsTheWrittenRowsInDocumentOrder) {
    Attributed a;
    EXPECT_EQ(a.Document(), L"<A Zoom=\"3\" Beta=\"0.125000\">");
    a.alphaShown_ = true;
    EXPECT_EQ(a.Document(), L"<A Zoom=\"3\" Alpha=\"2.50\" Beta=\"0.125000\">");
    // The kept text is 11 characters long and the terminator takes the twelfth place.
    EXPECT_EQ(a.Document(12), L"<A Zoom=\"3\"") << "cut at the piece's capacity";
}

TEST(AttributeRows, AttributeSetParsesByKindAndAppliesTheRow) {
    Attributed a;
    EXPECT_EQ(a.Set(3, L"7"), STATUS_NO_ERROR);
    EXPECT_EQ(a.zoom_, 7);
    EXPECT_EQ(a.Set(3, L"11"), STATUS_INVALID_PARAMETER) << "the apply's own answer";
    EXPECT_EQ(a.Set(3, L"7.5"), STATUS_INVALID_FORMAT) << "an integer row takes integers";
    EXPECT_EQ(a.Set(0, L"1.75"), STATUS_NO_ERROR);
    EXPECT_EQ(a.alpha_, 1.75);
    EXPECT_EQ(a.Set(1, L"nan"), STATUS_INVALID_FORMAT);
    EXPECT_EQ(a.Set(2, L"4"), STATUS_INVALID_PARAMETER) << "a row that is never applied is unknown";
    EXPECT_EQ(a.Set(2, L"x"), STATUS_INVALID_FORMAT) << "but parsed first";
    EXPECT_EQ(a.Set(9, L"x"), STATUS_INVALID_PARAMETER);
}

// Logs each call as number=text before choosing the answer, so a refused call is in the log too.
// The default -1 is no attribute's number, so nothing is refused until a test sets it.
class RecordingCamera : public test::TestCamera {
public:
    Status AttributeSet(int attribute, const wchar_t* value) override {
        calls.push_back(std::to_wstring(attribute) + L"=" + value);
        return attribute == refused ? STATUS_INVALID_PARAMETER : STATUS_NO_ERROR;
    }
    std::vector<std::wstring> calls;
    int refused = -1;
};

TEST(AttributeValues, StoresWrittenNumbersAndRestoresTheGivenOnesInDocumentOrder) {
    AttributeValues values;
    values.Reset();
    EXPECT_TRUE(values.Store(kTable, L"Alpha", L"-999.5"));
    EXPECT_TRUE(values.Store(kTable, L"Zoom", L"7"));
    EXPECT_FALSE(values.Store(kTable, L"Zoom", L"x")) << "and the 7 stays";
    EXPECT_TRUE(values.Store(kTable, L"Mid", L"4"));
    EXPECT_FALSE(values.Store(kTable, L"Nope", L"1"));
    RecordingCamera camera;
    EXPECT_EQ(values.Restore(kTable, camera), STATUS_NO_ERROR);
    // Zoom comes first because its row is 0, although its number is 3. Alpha arrives with six
    // decimals despite the two digits of its row.
    EXPECT_EQ(camera.calls, (std::vector<std::wstring>{L"3=7", L"0=-999.500000"}))
        << "Mid is never applied, Beta was not given";

    values.Reset();
    EXPECT_TRUE(values.Store(kTable, L"Zoom", L"-1"));
    // Store returns true because the text is well formed, but -1 in an integer row and -1000 in a
    // real row also stand for not given, so Restore passes them over. Zero is an ordinary value
    // and does reach the camera.
    EXPECT_TRUE(values.Store(kTable, L"Alpha", L"-1000"));
    EXPECT_TRUE(values.Store(kTable, L"Beta", L"0"));
    camera.calls.clear();
    EXPECT_EQ(values.Restore(kTable, camera), STATUS_NO_ERROR);
    EXPECT_EQ(camera.calls, (std::vector<std::wstring>{L"1=0.000000"})) << "negative integers and -1000 are not given";

    values.Reset();
    camera.calls.clear();
    EXPECT_EQ(values.Restore(kTable, camera), STATUS_NO_ERROR);
    EXPECT_TRUE(camera.calls.empty());

    camera.calls.clear();
    EXPECT_EQ(AttributeValues().Restore(kTable, camera), STATUS_NO_ERROR);
    EXPECT_TRUE(camera.calls.empty()) << "a new store has nothing to give";
}

// What "%d" and "%.<digits>f" write is taken; anything else a library would
// read as some number is refused, and the slot keeps what it had.
TEST(AttributeValues, TakesOnlyTheFormsTheWriterProduces) {
    struct Case {
        const wchar_t* name;  // Zoom an integer row, Beta a real one
        const wchar_t* value;
        bool stored;
    };
    // A real may lack the point, as -12 does, but a point needs digits on both sides. 99999999999
    // is beyond a 32-bit int and is refused, not clamped.
    const Case cases[] = {
        {L"Zoom", L"7", true},     {L"Zoom", L"-1", true},           {L"Beta", L"0.500000", true},
        {L"Beta", L"-12", true},   {L"Beta", L"3.", false},          {L"Beta", L".5", false},
        {L"Beta", L"0x10", false}, {L"Beta", L"0.5abc", false},      {L"Beta", L"1e3", false},
        {L"Beta", L"inf", false},  {L"Beta", L"nan", false},         {L"Beta", L" 0.5", false},
        {L"Beta", L"0.5 ", false}, {L"Beta", L"+0.5", false},        {L"Beta", L"", false},
        {L"Zoom", L"0x10", false}, {L"Zoom", L"7px", false},         {L"Zoom", L" 7", false},
        {L"Zoom", L"7.0", false},  {L"Zoom", L"99999999999", false}, {L"Zoom", L"-", false},
    };
    RecordingCamera camera;
    for (const Case& c : cases) {
        AttributeValues values;
        EXPECT_EQ(values.Store(kTable, c.name, c.value), c.stored) << c.name << L"=\"" << c.value << L"\"";
        camera.calls.clear();
        EXPECT_EQ(values.Restore(kTable, camera), STATUS_NO_ERROR);
        // Only refused texts are checked for an empty log: the accepted -1 restores nothing
        // either.
        if (!c.stored) {
            EXPECT_TRUE(camera.calls.empty()) << c.name << L"=\"" << c.value << L"\"";
        }
    }
}

TEST(AttributeValues, ARefusalEndsTheRestoreOnlyWhereTheTableSaysSo) {
    AttributeValues values;
    values.Reset();
    values.Store(kTable, L"Zoom", L"11");
    values.Store(kTable, L"Beta", L"1.5");
    RecordingCamera camera;
    // Zoom's row precedes Beta's, so with the strict table its refusal is returned before Beta is
    // tried.
    camera.refused = 3;
    EXPECT_EQ(values.Restore(kTable, camera), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera.calls, (std::vector<std::wstring>{L"3=11"}));

    // The same store is restored a second time, as Restore leaves its values in place. Now the
    // refusal is neither returned nor ends the loop, so Beta follows.
    AttributeTable lenient = kTable;
    lenient.refusalEndsRestore = false;
    camera.calls.clear();
    EXPECT_EQ(values.Restore(lenient, camera), STATUS_NO_ERROR);
    EXPECT_EQ(camera.calls, (std::vector<std::wstring>{L"3=11", L"1=1.500000"}));
}

}  // namespace
}  // namespace zyra
