// The capture tool: its lines, its arguments, a whole run against a tracing
// wrapper, and the pipe a killed tool leaves behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CaptureLine.h"
#include "CaptureRun.h"
#include "TraceFixture.h"
#include "backends/andor/TraceCallsAndor.h"
#include "drivers/TraceRecord.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/TracePipe.h"

#if defined(_WIN32)
#include <windows.h>
#endif

using namespace zyra;
using namespace tracetest;
namespace fs = std::filesystem;

namespace {

// 2000-01-01 00:00:00 UTC plus 1234567 units of 100 ns.
constexpr uint64_t kTime = 125911584000000000ull + 1234567;

// Copies the bytes out, so they outlive the local record. The payload layout follows the argument
// types at the call site, since each field type is deduced and decayed: 5u gives one 4-byte word,
// and 0.1f gives a float field.
template <class... F>
Bytes Record(uint32_t source, uint32_t call, int32_t result, const F&... fields) {
    TraceRecord<std::decay_t<const F>...> record(source, call, kTime, result, fields...);
    return Bytes(record.Data(), record.Data() + record.Size());
}

// The second argument is how many bytes are at hand and the third how large the whole record was.
// They are equal for a record that arrived complete; a larger third value stands for one that was
// cut.
std::string Line(const Bytes& record) { return CaptureLine(record.data(), record.size(), record.size()); }

// The tool wrote through this same stream, and C requires a reposition between writing and
// reading, which the rewind supplies. It also makes repeated calls return the whole text again, as
// the failure messages below need. Call it only when no tool thread is still writing.
std::string Text(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

// A final newline adds no empty last line, so the count equals the number of lines printed, and an
// empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(CaptureLineTest, ACallRecordShowsTimeSourceCallNameResultAndPayloadWords) {
    struct Case {
        Bytes record;
        std::string line;
    };
    Bytes cut = Record(kTraceSourceAndor, 3, 20002, 7);
    Bytes wrongSize = cut;
    wrongSize[0] = 99;
    const Case cases[] = {
        {Record(kTraceSourceAndor, 3, 20002, 0.1f),
         "2000-01-01 00:00:00.1234567 Andor 3 SetExposureTime result=20002 payload 00000000 A0000000 3FB99999"},
        {Record(kTraceSourceAndor, 10, -1), "2000-01-01 00:00:00.1234567 Andor 10 StartAcquisition result=-1"},
        {Record(kTraceSourceTest, 3, 0x267), "2000-01-01 00:00:00.1234567 Test 3 TestVendorVersion result=615"},
        {Record(42, 7, 0, 5u), "2000-01-01 00:00:00.1234567 source42 7 ? result=0 payload 00000005"},
        // A call its family's table lacks is named by its number alone.
        {Record(11, 99, 1), "2000-01-01 00:00:00.1234567 QImaging 99 ? result=1"},
        {cut, "2000-01-01 00:00:00.1234567 Andor 3 SetExposureTime result=20002 (32 bytes, the table gives 40) "
              "payload 00000007"},
        {wrongSize, "malformed record: 32 bytes, size field 99"},
        {Bytes(12, 0), "malformed record: 12 bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(Line(c.record), c.line);
    EXPECT_EQ(CaptureLine(cut.data(), cut.size(), 70000), "malformed record: 70000 bytes") << "a record that was cut";
}

TEST(CaptureLineTest, TheLibraryRecordIsDecoded) {
    TraceLibraryRecord record{};
    record.size = sizeof record;
    record.source = 1;
    record.call = 1;
    // The time travels as two 32-bit halves, the low one first; the decoder must join them to get
    // back the .1234567 fraction.
    record.timeLow = static_cast<uint32_t>(kTime);
    record.timeHigh = static_cast<uint32_t>(kTime >> 32);
    record.processors = 4;
    record.architecture = 9;
    record.revision = 0x5504;
    record.attributes = 0x80;
    // The high word counts units of 2^32, so 1 and 2 must print as 4294967296 + 2 = 4294967298.
    record.fileSizeHigh = 1;
    record.fileSizeLow = 2;
    // The order is year, month, day of week, day, hour, minute, second, milliseconds. The third
    // value, 5, is the weekday and is not printed, so this reads 2001-02-03 04:05:06.007.
    record.created = {2001, 2, 5, 3, 4, 5, 6, 7};
    record.accessed = {2002, 12, 1, 30, 23, 59, 58, 999};
    record.written = {2003, 1, 3, 1, 0, 0, 0, 0};
    std::snprintf(record.fileName, sizeof record.fileName, "C:\\Andor\\Atmcd32d.dll");
    Bytes bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    EXPECT_EQ(Line(bytes),
              "2000-01-01 00:00:00.1234567 Library 1 Library error=0 processors=4 architecture=9 revision=0x5504 "
              "attributes=0x80 size=4294967298 created=2001-02-03 04:05:06.007 accessed=2002-12-30 23:59:58.999 "
              "written=2003-01-01 00:00:00.000 file=C:\\Andor\\Atmcd32d.dll");

    // With a nonzero error the line stops after the error and none of the file fields are shown.
    // The time left at zero prints as the start of the FILETIME calendar, 1601-01-01.
    TraceLibraryRecord failed{};
    failed.size = sizeof failed;
    failed.error = 2;
    failed.source = 1;
    failed.call = 1;
    std::memcpy(bytes.data(), &failed, sizeof failed);
    EXPECT_EQ(Line(bytes), "1601-01-01 00:00:00.0000000 Library 1 Library error=2");
}

TEST(CaptureOptionsTest, ArgumentsAreReadStrictly) {
    // The args leave out the program name. In rows with ok false, the last three values are
    // placeholders that are not compared.
    struct Case {
        std::vector<const char*> args;
        bool ok;
        uint64_t count;
        std::string raw;
        bool help;
    };
    // An absent --count leaves 0, yet an explicit 0 is refused, as are a sign, trailing characters
    // and a missing or empty value. Both the separate and the = form are accepted.
    const Case cases[] = {
        {{}, true, 0, "", false},
        {{"--count", "3"}, true, 3, "", false},
        {{"--count=12", "--raw", "out.bin"}, true, 12, "out.bin", false},
        {{"--raw=x.bin", "--help"}, true, 0, "x.bin", true},
        {{"-h"}, true, 0, "", true},
        {{"--count", "0"}, false, 0, "", false},
        {{"--count", "-1"}, false, 0, "", false},
        {{"--count", "3x"}, false, 0, "", false},
        {{"--count"}, false, 0, "", false},
        {{"--raw"}, false, 0, "", false},
        {{"--raw="}, false, 0, "", false},
        {{"--counts", "3"}, false, 0, "", false},
        {{"extra"}, false, 0, "", false},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"zyracapture"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CaptureOptions options;
        std::string error;
        const bool ok = CaptureOptionsParse(static_cast<int>(argv.size()), argv.data(), options, error);
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(ok, c.ok) << shown;
        // The error text must be filled exactly when parsing fails: a refusal without a reason is
        // wrong, and so is a reason after success.
        EXPECT_EQ(error.empty(), c.ok) << shown;
        if (!ok) continue;
        EXPECT_EQ(options.count, c.count) << shown;
        EXPECT_EQ(options.raw, c.raw) << shown;
        EXPECT_EQ(options.help, c.help) << shown;
    }
    // The line break is part of the searched text, so rewrapping the help there makes this check
    // fail.
    EXPECT_NE(std::string(kCaptureHelp).find("low\n32 bits"), std::string::npos) << "the help tells about pointers";
}

// RunUntilItEnds is defined and called only outside Windows, because it relies on /dev/full.
class CaptureRunTest : public TraceFixture {
protected:
    // Runs the tool until a traced driver's records end it, or gives up.
    void RunUntilItEnds(bool rawFull);
};

TEST_F(CaptureRunTest, ARunPrintsAndKeepsEveryRecordOfATracedDriverThenEnds) {
    CaptureOptions options;
    options.count = 5;
    options.raw = (dir_ / "raw.bin").string();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(err, nullptr);
    // The tool thread writes code, out and err, so the test reads them only after the join. The -1
    // differs from both results the tool is expected to return, 0 and 1.
    int code = -1;
    std::atomic<bool> abandon{false};
    auto abandoned = [](void* flag) { return static_cast<std::atomic<bool>*>(flag)->load(); };
    std::thread tool([&] { code = CaptureRun(options, out, err, abandoned, &abandon); });
    // Waits at most about 5 seconds (1000 times 5 ms). The driver must not open earlier, since a
    // tracing wrapper refuses to open while no tool listens.
    for (int i = 0; i < 1000 && !PipeServed(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DriverTestVendorDebug driver;
    const bool opened = driver.Open();
    // Open sends four records, three calls and the library record, and the shutdown sends the
    // fifth, which reaches options.count and ends the tool. If Open failed, the count would never
    // be reached and the join would block, hence abandon.
    if (opened) {
        EXPECT_EQ(driver.TestVendorShutdown(), 0);
    } else {
        abandon = true;
    }
    tool.join();
    // Asserted only after the join: a failed ASSERT returns at once, and destroying a thread that
    // is still joinable terminates the program.
    ASSERT_TRUE(opened);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(PipeServed()) << "the pipe is removed at the end";

    const std::vector<std::string> lines = Lines(Text(out));
    ASSERT_EQ(lines.size(), 5u) << Text(err);
    EXPECT_NE(lines[0].find(" Test 1 TestVendorInitialize result=0 payload 00000000"), std::string::npos) << lines[0];
    EXPECT_NE(lines[2].find(" Test 3 TestVendorVersion result=615"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(" Library 1 Library error=0 "), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find("file=" + kFull + "\\TestVnd32.dll"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find(" Test 4 TestVendorShutdown result=0"), std::string::npos) << lines[4];
    EXPECT_NE(Text(err).find("listening on " + PipePath()), std::string::npos);

    std::ifstream raw(options.raw, std::ios::binary);
    const Bytes kept{std::istreambuf_iterator<char>(raw), std::istreambuf_iterator<char>()};
    // The raw file holds the records back to back with nothing between them, 608 bytes here. The
    // first has 32 bytes because the 28-byte header is followed by one int output; 492 is the
    // library record.
    ASSERT_EQ(kept.size(), 32u + 28 + 28 + 492 + 28);
    size_t at = 0;
    // Each record begins with its own size, so a reader finds the next one by adding that size to
    // the current offset.
    for (uint32_t size : {32u, 28u, 28u, 492u, 28u}) {
        EXPECT_EQ(Field<uint32_t>(kept, at), size) << "at " << at;
        at += size;
    }
    std::fclose(out);
    std::fclose(err);
}

TEST_F(CaptureRunTest, ARunThatCannotListenOrWriteSaysSoAndFails) {
    // Holding the pipe for the whole test makes the tool's own attempt to listen fail.
    CaptureListener holder;
    ASSERT_TRUE(holder.Start());
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(CaptureRun(CaptureOptions{}, stdout, err), 1);
#if defined(_WIN32)
    const uint32_t inUse = ERROR_PIPE_BUSY;
#else
    const uint32_t inUse = EADDRINUSE;
#endif
    // The expected reason comes from the system as wide text and is converted, so the comparison
    // holds whatever language the system uses.
    wchar_t reason[256];
    char text[256];
    ASSERT_TRUE(platform::SystemErrorText(inUse, reason, 256));
    platform::WideToAnsi(text, sizeof text, reason);
    EXPECT_NE(Text(err).find(std::string("zyracapture: cannot listen: ") + text), std::string::npos) << Text(err);

    CaptureOptions options;
    // The parent folders do not exist, so the file cannot be created. The pipe is still held as
    // well, yet the raw file's failure must be the one reported.
    options.raw = (dir_ / "no" / "such" / "raw.bin").string();
    std::FILE* err2 = std::tmpfile();
    EXPECT_EQ(CaptureRun(options, stdout, err2), 1);
    EXPECT_NE(Text(err2).find("cannot write"), std::string::npos) << Text(err2);
    std::fclose(err);
    std::fclose(err2);
}

#if !defined(_WIN32)
// A raw file or an output that cannot take a record ends the run with an
// error rather than leaving a tool that listens but keeps nothing.
TEST_F(CaptureRunTest, AFullRawFileOrOutputEndsTheRunWithAnError) {
    for (const bool rawFull : {true, false}) {
        SCOPED_TRACE(rawFull ? "raw file" : "output");
        RunUntilItEnds(rawFull);
    }
}

// /dev/full can be opened but fails writes for lack of space, so the failure appears only once a
// record is written. No count is set, which leaves a write error or abandon as the ways to end the
// run.
void CaptureRunTest::RunUntilItEnds(bool rawFull) {
    CaptureOptions options;
    if (rawFull) options.raw = "/dev/full";
    std::FILE* out = rawFull ? std::tmpfile() : std::fopen("/dev/full", "w");
    std::FILE* err = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(err, nullptr);
    int code = -1;
    std::atomic<bool> ended{false}, abandon{false};
    auto abandoned = [](void* flag) { return static_cast<std::atomic<bool>*>(flag)->load(); };
    std::thread tool([&] {
        code = CaptureRun(options, out, err, abandoned, &abandon);
        ended = true;
    });
    for (int i = 0; i < 1000 && !PipeServed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    DriverTestVendorDebug driver;
    const bool opened = driver.Open();
    for (int i = 0; i < 1000 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Sampled before abandon is set; otherwise a run stopped by the test would pass for one that
    // ended on its write error.
    const bool endedByItself = ended;
    abandon = true;
    tool.join();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(endedByItself) << Text(err);
    EXPECT_EQ(code, 1);
    const std::string said =
        rawFull ? "zyracapture: cannot write /dev/full: " : "zyracapture: cannot write the output: ";
    EXPECT_NE(Text(err).find(said), std::string::npos) << Text(err);
    EXPECT_FALSE(PipeServed()) << "the pipe is removed at the end";
    std::fclose(out);
    std::fclose(err);
}

TEST_F(CaptureRunTest, APipeLeftByAKilledToolIsReplaced) {
    // Waited for, the killed tool has closed everything it had open.
    const std::string command =
        std::string("'") + ZYRACAPTURE_PATH + "' >/dev/null 2>&1 & sleep 1; kill -KILL $!; wait $!";
    // The shell's last command is the wait, so system reports the killed tool's status (128 + 9 =
    // 137 in the shell), not that of the kill.
    ASSERT_NE(std::system(command.c_str()), 0);
    ASSERT_TRUE(fs::is_socket(fs::symlink_status(PipePath()))) << "the killed tool's pipe stays behind";

    // Starting has to succeed although the old socket file still occupies the path.
    ASSERT_TRUE(collector_.Start()) << zyra::platform::LastErrorGet();
    DriverTestVendorDebug driver;
    ASSERT_TRUE(driver.Open());
    // Four records, all that Open sends, show that the new listener really receives and did not
    // merely start.
    EXPECT_EQ(collector_.WaitFor(4).size(), 4u);
}
#else
TEST_F(CaptureRunTest, AKilledToolLeavesNoPipeAndItsWritersFailSilently) {
    char program[MAX_PATH];
    ASSERT_GT(GetFullPathNameA(ZYRACAPTURE_PATH, MAX_PATH, program, nullptr), 0u);
    // The quotes keep a path with spaces together as one argument. The string is not const because
    // CreateProcess takes a writable command line.
    std::string line = std::string("\"") + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION tool{};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &tool))
        << GetLastError();
    for (int i = 0; i < 1000 && !PipeServed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    platform::TracePipe writer;
    // The connection must exist before the tool is killed, so that the later write meets a reader
    // that has vanished.
    const bool opened = writer.Open(Driver::kTracePipeName);
    TerminateProcess(tool.hProcess, 9);
    // TerminateProcess returns before the process is gone; the pipe disappears only when the
    // process's handles are closed.
    WaitForSingleObject(tool.hProcess, INFINITE);
    CloseHandle(tool.hThread);
    CloseHandle(tool.hProcess);
    ASSERT_TRUE(opened) << "the tool listened";
    // The failed write also drops the connection, which is what the Connected check after it sees.
    EXPECT_FALSE(writer.Write("gone", 4));
    EXPECT_FALSE(writer.Connected());
    EXPECT_FALSE(PipeServed()) << "the killed tool's pipe went with it";

    ASSERT_TRUE(collector_.Start()) << zyra::platform::LastErrorGet();
    DriverTestVendorDebug driver;
    ASSERT_TRUE(driver.Open());
    EXPECT_EQ(collector_.WaitFor(4).size(), 4u);
}
#endif

}  // namespace
