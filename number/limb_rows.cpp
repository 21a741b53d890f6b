// The row kernels. Every product is of two 32-bit factors, one widening
// multiply, but GCC vectorises the plain loops with full 64-bit lane
// multiplies (three vpmuludq and two shifts each). On x86-64 the kernels are
// therefore also written with AVX2 and AVX-512 intrinsics, where vpmuludq is
// the one multiply, and the processor picks one the first time; elsewhere,
// and on processors without AVX2, the plain loops run.
#include "number/limb_rows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TARVIX_X86_ROWS 1
#include <immintrin.h>

#include <cstdlib>
#include <string_view>
#endif

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

constexpr int R = LF_ROWS_PER_PASS;

const u32* unsigned_limbs(const std::int32_t* row) {
    return reinterpret_cast<const u32*>(row);
}

template <bool Subtract>
void row_plain(u64* columns, const u32* row, int n, u32 m) {
    for (int j = 0; j < n; ++j) {
        const u64 product = u64{row[j]} * m;
        columns[j] = Subtract ? columns[j] - product : columns[j] + product;
    }
}

void rows_plain(u64* columns, const u32* row, int n, const u32* m) {
    for (int k = 0; k < n; ++k) {
        u64 sum = columns[k];
        for (int r = 0; r < R; ++r) sum += u64{row[k - r]} * m[r];
        columns[k] = sum;
    }
}

#ifdef TARVIX_X86_ROWS

// GCC 12 takes the undefined vector inside the AVX-512 intrinsics for an
// uninitialised variable (its bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Four limbs, zero-extended to four 64-bit lanes.
__attribute__((target("avx2"))) __m256i load4(const u32* p) {
    return _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Eight limbs, zero-extended to eight 64-bit lanes.
__attribute__((target("avx512f"))) __m512i load8(const u32* p) {
    return _mm512_cvtepu32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}

template <bool Subtract>
__attribute__((target("avx2"))) void row_avx2(u64* columns, const u32* row, int n, u32 m) {
    const __m256i factor = _mm256_set1_epi64x(m);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        auto* c = reinterpret_cast<__m256i*>(columns + j);
        const __m256i product = _mm256_mul_epu32(load4(row + j), factor);
        const __m256i old = _mm256_loadu_si256(c);
        _mm256_storeu_si256(
            c, Subtract ? _mm256_sub_epi64(old, product) : _mm256_add_epi64(old, product));
    }
    row_plain<Subtract>(columns + j, row + j, n - j, m);
}

template <bool Subtract>
__attribute__((target("avx512f"))) void row_avx512(u64* columns, const u32* row, int n, u32 m) {
    const __m512i factor = _mm512_set1_epi64(m);
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m512i product = _mm512_mul_epu32(load8(row + j), factor);
        const __m512i old = _mm512_loadu_si512(columns + j);
        _mm512_storeu_si512(columns + j, Subtract ? _mm512_sub_epi64(old, product)
                                                  : _mm512_add_epi64(old, product));
    }
    row_avx2<Subtract>(columns + j, row + j, n - j, m);
}

__attribute__((target("avx2"))) void rows_avx2(u64* columns, const u32* row, int n, const u32* m) {
    __m256i factor[R];
    for (int r = 0; r < R; ++r) factor[r] = _mm256_set1_epi64x(m[r]);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        auto* c = reinterpret_cast<__m256i*>(columns + k);
        __m256i sum = _mm256_loadu_si256(c);
        for (int r = 0; r < R; ++r)
            sum = _mm256_add_epi64(sum, _mm256_mul_epu32(load4(row + k - r), factor[r]));
        _mm256_storeu_si256(c, sum);
    }
    rows_plain(columns + k, row + k, n - k, m);
}

__attribute__((target("avx512f"))) void rows_avx512(u64* columns, const u32* row, int n,
                                                    const u32* m) {
    __m512i factor[R];
    for (int r = 0; r < R; ++r) factor[r] = _mm512_set1_epi64(m[r]);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        __m512i sum = _mm512_loadu_si512(columns + k);
        for (int r = 0; r < R; ++r)
            sum = _mm512_add_epi64(sum, _mm512_mul_epu32(load8(row + k - r), factor[r]));
        _mm512_storeu_si512(columns + k, sum);
    }
    rows_avx2(columns + k, row + k, n - k, m);
}

enum class isa {
    plain,
    avx2,
    avx512
};

// The widest the processor has, or a narrower one named by
// TARVIX_ROW_KERNELS ("avx2" or "plain"), so that the tests reach them all.
isa best_isa() {
    static const isa chosen = [] {
        __builtin_cpu_init();
        isa widest = isa::plain;
        if (__builtin_cpu_supports("avx512f"))
            widest = isa::avx512;
        else if (__builtin_cpu_supports("avx2"))
            widest = isa::avx2;
        const char* named = std::getenv("TARVIX_ROW_KERNELS");
        if (named == nullptr) return widest;
        const std::string_view name = named;
        if (name == "plain") return isa::plain;
        if (name == "avx2" && widest == isa::avx512) return isa::avx2;
        return widest;
    }();
    return chosen;
}

template <bool Subtract>
void row(u64* columns, const u32* limbs, int n, u32 m) {
    switch (best_isa()) {
    case isa::avx512:
        return row_avx512<Subtract>(columns, limbs, n, m);
    case isa::avx2:
        return row_avx2<Subtract>(columns, limbs, n, m);
    case isa::plain:
        return row_plain<Subtract>(columns, limbs, n, m);
    }
}

void rows(u64* columns, const u32* limbs, int n, const u32* m) {
    switch (best_isa()) {
    case isa::avx512:
        return rows_avx512(columns, limbs, n, m);
    case isa::avx2:
        return rows_avx2(columns, limbs, n, m);
    case isa::plain:
        return rows_plain(columns, limbs, n, m);
    }
}

#else

template <bool Subtract>
void row(u64* columns, const u32* limbs, int n, u32 m) {
    row_plain<Subtract>(columns, limbs, n, m);
}

void rows(u64* columns, const u32* limbs, int n, const u32* m) {
    rows_plain(columns, limbs, n, m);
}

#endif

}   // namespace

void lf_add_row(u64* columns, const std::int32_t* row_limbs, int n, u32 m) {
    row<false>(columns, unsigned_limbs(row_limbs), n, m);
}

void lf_subtract_row(u64* columns, const std::int32_t* row_limbs, int n, u32 m) {
    row<true>(columns, unsigned_limbs(row_limbs), n, m);
}

void lf_add_rows(u64* columns, const u32* row_limbs, int n, const u32* m) {
    rows(columns, row_limbs, n, m);
}
