// Inverse trigonometric functions.
//
// ARCTAN takes its argument into [0, 1] by symmetry and arctan x = pi/2 -
// arctan(1/x). Small arguments sum the Taylor series; the others refine the
// double-precision arc tangent y by y + arctan d, d = tan(arctan x - y) =
// (x cos y - sin y) / (cos y + x sin y), a Newton iteration of high order
// (Brent & Zimmermann, "Modern Computer Arithmetic", 4.2.5; Muller,
// "Elementary Functions", 6.5): with y right to k digits, d is below
// 10^-k, and arctan d = d - d^3 / 3 + d^5 / 5 - ... to its term d^(2n-1)
// leaves an error below d^(2n+1), so the step multiplies the right digits
// by 2n + 1. The sine and cosine of y cost far more than the terms, whose
// precision falls by 2k digits each: with eleven, the step before the last
// runs at an eleventh of the working precision. ARCSIN up to 0.75 refines
// the double's arc sine by a third-order iteration on the sine alone, and
// ARCCOS up to 1/2 is PI/2 less that; beyond, they go through ARCTAN of
// sqrt(1 - x^2), formed as (1 - x)(1 + x) so that it keeps its digits near
// +-1.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "functions/functions.h"
#include "functions/short_kernels.h"
#include "functions/short_precision.h"
#include "functions/square_root.h"
#include "functions/trigonometric.h"
#include "functions/working_precision.h"

namespace {

// The Taylor series x - x^3/3 + x^5/5 - ..., for small x.
lfloat arctan_series(const lfloat& x) {
    const lfloat square = x * x;
    lfloat power = x;
    lfloat sum = x;
    for (std::uint32_t n = 3;; n += 2) {
        power = power * square;
        power.lf_negate();
        const lfloat old = sum;
        sum = sum + lf_div_small(power, n);
        if (lf_compare(&sum, &old) == 0) return sum;
    }
}

// arctan x for 0 < x <= 1 in double precision, as an lfloat within 10^-18:
// a seed for the refinement, made without going through text.
lfloat double_arctan(const lfloat& x) {
    const double angle = std::atan(lf_double_estimate(x));
    const auto scaled = static_cast<std::int64_t>(std::llround(angle * 1e18));
    std::int32_t limbs[2] = {static_cast<std::int32_t>(scaled / LF_BASE),
                             static_cast<std::int32_t>(scaled % LF_BASE)};
    lfloat y;
    y.lf_normalize(1, 0, limbs, 2);
    return y;
}

// The terms of arctan d that a refinement step takes: it multiplies the
// right digits by 2 * ARCTAN_TERMS + 1.
constexpr int ARCTAN_TERMS = 5;

// arctan d for a small d at the working precision: d (1 - d^2 / 3 + d^4 / 5
// - ...) to its term d^(2n-1), by Horner's rule in d^2, s_j = 1 / (2j + 1) -
// d^2 s_(j+1). s_j weighs d^(2j): it needs fewer limbs than the result by j
// times the limbs that d^2 lies below 1.
lfloat arctan_of_small(const lfloat& d, int n) {
    if (n <= 1 || d.is_zero()) return d;
    const int limbs = lf_prec_limbs;
    const double drop = std::max(0.0, -2 * lf_log10_estimate(d) / 9);
    lfloat square;
    {
        precision_in_limbs precision(limbs - static_cast<int>(std::min(drop, double(limbs))) + 1);
        square = lf_rounded(d) * lf_rounded(d);
    }
    lfloat s;
    for (int j = n - 1; j >= 0; --j) {
        const double fewer = std::min(j * drop, double(limbs));
        precision_in_limbs precision(limbs - static_cast<int>(fewer) + 1);
        const lfloat inverse =
            j == 0 ? lf_one : lf_div_small(lf_one, static_cast<std::uint32_t>(2 * j + 1));
        s = j == n - 1 ? inverse : inverse - lf_rounded(square) * lf_rounded(s);
    }
    return d * s;
}

// arctan x for 0 < x <= 1 at the current precision, to a few units of the
// last limb of 1: the refinement from the double's arc tangent. A step at p
// limbs starts from one at p / order + 2, right to 9 (p / order + 1) digits
// at least, order times which covers the 9 p digits of p limbs.
lfloat arctan_refined(const lfloat& x) {
    constexpr int order = 2 * ARCTAN_TERMS + 1;
    std::vector<int> steps;   // limbs of each step, the last first
    for (int limbs = lf_prec_limbs;; limbs = limbs / order + 2) {
        steps.push_back(limbs);
        if (limbs <= 5) break;
    }
    lfloat y = double_arctan(x);
    for (auto limbs = steps.rbegin(); limbs != steps.rend(); ++limbs) {
        precision_in_limbs step(*limbs);
        const lfloat x_here = lf_rounded(x);
        const lfloat s = sine_near_zero(y);
        const lfloat c = cosine_from_sine(s);
        y = y + arctan_of_small((x_here * c - s) / (c + x_here * s), ARCTAN_TERMS);
    }
    return y;
}

// arctan x for 0 < x <= 1 with guard limbs, unrounded. The refinement leaves
// an error of a few units of the last limb of 1, so a result with leading
// zeros gets as many more digits; where they are many, the series is short.
// Whether the Taylor series of the arc tangent is short at x: x < 10^-zeros,
// so the series needs fewer than digits / (2 zeros) terms.
bool short_series_at(const lfloat& x) {
    const long long zeros = leading_zeros(x);
    const double digits = 9.0 * lf_prec_limbs;
    return zeros > 0 && digits / (2.0 * static_cast<double>(zeros)) <= 3.0 * std::sqrt(digits);
}

lfloat arctan_to_one(const lfloat& x) {
    if (short_series_at(x)) return arctan_series(x);
    guard_precision raised(guard_limbs_for(leading_zeros(x) + 2));
    return arctan_refined(x);
}

// arctan x for x > 0 with guard limbs, unrounded: beyond 1 through
// pi/2 - arctan(1/x), which cancels nothing.
lfloat arctan_of_positive(const lfloat& x) {
    if (x.is_zero()) return x;
    if (lf_compare(&x, &lf_one) <= 0) return arctan_to_one(x);
    const lfloat reciprocal = lf_one / x;
    if (rounds_to_itself(reciprocal)) return half_pi() - reciprocal;
    return half_pi() - arctan_to_one(reciprocal);
}

// Up to this |x|, ARCSIN refines the double's arc sine by iterations on the
// sine, where cos y stays above 0.66; beyond, and where the arc tangent's
// series is short, it goes through ARCTAN.
const lfloat newton_arcsine_bound("0.75");

// arcsin x for 0 < x <= 0.75 at the current precision, to a few units of its
// last limb, refining the double's arc sine y by the third-order step
// y + u + (s / 2c) u^2 with s = sin y, c = cos y and u = (x - s) / c. It
// solves sin(y + d) = x, that is c d - s d^2 / 2 - c d^3 / 6 + ... = x - s,
// up to (s^2 / 2c^2 + 1/6) u^3 < 0.81 u^3 (c >= 0.66), so that each step
// triples the digits and runs at three times the limbs of the one before
// (Householder's method of order 2; Brent & Zimmermann, "Modern Computer
// Arithmetic", 4.2). u and c need only the digits the step adds. The last
// step's full sine is the one evaluation at the full precision, where ARCTAN
// of x / sqrt(1 - x^2) takes a square root, a quotient and, in its own
// refinement, a sine, a square root and a quotient at the full precision.
lfloat arcsin_refined(const lfloat& x) {
    // Each step's digits from the last back: a step that is to bring y to
    // `wanted` digits works at ceil(wanted / 9) + 2 limbs (its roundings a
    // few units of its last limb) and needs y right to wanted / 3 digits
    // before it (0.81 u^3); the double's arc sine has 15.
    int steps[32];   // limbs of each step, the last first
    int count = 0;
    for (double wanted = 9.0 * (lf_prec_limbs - 1);; wanted /= 3) {
        const int limbs = count == 0 ? lf_prec_limbs : static_cast<int>(std::ceil(wanted / 9)) + 2;
        steps[count++] = limbs;
        if (wanted / 3 <= 15) break;
    }
    lfloat y = lf_from_double_estimate(std::asin(lf_double_estimate(x)));
    int known = 2;   // limbs of y that are right, give or take a digit
    while (count > 0) {
        const int limbs = steps[--count];
        precision_in_limbs step(limbs);
        const lfloat s = sine_near_zero(y);
        const lfloat error = lf_rounded(x) - s;
        if (!error.is_zero()) {
            lfloat correction;
            {
                precision_in_limbs added(limbs - known + 2);
                const lfloat c = cosine_from_sine(lf_rounded(s));
                const lfloat u = lf_rounded(error) / c;
                correction = u + lf_div_small(lf_rounded(s) * u * u / c, 2);
            }
            y = y + correction;
        }
        known = limbs;
    }
    return y;
}

// sqrt(1 - x^2) for |x| <= 1, from (1 - x)(1 + x), each factor exact.
lfloat cosine_of_arcsine(const lfloat& x) {
    return sqrt_unrounded((lf_one - x) * (lf_one + x));
}

// The angle of (x, y) for x > 0 and y >= 0: arctan(y / x), or, when y is the
// larger, PI/2 - arctan(x / y), so that the quotient never overflows.
lfloat first_quadrant_angle(const lfloat& x, const lfloat& y) {
    if (y.is_zero()) return y;
    if (lf_compare(&y, &x) <= 0) return arctan_of_positive(y / x);
    // x negligible beside y: the angle rounds to PI/2, and x / y could
    // leave the exponent range.
    if (static_cast<long long>(x.exp()) < static_cast<long long>(y.exp()) - lf_prec_limbs - 2)
        return half_pi();
    return half_pi() - arctan_of_positive(x / y);
}

}   // namespace

lfloat lf_arctan(const lfloat& x) {
    if (x.is_zero()) return x;
    if (rounds_to_itself(x)) return odd_function_near_zero(x, -1);
    if (std::optional<lfloat> r = short_value(x, short_arctan)) return *r;
    const lfloat r = correctly_rounded([&] { return arctan_of_positive(lf_abs(x)); });
    return x.sign() < 0 ? negated(r) : r;
}

lfloat lf_arcsin(const lfloat& x) {
    static const lfloat minus_one("-1.0");
    if (lf_compare(&x, &minus_one) < 0 || lf_compare(&x, &lf_one) > 0)
        lf_raise(lf_errors::arcsin_domain);
    if (x.is_zero()) return x;
    if (rounds_to_itself(x)) return odd_function_near_zero(x, 1);
    if (std::optional<lfloat> r = short_value(x, short_arcsin)) return *r;
    const lfloat r = correctly_rounded([&] {
        const lfloat ax = lf_abs(x);
        if (lf_compare(&ax, &newton_arcsine_bound) <= 0 && !short_series_at(ax))
            return arcsin_refined(ax);
        const lfloat c = cosine_of_arcsine(x);
        return c.is_zero() ? half_pi() : arctan_of_positive(ax / c);
    });
    return x.sign() < 0 ? negated(r) : r;
}

lfloat lf_arccos(const lfloat& x) {
    lfloat minus_one = negated(lf_one);
    if (lf_compare(&x, &minus_one) < 0 || lf_compare(&x, &lf_one) > 0)
        lf_raise(lf_errors::arccos_domain);
    if (std::optional<lfloat> r = short_value(x, short_arccos)) return *r;
    return correctly_rounded([&] {
        // Up to 1/2, PI/2 - arcsin x >= 1.04 cancels nothing.
        static const lfloat one_half("0.5");
        const lfloat ax = lf_abs(x);
        if (!x.is_zero() && lf_compare(&ax, &one_half) <= 0 && !short_series_at(ax)) {
            const lfloat arcsine = arcsin_refined(ax);
            return x.sign() < 0 ? half_pi() + arcsine : half_pi() - arcsine;
        }
        const lfloat angle = first_quadrant_angle(ax, cosine_of_arcsine(x));
        return x.sign() < 0 ? lf_pi() - angle : angle;
    });
}

// The angle of the point (x, y) in (-PI, PI], rounded once. Beyond the first quadrant
// the angle is PI minus the angle of (|x|, |y|), which never cancels.
lfloat lf_angle(const lfloat& x, const lfloat& y) {
    if (x.is_zero() && y.is_zero()) lf_raise(lf_errors::angle_of_origin);
    const lfloat r = correctly_rounded([&] {
        const lfloat ax = lf_abs(x);
        const lfloat ay = lf_abs(y);
        if (x.is_zero()) return half_pi();
        if (x.sign() > 0) return first_quadrant_angle(ax, ay);
        if (y.is_zero() ||
            static_cast<long long>(y.exp()) < static_cast<long long>(x.exp()) - lf_prec_limbs - 2)
            return lf_pi();   // y zero or negligible beside x
        return lf_pi() - first_quadrant_angle(ax, ay);
    });
    return y.sign() < 0 ? negated(r) : r;
}

// |arcsin'| = |arccos'| = 1 / sqrt(1 - x^2) <= (1 - |x|)^-1/2, with 1 - |x|
// taken from below over the ball (the gap's and 1's rounding included).
magnitude lf_arcsin_arccos_slope(const ball_argument& x) {
    const lfloat gap = lf_one - lf_abs(x.mid);
    const magnitude room =
        lower_difference(magnitude::lower(gap), x.radius + magnitude::unit(gap, x.limbs) +
                                                    magnitude::unit(lf_one, x.limbs));
    return raised_to(room, -0.5);
}
