// The row kernels, compiled at -O3 so that GCC vectorises them, and cloned
// for AVX2 where the processor has it. Clang's sanitizer and fuzzing builds
// cannot link the ifunc that the clones need, so they get the plain loop.
#include "number/limb_rows.h"

#if defined(__GNUC__) && !defined(__clang__)
#define TARVIX_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TARVIX_ROW_CLONES
#endif

// Both factors are 32-bit, so that each product is one widening multiply.
TARVIX_ROW_CLONES void lf_add_row(std::uint64_t* columns, const std::int32_t* row, int n,
                                  std::uint32_t m) {
    const auto* r = reinterpret_cast<const std::uint32_t*>(row);
    for (int j = 0; j < n; ++j) columns[j] += std::uint64_t{r[j]} * m;
}

TARVIX_ROW_CLONES void lf_subtract_row(std::uint64_t* columns, const std::int32_t* row, int n,
                                       std::uint32_t m) {
    const auto* r = reinterpret_cast<const std::uint32_t*>(row);
    for (int j = 0; j < n; ++j) columns[j] -= std::uint64_t{r[j]} * m;
}
