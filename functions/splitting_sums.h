// The pieces that the binary splittings of series share (B. Haible and T.
// Papanikolaou, "Fast multiprecision evaluation of series of rational
// numbers", 1998): the products P and Q and the sum T of a range of terms,
// their join, and machine integers as lfloat values for the short ranges.
#pragma once

#include <cstdint>

#include "number/lfloat.h"

__extension__ typedef __int128 int128;
__extension__ typedef unsigned __int128 uint128;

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

// n exactly, for |n| < 2^127.
inline lfloat integer(int128 n) {
    if (n == 0) return lfloat();
    auto size = static_cast<uint128>(n < 0 ? -n : n);
    std::int32_t limbs[5];   // 2^127 < 10^45, filled from the last
    int first = 5;
    // Wide divisions only while the rest needs more than 64 bits.
    for (; size >> 64 != 0; size /= LF_BASE)
        limbs[--first] = static_cast<std::int32_t>(size % LF_BASE);
    for (auto narrow = static_cast<std::uint64_t>(size); narrow != 0; narrow /= LF_BASE)
        limbs[--first] = static_cast<std::int32_t>(narrow % LF_BASE);
    const int count = 5 - first;
    return lf_from_limbs(n < 0 ? -1 : 1, count, limbs + first, count);
}
