// The pieces that the binary splittings of series share (B. Haible and T.
// Papanikolaou, "Fast multiprecision evaluation of series of rational
// numbers", 1998): the products P and Q and the sum T of a range of terms,
// their join, and machine integers as lfloat values for the short ranges.
#pragma once

#include <cstdint>

#include "number/lfloat.h"

struct range_sum {
    lfloat p, q, t;
};

// The range [l, r) from [l, m) and [m, r): P = P1 P2, Q = Q1 Q2,
// T = T1 Q2 + P1 T2. Without with_p, P is left zero, as a range that ends the
// series needs none.
inline range_sum joined(const range_sum& left, const range_sum& right, bool with_p = true) {
    return {with_p ? left.p * right.p : lfloat(), left.q * right.q,
            left.t * right.q + left.p * right.t};
}

__extension__ using splitting_u128 = unsigned __int128;

// sign n exactly, for n < 2^126 (five limbs at most): the short ranges summed
// in 128-bit integers.
inline lfloat wide_integer(int sign, splitting_u128 n) {
    constexpr auto base = static_cast<splitting_u128>(LF_BASE);
    std::int32_t limbs[5];
    int count = 0;
    for (splitting_u128 rest = n; rest != 0; rest /= base) ++count;
    for (int k = count - 1; k >= 0; --k, n /= base) limbs[k] = static_cast<std::int32_t>(n % base);
    return lf_from_limbs(sign, count, limbs, count);
}

// plus - minus exactly, for both below 2^126.
inline lfloat wide_difference(splitting_u128 plus, splitting_u128 minus) {
    return plus >= minus ? wide_integer(1, plus - minus) : wide_integer(-1, minus - plus);
}

// n exactly, as a machine integer.
inline lfloat integer(std::int64_t n) {
    const std::uint64_t size =
        n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    return lf_from_integer(n < 0 ? -1 : 1, size);
}
