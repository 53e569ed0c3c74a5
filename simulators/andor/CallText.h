#pragma once
// The text of one recorded call: "Name(arguments) = code". Inputs appear as
// passed, outputs as "&value" once the call wrote them ("&?" when it did not,
// "null" for a missing pointer), pixel buffers as "buffer".
#include <cstdint>
#include <string>

#include "backends/andor/AndorApi.h"

namespace zyra::simulators::andor {

class CallText {
  public:
    explicit CallText(const char* name) : text_(name) { text_ += '('; }

    CallText& In(andor_i32 value);
    CallText& In(andor_u32 value);
    CallText& In(float value);
    CallText& Text(const char* value);
    CallText& Buffer(const void* pixels);
    CallText& Out(const andor_i32* value, bool written);
    CallText& Out(const andor_u32* value, bool written);
    CallText& Out(const float* value, bool written);
    // Track limits are listed only once the call accepted them, so a count
    // the library refused never leads past the caller's array.
    CallText& Tracks(andor_i32 count, const andor_i32* limits, bool read);
    CallText& Capabilities(const AndorCapabilities* capabilities, bool written);

    std::string Finish(andor_code code, bool injected);

  private:
    CallText& Append(const char* piece);
    template <typename Value>
    CallText& Output(const Value* value, bool written, const char* format);

    std::string text_;
    bool first_ = true;
};

}  // namespace zyra::simulators::andor
