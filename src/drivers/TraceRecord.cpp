/*
 * Supplies the clock for trace records and builds the record that describes a loaded library file.
 * The build stamps the header fields first, then works out the file's full name and queries it;
 * processor and file details follow only if that query succeeds.
 */
#include "drivers/TraceRecord.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/FileInformation.h"
#include "platform/SystemInformation.h"

namespace zyra {
namespace {

constexpr uint64_t kTicksPerMillisecond = 10000;
constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kSecondsPerDay = 86400;
// Days from 1601-01-01 to 1970-01-01.
constexpr long kDaysTo1970 = 134774;

// Two 32-bit halves keep the record 4-byte aligned; a 64-bit member aligned to 8 would pad it from
// 492 to 496 bytes.
void TimeStore(uint64_t fileTime, uint32_t& low, uint32_t& high) {
    low = static_cast<uint32_t>(fileTime);
    high = static_cast<uint32_t>(fileTime >> 32);
}

}  // namespace

uint64_t TraceTimeNow() { return platform::SystemTimeAsFileTime(); }

TraceSystemTime TraceSystemTimeFrom(uint64_t fileTime) {
    using namespace std::chrono;
    // For example, 116444736000000000 is 11644473600 seconds, which is 134774 days and no
    // remainder: 1970-01-01 00:00:00.
    const uint64_t seconds = fileTime / kTicksPerSecond;
    const uint64_t inDay = seconds % kSecondsPerDay;
    // The day count is made signed before the subtraction, so dates before 1970 come out as
    // negative days.
    const sys_days day{days{static_cast<long>(seconds / kSecondsPerDay) - kDaysTo1970}};
    const year_month_day date{day};
    TraceSystemTime time{};
    time.year = static_cast<uint16_t>(static_cast<int>(date.year()));
    time.month = static_cast<uint16_t>(static_cast<unsigned>(date.month()));
    // Both c_encoding and SYSTEMTIME count from Sunday as 0.
    time.dayOfWeek = static_cast<uint16_t>(weekday{day}.c_encoding());
    time.day = static_cast<uint16_t>(static_cast<unsigned>(date.day()));
    time.hour = static_cast<uint16_t>(inDay / 3600);
    // With inDay 3725 the hour is 1, the minute 62 % 60 = 2 and the second 5.
    time.minute = static_cast<uint16_t>(inDay / 60 % 60);
    time.second = static_cast<uint16_t>(inDay % 60);
    time.milliseconds = static_cast<uint16_t>(fileTime / kTicksPerMillisecond % 1000);
    return time;
}

void TraceLibraryFileName(const char* libraryPath, char (&fileName)[kTraceTextSize]) {
    const char* path = libraryPath != nullptr ? libraryPath : "";
    char windows[kTraceTextSize];
    int written;
    // Names longer than the field are cut to 259 characters.
    if (std::strchr(path, ':') != nullptr || platform::PathIsFull(path)) {
        written = std::snprintf(fileName, sizeof fileName, "%s", path);
    } else if (platform::WindowsFolder(windows, sizeof windows)) {
        // With c:\windows as the folder, vendor.dll becomes c:\windows\system32\vendor.dll.
        written = std::snprintf(fileName, sizeof fileName, "%s\\system32\\%s", windows, path);
    } else {
        written = std::snprintf(fileName, sizeof fileName, "c:\\windows\\system32\\%s", path);
    }
    // A negative count means that formatting failed, so the name is emptied; a cut name returns
    // its full length and is kept.
    if (written < 0) fileName[0] = 0;
}

void TraceLibraryRecordBuild(const char* libraryPath, TraceLibraryRecord& record) {
    // Clears the reserved words too, and whatever the early return below leaves unset.
    std::memset(&record, 0, sizeof record);
    record.size = sizeof record;
    record.source = kTraceSourceLibrary;
    record.call = 1;
    TimeStore(TraceTimeNow(), record.timeLow, record.timeHigh);
    // Built in a local buffer, so a failed query leaves no file name in the record.
    char fileName[kTraceTextSize];
    TraceLibraryFileName(libraryPath, fileName);
    platform::FileAttributeData file;
    record.error = platform::FileAttributesGet(fileName, &file);
    if (record.error != 0) return;
    const platform::ProcessorInformation processor = platform::ProcessorInformationGet();
    record.processors = processor.count;
    record.architecture = processor.architecture;
    record.revision = processor.revision;
    record.attributes = file.attributes;
    record.fileSizeHigh = file.sizeHigh;
    record.fileSizeLow = file.sizeLow;
    record.created = TraceSystemTimeFrom(file.creationTime);
    record.accessed = TraceSystemTimeFrom(file.lastAccessTime);
    record.written = TraceSystemTimeFrom(file.lastWriteTime);
    std::memcpy(record.fileName, fileName, sizeof fileName);
}

}  // namespace zyra
