#pragma once
// The Andor arguments the common call text has no form for: track limits and
// the capability record.
#include "CallText.h"
#include "backends/andor/AndorApi.h"

namespace zyra::simulators::andor {

// "[first-last first-last ...]". Listed only once the call accepted them, so
// a count the library refused never leads past the caller's array.
CallText& TracksAppend(CallText& text, andor_i32 count, const andor_i32* limits, bool read);
// "{size, 0x..., ...}": the twelve words once written, else the size alone.
CallText& CapabilitiesAppend(CallText& text, const AndorCapabilities* capabilities, bool written);

}  // namespace zyra::simulators::andor
