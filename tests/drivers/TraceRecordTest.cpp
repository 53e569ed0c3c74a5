// Record layouts: the encoder against the sizes of the Andor call table, the
// bytes of each kind of parameter, the library record's file name, the
// calendar conversion of file times and the call tables the capture tool reads.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "CaptureLine.h"
#include "backends/andor/TraceCallsAndor.h"
#include "drivers/TraceCalls.h"
#include "drivers/TraceRecord.h"

#if defined(_WIN32)
#include <windows.h>
#endif

using namespace zyra;

namespace {

using Bytes = std::vector<unsigned char>;

// The decay turns literals and char arrays into const char*, so "dir" and a local char array both
// become the record's text parameter, whatever their length. The fixed time has eight different
// bytes, so a swapped word or byte order shows in the header test.
template <class... F>
Bytes Build(uint32_t call, int32_t result, const F&... fields) {
    TraceRecord<std::decay_t<const F>...> record(kTraceSourceAndor, call, 0x0123456789ABCDEFull, result, fields...);
    // Copied out, because the record is local and its bytes go with it.
    return Bytes(record.Data(), record.Data() + record.Size());
}

template <class T>
T At(const Bytes& record, size_t offset) {
    // Copied with memcpy, because a byte vector holds no T objects and the offset need not suit
    // T's alignment.
    T value{};
    EXPECT_LE(offset + sizeof value, record.size());
    // EXPECT reports a record that is too short but does not stop, so this guard keeps the copy
    // inside the vector. The caller then gets zero.
    if (offset + sizeof value <= record.size()) std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

// Checks from up to but not including to; an empty range counts as zero. The caller must keep to
// within the record, as the index is not checked.
bool ZeroBetween(const Bytes& record, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (record[i] != 0) return false;
    }
    return true;
}

TEST(TraceRecordTest, HeaderAndLibraryRecordKeepTheirSizesOnEveryBuild) {
    EXPECT_EQ(sizeof(TraceHeader), 28u);
    EXPECT_EQ(sizeof(TraceLibraryRecord), 492u);
    TraceLibraryRecord record;
    TraceLibraryRecordBuild("Atmcd32d.dll", record);
    // The record states its own size, which must equal its sizeof.
    EXPECT_EQ(record.size, 492u);
    // 28 bytes of header and 4 of int end at 32, where the double fits without a pad and ends at
    // 40.
    EXPECT_EQ(Build(1, 0, 1, 0.5).size(), 40u) << "a double on 8 bytes, whatever the compiler aligns it to";
}

TEST(TraceRecordTest, TheHeaderCarriesSizeSourceCallTimeAndResult) {
    Bytes record = Build(10, -20002);
    ASSERT_EQ(record.size(), 28u);
    EXPECT_EQ(At<uint32_t>(record, 0), 28u);
    EXPECT_EQ(At<uint32_t>(record, 4), 0u);
    EXPECT_EQ(At<uint32_t>(record, 8), 2u);
    // Source at 8 and call at 12 are separate words: 2 is the value expected for
    // kTraceSourceAndor, 10 the call given to Build.
    EXPECT_EQ(At<uint32_t>(record, 12), 10u);
    EXPECT_EQ(At<uint32_t>(record, 16), 0x89ABCDEFu) << "FILETIME, low word first";
    EXPECT_EQ(At<uint32_t>(record, 20), 0x01234567u);
    EXPECT_EQ(At<int32_t>(record, 24), -20002);
}

// Each Andor signature as its wrapper traces it, against the documented size
// and the table's: the same on 32-bit and 64-bit builds.
TEST(TraceRecordTest, AndorSignaturesGiveTheDocumentedSizes) {
    float f = 0;
    int i = 0;
    unsigned u[6] = {};
    int capabilities[12] = {};
    int pixels[4] = {};
    struct Case {
        const char* entryPoint;
        uint32_t documented;
        size_t size;
    };
    // Sizes follow from the parameters: words take 4 bytes, and floats become doubles on 8-byte
    // boundaries. SetExposureTime is 28 + 4 of pad + 8 = 40. SetFastKineticsEx has two words up to
    // 36, a pad to 40, the double to 48 and four more words to 64. GetCapabilities is 28 + 44 + 8
    // = 80. The values passed do not matter here, only their types.
    const Case cases[] = {
        {"Initialize", 288, Build(1, 0, "dir").size()},
        {"SetExposureTime", 40, Build(3, 0, 0.1f).size()},
        {"SetNumberAccumulations", 32, Build(4, 0, 1).size()},
        {"GetAcquisitionTimings", 56, Build(9, 0, TraceOut(&f), TraceOut(&f), TraceOut(&f)).size()},
        {"StartAcquisition", 28, Build(10, 0).size()},
        {"GetAcquiredData", 36, Build(12, 0, TraceAddress(pixels), 4).size()},
        {"SetShutter", 44, Build(21, 0, 1, 2, 3, 4).size()},
        {"GetSoftwareVersion", 52, Build(22, 0, TraceOut(&u[0]), TraceOut(&u[1]), TraceOut(&u[2]), TraceOut(&u[3]),
                                     TraceOut(&u[4]), TraceOut(&u[5])).size()},
        {"GetNumberHSSpeeds", 40, Build(29, 0, 0, 1, TraceOut(&i)).size()},
        {"GetHSSpeed", 48, Build(30, 0, 0, 1, 2, TraceOut(&f)).size()},
        {"GetVSSpeed", 40, Build(33, 0, 1, TraceOut(&f)).size()},
        {"GetCapabilities", 80, Build(38, 0, TraceWords<11>(capabilities), TraceReserved<8>).size()},
        {"GetImages", 52, Build(44, 0, 1, 2, TraceAddress(pixels), 4, TraceOut(&i), TraceOut(&i)).size()},
        {"IsPreAmpGainAvailable", 48, Build(48, 0, 0, 1, 2, 3, TraceOut(&i)).size()},
        {"SetFastKineticsEx", 64, Build(51, 0, 1, 2, 0.5f, 3, 4, 5, 6).size()},
        {"SetRandomTracks", 36, Build(52, 0, 2, TraceAddress(pixels)).size()},
        {"GetFastestRecommendedVSSpeed", 40, Build(56, 0, TraceOut(&i), TraceOut(&f)).size()},
        {"GetEMGainRange", 40, Build(57, 0, TraceOut(&i), TraceOut(&i), TraceReserved<4>).size()},
        {"SetImageFlip", 40, Build(66, 0, 1, 0, TraceReserved<4>).size()},
        {"PrepareAcquisition", 32, Build(68, 0, TraceReserved<4>).size()},
    };
    for (const Case& c : cases) {
        const TraceCall* entry = nullptr;
        for (const TraceCall& call : kTraceCallsAndor.rows) {
            // Compared as std::string, since == on two char pointers would compare addresses. Rows
            // are found by name, so the call numbers given to Build above play no part in the
            // lookup.
            if (std::string(call.name) == c.entryPoint) entry = &call;
        }
        // Must stop the test, because entry is dereferenced below.
        ASSERT_NE(entry, nullptr) << c.entryPoint;
        // Two checks against the same number: the first catches a change in the encoder or in a
        // parameter's type, the second a wrong size in the table.
        EXPECT_EQ(c.size, c.documented) << c.entryPoint;
        EXPECT_EQ(entry->size, c.documented) << c.entryPoint;
    }
}

TEST(TraceRecordTest, FloatsBecomeDoublesOnEightByteBoundaries) {
    Bytes first = Build(3, 0, 0.1f);
    EXPECT_TRUE(ZeroBetween(first, 28, 32)) << "the pad after the header";
    // The expected value is the float widened, not the literal 0.1: 0.1f is a slightly different
    // number, and widening it does not bring the lost digits back.
    EXPECT_EQ(At<double>(first, 32), static_cast<double>(0.1f));

    Bytes middle = Build(51, 0, 7, 8, 0.5f, 9, 10, 11, 12);
    ASSERT_EQ(middle.size(), 64u);
    EXPECT_EQ(At<int32_t>(middle, 28), 7);
    EXPECT_EQ(At<int32_t>(middle, 32), 8);
    // The two ints end at 36, so four bytes of pad lead up to the double at 40. The pad must be
    // zero and not whatever memory held before.
    EXPECT_TRUE(ZeroBetween(middle, 36, 40));
    EXPECT_EQ(At<double>(middle, 40), 0.5);
    EXPECT_EQ(At<int32_t>(middle, 48), 9);
    EXPECT_EQ(At<int32_t>(middle, 60), 12);

    // A double followed by one word: the record type's size rounds up to 8.
    Bytes tail = Build(30, 0, 1.0f, 5);
    // The pad ends at 32, the double at 40 and the int at 44; four more bytes make 48.
    EXPECT_EQ(tail.size(), 48u);
}

TEST(TraceRecordTest, NarrowValuesAreWidenedWithTheirSign) {
    enum class Mode : uint8_t { Third = 3 };
    Bytes record = Build(1, 0, int16_t{-2}, uint16_t{0xFFFF}, Mode::Third, true, static_cast<long>(-5));
    // Five values at 4 bytes each after the header: 28 + 20 = 48. The long takes 4 as well, also
    // where the compiler gives it 8.
    ASSERT_EQ(record.size(), 48u);
    // -2 in 16 bits is extended with its sign to 0xFFFFFFFE, while the unsigned 0xFFFF below is
    // filled with zeros.
    EXPECT_EQ(At<uint32_t>(record, 28), 0xFFFFFFFEu);
    EXPECT_EQ(At<uint32_t>(record, 32), 0x0000FFFFu);
    EXPECT_EQ(At<uint32_t>(record, 36), 3u);
    EXPECT_EQ(At<uint32_t>(record, 40), 1u);
    EXPECT_EQ(At<int32_t>(record, 44), -5);
}

TEST(TraceRecordTest, OutputsAreReadWhenTheRecordIsBuiltAndMissingOnesAreZero) {
    float exposure = 0.25f;
    unsigned words[11];
    // Eleven different values, 0x1000 to 0x100A, so a shifted or repeated word would show.
    for (unsigned w = 0; w < 11; ++w) words[w] = 0x1000 + w;
    Bytes record = Build(9, 0, TraceOut(&exposure), TraceOut(static_cast<float*>(nullptr)), TraceWords<11>(words),
                         TraceWords<2>(static_cast<const void*>(nullptr)), TraceReserved<8>);
    // The doubles stand at 32 and 40, the eleven words from 48 to 92, the two missing words up to
    // 100 and the reserved bytes up to 108.
    ASSERT_EQ(record.size(), 112u) << "108 bytes of fields, rounded to the doubles' alignment";
    EXPECT_EQ(At<double>(record, 32), 0.25);
    EXPECT_EQ(At<double>(record, 40), 0.0);
    EXPECT_EQ(At<uint32_t>(record, 48), 0x1000u);
    // The eleventh word: 48 + 10 * 4 = 88.
    EXPECT_EQ(At<uint32_t>(record, 88), 0x100Au);
    // Covers the words of the null pointer, the reserved bytes and the four bytes of rounding at
    // the end.
    EXPECT_TRUE(ZeroBetween(record, 92, record.size()));
}

TEST(TraceRecordTest, TextsFillTheirFieldCutTo259Characters) {
    const std::string longest(300, 'd');
    Bytes cut = Build(1, 0, longest.c_str());
    ASSERT_EQ(cut.size(), 288u);
    // The string is read up to its terminator, so this also shows that the cut text has one: 259
    // characters from offset 28 leave byte 287, the record's last, for it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cut.data() + 28)), std::string(259, 'd'));

    char directory[] = "C:\\Program Files\\Andor";
    Bytes text = Build(1, 0, directory);
    EXPECT_STREQ(reinterpret_cast<const char*>(text.data() + 28), directory);
    // sizeof counts the terminator, 23 bytes here, so the check starts at 51. The rest of the
    // field must be zero and not hold leftovers.
    EXPECT_TRUE(ZeroBetween(text, 28 + sizeof directory, 288));
    EXPECT_TRUE(ZeroBetween(Build(1, 0, static_cast<const char*>(nullptr)), 28, 288));
}

TEST(TraceRecordTest, AddressesKeepTheirLow32Bits) {
    uintptr_t value = 0x12345678u;
    // Shifted by 16 twice, because a single shift by 32 is undefined on a 32-bit type, and outside
    // a template the branch is compiled there too. On 64-bit the value becomes 0x7F12345678, whose
    // upper part must not reach the record.
    if constexpr (sizeof value > 4) value |= static_cast<uintptr_t>(0x7F) << 16 << 16;
    // The address points at nothing that may be read, so the encoder has to store the number
    // without looking behind it.
    const auto address = reinterpret_cast<const void*>(value);
    Bytes record = Build(12, 0, TraceAddress(address), 4);
    ASSERT_EQ(record.size(), 36u);
    EXPECT_EQ(At<uint32_t>(record, 28), 0x12345678u);
    EXPECT_EQ(At<uint32_t>(record, 32), 4u);
}

TEST(TraceRecordTest, WideFieldsHoldThePointerSignExtendedOnEightByteBoundaries) {
    int value = 0;
    const void* pointer = &value;
    void* out = &value;
    const Bytes record = Build(1, 0, TraceWide(pointer), 7, TraceWideOut(&out));
    ASSERT_EQ(record.size(), 56u);
    EXPECT_TRUE(ZeroBetween(record, 28, 32));
    const int64_t widened = static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer));
    EXPECT_EQ(At<int64_t>(record, 32), widened);
    EXPECT_EQ(At<int32_t>(record, 40), 7);
    EXPECT_EQ(At<int64_t>(record, 48), widened);
    // A pointer with the high bit of a 32-bit address keeps its sign on a 32-bit build.
    const auto high = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x80001000u));
    const int64_t expected = sizeof high == 4 ? static_cast<int64_t>(0xFFFFFFFF80001000ull) : int64_t{0x80001000};
    EXPECT_EQ(At<int64_t>(Build(1, 0, TraceWide(high)), 32), expected);
}

TEST(TraceRecordTest, ABlockEndsTheRecordAsLeftOrIsLeftOutWithLengthZero) {
    const unsigned char block[6] = {1, 2, 3, 4, 5, 6};
    const Bytes whole = Build(1, 0, TraceBlock(block, 6));
    ASSERT_EQ(whole.size(), 38u);
    EXPECT_EQ(At<uint32_t>(whole, 0), 38u);
    EXPECT_EQ(At<uint32_t>(whole, 28), 6u);
    EXPECT_EQ(Bytes(whole.begin() + 32, whole.end()), Bytes(block, block + 6));
    const auto tooLong = TraceBlock<4>(block, 6);
    const Bytes leftOut[] = {Build(1, 0, tooLong), Build(1, 0, TraceBlock(nullptr, 6)), Build(1, 0, TraceBlock(block, -1))};
    for (const Bytes& left : leftOut) {
        ASSERT_EQ(left.size(), 32u);
        EXPECT_EQ(At<uint32_t>(left, 0), 32u);
        EXPECT_EQ(At<uint32_t>(left, 28), 0u);
    }
    constexpr TraceCall growing{1, "Growing", TraceSizeGrowing(32)};
    EXPECT_TRUE(TraceCallSizeFits(growing, 38));
    EXPECT_FALSE(TraceCallSizeFits(growing, 28));
}

TEST(TraceRecordTest, TheLibraryFileIsThePathWhenFullElseInTheSystemFolder) {
    struct Case {
        std::string path;
        std::string named;
    };
#if defined(_WIN32)
    char windows[MAX_PATH];
    // The folder is asked for, since Windows need not be installed in C:\Windows.
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    const std::string system = std::string(windows) + "\\system32\\";
    const std::string rooted = "\\\\server\\andor\\Atmcd32d.dll";
#else
    // No Windows folder here.
    const std::string system = "c:\\windows\\system32\\";
    const std::string rooted = "/opt/andor\\Atmcd32d.dll";
#endif
    // A bare name goes behind the system folder, and an empty one leaves just that folder. The
    // last case is cut to the text field: "C:\" and 256 of the 300 letters make 259 characters,
    // plus the terminator.
    const Case cases[] = {
        {"C:\\Andor\\Atmcd32d.dll", "C:\\Andor\\Atmcd32d.dll"},
        {rooted, rooted},
        {"Atmcd32d.dll", system + "Atmcd32d.dll"},
        {"", system},
        {"C:\\" + std::string(300, 'x'), "C:\\" + std::string(256, 'x')},
    };
    for (const Case& c : cases) {
        char name[kTraceTextSize];
        TraceLibraryFileName(c.path.c_str(), name);
        EXPECT_EQ(std::string(name), c.named) << c.path;
    }
}

TEST(TraceRecordTest, FileTimesBecomeCalendarTimes) {
    struct Case {
        uint64_t fileTime;
        TraceSystemTime time;
    };
    // File times count units of 100 ns from 1601, and 11644473600 seconds lie between 1601 and
    // 1970. The 7899999 units added are 789.9999 ms and must give 789, so milliseconds are cut and
    // not rounded.
    const uint64_t leapDay = (1709210096ull + 11644473600ull) * 10000000ull + 7899999;
    // The third field is the day of the week with Sunday as 0, and the day of the month follows
    // it: 1 January 2000 was a Saturday, 6, and 29 February 2024 a Thursday, 4.
    const Case cases[] = {
        {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
        {125911584000000000ull, {2000, 1, 6, 1, 0, 0, 0, 0}},
        {leapDay, {2024, 2, 4, 29, 12, 34, 56, 789}},
    };
    for (const Case& c : cases) {
        TraceSystemTime time = TraceSystemTimeFrom(c.fileTime);
        // The structs are compared as bytes in one go, so the message spells out the fields to
        // show which one differs.
        EXPECT_EQ(std::memcmp(&time, &c.time, sizeof time), 0)
            << c.fileTime << ": " << time.year << "-" << time.month << "-" << time.day << " (" << time.dayOfWeek << ") "
            << time.hour << ":" << time.minute << ":" << time.second << "." << time.milliseconds;
    }
}

TEST(TraceRecordTest, TheCaptureToolsTablesNameEachSourceAndEachCallOnce) {
    const std::span<const TraceCallTable* const> tables = CaptureCallTables();
    EXPECT_TRUE(std::any_of(tables.begin(), tables.end(), [](const TraceCallTable* t) { return t == &kTraceCallsAndor; }))
        << "a family's table comes with its catalogue row";
    for (const TraceCallTable* a : tables) {
        EXPECT_NE(a->name, nullptr) << a->source;
        for (const TraceCallTable* b : tables) EXPECT_TRUE(a == b || a->source != b->source) << a->source;
        for (const TraceCall& x : a->rows) {
            for (const TraceCall& y : a->rows) {
                // A row is recognised by its address, not its contents, so two rows that are equal
                // in full still fail.
                if (&x == &y) continue;
                EXPECT_NE(x.call, y.call) << x.name << " and " << y.name;
                EXPECT_STRNE(x.name, y.name);
            }
        }
    }
    // Checked while compiling: a table that breaks one of these stops the build before a test can
    // run.
    static_assert(TraceCallNumber(kTraceCallsAndor, "Initialize") == 1);
    static_assert(TraceCallNumber(kTraceCallsAndor, "PrepareAcquisition") == 68);
    static_assert(!TraceCallTraced(kTraceCallsAndor, TraceCallNumber(kTraceCallsAndor, "GetNumberVSSpeeds")));
    // Both directions of the size check: call 1 with its 32 bytes matches, call 5 with 28 does
    // not.
    static_assert(TraceCallSizeMatches(kTraceCallsTest, 1, 32) && !TraceCallSizeMatches(kTraceCallsTest, 5, 28));
    EXPECT_EQ(kTraceCallsAndor.rows.size(), 68u);
}

}  // namespace
