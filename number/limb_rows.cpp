// The row kernels. Every product is of two 32-bit factors widened to 64
// bits, which GCC and Clang vectorise at -O3 (see number/CMakeLists.txt)
// into one pmuludq for every two lanes. With GCC on x86-64 each kernel is
// also built for AVX2 (vpmuludq, four lanes), and the dynamic loader picks
// the clone the processor can run (target_clones); elsewhere the loops run
// as the baseline instruction set vectorises them.
#include "number/limb_rows.h"

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

constexpr int R = LF_ROWS_PER_PASS;

const u32* unsigned_limbs(const std::int32_t* row) {
    return reinterpret_cast<const u32*>(row);
}

}   // namespace

LF_VECTOR_CLONES
void lf_add_row(u64* columns, const std::int32_t* row_limbs, int n, u32 m) {
    const u32* row = unsigned_limbs(row_limbs);
    for (int j = 0; j < n; ++j) columns[j] += u64{row[j]} * m;
}

LF_VECTOR_CLONES
void lf_subtract_row(u64* columns, const std::int32_t* row_limbs, int n, u32 m) {
    const u32* row = unsigned_limbs(row_limbs);
    for (int j = 0; j < n; ++j) columns[j] -= u64{row[j]} * m;
}

// The R products of a column are summed in a register and stored once: the
// inner loop is unrolled whole and the outer one vectorised over columns.
LF_VECTOR_CLONES
void lf_add_rows(u64* columns, const u32* row, int n, const u32* m) {
    for (int k = 0; k < n; ++k) {
        u64 sum = columns[k];
        for (int r = 0; r < R; ++r) sum += u64{row[k - r]} * m[r];
        columns[k] = sum;
    }
}

LF_VECTOR_CLONES
void lf_split_columns(u64* __restrict low, u64* __restrict high, int n) {
    for (int k = 0; k < n; ++k) {
        high[k] += low[k] >> 32;
        low[k] &= 0xffffffffu;
    }
}
