// SQR by Newton's iteration on the reciprocal square root.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>

#include "functions/fixed_point.h"
#include "functions/functions.h"
#include "functions/short_kernels.h"
#include "functions/short_precision.h"
#include "functions/square_root.h"
#include "functions/working_precision.h"

namespace {

// x / 2 as lf_div_small(x, 2) has it, from a product by 10^9 / 2 and a shift
// of one limb: no division for each limb.
lfloat halved(const lfloat& x) {
    return lf_scaled(lf_mul_small(x, LF_BASE / 2), -1);
}

// sqrt m for m > 0: with e = 1 - m y^2, 1 / sqrt m = y (1 - e)^(-1/2) =
// y (1 + e / 2 + 3 e^2 / 8 + 5 e^3 / 16 + ...), and the step
// y -> y + y (e + 3 e^2 / 4) / 2 leaves an error below e^3 of y: it triples
// the right digits, so each step runs at about three times the limbs of the
// one before (Brent & Zimmermann, "Modern Computer Arithmetic", 4.2.3, a
// Newton iteration of higher order). At these lengths a step's fixed costs
// outweigh its products, and the third-order step needs four steps where
// Newton's doubling needs six. y needs only half the working limbs: then
// s = m y, also at half the limbs, and one step on the root itself,
// s + y (m - s^2) / 2, doubles them again; of its products only s^2 is at the
// full precision, as m - s^2 cancels to half the limbs (A. H. Karp and
// P. Markstein, "High-precision division and square root", ACM TOMS 23, 1997).
lfloat sqrt_by_newton(const lfloat& m) {
    lfloat y = lf_from_double_estimate(1 / std::sqrt(lf_double_estimate(m)));   // 15 digits
    const int half = std::min(lf_prec_limbs, lf_prec_limbs / 2 + 3);
    // A value near 1 holds only 9 (p - 1) + 1 digits in p limbs: a step at
    // p / 3 + 2 limbs or more reaches 9 (p / 3 + 1) digits, and the next,
    // tripling them, the 9 (p - 1) of its p limbs. The first step triples
    // the double's 15 digits into 45: it works at 6 limbs at most, and at 5
    // at least where a third of the next would be fewer. The limbs fall to a
    // third each step: 32 steps are more than any precision needs.
    int steps[32];
    int count = 0;
    for (int limbs = half; limbs > 4; limbs = std::max(limbs / 3 + 2, 5)) {
        steps[count++] = limbs;
        if (limbs <= 6) break;
    }
    // y comes from a step at fewer limbs, so it needs no rounding. m is
    // rounded to the step's limbs, which errs no more than the product's own
    // rounding: m y^2 lies near 1, its limbs 999999999 or 0 just where the
    // short product cannot settle the rounding, and the full product would
    // read every limb of m.
    while (count > 0) {
        const int limbs = steps[--count];
        precision_in_limbs precision(limbs);
        const lfloat error = lf_one - lf_rounded(m) * (y * y);
        if (error.is_zero()) continue;
        // The correction lies error.exp() limbs below y (give or take one):
        // only its limbs down to y's last one count, a short product; its
        // term 3 e^2 / 4 lies as many limbs below e.
        lfloat correction;
        {
            precision_in_limbs short_product(std::min(limbs, limbs + error.exp() + 2));
            lfloat second;
            {
                precision_in_limbs shorter(limbs + 2 * error.exp() + 2);
                second = lf_div_small(lf_mul_small(error * error, 3), 4);
            }
            correction = halved(y * (error + second));
        }
        y = y + correction;
    }
    if (half == lf_prec_limbs) {   // up to 6 limbs, half of them are all of them
        const lfloat s = m * y;
        return s + halved(y * (m - s * s));
    }
    lfloat s, residual;
    {
        precision_in_limbs precision(half);
        s = m * y;
    }
    residual = m - s * s;
    lfloat correction;
    {
        precision_in_limbs precision(half);
        correction = halved(y * residual);
    }
    return s + correction;
}

// An exact root must come out exact, or a tie (1.000005, the root of
// 1.00001000025, at six digits) would round to the side its error fell on.
// Where root lies within `slack` units of its last limb of a value one limb
// shorter, that value times 10^k is squared exactly and tried against x.
std::optional<lfloat> exact_root_near(const fixed_point& root, long long k, const lfloat& x,
                                      int slack) {
    const int n = root.length;
    const std::int32_t last = root.limb[n - 1];
    if (slack < last && last < LF_BASE - slack) return std::nullopt;
    fixed_point shorter = root;
    shorter.length = n - 1;
    if (last >= LF_BASE - slack) {
        fixed_point unit = fixed_zero(n - 1);
        unit.limb[n - 2] = 1;
        shorter = fixed_add(shorter, unit, n - 1);
    }
    const lfloat candidate = lfloat_from(shorter, k);
    lfloat square;
    {
        precision_in_limbs exact(2 * candidate.length() + 1);
        square = candidate * candidate;
    }
    if (lf_compare(&square, &x) != 0) return std::nullopt;
    return candidate;
}

// |e / 2 + 3 e^2 / 8 + 5 e^3 / 16|, the series of (1 - e)^(-1/2) - 1 up to
// its term in e^(order - 1), from |e| and its sign: e^2 lies far below |e|,
// so the sum has the sign of e.
fixed_point root_series(const fixed_point& e, int sign, int order, int n) {
    fixed_point series = fixed_div_small(e, 2, n);
    if (order <= 2) return series;
    const fixed_point e2 = fixed_mul(e, e, n);
    const fixed_point second = fixed_div_small(fixed_mul_small(e2, 3, n), 8, n);
    if (order >= 4) {
        const fixed_point third =
            fixed_div_small(fixed_mul_small(fixed_mul(e2, e, n), 5, n), 16, n);
        series = fixed_add(series, third, n);
    }
    return sign >= 0 ? fixed_add(series, second, n) : fixed_sub(series, second, n);
}

// sqrt x for x > 0 in fixed-point limbs, within a unit of its limb
// lf_prec_limbs - 2 (as correctly_rounded wants), for lf_prec_limbs + 1 <=
// FIXED_LIMBS. With 10^e <= x < 10^(e + 1) and e = 2 k or 2 k + 1,
// m = x 10^(-2 k) lies in [1, 100), y = 1 / sqrt m in (0.1, 1] and
// sqrt x = sqrt(m) 10^k, so that the fixed point loses at most a digit
// anywhere; u = B^-(n - 1) below, for n limbs.
//
// The steps y -> y (1 + e / 2 + ...) with e = 1 - m y^2 and the series of
// (1 - e)^(-1/2) to its term e^(q - 1) take a relative error d of y to
// about c_q (2 d)^q, below 1.6 d^2, 2.6 d^3 and 4.5 d^4 for q = 2, 3, 4; their
// cut products (fixed_mul, m < 100, y > 0.1) add less than 10^4.5 units of
// the step's last limb at k <= 48 limbs. A step from 10^-D to 10^-R,
// R <= q D - 1.5, at k limbs with 9 (k - 1) >= R + 5.2 reaches 10^-R. The
// first starts from the long double's root: with x86's 64-bit significand
// m to 2.2 10^-19 of it, the root and the quotient to 5.4 10^-20 each, its
// four limbs to 10^-27, 18 digits in all (15 from a double's),
// so that one step of order 4 reaches the 70 digits that 100 digits need.
// Each step takes the least order that reaches, 4 where none does.
//
// Then Karp and Markstein's last step at the full length ("High-precision
// division and square root", ACM TOMS 23, 1997): s = m y at h limbs,
// s' = s + y (m - s^2) / 2. With s = sqrt(m) (1 + e), e <= d + (cut of s) +
// d (cut of s), it leaves sqrt(m) (e^2 / 2 + d e + d e^2 / 2) < 41 10^-2D
// for d and the cut below 10^-D, under one unit for 2 D >= 9 (n - 1) + 1.7;
// its products at n limbs add h + 2 units, and m's cut to n limbs up to
// five: h + 8 <= 34 units. The result's limb j weighs B^-j 10^-r of s for
// r = k mod 9 (s 10^r < B fills its first limb), so n = lf_prec_limbs
// serves r <= 7, and one limb more r = 8.
lfloat sqrt_in_fixed_point(const lfloat& x) {
    assert(x.sign() > 0 && lf_prec_limbs + 1 <= FIXED_LIMBS);
    const long long e = lf_leading_exponent(x);
    const long long k = e >= 0 ? e / 2 : -((1 - e) / 2);   // floor(e / 2)
    const int n = std::max(3, lf_prec_limbs + (((k % 9) + 9) % 9 == 8 ? 1 : 0));
    const fixed_point m = fixed_from(x, -2 * k, n);
    fixed_point y = fixed_from_long_double(1 / std::sqrt(fixed_to_long_double(m)));
    constexpr double start = std::numeric_limits<long double>::digits >= 64 ? 18 : 15;
    const fixed_point one = fixed_integer(1);
    const double needed = (9.0 * (n - 1) + 1.7) / 2;
    for (double known = start; known < needed;) {
        int order = 2;
        while (order < 4 && order * known - 1.5 < needed) ++order;
        known = std::min(order * known - 1.5, needed);
        const int limbs = std::min(n, static_cast<int>(std::ceil((known + 5.2) / 9)) + 1);
        fixed_point error;   // |e|
        const int sign =
            fixed_difference(one, fixed_mul(m, fixed_mul(y, y, limbs), limbs), limbs, error);
        const fixed_point correction = fixed_mul(y, root_series(error, sign, order, limbs), limbs);
        y = sign >= 0 ? fixed_add(y, correction, limbs) : fixed_sub(y, correction, limbs);
    }
    // s errs by less than 49 units of its last limb, below 10^-needed.
    const int h = std::min(n, static_cast<int>(std::ceil((needed + 1.7) / 9)) + 1);
    const fixed_point s = fixed_mul(m, y, h);
    fixed_point residual;
    const int sign = fixed_difference(m, fixed_mul(s, s, n), n, residual);
    const fixed_point correction = fixed_div_small(fixed_mul(y, residual, n), 2, n);
    const fixed_point root = sign >= 0 ? fixed_add(s, correction, n) : fixed_sub(s, correction, n);
    return exact_root_near(root, k, x, h + 8).value_or(lfloat_from(root, k));
}

// Precisions whose roots take the fixed-point kernel.
bool fits_fixed_point() {
    return lf_prec_limbs + 1 <= FIXED_LIMBS;
}

// x = m 10^(18 j) with m between 10^-9 and 10^9, and sqrt x = sqrt(m) 10^(9 j):
// both scalings are exact.
long long half_of_even_exponent(const lfloat& x) {
    return x.exp() >= 0 ? x.exp() / 2 : -((1 - static_cast<long long>(x.exp())) / 2);
}

}   // namespace

lfloat sqrt_unrounded(const lfloat& x) {
    assert(x.sign() >= 0);
    if (x.is_zero()) return x;
    const long long j = half_of_even_exponent(x);
    return lf_scaled(sqrt_by_newton(lf_scaled(x, -2 * j)), j);
}

lfloat lf_sqr(const lfloat& x) {
    if (x.sign() < 0) lf_raise(lf_errors::sqr_domain);
    if (x.is_zero()) return lfloat();
    if (std::optional<lfloat> r = short_value(x, short_sqrt)) return *r;
    // The fixed point while the precision fits it: a hard case's retries
    // at more limbs may pass it.
    return correctly_rounded(
        [&] { return fits_fixed_point() ? sqrt_in_fixed_point(x) : sqrt_unrounded(x); });
}

// (SQR x)' = 1 / (2 SQR x), largest at the ball's least |x|.
magnitude lf_sqr_slope(const ball_argument& x) {
    return magnitude::of(0.5) * raised_to(x.least, -0.5);
}
