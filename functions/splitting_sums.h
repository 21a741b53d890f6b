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

// n exactly, as a machine integer.
inline lfloat integer(std::int64_t n) {
    const std::uint64_t size =
        n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    return lf_from_integer(n < 0 ? -1 : 1, size);
}
