// Inverse trigonometric functions.
//
// ARCTAN folds its argument into [-1, sqrt(2) - 1] and computes it there as an
// incomplete elliptic integral raised by ascending Landen transformations to
// modulus 1, where it becomes a logarithm. That logarithm of a value near 1
// leaves an absolute error of about one unit of the last limb, so results
// that are small next to 1 get guard limbs in proportion to their smallness.
#include <algorithm>

#include "reference.h"
#include "working_precision.h"

namespace reference {

namespace {

lfloat negated(lfloat x)
{
    x.lf_negate();
    return x;
}

// The Landen iteration for -1 <= x <= sqrt(2) - 1.
lfloat arctan_direct(const lfloat& x)
{
    lfloat k = lf_eps(lf_one);
    lfloat u = x / (lf_one + lf_sqr(lf_one + x * x));
    lfloat r("1");
    do {
        r = (lf_two * r) / (lf_one + k);
        lfloat s = ((lf_two * k) * u) / (lf_one + u * u);
        s = s / (lf_one + lf_sqr(lf_one - s * s));
        s = (u + s) / (lf_one - u * s);
        u = s / (lf_one + lf_sqr(lf_one + s * s));
        k = (lf_two * lf_sqr(k)) / (lf_one + k);
    } while (lf_compare(&lf_one, &k) > 0);
    return r * lf_log((lf_one + u) / (lf_one - u));
}

// The folding into [-1, sqrt(2) - 1]. A folded argument lies there up to
// rounding, so it goes straight to the direct method, never back through the
// folding.
lfloat arctan_folded(const lfloat& x)
{
    static const lfloat minus_one("-1");
    if (lf_compare(&x, &minus_one) < 0)
        return negated(lf_pi()) / lf_two - arctan_direct(lf_one / x);
    lfloat root2 = lf_sqr(lf_two);
    lfloat lower = root2 - lf_one;
    if (lf_compare(&x, &lower) <= 0)
        return arctan_direct(x);
    lfloat upper = root2 + lf_one;
    if (lf_compare(&x, &upper) < 0)
        return lf_pi() / lf_four - arctan_direct((lf_one - x) / (lf_one + x));
    return lf_pi() / lf_two - arctan_direct(lf_one / x);
}

// 1 - x^2, kept exact in relative terms where x is within 10^-9 of +-1.
lfloat one_minus_square(const lfloat& x)
{
    lfloat gap = lf_one - lf_abs(x);
    if (!gap.is_zero() && gap.exp() < 0)
        return (lf_one - x) * (lf_one + x);
    return lf_one - x * x;
}

}  // namespace

lfloat lf_arctan(const lfloat& x)
{
    if (x.is_zero())
        return x;
    if (rounds_to_itself(x))
        return lf_rounded(x);
    // The result has about as many leading zeros as x (none from 0.1 up);
    // the Landen iteration's error grows to some hundred units of the last
    // limb at the largest precisions, hence the wider margin.
    const int guard = guard_limbs_for(leading_zeros(x) + 4);
    if (guard == 0)
        return arctan_folded(x);
    lfloat r;
    {
        guard_precision raised(guard);
        r = arctan_folded(x);
    }
    return lf_rounded(r);
}

lfloat lf_arcsin(const lfloat& x)
{
    static const lfloat minus_one("-1.0");
    if (lf_compare(&x, &minus_one) < 0 || lf_compare(&x, &lf_one) > 0)
        lf_raise(lf_errors::arcsin_domain);
    lfloat s = lf_sqr(one_minus_square(x));
    if (!s.is_zero())
        return lf_arctan(x / s);
    if (x.sign() <= 0)
        return negated(lf_pi()) / lf_two;
    return lf_pi() / lf_two;
}

lfloat lf_arccos(const lfloat& x)
{
    lfloat minus_one = negated(lf_one);
    if (lf_compare(&x, &minus_one) < 0 || lf_compare(&x, &lf_one) > 0)
        lf_raise(lf_errors::arccos_domain);
    // Near 1 the result, about sqrt(2 * (1 - x)), is what is left of
    // PI/2 - ARCSIN(x): carry as many more digits as it has leading zeros.
    int guard = 0;
    if (x.sign() > 0) {
        lfloat gap = lf_one - x;
        if (!gap.is_zero())
            guard = guard_limbs_for(leading_zeros(gap) / 2 + 2);
    }
    if (guard == 0)
        return lf_pi() / lf_two - lf_arcsin(x);
    lfloat r;
    {
        guard_precision raised(guard);
        r = lf_pi() / lf_two - lf_arcsin(x);
    }
    return lf_rounded(r);
}

// The angle of (x, y) at the working precision: ARCTAN of the smaller
// quotient, moved into the right quadrant, with two guard limbs and rounded
// once. A quotient smaller than a unit of the last limb of PI is left out of
// a sum with PI, where it could not show and might leave the exponent range.
lfloat lf_angle(const lfloat& x, const lfloat& y)
{
    if (x.is_zero() && y.is_zero())
        lf_raise(lf_errors::angle_of_origin);
    lfloat r;
    {
        guard_precision guard(2);
        const lfloat pi = lf_pi();
        const lfloat size_of_x = lf_abs(x);
        const lfloat size_of_y = lf_abs(y);
        const long long lowest = -static_cast<long long>(lf_prec_limbs) - 2;
        if (lf_compare(&size_of_y, &size_of_x) <= 0) {
            // |angle| <= pi/4 from the x axis, toward +x or -x.
            if (x.sign() > 0) {
                r = lf_arctan(y / x);
            } else {
                r = y.sign() < 0 ? negated(pi) : pi;
                if (static_cast<long long>(y.exp()) - x.exp() > lowest)
                    r = r + lf_arctan(y / x);
            }
        } else {
            // Within pi/4 of the y axis.
            r = pi / lf_two;
            if (y.sign() < 0)
                r.lf_negate();
            if (!x.is_zero() && static_cast<long long>(x.exp()) - y.exp() > lowest)
                r = r - lf_arctan(x / y);
        }
    }
    return lf_rounded(r);
}

}  // namespace reference
