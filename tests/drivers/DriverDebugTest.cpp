// Tracing wrappers with an in-process capture tool: what they send, and that
// a capture tool that is missing, stops reading, exits or belongs to another
// user never changes what the vendor calls answer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TraceFixture.h"
#include "drivers/TraceRecord.h"
#include "platform/FileInformation.h"

#if defined(_WIN32)
#include <windows.h>
#endif

using namespace zyra;
using namespace tracetest;

namespace {

// The answer of the test library's version call, 615 in decimal. It is also the result field of
// each record of call 3.
constexpr int kVersion = 0x0267;

class DriverDebugTest : public TraceFixture {};

// The header of a call record of the test source.
void ExpectCall(const Bytes& record, uint32_t call, uint32_t size, int32_t result) {
    // A wrong size leaves this function before any field is read past the end. It leaves only this
    // function, though; the calling test goes on.
    ASSERT_EQ(record.size(), size);
    EXPECT_EQ(Field<uint32_t>(record, 0), size);
    EXPECT_EQ(Field<uint32_t>(record, 4), 0u);
    EXPECT_EQ(Field<uint32_t>(record, 8), uint32_t{kTraceSourceTest});
    EXPECT_EQ(Field<uint32_t>(record, 12), call);
    EXPECT_EQ(Field<int32_t>(record, 24), result);
}

// The time sits at offset 16 in call records and in the library record alike, so the two kinds can
// be compared. Its low and high halves are read together as one 64-bit number.
uint64_t Time(const Bytes& record) { return Field<uint64_t>(record, 16); }

TEST_F(DriverDebugTest, OpenSendsTheLibraryRecordAfterOneRecordPerVendorCall) {
    ASSERT_TRUE(collector_.Start());
    const uint64_t before = TraceTimeNow();
    DriverTestVendorDebug driver;
    ASSERT_TRUE(driver.Open());
    // The count answers from what Open obtained and sends no record, which is why five records are
    // expected and not six.
    EXPECT_EQ(driver.CameraCountGet(), 2);
    EXPECT_EQ(driver.TestVendorShutdown(), 0);
    std::vector<Bytes> records = collector_.WaitFor(5);
    const uint64_t after = TraceTimeNow();
    ASSERT_EQ(records.size(), 5u);

    // The calls of the plain Open, then the library record, then the later call.
    ExpectCall(records[0], 1, 32, 0);
    EXPECT_EQ(Field<int32_t>(records[0], 28), 0) << "the output as the vendor left it, not as passed (7)";
    EXPECT_EQ(DriverTestVendor::Unloaded(), 0);
    ExpectCall(records[1], 2, 28, 2);
    ExpectCall(records[2], 3, 28, kVersion);
    ExpectCall(records[4], 4, 28, 0);
    // The comparisons allow equality because neighbouring calls can fall within one tick of the
    // clock. The outer bounds, taken before Open and after the last record arrived, show that the
    // stamps come from the same clock as TraceTimeNow.
    EXPECT_LE(before, Time(records[0]));
    EXPECT_LE(Time(records[0]), Time(records[1]));
    EXPECT_LE(Time(records[2]), Time(records[3]));
    EXPECT_LE(Time(records[4]), after);

    const Bytes& library = records[3];
    ASSERT_EQ(library.size(), 492u);
    TraceLibraryRecord record;
    // Copied rather than cast, since a byte buffer is neither an object of this type nor certain
    // to have its alignment.
    std::memcpy(&record, library.data(), sizeof record);
    EXPECT_EQ(record.size, 492u);
    EXPECT_EQ(record.error, 0u);
    EXPECT_EQ(record.source, 1u);
    EXPECT_EQ(record.call, 1u);
    EXPECT_GE(record.processors, 1u);
    // The record spells the path with a backslash on both platforms, while the file itself is
    // reached through the native path below.
    const std::string file = kFull + "\\TestVnd32.dll";
    EXPECT_STREQ(record.fileName, file.c_str());
    const std::filesystem::path native = kFull + "/TestVnd32.dll";
    const uint64_t size = std::filesystem::file_size(native);
    EXPECT_EQ(record.fileSizeHigh, static_cast<uint32_t>(size >> 32));
    EXPECT_EQ(record.fileSizeLow, static_cast<uint32_t>(size));
    // The attributes and the last write time as the system's calendar has them.
#if defined(_WIN32)
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(record.attributes, data.dwFileAttributes);
    SYSTEMTIME written;
    ASSERT_TRUE(FileTimeToSystemTime(&data.ftLastWriteTime, &written));
    // The record's time has the layout of SYSTEMTIME, eight 16-bit values, so one comparison
    // covers all the fields, the weekday included.
    EXPECT_EQ(std::memcmp(&record.written, &written, sizeof written), 0);
#else
    EXPECT_EQ(record.attributes, uint32_t{platform::kFileAttributeNormal});
    using namespace std::chrono;
    // The file clock may have another epoch and a finer resolution, so the time is converted to
    // the system clock and cut to whole milliseconds. Splitting it at midnight then gives the date
    // and the time of day, in UTC.
    const auto written = floor<milliseconds>(file_clock::to_sys(std::filesystem::last_write_time(native)));
    const year_month_day date{floor<days>(written)};
    const hh_mm_ss<milliseconds> clock{written - floor<days>(written)};
    EXPECT_EQ(record.written.year, static_cast<int>(date.year()));
    EXPECT_EQ(record.written.month, static_cast<unsigned>(date.month()));
    EXPECT_EQ(record.written.day, static_cast<unsigned>(date.day()));
    // Both sides count the weekday from Sunday as 0.
    EXPECT_EQ(record.written.dayOfWeek, weekday{floor<days>(written)}.c_encoding());
    EXPECT_EQ(record.written.hour, clock.hours().count());
    EXPECT_EQ(record.written.minute, clock.minutes().count());
    EXPECT_EQ(record.written.second, clock.seconds().count());
    EXPECT_EQ(record.written.milliseconds, clock.subseconds().count());
#endif
    for (uint32_t word : record.reserved1) EXPECT_EQ(word, 0u);
    for (uint32_t word : record.reserved2) EXPECT_EQ(word, 0u);

    driver.Close();
    EXPECT_TRUE(collector_.WritersReach(0)) << "Close ends the connection";
}

TEST_F(DriverDebugTest, WithoutACaptureToolTheTracingWrapperDoesNotOpenAndThePlainOneServes) {
    DriverTestVendorDebug traced;
    EXPECT_FALSE(traced.Open());
    // The order in Open matters: the trace connection comes first, and without it the vendor
    // library is not loaded at all.
    EXPECT_EQ(traced.LibraryPath(), nullptr) << "the plain Open is not even tried";
    EXPECT_EQ(traced.Message(), L"Not available");

    DriverTestVendor plain;
    ASSERT_TRUE(plain.Open());
    // The tool starts only after the plain wrapper is open. Neither a later call nor the wrapper
    // itself may connect to it.
    ASSERT_TRUE(collector_.Start());
    EXPECT_EQ(plain.TestVendorVersion(), kVersion);
    EXPECT_TRUE(collector_.Records().empty());
    EXPECT_TRUE(collector_.WritersReach(0));
}

TEST_F(DriverDebugTest, AFailedPlainOpenSendsNothingAndDisconnects) {
    // This library lacks a needed function, so Open fails after the trace connection is made but
    // before a vendor call. The wrapper has to give that connection up again, leaving no writer
    // behind.
    LibraryUse(kPartial);
    ASSERT_TRUE(collector_.Start());
    DriverTestVendorDebug driver;
    EXPECT_FALSE(driver.Open());
    EXPECT_EQ(driver.Message(), L"Cannot locate function TestVendorCameraCount. The driver is not compatible with ZYRA!");
    EXPECT_FALSE(driver.Tracing());
    EXPECT_TRUE(collector_.WritersReach(0));
    EXPECT_TRUE(collector_.Records().empty());
}

TEST_F(DriverDebugTest, ABareLibraryNameIsNamedInTheSystemFolderAndItsFailedQueryLeavesTheFieldsZero) {
    LibraryUse("");
    ASSERT_TRUE(collector_.Start());
    DriverTestVendorDebug driver;
    ASSERT_TRUE(driver.Open());
    EXPECT_STREQ(driver.LibraryPath(), "TestVnd32.dll");
    std::vector<Bytes> records = collector_.WaitFor(4);
    ASSERT_EQ(records.size(), 4u);
    const Bytes& library = records[3];
    ASSERT_EQ(library.size(), 492u);
    EXPECT_EQ(Field<uint32_t>(library, 0), 492u);
    EXPECT_NE(Field<uint32_t>(library, 4), 0u) << "c:\\windows\\system32\\TestVnd32.dll is not there";
    EXPECT_EQ(Field<uint32_t>(library, 8), 1u);
    // The first 24 bytes hold size, error, source, call and time. The 468 after them, the file
    // name included, must stay zero when the query fails.
    for (size_t at = 24; at < library.size(); ++at) ASSERT_EQ(library[at], 0) << "byte " << at;
}

TEST_F(DriverDebugTest, ARepeatedOpenTracesOnANewConnection) {
    ASSERT_TRUE(collector_.Start());
    DriverTestVendorDebug driver;
    ASSERT_TRUE(driver.Open());
    // Opened again without a Close between. Each Open sends its four records, so the library
    // records are at 3 and 7, and the single remaining writer shows that the first connection was
    // ended.
    ASSERT_TRUE(driver.Open());
    EXPECT_TRUE(driver.Tracing());
    std::vector<Bytes> records = collector_.WaitFor(8);
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[3].size(), 492u);
    EXPECT_EQ(records[7].size(), 492u);
    EXPECT_TRUE(collector_.WritersReach(1));
}

TEST_F(DriverDebugTest, ACaptureToolThatStopsReadingDelaysOneCallAndIsThenDropped) {
    // Set before Open, so that the first send that cannot complete gives up after 100 ms.
    platform::TracePipeWaitLimitSet(100);
    CaptureListener paused;
    // A started listener accepts a connection but reads nothing until Next is called, which makes
    // it the tool that stopped reading.
    ASSERT_TRUE(paused.Start());
    DriverTestVendorDebug driver;
    ASSERT_TRUE(driver.Open());
    EXPECT_EQ(driver.CameraCountGet(), 2);
    EXPECT_FALSE(driver.Tracing());
    // Tracing is already off here, so these calls no longer wait on the listener; their answers
    // must still be right.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(driver.TestVendorVersion(), kVersion);

#if defined(_WIN32)
    // The write that waited was cancelled with its record.
    EXPECT_EQ(paused.Next(1000), CaptureListener::Result::Timeout);
#else
    // Only the first record was written; the connection ended waiting on it.
    ASSERT_EQ(paused.Next(1000), CaptureListener::Result::Message);
    EXPECT_EQ(paused.Size(), 32u);
    EXPECT_EQ(paused.Next(100), CaptureListener::Result::Timeout);
#endif
    EXPECT_EQ(paused.Writers(), 0u);
}

TEST_F(DriverDebugTest, ACaptureToolThatExitsLeavesEveryResultUnchanged) {
    ASSERT_TRUE(collector_.Start());
    DriverTestVendorDebug driver;
    ASSERT_TRUE(driver.Open());
    ASSERT_EQ(collector_.WaitFor(4).size(), 4u);
    // The driver still holds its end of the connection and learns that the reader is gone only
    // when it next sends.
    collector_.Stop();

    // Without a reader a send fails (and raises no signal); the calls go on.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(driver.TestVendorVersion(), kVersion);
    EXPECT_EQ(driver.TestVendorShutdown(), 0);
    EXPECT_FALSE(driver.Tracing());

    // A capture tool started later is not written to by the dropped connection.
    Collector later;
    ASSERT_TRUE(later.Start());
    // Calls do not reconnect by themselves, so the new tool sees neither a writer nor a record.
    EXPECT_EQ(driver.TestVendorVersion(), kVersion);
    EXPECT_TRUE(later.WritersReach(0));
    EXPECT_TRUE(later.Records().empty());
}

TEST_F(DriverDebugTest, ACaptureToolOfAnotherUserIsNotWrittenTo) {
    ASSERT_TRUE(collector_.Start());
    // Replaced after the collector started, so the driver's check meets a user id that does not
    // match. The setting outlives the driver, so it must be put back; the checks up to that point
    // are EXPECT because a failed ASSERT would skip the reset.
    platform::TraceUserSourceSet([] { return 4000000001u; });
    DriverTestVendorDebug driver;
    EXPECT_FALSE(driver.Open());
    EXPECT_EQ(driver.LibraryPath(), nullptr);
    platform::TraceUserSourceSet(nullptr);
    EXPECT_TRUE(collector_.WritersReach(0));
    EXPECT_TRUE(collector_.Records().empty());
}

TEST_F(DriverDebugTest, ARecordAboveTheMaximumSizeIsNotSentAndOneAtItArrivesWhole) {
    ASSERT_TRUE(collector_.Start());
    DriverTestVendorDebug driver;
    ASSERT_TRUE(driver.Open());
    ASSERT_EQ(collector_.WaitFor(4).size(), 4u);
    // The two fill bytes differ, so a cut-down piece of the oversized record could not be mistaken
    // for this one.
    Bytes largest(Driver::kTraceRecordMaximum, 0x5A);
    // Sent first on purpose: it must be dropped without ending the connection, or neither the next
    // record nor the version call would arrive. The record at index 4 is therefore already the
    // largest one.
    driver.Send(Bytes(Driver::kTraceRecordMaximum + 1, 0xA5));
    driver.Send(largest);
    EXPECT_EQ(driver.TestVendorVersion(), kVersion);
    std::vector<Bytes> records = collector_.WaitFor(6);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[4], largest);
    ExpectCall(records[5], 3, 28, kVersion);
}

TEST_F(DriverDebugTest, TwoThreadsTraceAtOnceAndEveryRecordArrivesWhole) {
    constexpr int kCalls = 200;
    ASSERT_TRUE(collector_.Start());
    DriverTestVendorDebug driver;
    ASSERT_TRUE(driver.Open());
    // Both threads add to this count, hence the atomic; the checks themselves run on the main
    // thread after the joins.
    std::atomic<int> wrong{0};
    auto calls = [&] {
        for (int i = 0; i < kCalls; ++i) {
            if (driver.TestVendorVersion() != kVersion) ++wrong;
        }
    };
    std::thread first(calls), second(calls);
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
    std::vector<Bytes> records = collector_.WaitFor(4 + 2 * kCalls);
    // 4 from Open plus 2 times 200 calls makes 404. The threads' records may arrive in either
    // order, but they are alike except for the time, so each can be checked without knowing its
    // sender. Mixed or split writes would show as a wrong size or field.
    ASSERT_EQ(records.size(), 4u + 2 * kCalls);
    for (size_t i = 4; i < records.size(); ++i) ExpectCall(records[i], 3, 28, kVersion);
}

}  // namespace
