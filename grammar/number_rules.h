#pragma once
// Number rules: every number the system reads from text goes through them.
//
// Each is a bound rule: it holds a pointer to its target (not owned) and
// writes the value there as it parses, by running a small grammar of leaf
// and composite rules built on its own stack. Blanks are taken only
// directly before a sign: " 7" is no number, " +7" and " -7" are. Integer
// targets wrap at their width, in unsigned arithmetic, without an overflow
// check. The skip set is the shared `blank_set`, reached through a pointer
// and never copied.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "grammar/actions.h"
#include "grammar/builders.h"
#include "grammar/composite_rules.h"
#include "grammar/leaf_rules.h"

namespace TD::util {

// Decimal digits with an optional "+" (blanks allowed before the "+"). T is
// int, unsigned int or short. The target is set to 0 first, so it is 0
// after a failure; on a match it holds the digits folded in T's width.
template <class T>
struct DecimalRule {
    static_assert(std::is_integral_v<T>, "DecimalRule needs an integer target");

    T* target = nullptr;
    const CharSetRule* skip = nullptr;

    DecimalRule(T* target_, const CharSetRule* skip_) : target(target_), skip(skip_) {}

    template <class It>
    Match<It> parse(It first, It last) const;
};

// An optional "-" (blanks allowed before it), then a DecimalRule into the
// same target, which is then negated in T's width (for unsigned int modulo
// 2^32; for short, -32768 stays -32768). Accepts "7", "+7", "-7", "-+7".
template <class T>
struct SignedRule {
    static_assert(std::is_integral_v<T>, "SignedRule needs an integer target");

    T* target = nullptr;
    const CharSetRule* skip = nullptr;

    SignedRule(T* target_, const CharSetRule* skip_) : target(target_), skip(skip_) {}

    template <class It>
    Match<It> parse(It first, It last) const;
};

// A decimal real: a signed integer part (required), optionally "." and
// fraction digits, optionally "e" or "E" and a signed exponent. A "." or
// "e" that no valid part follows is left unread ("5." reads 5); ".5" is no
// real. On a match the target becomes sign x (integer + fraction /
// 10^length) x 10^exponent, where the sign applies to the whole mantissa
// and length is the number of bytes the fraction's DecimalRule consumed.
// A real that does not match leaves the target unchanged, so a preset
// value survives an absent or malformed number.
struct RealRule {
    double* target = nullptr;

    explicit RealRule(double* target_) : target(target_) {}

    template <class It>
    Match<It> parse(It first, It last) const;
};

// The value of a matched real: sign x (integer + fraction / 10^length) x
// 10^exponent, correctly rounded. The fraction is taken from its digits
// (empty without a fraction), not from a 32-bit accumulator, so a fraction
// of any length reads to its correct value. `fraction_length` is at least
// the number of digits (more when blanks and "+" came before them).
double real_value(bool negative, int integer, std::string_view fraction_digits, int fraction_length,
                  int exponent);

// The digits of what a fraction's DecimalRule consumed: its trailing run
// of digits (blanks and a "+" may come before them).
std::string_view trailing_digits(std::string_view consumed);

// ---- Builders ----------------------------------------------------------

template <class T>
SignedRule<T> make_signed(T* target, const CharSetRule* skip)
{
    return SignedRule<T>(target, skip);
}

// A keyword with its blanks, then an unsigned number (VERSION).
template <class K>
SequenceRule<K, SignedRule<unsigned int>> make_keyword_uint(const K& keyword,
                                                            const SignedRule<unsigned int>& number)
{
    return {keyword, number};
}

// A keyword with its blanks, then a short (LIBDIRSIZE, GENERATIONS, ...).
template <class K>
SequenceRule<K, SignedRule<short>> make_keyword_short(const K& keyword, const SignedRule<short>& number)
{
    return {keyword, number};
}

inline LengthAction make_length_action(int* target)
{
    return LengthAction(target);
}

// The fraction digits, their consumed length stored by `length`.
inline ActionRule<DecimalRule<unsigned int>, LengthAction>
make_fraction_digits(const DecimalRule<unsigned int>& decimal, const LengthAction& length)
{
    return {decimal, length};
}

// "." then the fraction.
template <class F>
SequenceRule<CharRule, F> make_point_fraction(const CharRule& point, const F& fraction)
{
    return {point, fraction};
}

template <class F>
OptionalRule<F> make_optional_fraction(const F& fraction)
{
    return OptionalRule<F>(fraction);
}

template <class I, class F>
SequenceRule<I, F> make_mantissa(const I& integer, const F& fraction)
{
    return {integer, fraction};
}

// "e" or "E", then a signed exponent.
inline SequenceRule<AlternativeRule<CharRule, CharRule>, SignedRule<int>>
make_exponent(const AlternativeRule<CharRule, CharRule>& letter, const SignedRule<int>& integer)
{
    return {letter, integer};
}

template <class E>
OptionalRule<E> make_optional_exponent(const E& exponent)
{
    return OptionalRule<E>(exponent);
}

// The mantissa then the optional exponent: the expression RealRule runs.
template <class M, class E>
SequenceRule<M, E> make_real_number(const M& mantissa, const E& exponent)
{
    return {mantissa, exponent};
}

// Blanks then "+": the prefix of a DecimalRule.
inline SequenceRule<RefRule<CharSetRule>, CharRule> make_decimal_blanks(const CharSetRule* skip)
{
    return {RefRule<CharSetRule>(skip), CharRule('+')};
}

template <class S>
OptionalRule<S> make_decimal_prefix(const S& sequence)
{
    return OptionalRule<S>(sequence);
}

// Digits, copied into `*string`.
inline ActionRule<DigitsRule, AssignAction> make_digits_to_string(std::string* string)
{
    return {DigitsRule{}, AssignAction(string)};
}

// The prefix then the digits: the expression DecimalRule runs.
template <class P, class D>
SequenceRule<P, D> make_decimal_grammar(const P& prefix, const D& digits)
{
    return {prefix, digits};
}

// Blanks then "-": the prefix of a SignedRule.
inline SequenceRule<RefRule<CharSetRule>, CharRule> make_ref(const CharSetRule* skip)
{
    return {RefRule<CharSetRule>(skip), CharRule('-')};
}

// ---- Parse functions ---------------------------------------------------

template <class T>
template <class It>
Match<It> DecimalRule<T>::parse(It first, It last) const
{
    *target = 0;
    std::string digits;
    const auto grammar =
        make_decimal_grammar(make_decimal_prefix(make_decimal_blanks(skip)), make_digits_to_string(&digits));
    const Match<It> r = grammar.parse(first, last);
    if (!r.matched)
        return {false, first};
    // Fold in unsigned arithmetic of T's width: wrap-around is the rule.
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (char c : digits)
        value = static_cast<U>(value * 10u + static_cast<unsigned>(c - '0'));
    *target = static_cast<T>(value);
    return r;
}

template <class T>
template <class It>
Match<It> SignedRule<T>::parse(It first, It last) const
{
    It digits_start = first;
    bool negative = false;
    const Match<It> minus = make_ref(skip).parse(first, last);
    if (minus.matched) {
        negative = true;
        digits_start = minus.stop;
    }
    const Match<It> r = DecimalRule<T>(target, skip).parse(digits_start, last);
    if (negative) {
        using U = std::make_unsigned_t<T>;
        *target = static_cast<T>(static_cast<U>(0u - static_cast<U>(*target)));
    }
    if (!r.matched)
        return {false, first};
    return r;
}

template <class It>
Match<It> RealRule::parse(It first, It last) const
{
    int integer = 0;
    unsigned int fraction = 0;
    int length = 0;
    int exponent = 0;
    int minus_length = 0;
    std::string fraction_bytes;

    const CharSetRule* skip = &blank_set;
    const auto integer_part =
        SequenceRule(OptionalRule(ActionRule(make_ref(skip), LengthAction(&minus_length))),
                     DecimalRule<int>(&integer, skip));
    const auto fraction_part = make_optional_fraction(make_point_fraction(
        CharRule('.'),
        ActionRule(make_fraction_digits(DecimalRule<unsigned int>(&fraction, skip), make_length_action(&length)),
                   AssignAction(&fraction_bytes))));
    const auto exponent_part = make_optional_exponent(
        make_exponent(make_char_alternative('e', 'E'), make_signed<int>(&exponent, skip)));
    const auto expression = make_real_number(make_mantissa(integer_part, fraction_part), exponent_part);

    const Match<It> r = expression.parse(first, last);
    if (!r.matched)
        return {false, first};
    *target = real_value(minus_length > 0, integer, trailing_digits(fraction_bytes), length, exponent);
    return r;
}

} // namespace TD::util
