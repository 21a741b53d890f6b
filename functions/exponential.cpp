// The exponential and the logarithms: EXP, LOG, LOG10, LOG2.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "functions/exponential.h"
#include "functions/functions.h"
#include "functions/long_logs.h"
#include "functions/working_precision.h"

namespace {

lfloat integer_value(long long n) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", n);
    return lfloat(text);
}

// x / (from * (from + 1) * ... * to), dividing by as many factors at once as
// fit below the base.
lfloat divided_by_product(lfloat x, std::uint32_t from, std::uint32_t to) {
    std::uint64_t product = 1;
    for (std::uint32_t q = from; q <= to; ++q) {
        if (product * q >= static_cast<std::uint64_t>(LF_BASE)) {
            x = lf_div_small(x, static_cast<std::uint32_t>(product));
            product = 1;
        }
        product *= q;
    }
    return product == 1 ? x : lf_div_small(x, static_cast<std::uint32_t>(product));
}

// log10 (n + 1)!, kept as far as it has been needed.
double log10_factorial_of_next(int n) {
    static std::vector<double> table{0.0};
    while (static_cast<int>(table.size()) <= n)
        table.push_back(table.back() + std::log10(table.size() + 1.0));
    return table[n];
}

// The smallest n with |a|^n / (n + 1)! below 10^-digits, for log10 |a| = lg.
int terms_needed(double lg, double digits) {
    int n = 1;
    while (n * lg - log10_factorial_of_next(n) > -digits) ++n;
    return n;
}

// (e^a - 1) / a = sum of a^i / (i + 1)! for i < n, by rectangular splitting
// (M. S. Paterson and L. J. Stockmeyer, SIAM J. Comput. 2, 1973; D. M. Smith,
// "Efficient multiple-precision evaluation of elementary functions", Math.
// Comp. 52, 1989): blocks of m terms share the powers a^1 .. a^m, so that the
// n terms cost about 2 sqrt(n) full products; the factorials enter as
// divisions by small integers. Block j weighs about |a|^(jm) / (jm + 1)!
// (lg = log10 |a|), and is summed with only the limbs that weight leaves.
lfloat expm1_quotient_series(const lfloat& a, double lg, int n) {
    const int m = std::max(1, static_cast<int>(std::ceil(std::sqrt(n))));
    const int blocks = (n + m - 1) / m;
    std::vector<lfloat> power(m + 1);
    power[0] = lf_one;
    power[1] = a;
    for (int i = 2; i <= m; ++i)
        power[i] = i % 2 == 0 ? power[i / 2] * power[i / 2] : power[i - 1] * a;
    const int limbs = lf_prec_limbs;
    lfloat sum;
    for (int j = blocks - 1; j >= 0; --j) {
        const double weight = j * m * lg - log10_factorial_of_next(j * m);
        precision_in_limbs precision(limbs - static_cast<int>(-weight / 9));
        // The block sum of a^b (jm + 1)! / (jm + b + 1)! for b < m, by
        // Horner's rule from its last term.
        const auto base = static_cast<std::uint32_t>(j * m);
        lfloat block = lf_rounded(power[m - 1]);
        for (int b = m - 1; b >= 1; --b) block = lf_div_small(block, base + b + 1) + power[b - 1];
        if (j == blocks - 1)
            sum = block;
        else
            sum = block + divided_by_product(sum * lf_rounded(power[m]), base + 2, base + m + 1);
    }
    return sum;
}

// e^t - 1 for |t| <= 0.35: the series of t / 2^s, then s doublings
// u -> u (u + 2), which keep the relative error of a small u. The number of
// halvings minimises the full products (s, plus about 2 sqrt(n) for n terms)
// counting a division by a small integer as a fraction of one.
lfloat expm1_small(const lfloat& t) {
    if (t.is_zero()) return t;   // the reduction can leave exactly 0 (EXP(ln 2))
    const double digits = 9.0 * lf_prec_limbs + 2;
    const double lg = lf_log10_estimate(t);
    const double small_cost = std::min(1.0, 4.0 / lf_prec_limbs);
    int best_s = 0;
    double best_cost = 1e300;
    const int most_halvings = std::min(40, static_cast<int>(digits / 10));
    for (int s = 0; s <= most_halvings; ++s) {
        const int n = terms_needed(lg - 0.30103 * s, digits);
        const double cost = s + 2 * std::sqrt(n) + 2 * n * small_cost;
        if (cost < best_cost) {
            best_cost = cost;
            best_s = s;
        }
    }
    lfloat a = lf_rounded(t);
    for (int s = best_s; s > 0; s -= 20) a = lf_div_small(a, 1u << std::min(s, 20));
    const int n = terms_needed(lg - 0.30103 * best_s, digits);
    lfloat u = expm1_quotient_series(a, lg - 0.30103 * best_s, n) * a;
    for (int s = 0; s < best_s; ++s) u = u * (u + lf_two);
    return u;
}

// Beyond |x| = 5 * 10^10, e^x lies outside the 32-bit limb exponent (from
// about 4.45 * 10^10 on): above the largest number, or below the smallest.
void check_exp_range(const lfloat& x) {
    static const lfloat limit("5e10");
    const lfloat size_of_x = lf_abs(x);
    if (lf_compare(&size_of_x, &limit) > 0)
        lf_raise(x.sign() > 0 ? lf_errors::overflow : lf_errors::underflow);
}

}   // namespace

lfloat expm1_unrounded(const lfloat& x) {
    if (x.is_zero()) return lfloat();
    if (std::fabs(lf_double_estimate(x)) <= 0.35) return expm1_small(x);
    return exp_unrounded(x) - lf_one;
}

// e^x = 10^(9 j) 2^k e^t with t = x - 9 j ln 10 - k ln 2 in [-0.35, 0.35]: the
// power of the base is a shift of the exponent and 2^k, |k| <= 15, one
// multiplication or division by a small integer.
lfloat exp_unrounded(const lfloat& x) {
    check_exp_range(x);
    if (x.is_zero()) return lf_one;
    const double estimate = lf_double_estimate(x);
    if (std::fabs(estimate) <= 0.35) return lf_one + expm1_small(x);
    const double ln10 = std::log(10.0), ln2 = std::log(2.0);
    const auto j = static_cast<long long>(std::llround(estimate / (9 * ln10)));
    const auto k = static_cast<int>(std::llround((estimate - 9.0 * ln10 * j) / ln2));
    lfloat t;
    {
        // 9 j ln 10 has up to 11 digits before the point: two more limbs keep
        // the working precision's digits of its fraction.
        guard_precision guard(j != 0 ? 2 : 0);
        t = x;
        if (j != 0) t = t - integer_value(9 * j) * kept_ln10();
        const lfloat k_ln2 = lf_mul_small(kept_ln2(), static_cast<std::uint32_t>(std::abs(k)));
        if (k != 0) t = k > 0 ? t - k_ln2 : t + k_ln2;
    }
    lfloat e = lf_one + expm1_small(t);
    e = k >= 0 ? lf_mul_small(e, 1u << k) : lf_div_small(e, 1u << -k);
    return lf_scaled(e, j);
}

namespace {

// ln m for m = 1 + d > 0, m != 1, by Newton's iteration on the exponential
// with cubic convergence: z = m e^-y - 1, y <- y + z - z^2 / 2 (the series
// of ln(1 + z) to its second term). Each step works at about three times the
// limbs of the one before, so the last, at the full precision, costs most.
// Near 1 (|d| < 0.5) z is formed as d + w + d w with w = e^-y - 1 from
// expm1, so that it keeps the relative precision of a small y.
lfloat log_by_newton(const lfloat& m, const lfloat& d) {
    const double d_estimate = lf_double_estimate(d);
    const bool near_one = std::fabs(d_estimate) < 0.5;
    lfloat y;
    int known_limbs = 1;   // limbs of y already right
    if (!near_one)
        y = lf_from_double_estimate(std::log(lf_double_estimate(m)));
    else if (std::fabs(d_estimate) > 1e-300)
        y = lf_from_double_estimate(std::log1p(d_estimate));
    else {
        y = d;   // ln(1 + d) = d (1 - d / 2 + ...)
        known_limbs = static_cast<int>(std::min(-lf_log10_estimate(d) / 9, 1e9));
    }
    // A value near 1 holds only 9 (p - 1) + 1 digits in p limbs: each step
    // reaches p - 1 limbs, and the next may work at three times that.
    // The limbs fall to a third each step: 32 steps are more than any
    // precision needs.
    int steps[32];
    int count = 0;
    for (int limbs = lf_prec_limbs; limbs > std::max(known_limbs, 3); limbs = limbs / 3 + 2)
        steps[count++] = limbs;
    while (count > 0) {
        precision_in_limbs precision(steps[--count]);
        const lfloat yp = lf_rounded(y);
        lfloat z;
        if (near_one) {
            const lfloat dp = lf_rounded(d);
            const lfloat w = expm1_unrounded(negated(yp));
            z = dp + w + dp * w;
        } else {
            z = lf_rounded(m) * exp_unrounded(negated(yp)) - lf_one;
        }
        y = yp + (z - lf_div_small(z * z, 2));
    }
    return y;
}

}   // namespace

// ln x = ln m + 9 e ln 10 for x = m 10^(9 e). Arguments between 10^-9 and
// 10^9 keep e = 0, so that no ln 10 cancels against ln m near 1.
lfloat log_unrounded(const lfloat& x) {
    const long long e = x.exp() == 0 || x.exp() == 1 ? 0 : x.exp();
    const lfloat m = lf_scaled(x, -e);
    lfloat d;
    {
        guard_precision guard(1);   // m - 1 exactly
        d = m - lf_one;
    }
    lfloat y = log_by_newton(m, d);
    if (e == 0) return y;
    guard_precision guard(2);   // 9 e ln 10 has up to 11 digits before the point
    return y + integer_value(9 * e) * kept_ln10();
}

lfloat lf_log(const lfloat& x) {
    if (x.sign() <= 0) lf_raise(lf_errors::log_domain);
    if (lf_compare(&x, &lf_one) == 0) return lf_zero;
    return correctly_rounded([&] { return log_unrounded(x); });
}

lfloat lf_log10(const lfloat& x) {
    if (x.sign() <= 0) lf_raise(lf_errors::log10_domain);
    if (lf_compare(&x, &lf_one) == 0) return lf_zero;
    return correctly_rounded([&] { return log_unrounded(x) / kept_ln10(); });
}

lfloat lf_log2(const lfloat& x) {
    if (x.sign() <= 0) lf_raise(lf_errors::log2_domain);
    if (lf_compare(&x, &lf_one) == 0) return lf_zero;
    return correctly_rounded([&] { return log_unrounded(x) / kept_ln2(); });
}

lfloat lf_exp(const lfloat& x) {
    return correctly_rounded([&] { return exp_unrounded(x); });
}
