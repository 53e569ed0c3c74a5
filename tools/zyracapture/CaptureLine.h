#pragma once
// One text line per trace record: time (UTC), source, call number and entry
// point, result and the payload as 32-bit words; the library record decoded.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "drivers/TraceCalls.h"
#include "drivers/TraceRecord.h"

namespace zyra {

// bytes: the record as held (sent: its size as sent, more when it was cut).
std::string CaptureLine(const unsigned char* bytes, size_t held, size_t sent);

// The call tables that name the records, one per traced source.
std::span<const TraceCallTable* const> CaptureCallTables();

// "YYYY-MM-DD hh:mm:ss.fffffff" of a FILETIME.
std::string CaptureTime(uint64_t fileTime);

}  // namespace zyra
