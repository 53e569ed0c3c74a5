#pragma once
// The body of a mechanical row, made from the library operation alone:
// - value arguments (int, double) come from the number parameters after the
//   handle, in order; a NaN or infinite one where an int is expected is
//   refused as an invalid parameter;
// - pointer arguments (int*, double*, bool*) become the results, in order;
// - a text argument (wchar_t*, then size_t) is a result of TextCapacity
//   characters, the only one;
// - a bool answer is the result; a Status answer is the status; an operation
//   that answers nothing succeeds.
//     Operation::Mechanical(form, &Camera::RequireIdle, MechanicalCall<&Camera::ExposureTimeGetRange>::Run)
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/Status.h"
#include "host/OperationResults.h"
#include "host/ParameterBlock.h"

namespace zyra {

template <auto Method, size_t TextCapacity = OperationResults::kTextCapacity>
struct MechanicalCall;

template <class Answer, class Object, class... Arguments, Answer (Object::*Method)(Arguments...),
          size_t TextCapacity>
struct MechanicalCall<Method, TextCapacity> {
    static Status Run(Object& object, const ParameterBlock& parameters, OperationResults& results) {
        return Invoke(object, parameters, results, std::index_sequence_for<Arguments...>{});
    }

private:
    template <class T>
    static constexpr bool kIsValue = std::is_same_v<T, int> || std::is_same_v<T, double>;
    template <class T>
    static constexpr bool kIsText = std::is_same_v<T, wchar_t*>;
    template <class T>
    static constexpr bool kIsResult = std::is_pointer_v<T> && !kIsText<T>;
    template <class T>
    using Slot = std::conditional_t<kIsResult<T>, std::remove_pointer_t<T>, T>;

    static constexpr size_t kTexts = (0 + ... + kIsText<Arguments>);
    static constexpr size_t kResults = (0 + ... + kIsResult<Arguments>) + (std::is_same_v<Answer, bool> ? 1 : 0);
    // A text is filled in before the call, every other result after it.
    static_assert(kTexts == 0 || (kTexts == 1 && kResults == 0), "a text is the only result");
    static_assert(std::is_same_v<Answer, Status> || std::is_same_v<Answer, bool> || std::is_void_v<Answer>,
                  "operations answer a status, yes or no, or nothing");

    // Parameter 0 is the handle; value argument k reads the parameter after
    // the value arguments before it.
    static constexpr size_t ParameterOf(size_t argument) {
        constexpr bool isValue[] = {kIsValue<Arguments>..., false};
        size_t parameter = 1;
        for (size_t i = 0; i < argument; ++i)
            if (isValue[i]) ++parameter;
        return parameter;
    }

    template <size_t K, class T, class Slots>
    static void Prepare(const ParameterBlock& parameters, OperationResults& results, Slots& slots) {
        if constexpr (std::is_same_v<T, double>) {
            std::get<K>(slots) = parameters.Number(ParameterOf(K));
        } else if constexpr (std::is_same_v<T, int>) {
            std::get<K>(slots) = parameters.Integer(ParameterOf(K));
        } else if constexpr (kIsText<T>) {
            std::get<K>(slots) = results.Text();
        } else if constexpr (std::is_same_v<T, size_t>) {
            static_assert(K > 0 && kIsText<std::tuple_element_t<K - 1, std::tuple<Arguments...>>>,
                          "a capacity follows its text");
            std::get<K>(slots) = TextCapacity;
        } else {
            static_assert(kIsResult<T>, "arguments are values, results, or a text and its capacity");
        }
    }

    template <size_t K, class T>
    static bool IntegerGiven(const ParameterBlock& parameters) {
        if constexpr (std::is_same_v<T, int>) {
            return parameters.IsFinite(ParameterOf(K));
        } else {
            return true;
        }
    }

    template <class T>
    static auto Argument(Slot<T>& slot) {
        if constexpr (kIsResult<T>) {
            return &slot;
        } else {
            return slot;
        }
    }

    template <size_t K, class T, class Slots>
    static void Keep(const Slots& slots, OperationResults& results) {
        if constexpr (kIsResult<T>) results.Put(std::get<K>(slots));
    }

    template <size_t... K>
    static Status Invoke(Object& object, const ParameterBlock& parameters, OperationResults& results,
                         std::index_sequence<K...>) {
        static_assert(TextCapacity <= OperationResults::kTextCapacity);
        // A NaN or an infinity read as an integer would pass for 0 or an end of
        // the range, and the library would answer for a number never given.
        if (!(IntegerGiven<K, Arguments>(parameters) && ...)) return STATUS_XOP_INVALID_PARAMETER;
        std::tuple<Slot<Arguments>...> slots{};
        (Prepare<K, Arguments>(parameters, results, slots), ...);
        auto call = [&] { return (object.*Method)(Argument<Arguments>(std::get<K>(slots))...); };
        if constexpr (std::is_void_v<Answer>) {
            call();
            (Keep<K, Arguments>(slots, results), ...);
            return STATUS_NO_ERROR;
        } else if constexpr (std::is_same_v<Answer, bool>) {
            const bool answer = call();
            (Keep<K, Arguments>(slots, results), ...);
            results.Put(answer);
            return STATUS_NO_ERROR;
        } else {
            const Status status = call();
            (Keep<K, Arguments>(slots, results), ...);
            return status;
        }
    }
};

}  // namespace zyra
