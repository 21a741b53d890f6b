// The first, plain forms of multiplication and division, built on the limb
// kernels alone: the reference the fast ones must match limb for limb.
#pragma once

#include <algorithm>
#include <vector>

#include "lfloat.h"

// Schoolbook product, one row of lf_mul_1 per limb of b.
inline lfloat reference_mul(const lfloat& a, const lfloat& b) {
    lfloat r;
    if (a.is_zero() || b.is_zero()) return r;
    const int na = a.length();
    const int nb = b.length();
    std::vector<std::int32_t> product(na + nb, 0);
    for (int i = nb - 1; i >= 0; --i)
        product[i] += lf_mul_1(product.data() + i + 1, a.limbs, na, b.limbs[i]);
    r.lf_normalize(a.sign() * b.sign(), std::int64_t{a.exp} + b.exp, product.data(), na + nb);
    return r;
}

// Knuth's Algorithm D, one lf_div_step per quotient limb, on the dividend cut
// to |b| + lf_prec_limbs + 1 limbs.
inline lfloat reference_div(const lfloat& a, const lfloat& b) {
    lfloat r;
    if (a.is_zero()) return r;
    const int keep = lf_prec_limbs;
    const int m = b.length();
    std::vector<std::int32_t> quotient(keep + 2, 0);
    std::vector<std::int32_t> window(keep + m + 2, 0);
    std::vector<std::int32_t> divisor(m, 0);
    const auto f = static_cast<std::int32_t>(LF_BASE / (b.limbs[0] + std::int64_t{1}));
    window[0] = lf_mul_1(window.data() + 1, a.limbs, std::min(a.length(), m + keep + 1), f);
    lf_mul_1(divisor.data(), b.limbs, m, f);
    for (int i = 0; i <= keep + 1; ++i) quotient[i] = lf_div_step(window.data() + i, divisor.data(), m);
    r.lf_normalize(a.sign() * b.sign(), std::int64_t{a.exp} - b.exp + 1, quotient.data(), keep + 2);
    return r;
}
