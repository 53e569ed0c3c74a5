#pragma once
// The text of one recorded call: "Name(arguments) = code". Inputs appear as
// passed, outputs as "&value" once the call wrote them ("&?" when it did not,
// "null" for a missing pointer), data buffers as "buffer". Numbers of any
// width print in decimal, floating point values with "%g". Argument() takes
// the direction from the type, for the entry points whose types say it all.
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
    // A number is an input, a pointer to a number an output, a narrow text
    // quoted. Nothing else says by its type alone how to show it: a pixel
    // buffer, an array, a record or a text buffer to fill has a rule of its
    // own, written by hand with the forms above.
    template <typename Value>
    CallText& Argument(Value value, bool written) {
        if constexpr (kNumber<Value>) {
            return In(value);
        } else if constexpr (std::is_same_v<Value, const char*>) {
            return Text(value);
        } else {
            using Target = std::remove_pointer_t<Value>;
            static_assert(std::is_pointer_v<Value> && !std::is_const_v<Target> && kNumber<Target> &&
                              !std::is_same_v<Target, char>,
                          "an argument with a rule of its own: write this export by hand");
            return Out(value, written);
        }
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
        static_assert(kNumber<Value>, "a number");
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
    template <typename Value>
    static constexpr bool kNumber = std::is_arithmetic_v<Value> || std::is_enum_v<Value>;

    static std::string Real(double value);
    std::string Closed(const std::string& code, bool injected) const;

    std::string text_;
    bool first_ = true;
};

}  // namespace zyra::simulators
