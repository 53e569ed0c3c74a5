#pragma once
// The body of a mechanical row, made from the library operation alone: its
// value arguments (int or double) come from the number parameters after the
// handle, in order; its pointer arguments (int*, double*, bool*) become the
// results, in order.
//     Operation::Mechanical(form, &Camera::RequireIdle, MechanicalCall<&Camera::ExposureTimeGetRange>::Run)
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/Status.h"
#include "host/OperationResults.h"
#include "host/ParameterBlock.h"

namespace zyra {

template <auto Method>
struct MechanicalCall;

template <class Object, class... Arguments, Status (Object::*Method)(Arguments...)>
struct MechanicalCall<Method> {
    static Status Run(Object& object, const ParameterBlock& parameters, OperationResults& results) {
        return Invoke(object, parameters, results, std::index_sequence_for<Arguments...>{});
    }

private:
    template <class T>
    using Slot = std::remove_pointer_t<T>;

    // Parameter 0 is the handle; value argument k reads the parameter after
    // the value arguments before it.
    static constexpr size_t ParameterOf(size_t argument) {
        constexpr bool isResult[] = {std::is_pointer_v<Arguments>..., false};
        size_t parameter = 1;
        for (size_t i = 0; i < argument; ++i)
            if (!isResult[i]) ++parameter;
        return parameter;
    }

    template <size_t K, class T, class Slots>
    static void Read(const ParameterBlock& parameters, Slots& slots) {
        if constexpr (std::is_same_v<T, double>) {
            std::get<K>(slots) = parameters.Number(ParameterOf(K));
        } else if constexpr (!std::is_pointer_v<T>) {
            static_assert(std::is_same_v<T, int>, "value arguments are int or double");
            std::get<K>(slots) = parameters.Integer(ParameterOf(K));
        }
    }

    template <class T>
    static auto Argument(Slot<T>& slot) {
        if constexpr (std::is_pointer_v<T>) {
            return &slot;
        } else {
            return slot;
        }
    }

    template <size_t K, class T, class Slots>
    static void Keep(const Slots& slots, OperationResults& results) {
        if constexpr (std::is_pointer_v<T>) results.Put(std::get<K>(slots));
    }

    template <size_t... K>
    static Status Invoke(Object& object, const ParameterBlock& parameters, OperationResults& results,
                         std::index_sequence<K...>) {
        std::tuple<Slot<Arguments>...> slots{};
        (Read<K, Arguments>(parameters, slots), ...);
        const Status status = (object.*Method)(Argument<Arguments>(std::get<K>(slots))...);
        (Keep<K, Arguments>(slots, results), ...);
        return status;
    }
};

}  // namespace zyra
