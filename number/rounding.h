// What prints, decided in one place: the value a text shows, and whether
// every value within an error bound of an approximation prints alike, which
// is how a result computed with guard digits is known to round correctly
// (Ziv's test; MPFR's mpfr_can_round plays the part there).
#pragma once

#include <cstdint>

#include "number/lfloat.h"

// The decimal digits of a limb (1 to 9; 1 for 0).
inline int lf_limb_digits(std::int32_t limb) {
    int digits = 1;
    for (; limb >= 10; limb /= 10) ++digits;
    return digits;
}

// Decimal exponent of the leading digit of a non-zero x: x lies in
// [10^e, 10^(e+1)). 0.05 gives -2, 1 gives 0, 1234 gives 3. Wide before the
// subtraction: exp may be the least 32-bit value.
inline long long lf_leading_exponent(const lfloat& x) {
    return 9LL * (static_cast<long long>(x.exp()) - 1) + lf_limb_digits(x.limbs()[0]) - 1;
}

// x rounded half up to lf_prec_digits significant digits: the value that
// its text shows (lf_to_text rounds the same way). Two values print alike
// exactly when these are equal.
lfloat lf_shown_value(const lfloat& x);

// Whether x's digits alone show that every value within `units` (1 to 9)
// units of x's limb `place` (0 for the leading limb) prints alike, and, for
// working_limbs > 0, rounds alike to that many limbs; false when in doubt.
// The digits D after the last shown one, up to the end of that limb, move by
// at most `units` at their last digit, the digits above them unchanged
// unless D lies that near 0...0 or 9...9; printing rounds half up on D's
// first digit, so the ends print alike unless D lies that near 50...0.
bool lf_digits_settle(const lfloat& x, int place, int units, int working_limbs = 0);

// The rounding decision: whether every value within `error` (>= 0) of x
// prints alike at lf_prec_digits. First x's digits (lf_digits_settle), then,
// in doubt, the two ends computed exactly and rounded as shown. False when
// the interval reaches 0.
bool lf_rounds_uniquely(const lfloat& x, const lfloat& error);

// x rounded to lf_prec_limbs limbs (half up on the first dropped limb), the
// way every computed result is.
lfloat lf_rounded_to_working(const lfloat& x);
inline lfloat lf_rounded(const lfloat& x) {
    return x.length() <= lf_prec_limbs ? x : lf_rounded_to_working(x);
}
