// GCD and LCM of integers, exactly.
//
// Euclid's algorithm on exact remainders (lf_mod), after the common power of
// the limb base is set aside: gcd(a B^t, b B^t) = gcd(a, b) B^t. Then one of
// the two, say b, ends at its last limb, so every remainder of the
// algorithm lies below b and fits b's limbs; the first, a mod b, lf_mod takes
// without aligning a's digits whatever a's exponent.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "functions/functions.h"
#include "functions/gamma.h"
#include "functions/working_precision.h"

namespace {

// The zero limbs below an integer's last stored limb.
std::int64_t trailing_zero_limbs(const lfloat& x) {
    return static_cast<std::int64_t>(x.exp()) - x.length();
}

// gcd(|a|, |b|) for non-zero integers, exactly (with as many limbs as the
// shorter needs).
lfloat exact_gcd(const lfloat& a, const lfloat& b) {
    const std::int64_t t = std::min(trailing_zero_limbs(a), trailing_zero_limbs(b));
    lfloat x = lf_abs(lf_scaled(a, -t)), y = lf_abs(lf_scaled(b, -t));
    if (trailing_zero_limbs(y) > 0) std::swap(x, y);   // y ends at its last limb
    guard_precision exact(std::max(0, y.length() + 1 - lf_prec_limbs));
    x = lf_mod(x, y);
    while (!x.is_zero()) {
        lfloat r = lf_mod(y, x);
        y = std::move(x);
        x = std::move(r);
    }
    return lf_scaled(y, t);
}

}   // namespace

lfloat lf_gcd(const lfloat& a, const lfloat& b) {
    if (!lf_is_integer(a) || !lf_is_integer(b)) lf_raise(lf_errors::gcd_domain);
    if (a.is_zero()) return lf_rounded_as_shown(lf_abs(b));
    if (b.is_zero()) return lf_rounded_as_shown(lf_abs(a));
    return lf_rounded_as_shown(exact_gcd(a, b));
}

// lcm(a, b) = |a| / gcd(a, b) * |b|, exactly, then rounded once as it prints.
// The quotient may be longer than a: a power of ten over a power of two
// is a power of five, with up to 2.33 times the digits of the divisor.
lfloat lf_lcm(const lfloat& a, const lfloat& b) {
    if (!lf_is_integer(a) || !lf_is_integer(b)) lf_raise(lf_errors::lcm_domain);
    if (a.is_zero() || b.is_zero()) return lfloat();
    const lfloat g = exact_gcd(a, b);
    lfloat product;
    {
        guard_precision exact(4 * (a.length() + b.length()) + 4);
        product = lf_abs(a) / g * lf_abs(b);
    }
    return lf_rounded_as_shown(product);
}
