#include "platform/gui/plane_and.h"

#include <cstring>

#include "platform/gui/pixel_plane.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LITHOSCAN_PLANE_AND_AVX2 1
#endif

namespace TD::platform {

namespace {

// One index at a time from `i`, passing runs of sixteen white ones.
void and_indices(std::uint32_t* __restrict d, const uchar* __restrict s, const PlaneAndTable& table, std::size_t i,
                 std::size_t n)
{
    for (; i + 16 <= n; i += 16) {
        std::uint64_t half[2];
        std::memcpy(half, s + i, 16);
        if ((half[0] | half[1]) == 0)
            continue;
        for (std::size_t k = i; k < i + 16; ++k)
            d[k] &= table.words[s[k]];
    }
    for (; i < n; ++i)
        d[i] &= table.words[s[i]];
}

#if LITHOSCAN_PLANE_AND_AVX2
// Thirty-two indices at a time: a byte shuffle per byte of the word looks
// up all of them in the sixteen-entry table, and the four bytes are
// interleaved back into words. The shuffles and interleavings work within
// each half of the register, so the words come out as pixels 0-3 beside
// 16-19, 4-7 beside 20-23 and so on, and are put in order on the way out.
__attribute__((target("avx2"))) std::size_t and_small_avx2(std::uint32_t* __restrict d, const uchar* __restrict s,
                                                           const PlaneAndTable& table, std::size_t n)
{
    __m256i t[4];
    for (int b = 0; b < 4; ++b)
        t[b] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table.bytes[b].data())));
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_testz_si256(index, index))
            continue;
        const __m256i b0 = _mm256_shuffle_epi8(t[0], index), b1 = _mm256_shuffle_epi8(t[1], index);
        const __m256i b2 = _mm256_shuffle_epi8(t[2], index), b3 = _mm256_shuffle_epi8(t[3], index);
        const __m256i low01 = _mm256_unpacklo_epi8(b0, b1), high01 = _mm256_unpackhi_epi8(b0, b1);
        const __m256i low23 = _mm256_unpacklo_epi8(b2, b3), high23 = _mm256_unpackhi_epi8(b2, b3);
        const __m256i w0 = _mm256_unpacklo_epi16(low01, low23);   // 0-3 | 16-19
        const __m256i w1 = _mm256_unpackhi_epi16(low01, low23);   // 4-7 | 20-23
        const __m256i w2 = _mm256_unpacklo_epi16(high01, high23); // 8-11 | 24-27
        const __m256i w3 = _mm256_unpackhi_epi16(high01, high23); // 12-15 | 28-31
        const __m256i words[4] = {_mm256_permute2x128_si256(w0, w1, 0x20), _mm256_permute2x128_si256(w2, w3, 0x20),
                                  _mm256_permute2x128_si256(w0, w1, 0x31), _mm256_permute2x128_si256(w2, w3, 0x31)};
        for (int k = 0; k < 4; ++k) {
            auto* at = reinterpret_cast<__m256i*>(d + i + 8 * k);
            _mm256_storeu_si256(at, _mm256_and_si256(_mm256_loadu_si256(at), words[k]));
        }
    }
    return i;
}

bool has_avx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

} // namespace

PlaneAndTable plane_and_table(const QImage& plane)
{
    PlaneAndTable table;
    table.words = plane_words(plane);
    table.small = plane.colorCount() <= 16;
    if (table.small)
        for (int i = 0; i < plane.colorCount(); ++i)
            for (int b = 0; b < 4; ++b)
                table.bytes[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(table.words[static_cast<std::size_t>(i)] >> (8 * b));
    return table;
}

void and_plane_row(std::uint32_t* __restrict d, const uchar* __restrict s, const PlaneAndTable& table, std::size_t n)
{
    std::size_t done = 0;
#if LITHOSCAN_PLANE_AND_AVX2
    // A plane's indices all lie within its table, so a small table's fit
    // the shuffle's sixteen entries.
    if (table.small && has_avx2())
        done = and_small_avx2(d, s, table, n);
#endif
    and_indices(d, s, table, done, n);
}

} // namespace TD::platform
