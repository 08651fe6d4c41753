#pragma once
// A plain pack of values in a fixed order, built from all of them at once,
// that travels as one argument of a bound call. Work items use four or
// five unsigned values; the five-value form of the cell-level items is
// (detail threshold, depth - 1, first placement index, stride 8, thread
// budget 1). Elements are read with get<I>() or structured bindings.
#include <cstddef>
#include <tuple>

namespace TD::util {

template <class... Ts>
class Tuple {
public:
    constexpr Tuple(Ts... v) : values(v...) {}

    template <std::size_t I>
    constexpr const auto& get() const
    {
        return std::get<I>(values);
    }

private:
    std::tuple<Ts...> values;
};

} // namespace TD::util

template <class... Ts>
struct std::tuple_size<TD::util::Tuple<Ts...>> : std::integral_constant<std::size_t, sizeof...(Ts)> {
};

template <std::size_t I, class... Ts>
struct std::tuple_element<I, TD::util::Tuple<Ts...>> {
    using type = const std::tuple_element_t<I, std::tuple<Ts...>>;
};
