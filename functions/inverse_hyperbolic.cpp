// Inverse hyperbolic functions, each one logarithm:
//
//     arsinh x = ln(x + sqrt(x^2 + 1)),   arcosh x = ln(x + sqrt(x^2 - 1)),
//     artanh x = ln((1 + x) / (1 - x)) / 2,
//
// written as ln(1 + u) with u formed without cancellation (u = x + x^2 /
// (1 + sqrt(1 + x^2)) for ARSINH, t + sqrt(t (t + 2)) with t = x - 1 exactly
// for ARCOSH, 2 x / (1 - x) for ARTANH), and 1 + u held with guard limbs for
// the zeros after the point of a small u, so that the logarithm keeps u's
// digits (the same forms as in N. J. Higham, "Accuracy and Stability of
// Numerical Algorithms", 2nd ed., section 1.14.1).
#include "functions/exponential.h"
#include "functions/functions.h"
#include "functions/long_logs.h"
#include "functions/square_root.h"
#include "functions/working_precision.h"

namespace {

// ln(1 + u) for u > 0 with guard limbs for u's leading zeros: the result is
// about u when u is small, and 1 + u must hold its digits.
lfloat log_of_one_plus(const lfloat& u) {
    guard_precision raised(guard_limbs_for(leading_zeros(u)));
    return log_unrounded(lf_one + u);
}

// Past this many limbs, x^2 + 1 is x^2 to far beyond the working precision
// (and may leave the exponent range): arsinh x = ln 2x and arcosh x = ln 2x
// there, to within 1 / (4 x^2).
bool beyond_the_one(const lfloat& x) {
    return x.exp() > lf_prec_limbs + 2;
}

lfloat log_of_twice(const lfloat& x) {
    return log_unrounded(x) + kept_ln2();
}

// arsinh x for x > 0.
lfloat arsinh_of_positive(const lfloat& x) {
    if (beyond_the_one(x)) return log_of_twice(x);
    const lfloat square = x * x;
    return log_of_one_plus(x + square / (lf_one + sqrt_unrounded(lf_one + square)));
}

}   // namespace

lfloat lf_arsinh(const lfloat& x) {
    if (x.is_zero()) return x;
    // arsinh x = x - x^3 / 6 + ...
    if (rounds_to_itself(x)) return odd_function_near_zero(x, -1);
    const lfloat r = correctly_rounded([&] { return arsinh_of_positive(lf_abs(x)); });
    return x.sign() < 0 ? negated(r) : r;
}

lfloat lf_arcosh(const lfloat& x) {
    const int side = lf_compare(&x, &lf_one);
    if (side < 0) lf_raise(lf_errors::arcosh_domain);
    if (side == 0) return lfloat();
    return correctly_rounded([&] {
        if (beyond_the_one(x)) return log_of_twice(x);
        lfloat t;
        {
            guard_precision exact(x.length() + 1);   // x - 1 exactly
            t = x - lf_one;
        }
        return log_of_one_plus(t + sqrt_unrounded(t * (t + lf_two)));
    });
}

lfloat lf_artanh(const lfloat& x) {
    const lfloat magnitude = lf_abs(x);
    if (lf_compare(&magnitude, &lf_one) >= 0) lf_raise(lf_errors::artanh_domain);
    if (x.is_zero()) return x;
    // artanh x = x + x^3 / 3 + ...
    if (rounds_to_itself(x)) return odd_function_near_zero(x, 1);
    const lfloat r = correctly_rounded([&] {
        lfloat gap;
        {
            guard_precision exact(magnitude.length() + 1);   // 1 - |x| exactly
            gap = lf_one - magnitude;
        }
        return lf_div_small(log_of_one_plus(lf_mul_small(magnitude, 2) / gap), 2);
    });
    return x.sign() < 0 ? negated(r) : r;
}

// 1 / sqrt(x^2 - 1), largest at the ball's least x.
magnitude lf_arcosh_slope(const ball_argument& x) {
    const magnitude one = magnitude::of(1);
    const magnitude below = lower_difference(x.least, one) * (x.least + one);
    return below.is_zero() ? magnitude::infinite() : raised_to(below, -0.5);
}

// 1 / (1 - x^2), largest at the ball's largest |x|.
magnitude lf_artanh_slope(const ball_argument& x) {
    const magnitude room = lower_difference(magnitude::of(1), x.largest * x.largest);
    return room.is_zero() ? magnitude::infinite() : magnitude::of(1) / room;
}
