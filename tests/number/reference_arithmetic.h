// The first, plain forms of multiplication and division, built on the limb
// kernels alone: the reference the fast ones must match limb for limb. The
// two kernels that only the plain division uses live here with it.
#pragma once

#include <algorithm>
#include <vector>

#include "number/lfloat.h"

// The base in 64 bits, so that limb products do not overflow.
constexpr std::int64_t BASE = LF_BASE;

// p[0 .. n) -= q[0 .. n) * m for 0 <= m < BASE; returns the borrow out of
// p[0].
inline std::int32_t lf_submul_1(std::int32_t* p, const std::int32_t* q, int n, std::int32_t m) {
    if (m == 0) return 0;
    std::int64_t c = 0;
    for (int j = n - 1; j >= 0; --j) {
        const std::int64_t x = std::int64_t{q[j]} * m + c;
        const std::int64_t h = x / BASE;
        const std::int64_t t = (h + 1) * BASE - x + p[j];   // 1 .. 2*BASE-1
        p[j] = static_cast<std::int32_t>(t % BASE);
        c = h - t / BASE + 1;
    }
    return static_cast<std::int32_t>(c);
}

// One step of Knuth's Algorithm D (TAOCP vol. 2, 4.3.1): the quotient limb
// of u[0 .. n] by the normalised divisor v[0 .. n), leaving the remainder in
// u[0 .. n] (u[0] then 0).
inline std::int32_t lf_div_step(std::int32_t* u, const std::int32_t* v, int n) {
    const std::int64_t t = u[0] * BASE + u[1];
    if (n == 1) {
        const std::int64_t q = t / v[0];
        const std::int64_t rest = t - q * v[0];
        u[0] = static_cast<std::int32_t>(rest / BASE);
        u[1] = static_cast<std::int32_t>(rest % BASE);
        return static_cast<std::int32_t>(q);
    }
    std::int64_t q = u[0] == v[0] ? BASE - 1 : t / v[0];
    while (q * v[1] > (t - q * v[0]) * BASE + u[2]) --q;
    if (q != 0) u[0] -= lf_submul_1(u + 1, v, n, static_cast<std::int32_t>(q));
    if (u[0] == 0) return static_cast<std::int32_t>(q);
    // The estimate was one too large: add the divisor back.
    --q;
    u[0] += lf_add_n(u + 1, v, n);
    return static_cast<std::int32_t>(q);
}

// Schoolbook product, one row of lf_mul_1 per limb of b.
inline lfloat reference_mul(const lfloat& a, const lfloat& b) {
    lfloat r;
    if (a.is_zero() || b.is_zero()) return r;
    const int na = a.length();
    const int nb = b.length();
    std::vector<std::int32_t> product(na + nb, 0);
    for (int i = nb - 1; i >= 0; --i)
        product[i] += lf_mul_1(product.data() + i + 1, a.limbs(), na, b.limbs()[i]);
    r.lf_normalize(a.sign() * b.sign(), std::int64_t{a.exp()} + b.exp(), product.data(), na + nb);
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
    const auto f = static_cast<std::int32_t>(LF_BASE / (b.limbs()[0] + std::int64_t{1}));
    window[0] = lf_mul_1(window.data() + 1, a.limbs(), std::min(a.length(), m + keep + 1), f);
    lf_mul_1(divisor.data(), b.limbs(), m, f);
    for (int i = 0; i <= keep + 1; ++i)
        quotient[i] = lf_div_step(window.data() + i, divisor.data(), m);
    r.lf_normalize(a.sign() * b.sign(), std::int64_t{a.exp()} - b.exp() + 1, quotient.data(),
                   keep + 2);
    return r;
}
