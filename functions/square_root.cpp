// SQR by Newton's iteration on the reciprocal square root.
#include <cmath>

#include "functions/functions.h"
#include "functions/square_root.h"
#include "functions/working_precision.h"

namespace {

// sqrt m for m > 0: y -> y + y (1 - m y^2) / 2 converges to 1 / sqrt m,
// doubling the right digits with each step, so each step runs at about twice
// the limbs of the one before and the last one, at the full precision, costs
// most; then s = m y and s + y (m - s^2) / 2 (A. H. Karp and P. Markstein,
// "High-precision division and square root", ACM TOMS 23, 1997).
lfloat sqrt_by_newton(const lfloat& m) {
    lfloat y = lf_from_double_estimate(1 / std::sqrt(lf_double_estimate(m)));   // 15 digits
    // A value near 1 holds only 9 (p - 1) + 1 digits in p limbs: each step
    // reaches p - 1 limbs, and the next may work at twice that. The limbs
    // at least halve each step: 32 steps are more than any precision needs.
    int steps[32];
    int count = 0;
    for (int limbs = lf_prec_limbs; limbs > 4; limbs = limbs / 2 + 2) steps[count++] = limbs;
    while (count > 0) {
        precision_in_limbs precision(steps[--count]);
        const lfloat yp = lf_rounded(y);
        const lfloat error = lf_one - lf_rounded(m) * (yp * yp);
        y = yp + lf_div_small(yp * error, 2);
    }
    const lfloat s = m * y;
    return s + lf_div_small(y * (m - s * s), 2);
}

}   // namespace

lfloat sqrt_unrounded(const lfloat& x) {
    if (x.is_zero()) return lfloat();
    // x = m 10^(18 j) with m between 10^-9 and 10^9, and sqrt x = sqrt(m) 10^(9 j):
    // both scalings are exact.
    const long long j = x.exp() >= 0 ? x.exp() / 2 : -((1 - static_cast<long long>(x.exp())) / 2);
    return lf_scaled(sqrt_by_newton(lf_scaled(x, -2 * j)), j);
}

lfloat lf_sqr(const lfloat& x) {
    if (x.sign() < 0) lf_raise(lf_errors::sqr_domain);
    if (x.is_zero()) return lfloat();
    // The scalings by whole limbs change no digit: the rounding test sees
    // what it would see of sqrt(m).
    return correctly_rounded([&] { return sqrt_unrounded(x); });
}
