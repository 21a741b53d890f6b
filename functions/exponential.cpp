// The exponential and the logarithms: EXP, LOG, LOG10, LOG2.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "functions/exponential.h"
#include "functions/fixed_exponential.h"
#include "functions/functions.h"
#include "functions/long_logs.h"
#include "functions/operation_costs.h"
#include "functions/ratio_series.h"
#include "functions/short_kernels.h"
#include "functions/short_precision.h"
#include "functions/working_precision.h"

namespace {

lfloat integer_value(long long n) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", n);
    return lfloat(text);
}

// e^t for |t| <= 0.35 by Brent's method ("The complexity of
// multiple-precision arithmetic", 1976): the series on a = t / 2^s, then s
// doublings. The number of halvings balances the doublings, a full product
// each, against the terms they save. Up to 2000 digits this beats Brent's
// bit-burst splitting (as MPFR's mpfr_exp_3, which MPFR itself uses only
// from about 6000 digits): its first piece alone, e^0.3333 by binary
// splitting, costs 60% of e^(1/3) here, and a full-length t takes nine.
int halvings_for(double lg, double doubling_cost) {
    return cheapest_reduction(lg, std::log10(2.0), 1, doubling_cost);
}

// e^a - 1 for a = t / 2^s, from the series of (e^a - 1) / a =
// 1 + a / 2 + a^2 / (2 3) + ...
lfloat expm1_of_halved(const lfloat& t, int s, double lg, double digits) {
    lfloat a = lf_rounded(t);
    for (int left = s; left > 0; left -= 29) a = lf_div_small(a, 1u << std::min(left, 29));
    std::vector<std::uint32_t> divisors(series_terms(lg - 0.30103 * s, digits, 1));
    for (std::size_t i = 0; i < divisors.size(); ++i)
        divisors[i] = static_cast<std::uint32_t>(i + 2);
    return ratio_series(a, divisors) * a;
}

// e^x (minus_one: (e^x - 1) / x) for a short x = a / b with 0 < x <= 2, by
// binary splitting of the series on x itself, whose terms are all positive;
// false when x is longer, larger or its a and b too large for it.
bool short_exponential(const lfloat& x, bool minus_one, lfloat& value) {
    static const lfloat largest("2");
    short_fraction f;
    if (x.sign() <= 0 || lf_compare(&x, &largest) > 0 || !as_short_fraction(x, f) ||
        !worth_splitting(f))
        return false;
    const int terms = series_terms(lf_log10_estimate(x), 9.0 * lf_prec_limbs + 2, 1) + 1;
    if (f.b >= (std::uint64_t{1} << 31) / (terms + 2)) return false;   // b d_j < 2^31
    std::vector<std::uint32_t> divisors(terms);
    for (int i = 0; i < terms; ++i)
        divisors[i] = static_cast<std::uint32_t>(minus_one ? i + 2 : i + 1);
    value = ratio_series_of_fraction(f.a, f.b, divisors);
    return true;
}

// e^t - 1 for |t| <= 0.35: the doublings u -> u (u + 2) keep the relative
// error of a small u.
lfloat expm1_small(const lfloat& t) {
    if (t.is_zero()) return t;   // the reduction can leave exactly 0 (EXP(ln 2))
    if (lfloat quotient; short_exponential(t, true, quotient)) return quotient * t;
    const double digits = 9.0 * lf_prec_limbs + 2;
    const double lg = lf_log10_estimate(t);
    const int s = halvings_for(lg, product_cost(lf_prec_limbs) + sum_cost(lf_prec_limbs));
    lfloat u = expm1_of_halved(t, s, lg, digits);
    for (int i = 0; i < s; ++i) u = u * (u + lf_two);
    return u;
}

// e^t for |t| <= 0.35. From 32 limbs on the doublings square e^a, which
// costs less than a product there, but each doubles the relative error; a
// guard limb covers 25 of them. Below, the guard limb would cost more than
// the squares save.
lfloat exp_small(const lfloat& t) {
    if (t.is_zero()) return lf_one;
    if (lf_prec_limbs < 32) return lf_one + expm1_small(t);
    const double lg = lf_log10_estimate(t);
    const int s = halvings_for(lg, square_cost(lf_prec_limbs));
    guard_precision guard(s / 25 + 1);
    lfloat e = lf_one + expm1_of_halved(t, s, lg, 9.0 * lf_prec_limbs + 2);
    for (int i = 0; i < s; ++i) e = e * e;
    return e;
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

namespace {

// x - 9 j ln 10 - k ln 2. 9 j ln 10 has up to 11 digits before the point:
// two more limbs keep the working precision's digits of its fraction.
lfloat reduced_argument(const lfloat& x, long long j, int k) {
    guard_precision guard(j != 0 ? 2 : 0);
    lfloat t = x;
    if (j != 0) t = t - integer_value(9 * j) * kept_ln10();
    const lfloat k_ln2 = lf_mul_small(kept_ln2(), static_cast<std::uint32_t>(std::abs(k)));
    if (k != 0) t = k > 0 ? t - k_ln2 : t + k_ln2;
    return t;
}

// e^x = 10^(9 j) 2^k e^t as below, but with t in [0, ln 2) for the
// fixed-point kernel, whose sums need no signs; a working limb more keeps
// the digits that the kernel's leading limb, 1, leaves.
lfloat exp_in_fixed_limbs(const lfloat& x) {
    const double estimate = lf_double_estimate(x), ln10 = std::log(10.0), ln2 = std::log(2.0);
    const auto j = static_cast<long long>(std::llround(estimate / (9 * ln10)));
    auto k = static_cast<int>(std::floor((estimate - 9.0 * ln10 * j) / ln2));
    lfloat t = reduced_argument(x, j, k);
    // The estimate may put t a little outside [0, ln 2).
    static const lfloat largest("0.7");
    if (t.sign() < 0) t = reduced_argument(x, j, --k);
    if (lf_compare(&t, &largest) > 0) t = reduced_argument(x, j, ++k);
    lfloat e = lfloat_from(exp_in_fixed_point(t, lf_prec_limbs + 1), 0);
    e = k >= 0 ? lf_mul_small(e, 1u << k) : lf_div_small(e, 1u << -k);
    return lf_scaled(e, j);
}

}   // namespace

// e^x = 10^(9 j) 2^k e^t with t = x - 9 j ln 10 - k ln 2 in [-0.35, 0.35]: the
// power of the base is a shift of the exponent and 2^k, |k| <= 15, one
// multiplication or division by a small integer.
lfloat exp_unrounded(const lfloat& x) {
    check_exp_range(x);
    if (x.is_zero()) return lf_one;
    // e^-x = 1 / e^x for a short x, whose series would cancel. At 100
    // digits the splitting on 0.5, 1.1 or 2 costs about as much as the
    // fixed-point kernel (within 5% either way), which takes the rest.
    if (lfloat e; short_exponential(lf_abs(x), false, e)) return x.sign() > 0 ? e : lf_one / e;
    if (lf_prec_limbs + 1 <= FIXED_LIMBS) return exp_in_fixed_limbs(x);
    const double estimate = lf_double_estimate(x);
    if (std::fabs(estimate) <= 0.35) return exp_small(x);
    const double ln10 = std::log(10.0), ln2 = std::log(2.0);
    const auto j = static_cast<long long>(std::llround(estimate / (9 * ln10)));
    const auto k = static_cast<int>(std::llround((estimate - 9.0 * ln10 * j) / ln2));
    lfloat e = exp_small(reduced_argument(x, j, k));
    e = k >= 0 ? lf_mul_small(e, 1u << k) : lf_div_small(e, 1u << -k);
    return lf_scaled(e, j);
}

namespace {

// ln(1 + z) for a small z, at the precision in force relative to a value
// of size 10^lg_scale that it is added to: z - z^2 / 2 + ... +- z^(n-1) /
// (n - 1), the first n - 1 terms, by Horner's rule, s_j = 1 / j - z s_(j+1)
// and ln(1 + z) = z s_1. s_j weighs z^j: it needs fewer limbs than the
// value by j times the limbs that z lies below it.
lfloat log1p_series(const lfloat& z, int n, double lg_scale) {
    if (n <= 2 || z.is_zero()) return z;
    const int limbs = lf_prec_limbs;
    const double drop = std::max(0.0, (lg_scale - lf_log10_estimate(z)) / 9);
    lfloat s;
    for (int j = n - 1; j >= 1; --j) {
        const double fewer = std::min(j * drop, double(limbs));
        precision_in_limbs precision(limbs - static_cast<int>(fewer) + 1);
        const lfloat inverse =
            j == 1 ? lf_one : lf_div_small(lf_one, static_cast<std::uint32_t>(j));
        s = j == n - 1 ? inverse : inverse - lf_rounded(z) * lf_rounded(s);
    }
    return z * s;
}

// A step of log_by_newton: its limbs and the terms of ln(1 + z) it takes.
struct newton_step {
    int limbs = 0, order = 0;
};

// ln m for m = 1 + d > 0, m != 1, by a Newton iteration of high order on the
// exponential (Brent & Zimmermann, "Modern Computer Arithmetic", 4.2):
// z = m e^-y - 1, y <- y + ln(1 + z) with the series of ln(1 + z) to its
// term z^(n-1), which multiplies the right digits of y by n. A step at p
// limbs starts from p / 8, whose exponential costs little beside the last;
// the first takes as many terms as it needs from the 14 digits of the
// double's logarithm: one step in all up to 13 limbs, two up to 96. The
// arithmetic-geometric mean (as MPFR's mpfr_log; Brent & Zimmermann, 4.8)
// takes about twice as long at 1000 and 2000 digits: its 19 to 21 steps each
// need a square root, which costs four products here.
// Near 1 (|d| < 0.5) z is formed as d + w + d w with w = e^-y - 1 from
// expm1, so that it keeps the relative precision of a small y.
lfloat log_by_newton(const lfloat& m, const lfloat& d) {
    const double d_estimate = lf_double_estimate(d);
    const bool near_one = std::fabs(d_estimate) < 0.5;
    lfloat y;
    // The double's logarithm errs by about 10^-15 of y (|y| > 0.28 away from
    // 1): 14 digits right.
    double known_digits = 14;
    if (!near_one)
        y = lf_from_double_estimate(std::log(lf_double_estimate(m)));
    else if (std::fabs(d_estimate) >= 1e-15)
        y = lf_from_double_estimate(std::log1p(d_estimate));
    else {
        y = d;   // ln(1 + d) = d (1 - d / 2 + ...)
        known_digits = std::min(-lf_log10_estimate(d) - 1, 1e10);
    }
    // A value near 1 holds only 9 (p - 1) + 1 digits in p limbs: a step at
    // q limbs reaches q - 1, and one of order 8 from there 8 (q - 1) limbs;
    // from the start it needs about 9 (q - 1) digits.
    // The limbs fall to an eighth each step: 32 steps are more than any
    // precision needs.
    // The step from the start may take up to 12 terms: four more products
    // at falling precisions cost less than a step at a few limbs before it,
    // whose exponential needs a series of its own.
    constexpr int order = 8, first_order = 12;
    newton_step steps[32];
    int count = 0;
    for (int limbs = lf_prec_limbs; 9.0 * (limbs - 1) + 2 > known_digits;
         limbs = (limbs + order - 1) / order + 1) {
        const int from_start = static_cast<int>(std::ceil((9.0 * (limbs - 1) + 2) / known_digits));
        if (from_start <= first_order) {
            steps[count++] = {limbs, std::max(2, from_start)};
            break;
        }
        steps[count++] = {limbs, order};
    }
    while (count > 0) {
        const newton_step step = steps[--count];
        precision_in_limbs precision(step.limbs);
        const lfloat yp = lf_rounded(y);
        lfloat z;
        if (near_one) {
            const lfloat dp = lf_rounded(d);
            const lfloat w = expm1_unrounded(negated(yp));
            z = dp + w + dp * w;
        } else {
            z = lf_rounded(m) * exp_unrounded(negated(yp)) - lf_one;
        }
        y = yp + log1p_series(z, step.order, lf_log10_estimate(yp));
    }
    return y;
}

// x = 2^i 5^j w, and z = (w - 1) / (w + 1) = u / v in lowest terms.
struct log_reduction {
    int twos = 0, fives = 0;
    std::int64_t u = 0;
    std::uint64_t v = 1;
};

// The reduction of x = a / b by 5^j that takes w = x / (2^i 5^j) into
// [0.75, 1.5), or false when its numbers would not stay below 2^62.
bool reduced_by(const short_fraction& f, int fives, log_reduction& r) {
    constexpr std::uint64_t room = std::uint64_t{1} << 62;
    std::uint64_t numerator = static_cast<std::uint64_t>(f.a), denominator = f.b;
    for (int k = 0; k < std::abs(fives); ++k) (fives > 0 ? denominator : numerator) *= 5;
    const int twos = static_cast<int>(std::floor(
        std::log2(static_cast<double>(numerator) / static_cast<double>(denominator) / 0.75)));
    std::uint64_t& doubled = twos >= 0 ? denominator : numerator;
    if (std::abs(twos) > 61 || doubled > (room >> std::abs(twos)) || numerator >= room / 2 ||
        denominator >= room / 2)
        return false;
    doubled <<= std::abs(twos);
    const auto u = static_cast<std::int64_t>(numerator) - static_cast<std::int64_t>(denominator);
    const std::uint64_t v = numerator + denominator;
    const std::uint64_t common = std::gcd(static_cast<std::uint64_t>(std::llabs(u)), v);
    r = {twos, fives, u / static_cast<std::int64_t>(common), v / common};
    return true;
}

// ln x for a short x = a / b > 0, x != 1, as 3 or 1.1: ln x = i ln 2 + j ln 5
// + ln w with w = x / (2^i 5^j) in [0.75, 1.5), ln w = 2 atanh z for
// z = (w - 1) / (w + 1) = u / v, and atanh z = z (1 + z^2 / 3 + z^4 / 5 + ...),
// whose terms fall by z^2 (2k + 1) / (2k + 3), summed by binary splitting.
// Of |j| <= 2 the one whose series costs least, about its terms times the
// digits each adds to the splitting's products, as 3 = 5^2 / 2^3 (24 / 25)
// with z = -1/49 where 3 = 2^2 (3 / 4) has z = -1/7. ln 5 = ln 10 - ln 2.
// False when x is longer or u and v too large for it.
bool short_logarithm(const lfloat& x, lfloat& value) {
    short_fraction f;
    if (!as_short_fraction(x, f) || !worth_splitting(f)) return false;
    const double digits = 9.0 * lf_prec_limbs + 2;
    constexpr std::uint64_t room = std::uint64_t{1} << 31;   // a c_k and b d_k below it
    log_reduction best;
    bool found = false;
    int best_terms = 0;
    double best_cost = 1e300;
    for (int fives = -2; fives <= 2; ++fives) {
        log_reduction r;
        if (!reduced_by(f, fives, r)) continue;
        if (r.u == 0) {   // x = 2^i 5^j
            best = r;
            found = true;
            break;
        }
        const auto size_of_u = static_cast<std::uint64_t>(std::llabs(r.u));
        const double lg = 2 * std::log10(static_cast<double>(size_of_u) / static_cast<double>(r.v));
        const int terms = static_cast<int>(digits / -lg) + 1;
        const std::uint64_t last = 2 * static_cast<std::uint64_t>(terms) + 3;
        if (r.v >= 46341 || r.v * r.v >= room / last || size_of_u * size_of_u >= room / last)
            continue;
        const double cost = terms * std::log10(static_cast<double>(r.v * r.v * last));
        if (cost < best_cost) {
            best_cost = cost;
            best = r;
            best_terms = terms;
            found = true;
        }
    }
    if (!found) return false;
    const auto multiple = [](const lfloat& log, int k) {
        lfloat r = lf_mul_small(log, static_cast<std::uint32_t>(std::abs(k)));
        if (k < 0) r.lf_negate();
        return r;
    };
    lfloat whole = multiple(kept_ln2(), best.twos);
    if (best.fives != 0) whole = whole + multiple(kept_ln10() - kept_ln2(), best.fives);
    if (best.u == 0) {
        value = whole;
        return true;
    }
    std::vector<std::uint32_t> divisors(best_terms), factors(best_terms);
    for (int k = 0; k < best_terms; ++k) {
        factors[k] = static_cast<std::uint32_t>(2 * k + 1);
        divisors[k] = static_cast<std::uint32_t>(2 * k + 3);
    }
    const auto size_of_u = static_cast<std::uint64_t>(std::llabs(best.u));
    const lfloat sum = ratio_series_of_fraction(static_cast<std::int64_t>(size_of_u * size_of_u),
                                                best.v * best.v, divisors, factors);
    lfloat ln_w = lf_div_small(lf_mul_small(sum, static_cast<std::uint32_t>(2 * size_of_u)),
                               static_cast<std::uint32_t>(best.v));
    if (best.u < 0) ln_w.lf_negate();
    value = whole + ln_w;
    return true;
}

}   // namespace

// ln x = ln m + 9 e ln 10 for x = m 10^(9 e). Arguments between 10^-9 and
// 10^9 keep e = 0, so that no ln 10 cancels against ln m near 1.
lfloat log_unrounded(const lfloat& x) {
    assert(x.sign() > 0 && lf_compare(&x, &lf_one) != 0);
    if (lfloat value; short_logarithm(x, value)) return value;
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
    // Near 1, the short path takes x - 1, exact there (with x between 0.1
    // and 10 and |x - 1| < 10^-5 it needs none of x's limbs more): the ball
    // of x itself would blur a small x - 1.
    if (const long long e = lf_leading_exponent(x);
        (e == 0 || e == -1) && x.length() <= lf_prec_limbs) {
        const lfloat u = x - lf_one;
        if (lf_leading_exponent(u) < -5)
            if (std::optional<lfloat> r = short_value(u, short_log1p)) return *r;
    }
    if (std::optional<lfloat> r = short_value(x, short_log)) return *r;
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
    if (std::optional<lfloat> r = short_value(x, short_exp)) return *r;
    return correctly_rounded([&] { return exp_unrounded(x); });
}

// The logarithms' slopes are 1 / (x ln b), largest at the ball's least x.
magnitude lf_log_slope(const ball_argument& x) {
    return magnitude::of(1) / x.least;
}

magnitude lf_log10_slope(const ball_argument& x) {
    return magnitude::of(0.4343) / x.least;
}

magnitude lf_log2_slope(const ball_argument& x) {
    return magnitude::of(1.4427) / x.least;
}

// e^x over the ball is at most e^mid e^r, and e^mid at most the value's size.
magnitude lf_exp_slope(const ball_argument& x) {
    return x.value_size * exponential(to_double(x.radius));
}
