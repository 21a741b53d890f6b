// GAMMA and FACT.
//
// For y > 0, Gamma(y) = e^(ln Gamma(z)) / (y (y + 1) ... (y + m - 1)) with
// z = y + m at least as large as the digits of the working precision, and
// ln Gamma(z) from Stirling's series
//
//     (z - 1/2) ln z - z + ln(2 pi) / 2 + sum B_2k / (2k (2k - 1) z^(2k - 1)),
//
// whose remainder for real z > 0 is below the first term left out (E. T.
// Whittaker and G. N. Watson, "A Course of Modern Analysis", 12.33). With
// z >= 9 L for L working limbs, the terms fall below a unit of the last
// limb after about 0.36 * 9 L of them, well before they grow again (near
// k = pi z). The Bernoulli numbers come from the tangent numbers, whose
// recurrence adds positive terms only and so keeps its relative error to a
// few units per step in floating point (R. P. Brent and D. Harvey, "Fast
// computation of Bernoulli, tangent and secant numbers", 2013, algorithm
// TangentNumbers); they are kept for the precision.
//
// Below 0, Gamma(x) = pi / (sin(pi x) Gamma(1 - x)), the sine taken of
// x less its nearest integer, which is exact. FACT(x) is Gamma(x + 1); at a
// non-negative integer it is the product itself, exact while the product
// fits four times the working limbs (and then rounded once as it prints),
// beyond that the rounded product or the series, whichever costs less.
#include "functions/gamma.h"
#include "functions/log_gamma.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include "functions/exponential.h"
#include "functions/functions.h"
#include "functions/splitting_sums.h"
#include "functions/trigonometric.h"
#include "functions/working_precision.h"

namespace {

constexpr double LN10 = 2.302585092994046;

// log10 of the largest value Tarvix prints (its decimal exponent is 32-bit).
constexpr double LARGEST_DIGITS = INT32_MAX;

// The least argument of Stirling's series at the working precision.
double least_series_argument() {
    return std::max(10.0, 9.0 * lf_prec_limbs);
}

struct kept_coefficients {
    std::vector<lfloat> c;   // c[k - 1] = B_2k / (2k (2k - 1))
    int limbs = 0;
};

// The first `count` coefficients of Stirling's series to at least the
// working limbs: B_2k / (2k (2k - 1)) = (-1)^(k - 1) T_k / ((2k - 1) 4^k
// (4^k - 1)) with the tangent numbers T_k.
const std::vector<lfloat>& stirling_coefficients(int count) {
    static kept_coefficients kept;
    if (kept.limbs >= lf_prec_limbs && static_cast<int>(kept.c.size()) >= count) return kept.c;
    const int n = std::max(count, static_cast<int>(kept.c.size()));
    // 32 limbs beyond the need, so that the retries of correctly_rounded and
    // of a line with more guard limbs (2, 5, 11, 23 more) find them kept; one
    // more for the few units of relative error that each of the n steps of
    // the recurrence adds.
    const int limbs = std::max(lf_prec_limbs + 32, kept.limbs);
    precision_in_limbs precision(limbs + 1);
    std::vector<lfloat> t(static_cast<std::size_t>(n) + 1);
    t[1] = lf_one;
    for (int k = 2; k <= n; ++k) t[k] = lf_mul_small(t[k - 1], static_cast<std::uint32_t>(k - 1));
    for (int k = 2; k <= n; ++k)
        for (int j = k; j <= n; ++j)
            t[j] = lf_mul_small(t[j - 1], static_cast<std::uint32_t>(j - k)) +
                   lf_mul_small(t[j], static_cast<std::uint32_t>(j - k + 2));
    kept.c.assign(static_cast<std::size_t>(n), lfloat());
    lfloat four_to_k = lf_one;
    for (int k = 1; k <= n; ++k) {
        four_to_k = lf_mul_small(four_to_k, 4);
        lfloat c = t[k] / lf_mul_small(four_to_k * (four_to_k - lf_one),
                                       static_cast<std::uint32_t>(2 * k - 1));
        if (k % 2 == 0) c.lf_negate();
        kept.c[k - 1] = c;
    }
    kept.limbs = limbs;
    return kept.c;
}

// The terms of Stirling's series to use at z: those above 10^-(9 L + 2),
// from |B_2k| / (2k (2k - 1)) < 2 zeta(2) (2k - 2)! / (2 pi)^(2k).
int series_terms(double log10_z) {
    const double limit = -9.0 * lf_prec_limbs - 2.0;
    const double log10_two_pi = std::log10(2 * M_PI);
    for (int k = 1;; ++k) {
        const double term = std::log10(2 * 1.645) + log_gamma(2.0 * k - 1) / LN10 -
                            2.0 * k * log10_two_pi - (2.0 * k - 1) * log10_z;
        if (term < limit) return k - 1;
    }
}

// ln Gamma(z) for z >= least_series_argument().
lfloat stirling(const lfloat& z) {
    const int count = series_terms(lf_log10_estimate(z));
    const std::vector<lfloat>& c = stirling_coefficients(count);
    const lfloat reciprocal = lf_one / z;
    const lfloat square = reciprocal * reciprocal;
    lfloat power = reciprocal, sum;
    for (int k = 0; k < count; ++k) {
        sum = sum + c[k] * power;
        power = power * square;
    }
    static const lfloat half("0.5");
    const lfloat half_log_two_pi = lf_div_small(log_unrounded(lf_mul_small(lf_pi(), 2)), 2);
    return (z - half) * log_unrounded(z) - z + half_log_two_pi + sum;
}

// y (y + 1) ... (y + m - 1) for y > 0, by pairs: (y + j)(y + m - 1 - j) is
// b + j (m - 1 - j) with b = y^2 + (m - 1) y, a sum of positive terms.
lfloat rising_product(const lfloat& y, std::uint32_t m) {
    if (m == 0) return lf_one;
    const lfloat base = y * y + lf_mul_small(y, m - 1);
    lfloat product = lf_one;
    for (std::uint32_t j = 0; j < m / 2; ++j)
        product = product * (base + integer(static_cast<std::int64_t>(j) * (m - 1 - j)));
    if (m % 2 == 1) product = product * (y + integer((m - 1) / 2));
    return product;
}

// The shift m that takes y to the series, 0 when y is there already.
std::uint32_t shift_for(const lfloat& y) {
    const double least = least_series_argument();
    const double estimate = lf_log10_estimate(y) > 6 ? least : lf_double_estimate(y);
    return estimate >= least ? 0 : static_cast<std::uint32_t>(std::ceil(least - estimate));
}

// Guard limbs for the size of ln Gamma(z) near y, whose error of one unit
// of its last limb is that much relative error after the exponential, and
// for the products of the shift.
int guard_for_log_gamma(const lfloat& y) {
    const double log10_z = std::max(lf_log10_estimate(y), std::log10(least_series_argument()));
    const double size_digits = log10_z + std::log10(log10_z * LN10 + 1) + 1;
    return static_cast<int>(std::max(size_digits, 0.0) / 9) + 2;
}

// About how many limb operations gamma_of_positive(y) takes: the series'
// coefficients (n^2 steps of a small product, unless kept), its n terms and
// the shift's products (L^2 each), and a hundred products for the
// logarithm and the exponential.
double series_cost(const lfloat& y) {
    const double limbs = lf_prec_limbs;
    const double log10_z = std::max(lf_log10_estimate(y), std::log10(least_series_argument()));
    const double terms = series_terms(log10_z);
    return terms * terms * limbs + (terms + shift_for(y) / 2.0 + 100) * limbs * limbs;
}

// Gamma(y) for 0 < y < 3 * 10^9 (beyond, it overflows).
lfloat gamma_of_positive(const lfloat& y) {
    guard_precision guard(guard_for_log_gamma(y));
    const std::uint32_t m = shift_for(y);
    if (m == 0) return exp_unrounded(stirling(y));
    return exp_unrounded(stirling(y + integer(m))) / rising_product(y, m);
}

// sin(pi x) for a non-integer x: x = n + r with n the nearest integer and
// |r| <= 1/2 exactly, and sin(pi x) = (-1)^n sin(pi r).
lfloat sine_of_pi_times(const lfloat& x) {
    lfloat n, r;
    {
        guard_precision exact(x.length() + 1);
        static const lfloat half("0.5");
        n = lf_int(x + half);
        r = x - n;
    }
    lfloat s = sine_near_zero(lf_pi() * r);
    if (!lf_mod(n, lf_two).is_zero()) s.lf_negate();
    return s;
}

// log10 Gamma(x) for x > 0 from the double's lgamma, infinite past the
// double range; below 10^-5, Gamma(x) = 1 / x - 0.577... + O(x) is below
// 1 / x (the 10^-6 covers the rounding of the estimate of log10 x near
// -2^31, so that a value just inside the range is computed).
double log10_gamma_estimate(const lfloat& x) {
    const double lead = lf_log10_estimate(x);
    if (lead > 300) return HUGE_VAL;
    if (lead < -5) return 1e-6 - lead;
    return log_gamma(lf_double_estimate(x)) / LN10;
}

// Gamma(y) for y > 0 given exactly, rounded once; an overflow where it
// leaves the range.
lfloat rounded_gamma_of_positive(const lfloat& y) {
    if (log10_gamma_estimate(y) > LARGEST_DIGITS) lf_raise(lf_errors::overflow);
    return correctly_rounded([&] { return gamma_of_positive(y); });
}

// pi / (sin(pi x) Gamma(1 - x)) for a negative non-integer x, times `sign`.
lfloat rounded_reflection(const lfloat& x, const lfloat& one_minus_x, int sign) {
    if (log10_gamma_estimate(one_minus_x) > LARGEST_DIGITS) lf_raise(lf_errors::underflow);
    lfloat r = correctly_rounded(
        [&] { return lf_pi() / (sine_of_pi_times(x) * gamma_of_positive(one_minus_x)); });
    if (sign < 0) r.lf_negate();
    return r;
}

// n! for an integer n >= 0.
lfloat factorial(const lfloat& n) {
    const double digits = log10_factorial_estimate(n);
    if (digits > LARGEST_DIGITS) lf_raise(lf_errors::overflow);
    if (lf_compare(&n, &lf_one) <= 0) return lf_one;
    const double count = lf_double_estimate(n);
    const auto product = [count] {
        const auto k = static_cast<std::uint32_t>(count);
        lfloat p = lf_one;
        for (std::uint32_t i = 2; i <= k; ++i) p = lf_mul_small(p, i);
        return p;
    };
    const int exact_limbs = static_cast<int>(digits / 9) + 3;
    if (exact_limbs <= 4 * lf_prec_limbs + 4) {
        lfloat p;
        {
            guard_precision exact(std::max(0, exact_limbs - lf_prec_limbs));
            p = product();
        }
        return lf_rounded_as_shown(p);
    }
    // Rounded: by the series where it costs fewer limb operations than the
    // product's count of them (a 70-digit 144148189! is a few terms of it).
    lfloat y;
    {
        guard_precision exact(2);
        y = n + lf_one;
    }
    if (count * lf_prec_limbs > series_cost(y))
        return correctly_rounded([&] { return gamma_of_positive(y); });
    // Each of the k products adds up to a unit of relative error.
    return correctly_rounded([&] {
        guard_precision guard(static_cast<int>(std::log10(count) / 9) + 1);
        return product();
    });
}

}   // namespace

double log10_factorial_estimate(const lfloat& n) {
    assert(n.sign() >= 0 && lf_is_integer(n));
    if (n.is_zero()) return 0;
    if (lf_log10_estimate(n) > 300) return HUGE_VAL;
    return log_gamma(lf_double_estimate(n) + 1) / LN10 + 1e-6 * lf_double_estimate(n) + 1;
}

lfloat log_gamma_unrounded(const lfloat& y) {
    assert(y.sign() > 0);
    guard_precision guard(guard_for_log_gamma(y));
    const std::uint32_t m = shift_for(y);
    if (m == 0) return stirling(y);
    return stirling(y + integer(m)) - log_unrounded(rising_product(y, m));
}

lfloat lf_gamma(const lfloat& x) {
    if (lf_is_integer(x)) {
        if (x.sign() <= 0) lf_raise(lf_errors::gamma_pole);
        if (lf_log10_estimate(x) > 12) lf_raise(lf_errors::overflow);
        return factorial(x - lf_one);   // exact: x has at most two limbs
    }
    lfloat one_minus_x;
    {
        guard_precision exact(x.length() + 1);
        one_minus_x = lf_one - x;
    }
    return x.sign() > 0 ? rounded_gamma_of_positive(x) : rounded_reflection(x, one_minus_x, 1);
}

// FACT(x) = Gamma(x + 1); below -1, -pi / (sin(pi x) Gamma(-x)).
lfloat lf_fact(const lfloat& x) {
    if (lf_is_integer(x)) {
        if (x.sign() < 0) lf_raise(lf_errors::fact_pole);
        return factorial(x);
    }
    // Gamma(x + 1) = 1 - 0.5772... x + O(x^2) lies within |x| of 1: below
    // 10^-(9 L + 2) that is closer than half a unit of the last limb, and 1
    // is its rounding (the series would take x + 1 rounded to 1 the long way).
    if (lf_log10_estimate(x) < -9.0 * lf_prec_limbs - 2) return lf_one;
    lfloat y;
    {
        guard_precision exact(x.length() + 1);
        y = x + lf_one;
    }
    if (y.sign() > 0) return rounded_gamma_of_positive(y);
    return rounded_reflection(x, negated(x), -1);
}

namespace {

// |Gamma'| = |Gamma psi| over the ball mid +- radius: |psi| <= B there, with
// B = ln(|x| + 2) + 1 + 1 / x above 0 and ln(|x| + 2) + 2 + 1 / d below, d
// the distance to the nearest integer (psi(x) = psi(1 - x) - pi cot(pi x),
// |pi cot(pi u)| <= 1 / u for 0 < u <= 1/2), and |Gamma| <= |Gamma(mid)|
// e^(B radius). Infinite where the ball may hold a pole.
magnitude gamma_slope(const lfloat& mid, magnitude radius, magnitude value_size) {
    const magnitude least = lower_difference(magnitude::lower(mid), radius);
    const magnitude largest = magnitude::upper(mid) + radius;
    magnitude distance = least;
    if (mid.sign() < 0) {
        lfloat off;
        {
            guard_precision exact(mid.length() + 1);
            static const lfloat half("0.5");
            off = mid - lf_int(mid + half);
        }
        distance = lower_difference(magnitude::lower(off), radius);
    }
    if (distance.is_zero() || least.is_zero()) return magnitude::infinite();
    const magnitude bound = magnitude::of(std::log(to_double(largest) + 2) * (1 + 1e-12)) +
                            magnitude::of(mid.sign() < 0 ? 2 : 1) + magnitude::of(1) / distance;
    return value_size * exponential(to_double(bound * radius)) * bound;
}

}   // namespace

magnitude lf_gamma_slope(const ball_argument& x) {
    return gamma_slope(x.mid, x.radius, x.value_size);
}

// Gamma'(x + 1), with x + 1 rounded: its ball takes that rounding too.
magnitude lf_fact_slope(const ball_argument& x) {
    const lfloat shifted = x.mid + lf_one;
    return gamma_slope(shifted, x.radius + magnitude::unit(shifted, x.limbs), x.value_size);
}
