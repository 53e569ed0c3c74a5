#pragma once
// The text of one recorded call: "Name(arguments) = code". Inputs appear as
// passed, outputs as "&value" once the call wrote them ("&?" when it did not,
// "null" for a missing pointer), data buffers as "buffer". Numbers of any
// width print in decimal, floating point values with "%g".
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zyra::simulators {

class CallText {
  public:
    explicit CallText(const char* name) : text_(name) { text_ += '('; }

    template <typename Value>
    CallText& In(Value value) {
        return Append(Number(value));
    }
    template <typename Value>
    CallText& Out(const Value* value, bool written) {
        if (value == nullptr) return Append("null");
        return Append(written ? "&" + Number(*value) : "&?");
    }
    // A narrow text argument, quoted.
    CallText& Text(const char* value);
    CallText& Buffer(const void* data) { return Append(data != nullptr ? "buffer" : "null"); }
    // One argument as the caller writes it, for the kinds a vendor has alone.
    CallText& Append(std::string_view piece);

    template <typename Code>
    std::string Finish(Code code, bool injected) const {
        return Closed(Number(code), injected);
    }

    template <typename Value>
    static std::string Number(Value value) {
        static_assert(std::is_arithmetic_v<Value> || std::is_enum_v<Value>, "a number");
        if constexpr (std::is_enum_v<Value>)
            return Number(static_cast<std::underlying_type_t<Value>>(value));
        else if constexpr (std::is_floating_point_v<Value>)
            return Real(static_cast<double>(value));
        else if constexpr (std::is_signed_v<Value>)
            return std::to_string(static_cast<long long>(value));
        else
            return std::to_string(static_cast<unsigned long long>(value));
    }

  private:
    static std::string Real(double value);
    std::string Closed(const std::string& code, bool injected) const;

    std::string text_;
    bool first_ = true;
};

}  // namespace zyra::simulators
