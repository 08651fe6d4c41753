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
#include <iterator>
#include <memory>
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

namespace number_detail {

// Where blanks of `skip` then `sign` end; `first` when the bytes there are
// not that (the sign is at least one byte, so a match always moves on).
template <class It>
inline It after_sign(It first, const It& last, const CharSetRule& skip, char sign)
{
    It pos = grammar_detail::skip_while(first, last, [&skip](unsigned char b) { return skip.table[b] != 0; });
    if (pos == last || grammar_detail::byte_at(pos) != static_cast<unsigned char>(sign))
        return first;
    return ++pos;
}

inline bool is_digit(unsigned char b)
{
    return b >= '0' && b <= '9';
}

// The bytes of [first, stop) as a view: in place for text in memory, else
// copied into `copy`.
template <class It>
inline std::string_view digits_view(const It& first, const It& stop, std::string& copy)
{
    if constexpr (std::contiguous_iterator<It>) {
        return {reinterpret_cast<const char*>(std::to_address(first)), static_cast<std::size_t>(stop - first)};
    } else {
        for (It it = first; !(it == stop); ++it)
            copy.push_back(static_cast<char>(grammar_detail::byte_at(it)));
        return copy;
    }
}

// The common shape of a real in text held in memory, read in one pass:
// an optional "-", 1 to 9 integer digits, optionally "." and fraction
// digits, optionally "e" or "E", an optional "-" or "+" and 1 to 4
// exponent digits, the number ending at the first byte that continues none
// of these. Gives the value the general parse below gives (the same
// operations on the same parts) and sets `stop`; false, with nothing set,
// for any other shape ("+7", blanks, "5.", "1e", wrapped integers), which
// the general parse then reads.
bool quick_real(const char* first, const char* last, double& value, const char*& stop);

} // namespace number_detail

// The grammar of each number rule is its builders' expression (see above);
// the parse functions walk it by hand, reading the digits as they pass
// instead of first copying them into a string.

template <class T>
template <class It>
Match<It> DecimalRule<T>::parse(It first, It last) const
{
    *target = 0;
    const It digits = number_detail::after_sign(first, last, *skip, '+');
    // Fold in unsigned arithmetic of T's width: wrap-around is the rule.
    using U = std::make_unsigned_t<T>;
    U value = 0;
    It pos = digits;
    while (!(pos == last) && number_detail::is_digit(grammar_detail::byte_at(pos))) {
        value = static_cast<U>(value * 10u + static_cast<unsigned>(grammar_detail::byte_at(pos) - '0'));
        ++pos;
    }
    if (pos == digits)
        return {false, first};
    *target = static_cast<T>(value);
    return {true, pos};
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
    if constexpr (std::is_same_v<It, const char*>) {
        const char* stop = nullptr;
        if (number_detail::quick_real(first, last, *target, stop))
            return {true, stop};
    }
    const It integer_start = number_detail::after_sign(first, last, blank_set, '-');
    const bool negative = !(integer_start == first);
    int integer = 0;
    const Match<It> integer_part = DecimalRule<int>(&integer, &blank_set).parse(integer_start, last);
    if (!integer_part.matched)
        return {false, first};
    It pos = integer_part.stop;

    // "." then a fraction, whose length counts the blanks and "+" before
    // its digits; a "." without one is left unread.
    int length = 0;
    std::string copied;
    std::string_view fraction_digits;
    if (!(pos == last) && grammar_detail::byte_at(pos) == '.') {
        It fraction = pos;
        ++fraction;
        const It digits = number_detail::after_sign(fraction, last, blank_set, '+');
        It stop = digits;
        while (!(stop == last) && number_detail::is_digit(grammar_detail::byte_at(stop)))
            ++stop;
        if (!(stop == digits)) {
            length = static_cast<int>(stop - fraction);
            fraction_digits = number_detail::digits_view(digits, stop, copied);
            pos = stop;
        }
    }

    // "e" or "E" then a signed exponent; a letter without one is left unread.
    int exponent = 0;
    if (!(pos == last) && (grammar_detail::byte_at(pos) == 'e' || grammar_detail::byte_at(pos) == 'E')) {
        It letter = pos;
        ++letter;
        const Match<It> e = SignedRule<int>(&exponent, &blank_set).parse(letter, last);
        if (e.matched)
            pos = e.stop;
        else
            exponent = 0;
    }
    *target = real_value(negative, integer, fraction_digits, length, exponent);
    return {true, pos};
}

} // namespace TD::util
