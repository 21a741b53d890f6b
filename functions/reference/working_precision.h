// Guard digits for the few functions that need more than the working
// precision inside (large-argument reduction, cancellation near zero).
//
//     lfloat r;
//     {
//         guard_precision guard(2);    // two more limbs for what follows
//         r = ...;                     // computed at lf_prec_limbs + 2
//     }                                // precision restored, even on throw
//     return lf_rounded(r);            // back to the working precision
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../number/lfloat.h"

namespace reference {

// Raises the working precision by a number of limbs for its lifetime.
class guard_precision {
public:
    explicit guard_precision(int extra_limbs) : raised_(extra_limbs) {}
    guard_precision(const guard_precision&) = delete;
    guard_precision& operator=(const guard_precision&) = delete;

private:
    lf_raised_precision raised_;
};

// x rounded to lf_prec_limbs limbs, the way every computed result is.
inline lfloat lf_rounded(const lfloat& x)
{
    if (x.length() <= lf_prec_limbs)
        return x;
    std::vector<std::int32_t> buffer(x.limbs(), x.limbs() + x.length());
    lfloat r;
    r.lf_normalize(x.sign(), x.exp(), buffer.data(), x.length());
    return r;
}

// Decimal exponent of the leading digit of a non-zero x: x lies in
// [10^e, 10^(e+1)). 0.05 gives -2, 1 gives 0, 1234 gives 3.
inline long long lf_leading_exponent(const lfloat& x)
{
    int digits = 1;
    for (std::int32_t top = x.limbs()[0]; top >= 10; top /= 10)
        ++digits;
    return 9LL * (x.exp() - 1) + digits - 1;
}

// Digits the working precision carries beyond the shown ones for a value
// with a one-digit leading limb (1 to 9 of them, by lf_prec_digits mod 9).
inline int lf_spare_digits()
{
    return 9 * (lf_prec_limbs - 1) - lf_prec_digits;
}

// Zeros between the decimal point and the first significant digit of x
// (0 from 0.1 up).
inline long long leading_zeros(const lfloat& x)
{
    return std::max(0LL, -lf_leading_exponent(x) - 1);
}

// Guard limbs for a result with `zeros` leading zeros (plus a margin) that an
// algorithm computes to some units of the last limb of 1, or 0 when the spare
// digits of the working precision already cover them.
inline int guard_limbs_for(long long zeros)
{
    const int spare = lf_spare_digits();
    if (zeros < spare)
        return 0;
    return static_cast<int>((zeros - spare) / 9) + 2;
}

// For 2 * x.exp() <= -lf_prec_limbs, x^2 lies below one unit of the last limb
// relative to x, so arctan x and tanh x round to x itself.
inline bool rounds_to_itself(const lfloat& x)
{
    return 2LL * x.exp() <= -static_cast<long long>(lf_prec_limbs);
}

}  // namespace reference
