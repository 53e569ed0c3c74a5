/*
 * Turns one trace record, given as raw bytes, into one line of text. CaptureLine first checks that
 * the record is whole and that its size field agrees, then either decodes it as a library record
 * or looks up its source and call number in the call tables to name it. The tables are gathered
 * once, on first use, and shared by all lookups. An unknown source or call still gives a line,
 * with a number or a question mark in place of the name.
 */
#include "CaptureLine.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "drivers/TraceCalls.h"
#include "session/FamilyCatalogue.h"

namespace zyra {
namespace {

// The call tables the tool names records by: one per traced source, the
// families' from their catalogue rows.
struct CallTables {
    // The first two tables belong to no camera family. The array has room for one more per family,
    // and count says how many slots are filled, since a family without a table takes none.
    const TraceCallTable* tables[kCameraFamilyCount + 2] = {&kTraceCallsLibrary, &kTraceCallsTest};
    size_t count = 2;

    CallTables() {
        for (int position = 0; position < kCameraFamilyCount; ++position) {
            if (const TraceCallTable* table = CameraFamilyAt(position)->traceCalls) tables[count++] = table;
        }
    }
};

// Built on the first call and kept until the program ends, so the span from CaptureCallTables
// stays valid for its callers.
const CallTables& Tables() {
    static const CallTables tables;
    return tables;
}

// None for a source no table gives.
const TraceCallTable* TableOf(uint32_t source) {
    for (const TraceCallTable* table : CaptureCallTables()) {
        if (table->source == source) return table;
    }
    return nullptr;
}

// Null both for an unknown source and for a call number its table does not hold; callers need not
// tell the two apart.
const TraceCall* CallFind(uint32_t source, uint32_t call) {
    const TraceCallTable* table = TableOf(source);
    return table != nullptr ? TraceCallFind(*table, call) : nullptr;
}

void Append(std::string& line, const char* format, ...) {
    char piece[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    // vsnprintf answers the length the whole text would have had. For 600 characters piece holds
    // only 511 and the closing zero, so 511 are appended; a negative answer adds nothing.
    if (n > 0) line.append(piece, static_cast<size_t>(n) < sizeof piece ? static_cast<size_t>(n) : sizeof piece - 1);
}

std::string SystemTimeText(const TraceSystemTime& time) {
    std::string text;
    Append(text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", time.year, time.month, time.day, time.hour, time.minute,
           time.second, time.milliseconds);
    return text;
}

std::string SourceText(uint32_t source) {
    const TraceCallTable* table = TableOf(source);
    std::string text;
    if (table != nullptr) {
        text = table->name;
    } else {
        Append(text, "source%u", source);
    }
    return text;
}

std::string LibraryLine(const TraceLibraryRecord& record) {
    std::string line = CaptureTime(uint64_t{record.timeHigh} << 32 | record.timeLow);
    Append(line, " Library 1 Library error=%u", record.error);
    // After a failed load the line ends with the error, and the file details are not printed.
    if (record.error != 0) return line;
    // The extra zero byte ends the name even when the field is filled to its last byte.
    char name[kTraceTextSize + 1] = {0};
    std::memcpy(name, record.fileName, kTraceTextSize);
    Append(line, " processors=%u architecture=%u revision=0x%04X attributes=0x%X size=%llu", record.processors,
           record.architecture, record.revision, record.attributes,
           static_cast<unsigned long long>(uint64_t{record.fileSizeHigh} << 32 | record.fileSizeLow));
    line += " created=" + SystemTimeText(record.created);
    line += " accessed=" + SystemTimeText(record.accessed);
    line += " written=" + SystemTimeText(record.written);
    line += " file=";
    line += name;
    return line;
}

}  // namespace

std::span<const TraceCallTable* const> CaptureCallTables() { return {Tables().tables, Tables().count}; }

std::string CaptureTime(uint64_t fileTime) {
    const TraceSystemTime time = TraceSystemTimeFrom(fileTime);
    std::string text;
    // A FILETIME counts steps of 100 ns, so the remainder by 10000000 is the fraction of the
    // second in seven digits, finer than the milliseconds of the broken-down time.
    Append(text, "%04u-%02u-%02u %02u:%02u:%02u.%07u", time.year, time.month, time.day, time.hour, time.minute,
           time.second, static_cast<unsigned>(fileTime % 10000000));
    return text;
}

std::string CaptureLine(const unsigned char* bytes, size_t held, size_t sent) {
    TraceHeader header{};
    // Comes before the copy below, which needs a full header. A record that was cut is reported by
    // its sent size and not decoded.
    if (held < sizeof header || held != sent) {
        std::string line;
        Append(line, "malformed record: %zu bytes", sent);
        return line;
    }
    std::memcpy(&header, bytes, sizeof header);
    if (header.size != sent) {
        std::string line;
        Append(line, "malformed record: %zu bytes, size field %u", sent, header.size);
        return line;
    }
    // The size must match exactly, because the whole structure is copied. A library record of
    // another size is printed like an ordinary call.
    if (header.source == kTraceSourceLibrary && header.call == 1 && sent == sizeof(TraceLibraryRecord)) {
        TraceLibraryRecord record;
        std::memcpy(&record, bytes, sizeof record);
        return LibraryLine(record);
    }

    const TraceCall* call = CallFind(header.source, header.call);
    std::string line = CaptureTime(uint64_t{header.timeHigh} << 32 | header.timeLow);
    line += ' ' + SourceText(header.source);
    Append(line, " %u %s result=%d", header.call, call != nullptr ? call->name : "?", header.result);
    if (header.error != 0) Append(line, " error=%u", header.error);
    // A size that does not fit the table is only noted; the payload is still printed in full.
    if (call != nullptr && !TraceCallSizeFits(*call, sent)) {
        Append(line, " (%zu bytes, the table gives %s%u)", sent, (call->size & kTraceSizeGrows) != 0 ? "at least " : "",
               call->size & ~kTraceSizeGrows);
    }
    if (sent > sizeof header) line += " payload";
    size_t at = sizeof header;
    // A payload of 10 bytes gives two words here and two single bytes in the loop below. The copy
    // avoids reading a word from an unaligned address.
    for (; at + 4 <= sent; at += 4) {
        uint32_t word;
        std::memcpy(&word, bytes + at, 4);
        Append(line, " %08X", word);
    }
    for (; at < sent; ++at) Append(line, " %02X", bytes[at]);
    return line;
}

}  // namespace zyra
