// Guard digits for the functions that need more than the working precision
// inside, and the one recipe that rounds their results correctly:
//
//     return correctly_rounded([&] { return ...; });   // guarded, rounded once
//
// or, by hand, for what only needs a raised precision:
//
//     lfloat r;
//     {
//         guard_precision guard(2);    // two more limbs for what follows
//         r = ...;                     // computed at lf_prec_limbs + 2
//     }                                // precision restored, even on throw
//     return lf_rounded(r);            // back to the working precision
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include "number/lfloat.h"
#include "number/rounding.h"

// Raises the working precision by a number of limbs for its lifetime.
using guard_precision = lf_raised_precision;

// Sets the working precision to a number of limbs (at least 2) for its
// lifetime, for the steps of Newton's iterations that need fewer.
class precision_in_limbs {
public:
    explicit precision_in_limbs(int limbs) : guard_(std::max(limbs, 2) - lf_prec_limbs) {}

private:
    guard_precision guard_;
};

inline lfloat negated(lfloat x) {
    x.lf_negate();
    return x;
}

// The leading limbs of a non-zero |x| as a double in [1, 10^9).
inline double lf_leading_limbs(const lfloat& x) {
    assert(!x.is_zero());
    double lead = x.limbs()[0];
    if (x.length() > 1) lead += x.limbs()[1] / 1e9;
    if (x.length() > 2) lead += x.limbs()[2] / 1e18;
    return lead;
}

// log10 |x| of a non-zero x, from its leading limbs: cheap at any length and
// any exponent.
inline double lf_log10_estimate(const lfloat& x) {
    return std::log10(lf_leading_limbs(x)) + 9.0 * (static_cast<double>(x.exp()) - 1);
}

// x as a double to about 15 digits (0 or infinite outside the double range).
inline double lf_double_estimate(const lfloat& x) {
    if (x.is_zero()) return 0.0;
    const double size = lf_leading_limbs(x) * std::pow(1e9, static_cast<double>(x.exp()) - 1);
    return x.sign() < 0 ? -size : size;
}

// d as an lfloat to about 16 digits, straight from the double's value: the
// start of an iteration, which needs no decimal digits of d (lfloat(d)
// reads them from a text, at many times the cost). d finite.
inline lfloat lf_from_double_estimate(double d) {
    assert(std::isfinite(d));
    const double size = std::fabs(d);
    if (d == 0 || size < 1e-290 || size > 1e290) return lfloat(d);
    // Limb exponent e: size lies in [10^(9e - 9), 10^(9e)).
    int e = static_cast<int>(std::floor(std::log10(size) / 9)) + 1;
    double v = size * std::pow(1e9, 1 - e);
    if (v >= 1e9) {   // log10 or pow rounded across a limb
        v /= 1e9;
        ++e;
    } else if (v < 1) {
        v *= 1e9;
        --e;
    }
    const double high = std::floor(v), rest = (v - high) * 1e9, middle = std::floor(rest);
    const std::int32_t limbs[3] = {static_cast<std::int32_t>(high),
                                   static_cast<std::int32_t>(middle),
                                   static_cast<std::int32_t>((rest - middle) * 1e9)};
    return lf_from_limbs(d < 0 ? -1 : 1, e, limbs, 3);
}

// Digits the working precision carries beyond the shown ones for a value
// with a one-digit leading limb (1 to 9 of them, by lf_prec_digits mod 9).
inline int lf_spare_digits() {
    return 9 * (lf_prec_limbs - 1) - lf_prec_digits;
}

// Zeros between the decimal point and the first significant digit of x
// (0 from 0.1 up).
inline long long leading_zeros(const lfloat& x) {
    return std::max(0LL, -lf_leading_exponent(x) - 1);
}

// Guard limbs for a result with `zeros` leading zeros (plus a margin) that an
// algorithm computes to some units of the last limb of 1, or 0 when the spare
// digits of the working precision already cover them.
inline int guard_limbs_for(long long zeros) {
    const int spare = lf_spare_digits();
    if (zeros < spare) return 0;
    return static_cast<int>((zeros - spare) / 9) + 2;
}

// For 2 * x.exp() <= -lf_prec_limbs, x^2 lies below one unit of the last limb
// relative to x: an odd function x + c x^3 + ... with |c| < 1 rounds as x
// does, or as x moved a little toward the sign of c where x lies on a tie
// (odd_function_near_zero).
inline bool rounds_to_itself(const lfloat& x) {
    return 2LL * x.exp() <= -static_cast<long long>(lf_prec_limbs);
}

// x cut (not rounded) to its first lf_prec_limbs limbs.
inline lfloat lf_truncated(const lfloat& x) {
    return lf_from_limbs(x.sign(), x.exp(), x.limbs(), std::min(x.length(), lf_prec_limbs));
}

// One unit of x's limb `place` (0 for the leading limb), positive.
inline lfloat lf_unit_of_limb(const lfloat& x, int place) {
    std::int32_t one = 1;
    lfloat r;
    r.lf_normalize(1, static_cast<std::int64_t>(x.exp()) - place, &one, 1);
    return r;
}

// Whether the digit after the last shown one of a non-zero x reads 4 or 5.
// It lies within the working limbs, so that rounding x to them moves it by
// one at most: from any other digit, x and its rounding print alike. The
// limbs are x's, the leading one not 0.
inline bool first_dropped_shown_digit_is_4_or_5(const std::int32_t* limbs, int length) {
    constexpr std::int32_t power[9] = {100000000, 10000000, 1000000, 100000, 10000,
                                       1000,      100,      10,      1};
    const int position = 9 - lf_limb_digits(limbs[0]) + lf_prec_digits;
    if (position / 9 >= length) return false;
    const std::int32_t digit = limbs[position / 9] / power[position % 9] % 10;
    return digit == 4 || digit == 5;
}
inline bool first_dropped_shown_digit_is_4_or_5(const lfloat& x) {
    return first_dropped_shown_digit_is_4_or_5(x.limbs(), x.length());
}

// x rounded to lf_prec_limbs limbs so that it prints as x itself does. The
// stored result is x rounded half up to the working limbs, as every result
// is. Printing rounds that once more to lf_prec_digits digits, and in one case
// the two roundings disagree with one rounding of x: when the digits past the
// shown ones read 499...9 up to the last limb and the dropped limb rounds
// them up. There x is cut instead, which prints its true rounding.
inline lfloat lf_rounded_as_shown(const lfloat& x) {
    lfloat result = lf_rounded(x);
    if (result.length() != x.length() && first_dropped_shown_digit_is_4_or_5(x)) {
        const lfloat shown_result = lf_shown_value(result), shown_x = lf_shown_value(x);
        if (lf_compare(&shown_result, &shown_x) != 0) result = lf_truncated(x);
    }
    return result;
}

// f(x) for an odd function f(x) = x + c x^3 + ... where rounds_to_itself(x):
// x moved toward the sign of c (`toward`, -1 or 1, times x's sign) by a unit
// of its limb two below the last, rounded as shown. Both the move and c x^3
// lie below the last limb, on the same side of x, so the two round alike;
// rounding x itself would round an x exactly on a tie the wrong way for the
// functions that lie nearer 0 than x (SIN, ARCTAN, TANH at 1570795e-327 and
// six digits give 1.57079e-321).
inline lfloat odd_function_near_zero(const lfloat& x, int toward) {
    lfloat moved;
    {
        guard_precision raised(2);
        const lfloat unit = lf_unit_of_limb(x, lf_prec_limbs - 1);
        moved = (toward > 0) == (x.sign() > 0) ? x + unit : x - unit;
    }
    return lf_rounded_as_shown(moved);
}

// Lent by a caller that carries guard limbs of its own and bounds a result's
// error itself (a line's ball evaluation) for the one call it makes: the
// next correctly_rounded then computes once, without the two guard limbs and
// the rounding of its own, and its result errs by less than two units of its
// limb lf_prec_limbs - 2. A caller that sees it taken widens the result's
// error to that; calls inside compute() see nothing lent.
class lent_guard {
public:
    lent_guard() : outer_lent_(lent_), outer_taken_(taken_) {
        lent_ = true;
        taken_ = false;
    }
    ~lent_guard() {
        lent_ = outer_lent_;
        taken_ = outer_taken_;
    }
    lent_guard(const lent_guard&) = delete;
    lent_guard& operator=(const lent_guard&) = delete;

    bool taken() const { return taken_; }

    // Whether a guard is lent; it is then taken, and lent no more.
    static bool take() {
        if (!lent_) return false;
        lent_ = false;
        taken_ = true;
        return true;
    }

private:
    // The thread's: a lent guard is for the call the lender makes next.
    inline static constinit thread_local bool lent_ = false;
    inline static constinit thread_local bool taken_ = false;
    bool outer_lent_, outer_taken_;
};

// A bound of an error: units * 10^exponent.
struct decimal_error {
    double units = 0;
    std::int64_t exponent = 0;
};

// The working precisions, in limbs, that the built-ins' short path serves
// (short_precision.h): up to 17 digits.
constexpr int SHORT_LIMBS = 3;

// Accepts the next short value a built-in computes, with its error bound,
// for a caller that bounds errors itself (a line's ball evaluation at a
// working precision of SHORT_LIMBS or fewer, shown at `digits` digits).
// The first built-in to look takes the acceptance, whether its short path
// decides or not, so that the calls inside the general kernel see none.
class short_values_accepted {
public:
    explicit short_values_accepted(int digits)
        : outer_digits_(digits_), outer_taken_(taken_), outer_error_(error_) {
        digits_ = digits;
        taken_ = false;
    }
    ~short_values_accepted() {
        digits_ = outer_digits_;
        taken_ = outer_taken_;
        error_ = outer_error_;
    }
    short_values_accepted(const short_values_accepted&) = delete;
    short_values_accepted& operator=(const short_values_accepted&) = delete;

    // Whether the built-in gave its short value; error() then bounds its
    // distance from the true value.
    bool taken() const { return taken_; }
    decimal_error error() const { return error_; }

private:
    friend class short_path;
    // The thread's, as a lent guard's are.
    inline static constinit thread_local int digits_ = 0;   // 0: nothing accepted
    inline static constinit thread_local bool taken_ = false;
    inline static constinit thread_local decimal_error error_{};
    int outer_digits_;
    bool outer_taken_;
    decimal_error outer_error_;
};

// Evaluates compute() with `guard` more limbs and rounds its value once to the
// working precision, so that the printed result is the true value rounded to
// lf_prec_digits digits (Ziv's strategy: J.-M. Muller et al., "Handbook of
// Floating-Point Arithmetic", Ziv's onion peeling).
//
// compute() must return its value with an error below one unit of its
// next-to-last limb at the raised precision (a full guard limb of slack).
// The rounding is in doubt when the ends of that error interval print
// differently; printing is monotone, so when both ends print alike, the true
// value prints so too. In doubt, the value is computed again with about twice
// the guard limbs. A value exactly at a rounding boundary (an exact result
// such as 1.5 at one digit) never leaves the doubt: past twice the working
// precision the last value is taken.
// The value is stored by lf_rounded_as_shown, so it prints its true rounding.
template <class Compute>
lfloat correctly_rounded(Compute compute, int guard = 2) {
    guard = std::max(guard, 2);
    if (lent_guard::take()) {
        // compute() at lf_prec_limbs + guard - 2 errs by less than a unit of
        // its limb lf_prec_limbs + guard - 4, and rounding adds half a unit
        // of the last limb.
        lfloat value;
        {
            guard_precision raised(guard - 2);
            value = compute();
        }
        return lf_rounded(value);
    }
    for (;;) {
        lfloat value;
        int place = 0;   // the limb of value whose unit bounds the error
        {
            guard_precision raised(guard);
            value = compute();
            place = lf_prec_limbs - 2;
        }
        if (value.is_zero()) return value;
        // A unit that would leave the exponent range (results within a few
        // hundred limbs of the least one) is not checked.
        const bool checked = static_cast<std::int64_t>(value.exp()) - place > INT32_MIN;
        if (checked && guard <= lf_prec_limbs + 8 &&
            !lf_rounds_uniquely(value, lf_unit_of_limb(value, place))) {
            guard = 2 * guard + 1;
            continue;
        }
        return lf_rounded_as_shown(value);
    }
}
