// Hyperbolic functions.
#include <cmath>

#include "reference.h"
#include "working_precision.h"

namespace reference {

namespace {

lfloat negated(lfloat x)
{
    x.lf_negate();
    return x;
}

lfloat tanh_by_exp(const lfloat& x)
{
    // For small x the exponential is close to 1 and the subtraction cancels leading digits;
    // lf_tanh supplies the guard limbs for that.
    lfloat e = lf_exp(x * lf_two);
    return (e - lf_one) / (e + lf_one);
}

}  // namespace

lfloat lf_sinh(const lfloat& x)
{
    lfloat magnitude = lf_abs(x);
    // Below 1 the two exponentials nearly cancel, so the power series is summed instead.
    if (lf_compare(&magnitude, &lf_one) < 0) {
        lfloat s = x;
        lfloat q = x * x;
        lfloat g = x;
        lfloat h("1");
        lfloat n("3.0");
        for (;;) {
            lfloat old = s;
            // Steps the factorial by two: 1 * 3 * 2 = 6, then 6 * 5 * 4 = 120.
            h = h * (n * (n - lf_one));
            g = g * q;
            s = s + g / h;
            n = n + lf_two;
            if (lf_compare(&s, &old) == 0)
                return s;
        }
    }
    lfloat e = lf_exp(x);
    return (e - lf_one / e) / lf_two;
}

lfloat lf_cosh(const lfloat& x)
{
    lfloat b = lf_exp(negated(x));
    lfloat a = lf_exp(x);
    return (a + b) / lf_two;
}

lfloat lf_tanh(const lfloat& x)
{
    if (x.is_zero())
        return x;
    // Once e^(2|x|) passes 10^(9 * lf_prec_limbs + 9), the quotient rounds to
    // +-1; answering so here also keeps EXP clear of its exponent range.
    const double limit = (9.0 * lf_prec_limbs + 9.0) * std::log(10.0) / 2.0 + 1.0;
    // The exponent test settles sizes from 10^9 on before any conversion to double. With three
    // limbs the limit is about 42.4.
    if (x.exp() > 1 || std::fabs(x.lf_to_double()) > limit)
        return x.sign() > 0 ? lf_one : negated(lf_one);
    // Tiny arguments leave here, which also bounds the guard chosen below.
    if (rounds_to_itself(x))
        return lf_rounded(x);
    const int guard = guard_limbs_for(leading_zeros(x) + 2);
    if (guard == 0)
        return tanh_by_exp(x);
    lfloat r;
    {
        guard_precision raised(guard);
        r = tanh_by_exp(x);
    }
    return lf_rounded(r);
}

}  // namespace reference
