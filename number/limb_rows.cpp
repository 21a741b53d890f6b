// The row kernels, compiled at -O3 so that GCC vectorises them, and cloned
// for AVX2 where the processor has it.
#include "limb_rows.h"

// Both factors are 32-bit, so that each product is one widening multiply.
__attribute__((target_clones("avx2", "default"))) void lf_add_row(std::uint64_t* columns,
                                                                 const std::int32_t* row, int n,
                                                                 std::uint32_t m)
{
    const auto* r = reinterpret_cast<const std::uint32_t*>(row);
    for (int j = 0; j < n; ++j)
        columns[j] += std::uint64_t{r[j]} * m;
}

__attribute__((target_clones("avx2", "default"))) void lf_subtract_row(std::uint64_t* columns,
                                                                      const std::int32_t* row, int n,
                                                                      std::uint32_t m)
{
    const auto* r = reinterpret_cast<const std::uint32_t*>(row);
    for (int j = 0; j < n; ++j)
        columns[j] -= std::uint64_t{r[j]} * m;
}
