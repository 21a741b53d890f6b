// SQR by Newton's iteration on the reciprocal square root.
#include <algorithm>
#include <cassert>
#include <cmath>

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

// sqrt m for m > 0: y -> y + y (1 - m y^2) / 2 converges to 1 / sqrt m,
// doubling the right digits with each step, so each step runs at about twice
// the limbs of the one before. y needs only half the working limbs: then
// s = m y, also at half the limbs, and one step on the root itself,
// s + y (m - s^2) / 2, doubles them again; of its products only s^2 is at the
// full precision, as m - s^2 cancels to half the limbs (A. H. Karp and
// P. Markstein, "High-precision division and square root", ACM TOMS 23, 1997).
lfloat sqrt_by_newton(const lfloat& m) {
    lfloat y = lf_from_double_estimate(1 / std::sqrt(lf_double_estimate(m)));   // 15 digits
    const int half = std::min(lf_prec_limbs, lf_prec_limbs / 2 + 3);
    // A value near 1 holds only 9 (p - 1) + 1 digits in p limbs: each step
    // reaches p - 1 limbs, and the next may work at twice that. The limbs
    // at least halve each step: 32 steps are more than any precision needs.
    int steps[32];
    int count = 0;
    for (int limbs = half; limbs > 4; limbs = limbs / 2 + 2) steps[count++] = limbs;
    // y comes from a step at fewer limbs, so it needs no rounding; m is read
    // by the products only as far as the precision reaches.
    while (count > 0) {
        const int limbs = steps[--count];
        precision_in_limbs precision(limbs);
        const lfloat error = lf_one - m * (y * y);
        if (error.is_zero()) continue;
        // The correction lies error.exp() limbs below y (give or take one):
        // only its limbs down to y's last one count, a short product.
        lfloat correction;
        {
            precision_in_limbs short_product(std::min(limbs, limbs + error.exp() + 2));
            correction = halved(y * error);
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
    const long long j = half_of_even_exponent(x);
    const lfloat m = lf_scaled(x, -2 * j);
    return lf_scaled(correctly_rounded([&] { return sqrt_by_newton(m); }), j);
}

// (SQR x)' = 1 / (2 SQR x), largest at the ball's least |x|.
magnitude lf_sqr_slope(const ball_argument& x) {
    return magnitude::of(0.5) * raised_to(x.least, -0.5);
}
