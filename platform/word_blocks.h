#pragma once
// Pixel words four at a time: a block of four 32-bit words as one vector
// value, so that the loops over rows of pixels combine them with whole
// vector instructions at any optimisation level (the compiler's own loop
// vectoriser is not on at -O2). Loads and stores go through memcpy: rows
// need no alignment.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace TD::platform {

// Sixteen bytes: the vector registers every x86-64 processor has.
using WordBlock = std::uint32_t __attribute__((vector_size(16)));
inline constexpr std::size_t block_words = 4;

inline WordBlock load_block(const std::uint32_t* p)
{
    WordBlock b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

inline void store_block(std::uint32_t* p, const WordBlock& b) { std::memcpy(p, &b, sizeof b); }

inline WordBlock same_words(std::uint32_t w) { return WordBlock{w, w, w, w}; }

// d[i] = op(s[i], d[i]) for i < n, a block at a time: `op` is a generic
// callable that takes and gives words or blocks alike.
template <class Op>
void combine_rows(std::uint32_t* d, const std::uint32_t* s, std::size_t n, Op op)
{
    std::size_t i = 0;
    for (; i + block_words <= n; i += block_words)
        store_block(d + i, op(load_block(s + i), load_block(d + i)));
    for (; i < n; ++i)
        d[i] = op(s[i], d[i]);
}

// d[i] &= s[i] for i < n.
inline void and_words(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, std::size_t n)
{
    combine_rows(d, s, n, [](auto source, auto destination) { return source & destination; });
}

// d[i] &= w for i < n.
inline void and_words(std::uint32_t* d, std::uint32_t w, std::size_t n)
{
    const WordBlock b = same_words(w);
    std::size_t i = 0;
    for (; i + block_words <= n; i += block_words)
        store_block(d + i, load_block(d + i) & b);
    for (; i < n; ++i)
        d[i] &= w;
}

} // namespace TD::platform
