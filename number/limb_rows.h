// Row kernels of the products and quotients (inside number/ only): rows of
// limbs times one limb each, added to or subtracted from 64-bit columns
// without carrying, so that the loop is a plain multiply-add of 32-bit
// factors into 64-bit sums.
#pragma once

#include <cstdint>

// Built for AVX2 as well, where GCC on x86-64 can pick the clone at load time
// (see limb_rows.cpp). Not under AddressSanitizer or ThreadSanitizer: their
// start-up does not expect the clones' resolvers, which the loader runs
// before it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define LF_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LF_VECTOR_CLONES
#endif

// The rows lf_add_rows takes at once: each column gains this many products.
constexpr int LF_ROWS_PER_PASS = 9;

// columns[j] += row[j] * m for j < n.
void lf_add_row(std::uint64_t* columns, const std::int32_t* row, int n, std::uint32_t m);
// columns[j] -= row[j] * m for j < n, modulo 2^64.
void lf_subtract_row(std::uint64_t* columns, const std::int32_t* row, int n, std::uint32_t m);
// columns[k] += row[k - r] * m[r] summed over r < LF_ROWS_PER_PASS, for
// k < n: LF_ROWS_PER_PASS rows, each one column right of the one before, in
// one pass over the columns. row[-LF_ROWS_PER_PASS + 1 .. n) must be readable.
void lf_add_rows(std::uint64_t* columns, const std::uint32_t* row, int n, const std::uint32_t* m);
// Columns in two parts, high[k] * 2^32 + low[k]: for k < n, low[k] brought
// below 2^32 and the bits above moved into high[k].
void lf_split_columns(std::uint64_t* low, std::uint64_t* high, int n);
