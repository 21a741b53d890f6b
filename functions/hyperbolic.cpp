// Hyperbolic functions, each from one exponential.
#include <cmath>

#include "functions/exponential.h"
#include "functions/functions.h"
#include "functions/short_kernels.h"
#include "functions/short_precision.h"
#include "functions/working_precision.h"

namespace {

// Past this |x|, e^-|x| lies below the last limb of e^|x| (and tanh rounds
// to +-1): 9 (lf_prec_limbs + 1) ln 10 / 2, with a unit to spare.
bool beyond_the_other_exponential(const lfloat& magnitude) {
    const double limit = (9.0 * lf_prec_limbs + 9.0) * std::log(10.0) / 2.0 + 1.0;
    return magnitude.exp() > 1 || lf_double_estimate(magnitude) > limit;
}

// sinh |x| = u (u + 2) / (2 (u + 1)) with u = e^|x| - 1: no cancellation
// near 0.
lfloat sinh_of_magnitude(const lfloat& magnitude) {
    if (beyond_the_other_exponential(magnitude)) return lf_div_small(exp_unrounded(magnitude), 2);
    const lfloat u = expm1_unrounded(magnitude);
    return lf_div_small(u * (u + lf_two) / (u + lf_one), 2);
}

lfloat cosh_of_magnitude(const lfloat& magnitude) {
    const lfloat e = exp_unrounded(magnitude);
    if (beyond_the_other_exponential(magnitude)) return lf_div_small(e, 2);
    return lf_div_small(e + lf_one / e, 2);
}

}   // namespace

lfloat lf_sinh(const lfloat& x) {
    if (x.is_zero()) return x;
    if (rounds_to_itself(x)) return odd_function_near_zero(x, 1);
    if (std::optional<lfloat> r = short_value(x, short_sinh)) return *r;
    const lfloat r = correctly_rounded([&] { return sinh_of_magnitude(lf_abs(x)); });
    return x.sign() < 0 ? negated(r) : r;
}

lfloat lf_cosh(const lfloat& x) {
    if (std::optional<lfloat> r = short_value(x, short_cosh)) return *r;
    return correctly_rounded([&] { return cosh_of_magnitude(lf_abs(x)); });
}

// tanh |x| = u / (u + 2) with u = e^(2|x|) - 1.
lfloat lf_tanh(const lfloat& x) {
    if (x.is_zero()) return x;
    if (rounds_to_itself(x)) return odd_function_near_zero(x, -1);
    const lfloat magnitude = lf_abs(x);
    if (beyond_the_other_exponential(magnitude)) return x.sign() > 0 ? lf_one : negated(lf_one);
    if (std::optional<lfloat> r = short_value(x, short_tanh)) return *r;
    const lfloat r = correctly_rounded([&] {
        const lfloat u = expm1_unrounded(lf_mul_small(magnitude, 2));
        return u / (u + lf_two);
    });
    return x.sign() < 0 ? negated(r) : r;
}

// e^|x| bounds both derivatives, cosh and sinh.
magnitude lf_sinh_cosh_slope(const ball_argument& x) {
    return exponential(to_double(x.largest));
}
