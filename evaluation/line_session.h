// What the evaluations of one line share, and the small rules their steps
// have in common; private to evaluation/.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "evaluation/evaluation.h"

// Thrown when a ball cannot decide a step (a divisor's ball holds 0, an
// argument's ball holds a jump): the line is evaluated again with more
// guard limbs. Never thrown at the cap.
struct undecided {};

// The cap grows by the decimal exponent of the line's largest value (or
// smallest exact one), up to this many digits: a value of 10^10000 or 10^-10000
// is resolved, and a line with values beyond that costs no more than one
// evaluation at 2 * digits + 10100 digits.
constexpr std::int64_t most_extra_digits = 10000;

// What the evaluations of one line share: the working precision, the exact
// arithmetic's bound, the values of RND, DATE and TIME, drawn once, and the
// largest |decimal exponent| among the values that the evaluations below
// the cap met (for the cap; at the cap a ball around a pole would give
// values that are no part of the line's).
struct line_session {
    int working_limbs = lf_prec_limbs;
    int working_digits = lf_prec_digits;
    exact_arithmetic exact;
    std::map<const void*, lfloat> inputs;   // by call site
    std::int64_t widest = 0;
    // What the cap's rules took in the evaluation at the cap: the widest
    // ball that stood for a point, and that point.
    magnitude taken_radius;
    std::optional<lfloat> taken_point;
    // Whether the line called a built-in on a ball whose cost grows as the
    // cube of the limbs (builtin_traits::cubic_cost).
    bool cubic_costs = false;

    // 2 * digits + 100 digits, plus the widest exponent within its bound.
    int cap() const { return (2 * lf_prec_digits + 100 + static_cast<int>(widest)) / 9 + 2; }
};

// A ball's ends, at two limbs past the evaluation precision.
struct ends {
    lfloat low, high;
};

// Whether a ball is wider than a unit of the last of `digits` digits of
// max(1, |midpoint|). At the cap such a ball says nothing sure about its
// value (its values passed the cap's bound on their size).
inline bool wider_than_a_digit(const line_value& v, int digits) {
    const magnitude scale = max(magnitude::of(1), magnitude::lower(v.mid));
    return !(v.radius < scale * magnitude{1, -static_cast<std::int64_t>(digits)});
}

// The one rule at the jumps of a line's steps (INT, IP, CEIL, FP, MOD,
// REMAINDER, ROUND, TRUNCATE, and the rounding of the printed value at a
// tie): where a ball at the cap still holds a point at which the step jumps,
// the ball is taken as that point itself, the one nearest its midpoint, and
// the step's value there is the value. The points lie at (m + offset) *
// spacing for the integers m, with an offset of 0 (INT at the integers,
// TRUNCATE at multiples of 10^-k) or 1/2 (ROUND at halves, the printed digits
// at a tie); the point is exact.
lfloat nearest_jump(const lfloat& x, const lfloat& spacing, bool at_halves);

// The bound of a ball that the cap's rules took for a point: "|x| < r" for
// 0, "|x - p| < r" otherwise.
std::string undecided_bound(const lfloat& point, magnitude radius);

// A value below the number type's range: a ball at 0 whose radius bounds
// it, so that a line whose own value is in range still decides (1e-9e18
// added to 1).
line_value below_range(magnitude bound, int sign);
// Whether a line's value is such a ball, which the line raises as 1002.
bool is_below_range(const line_value& value);

template <class Compute, class Certain>
lfloat ball_evaluator::at_midpoint(const line_value& ball, Compute compute, Certain certain) const {
    try {
        return compute();
    } catch (const lf_exception& error) {
        // A value below the range is a bound (below_range), not in doubt.
        if (error.code == lf_errors::interrupted.code || error.code == lf_errors::underflow.code ||
            certain(error))
            throw;
        need_more_limbs(ball, &ball.mid);
        throw;
    }
}

template <class Compute>
lfloat ball_evaluator::at_midpoint(const line_value& ball, Compute compute) const {
    return at_midpoint(ball, compute, [](const lf_exception&) { return false; });
}

inline magnitude error_of(const short_values_accepted& accepted) {
    const decimal_error error = accepted.error();
    return magnitude::of(error.units) * magnitude{1, error.exponent};
}

inline bool is_zero_or_unit(const lfloat& x) {
    const lfloat size = lf_abs(x);
    return x.is_zero() || lf_compare(&size, &lf_one) == 0;
}

// The exact value of FACT (x alone), PERM, COMB, GCD or LCM, or nullopt
// (counting_calls.cpp).
maybe_exact exact_counting(exact_rule rule, const exact_arithmetic& exact, const exact_rational& x,
                           const exact_rational* y);
// The n-th root of x, and sqrt(x^2 + y^2), where they are rational and
// within the exact bound, else nullopt (exact_roots.cpp).
maybe_exact exact_root(const exact_arithmetic& exact, const exact_rational& x,
                       const exact_rational& n);
maybe_exact exact_hypotenuse(const exact_arithmetic& exact, const exact_rational& x,
                             const exact_rational& y);
