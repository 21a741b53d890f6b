// The power operator "^": binary powering for integer exponents up to 10^18,
// EXP(y LOG x) for the rest.
#include <algorithm>
#include <cmath>

#include "functions/exponential.h"
#include "functions/functions.h"
#include "functions/short_kernels.h"
#include "functions/short_precision.h"
#include "functions/working_precision.h"

namespace {

// Beyond this size an integer exponent goes through the logarithm: binary
// powering would take a pass per bit and guard limbs for every digit of n.
const lfloat& largest_powered_exponent() {
    static const lfloat value("1e18");
    return value;
}

// An upper estimate of log10 |ln x| for x > 0 and x != 1 (ln 1 has none),
// from the exponent of x or, near 1, from that of x - 1 (|ln x| < 1.4 |x - 1|
// there).
double log10_of_log_bound(const lfloat& x) {
    const lfloat d = x - lf_one;
    const lfloat size_of_d = lf_abs(d);
    static const lfloat half("0.5");
    if (lf_compare(&size_of_d, &half) < 0) return static_cast<double>(lf_leading_exponent(d)) + 2.0;
    const long long e = lf_leading_exponent(x);
    return std::log10(2.31 * static_cast<double>((e < 0 ? -e : e) + 1));
}

// x^y = EXP(y LOG x) for x > 0, x != 1. An error of one unit in y LOG x is
// one unit of relative error in the result, so y LOG x gets a guard limb for
// every nine digits of its size (past 10^13 the exponential overflows
// whatever the guard: capped there).
lfloat power_through_log(const lfloat& x, const lfloat& y) {
    double digits = static_cast<double>(lf_leading_exponent(y)) + 1.0 + log10_of_log_bound(x);
    digits = std::min(std::max(digits, 0.0), 13.0);
    const int extra = static_cast<int>(std::ceil(digits / 9));
    return correctly_rounded([&] {
        lfloat exponent;
        {
            guard_precision guard(extra);
            exponent = y * log_unrounded(x);
        }
        return exp_unrounded(exponent);
    });
}

// base^n for an integer n of at most 18 digits. Each product of the binary
// powering adds up to one unit of relative error, about |n| of them in all:
// the powering gets a guard limb for each nine digits of n.
lfloat guarded_ipow(const lfloat& base, const lfloat& n) {
    const int extra = 1 + static_cast<int>(lf_leading_exponent(n) / 9);
    try {
        return correctly_rounded([&] {
            guard_precision guard(extra);
            return lf_ipow(base, n);
        });
    } catch (const lf_exception& e) {
        // A negative n powers base^|n| and divides: where that leaves the
        // range above, base^n leaves it below, and the other way round.
        if (n.sign() > 0) throw;
        if (e.code == lf_errors::overflow.code) lf_raise(lf_errors::underflow);
        if (e.code == lf_errors::underflow.code) lf_raise(lf_errors::overflow);
        throw;
    }
}

}   // namespace

lfloat lf_power(const lfloat& x, const lfloat& y) {
    if (!x.is_zero() && y.is_zero()) return lf_one;
    if (x.is_zero() && y.sign() <= 0) lf_raise(lf_errors::zero_to_non_positive);
    if ((y - lf_ip(y)).is_zero()) {
        if (x.is_zero()) return lfloat();
        const lfloat size_of_x = lf_abs(x);
        lfloat r;
        if (lf_compare(&size_of_x, &lf_one) == 0)
            r = lf_one;
        else if (const lfloat size_of_y = lf_abs(y);
                 lf_compare(&size_of_y, &largest_powered_exponent()) <= 0)
            return guarded_ipow(x, y);
        else
            r = power_through_log(size_of_x, y);
        if (x.sign() < 0 && !lf_mod(y, lf_two).is_zero()) r.lf_negate();
        return r;
    }
    if (x.sign() < 0) lf_raise(lf_errors::negative_to_fraction);
    if (x.is_zero()) return lfloat();
    if (lf_compare(&x, &lf_one) == 0) return lf_one;
    if (std::optional<lfloat> r = short_value(x, y, short_power)) return *r;
    return power_through_log(x, y);
}
