#pragma once
// One bound call of a const member function: the object, the member and
// its arguments, to be made later (on a work item's thread).
//
// MemberFunction<T, R, A...>: T is the object type (const in every use), R
// the result, A the member's parameter types. Arguments are stored when the
// MemberFunction is made: a value parameter stores its own copy; a
// reference parameter stores the address of the caller's object, which must
// outlive every call (never bind a temporary to one). The object is not
// owned. Copies copy all three parts.
//
// operator() copies every stored argument (a reference parameter is served
// by a copy of the referenced object, taken as the call starts), calls the
// member with these copies and destroys them when it returns. So a change
// to a referenced object is seen when made before the call starts, and not
// after.
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace TD::util {

template <class T, class R, class... A>
class MemberFunction {
public:
    using Function = R (std::remove_const_t<T>::*)(A...) const;

    MemberFunction(T* object_, Function function_, const std::remove_reference_t<A>&... args)
        : object(object_), function(function_), arguments(store<A>(args)...)
    {
    }

    R operator()() const { return call(std::index_sequence_for<A...>{}); }

private:
    // A reference parameter is held as a pointer to the caller's object.
    template <class P>
    using Stored = std::conditional_t<std::is_reference_v<P>, const std::remove_reference_t<P>*,
                                      std::remove_cv_t<P>>;

    template <class P>
    static Stored<P> store(const std::remove_reference_t<P>& arg)
    {
        if constexpr (std::is_reference_v<P>)
            return std::addressof(arg);
        else
            return arg;
    }

    template <std::size_t I>
    const auto& stored_value() const
    {
        if constexpr (std::is_reference_v<std::tuple_element_t<I, std::tuple<A...>>>)
            return *std::get<I>(arguments);
        else
            return std::get<I>(arguments);
    }

    template <std::size_t... I>
    R call(std::index_sequence<I...>) const
    {
        [[maybe_unused]] std::tuple<std::remove_cvref_t<A>...> copies(stored_value<I>()...);
        // Value parameters take their copy by move; references bind to it.
        return (object->*function)(static_cast<A&&>(std::get<I>(copies))...);
    }

    T* object;
    Function function;
    std::tuple<Stored<A>...> arguments;
};

template <class C, class R, class... P, class... V>
MemberFunction(const C*, R (C::*)(P...) const, const V&...) -> MemberFunction<const C, R, P...>;

} // namespace TD::util
