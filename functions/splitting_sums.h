// The pieces that the binary splittings of series share (B. Haible and T.
// Papanikolaou, "Fast multiprecision evaluation of series of rational
// numbers", 1998): the products P and Q and the sum T of a range of terms,
// their join, and machine integers as lfloat values for the short ranges.
#pragma once

#include <bit>
#include <cstdint>

#include "number/lfloat.h"

struct range_sum {
    lfloat p, q, t;
};

// The range [l, r) from [l, m) and [m, r): P = P1 P2, Q = Q1 Q2,
// T = T1 Q2 + P1 T2. Without with_p, P is left zero, as a range that ends the
// series needs none.
// A P of +-1 (the series of sin 1 and cos 1) multiplies nothing.
inline range_sum joined(const range_sum& left, const range_sum& right, bool with_p = true) {
    const lfloat& p = left.p;
    if (p.length() == 1 && p.exp() == 1 && p.limbs()[0] == 1) {
        lfloat p_t = right.t, p_p = with_p ? right.p : lfloat();
        if (p.sign() < 0) {
            p_t.lf_negate();
            p_p.lf_negate();
        }
        return {p_p, left.q * right.q, left.t * right.q + p_t};
    }
    return {with_p ? p * right.p : lfloat(), left.q * right.q, left.t * right.q + p * right.t};
}

__extension__ using splitting_u128 = unsigned __int128;

// Whether a b < 2^bits, judged by the lengths of a and b: no 128-bit
// division, which is a library call, and at most one bit lost.
inline bool product_below(splitting_u128 a, splitting_u128 b, int bits) {
    const auto length = [](splitting_u128 n) {
        const auto high = static_cast<std::uint64_t>(n >> 64);
        return static_cast<int>(high != 0 ? 64 + std::bit_width(high)
                                          : std::bit_width(static_cast<std::uint64_t>(n)));
    };
    return length(a) + length(b) <= bits;
}

// sign n exactly, for n < 2^126 (five limbs at most): the short ranges summed
// in 128-bit integers. Long division of n's four 32-bit pieces by the base,
// in 64 bits, gives a limb a pass: no 128-bit division, which is a slow
// library call.
inline lfloat wide_integer(int sign, splitting_u128 n) {
    std::uint32_t pieces[4];   // most significant first
    for (int k = 0; k < 4; ++k) pieces[k] = static_cast<std::uint32_t>(n >> (96 - 32 * k));
    std::int32_t limbs[5];
    for (int k = 4; k >= 0; --k) {
        std::uint64_t rest = 0;
        for (std::uint32_t& piece : pieces) {
            const std::uint64_t part = rest << 32 | piece;
            piece = static_cast<std::uint32_t>(part / LF_BASE);
            rest = part % LF_BASE;
        }
        limbs[k] = static_cast<std::int32_t>(rest);
    }
    // Leading zero limbs are dropped by lf_from_limbs.
    return lf_from_limbs(sign, 5, limbs, 5);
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
