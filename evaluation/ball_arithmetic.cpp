// The steps of a line on exact values and on balls: literals, variables,
// + - * / and ^.
#include <algorithm>
#include <cmath>

#include "evaluation/evaluation.h"
#include "evaluation/line_session.h"

namespace {

// The least positive value the number type holds, one unit of the last limb
// at the least exponent: an upper bound of a value that fell below it.
const magnitude least_held{1, 9 * static_cast<std::int64_t>(INT32_MIN) - 9};

bool is_underflow(const lf_exception& error) {
    return error.code == lf_errors::underflow.code;
}

// A power past the range at its midpoint is kept by its logarithm over the
// balls (above_range_power), whatever their width: no error in doubt.
bool past_the_range(const lf_exception& error) {
    return error.code == lf_errors::overflow.code;
}

// A product or quotient past the range, of balls that hold no 0: a value
// above the range (above_range.cpp).
bool is_overflow(const lf_exception& error, const line_value& a, const line_value& b) {
    const auto holds_zero = [](const line_value& v) {
        return lower_difference(magnitude::lower(v.mid), v.radius).is_zero();
    };
    return error.code == lf_errors::overflow.code && !holds_zero(a) && !holds_zero(b);
}

bool is_exact_zero(const line_value& v) {
    return v.mid.is_zero() && v.radius.is_zero();
}

// The sign of a ball: known where it holds no 0, or where it is a value
// below the range; else 0.
int sign_of_ball(const line_value& v) {
    if (v.tiny_sign != 0) return v.tiny_sign;
    return lower_difference(magnitude::lower(v.mid), v.radius).is_zero() ? 0 : v.mid.sign();
}

// The sign of a product or quotient with a value below the range (the other
// operand holding no 0), which the ball at 0 the arithmetic gives keeps;
// 0 where there is no such sign.
int tiny_sign_of(const line_value& a, const line_value& b) {
    if (a.tiny_sign == 0 && b.tiny_sign == 0) return 0;
    return sign_of_ball(a) * sign_of_ball(b);
}

}   // namespace

lfloat nearest_jump(const lfloat& x, const lfloat& spacing, bool at_halves) {
    // Enough limbs that x / spacing and back are exact for a power of ten.
    lf_raised_precision raised(std::max(2, x.length() + 4 - lf_prec_limbs));
    static const lfloat half("0.5");
    const lfloat t = x / spacing;
    return (at_halves ? lf_int(t) + half : lf_int(t + half)) * spacing;
}

line_value below_range(magnitude bound, int sign) {
    static const magnitude tiniest{1, INT64_MIN / 2};
    line_value value = line_value::of_ball(lfloat(), bound.is_zero() ? tiniest : bound);
    value.tiny_sign = sign;
    return value;
}

bool is_below_range(const line_value& value) {
    return !value.exact && !value.radius.is_zero() && value.radius < least_held &&
           lower_difference(magnitude::lower(value.mid), value.radius).is_zero();
}

ball_evaluator::ball_evaluator(line_session& session, int limbs, bool at_cap, bool surveying)
    : session(session), exact(session.exact), limbs(limbs), at_cap(at_cap), surveying(surveying) {}

void ball_evaluator::need_more_limbs(const line_value& ball, const lfloat* point) const {
    if (!at_cap) throw undecided{};
    if (wider_than_a_digit(ball, session.working_digits)) lf_raise(lf_errors::overflow);
    if (surveying || !(session.taken_radius < ball.radius)) return;
    session.taken_radius = ball.radius;
    session.taken_point = point ? *point : lfloat();
}

std::string undecided_bound(const lfloat& point, magnitude radius) {
    // 10^(e + 1) bounds m 10^e from above.
    const std::string bound = "1e" + std::to_string(radius.e + 1);
    if (point.is_zero()) return "|x| < " + bound;
    lfloat size = point;
    if (size.sign() < 0) size.lf_negate();
    std::string shown;
    {
        // A tie has a digit past the shown ones.
        const lf_raised_precision raised(1);
        shown = size.to_string();
    }
    return std::string("|x ") + (point.sign() < 0 ? "+ " : "- ") + shown + "| < " + bound;
}

void ball_evaluator::note(const line_value& value) const {
    if ((at_cap && !surveying) || (value.exact ? value.exact->sign() == 0 : value.mid.is_zero()))
        return;
    // A ball's tiny values are mostly what is left of a cancellation at the
    // precision in force: they count when small only if the ball knows them
    // to nine digits (915404001^-1002), as exact values always do.
    // Limb exponent e: the value lies in [10^(9e - 9), 10^(9e)).
    std::int64_t e = (value.exact ? value.exact->exponent_of_p() : value.mid.exp()) - 1;
    if (value.exact)
        e = std::abs(e - value.exact->exponent_of_q() + 1);
    else if (e < 0 && value.radius < magnitude::lower(value.mid) * magnitude{1, -9})
        e = -e;
    session.widest = std::min(std::max(session.widest, 9 * e), most_extra_digits);
}

line_value ball_evaluator::negated(line_value value) {
    if (value.exact) return line_value::of_exact(exact_arithmetic::negated(*value.exact));
    if (value.huge_sign != 0) {
        value.huge_sign = -value.huge_sign;
        return value;
    }
    value.mid.lf_negate();
    value.tiny_sign = -value.tiny_sign;
    return value;
}

line_value ball_evaluator::literal(const small_rational* small, const char* text) {
    line_value value =
        line_value::of_exact(small ? exact_rational(*small) : exact_arithmetic::literal(text));
    note(value);
    return value;
}

line_value ball_evaluator::variable(const maybe_exact& exact_value, const lfloat& number) {
    line_value value =
        line_value::of_exact(exact_value ? exact_rational(*exact_value) : exact_rational{number});
    note(value);
    return value;
}

// An exact value as a ball: a decimal as it is (radius 0), a fraction's
// quotient within one unit of its last limb.
line_value ball_evaluator::ball(line_value v) const {
    if (!v.exact) return v;
    if (v.exact->is_decimal()) return line_value::of_ball(v.exact->p());
    lfloat quotient = v.exact->p() / v.exact->q();
    const magnitude error = unit(quotient);
    return line_value::of_ball(std::move(quotient), error);
}

// A computed midpoint, rounded to the evaluation precision: its radius gains
// one unit of the last limb.
line_value ball_evaluator::rounded_result(lfloat mid, magnitude radius) const {
    const magnitude error = unit(mid);
    line_value value = line_value::of_ball(std::move(mid), radius + error);
    note(value);
    return value;
}

ends ball_evaluator::ends_of(const line_value& v) const {
    lf_raised_precision raised(2);
    const lfloat r = (v.radius + magnitude::unit(v.mid, limbs + 1)).to_lfloat();
    return {v.mid - r, v.mid + r};
}

maybe_exact ball_evaluator::exact_operation(line_operation what, const exact_rational& a,
                                            const exact_rational& b) {
    using enum line_operation;
    switch (what) {
    case add:
        return exact.add(a, b);
    case subtract:
        return exact.subtract(a, b);
    case multiply:
        return exact.multiply(a, b);
    case divide:
        if (b.sign() == 0) lf_raise(lf_errors::division_by_zero);
        return exact.divide(a, b);
    default:   // power
        if (a.sign() == 0 && b.sign() <= 0) lf_raise(lf_errors::zero_to_non_positive);
        if (!b.is_integer()) return std::nullopt;
        return exact.power(a, b);
    }
}

line_value ball_evaluator::operation(line_operation what, line_value&& left, line_value&& right) {
    if (left.exact && right.exact) {
        try {
            if (maybe_exact value = exact_operation(what, *left.exact, *right.exact))
                return line_value::of_exact(std::move(*value));
        } catch (const lf_exception& error) {
            if (!is_underflow(error)) throw;   // the balls bound it
        }
    }
    if (exact_only) return line_value::of_ball(lfloat());
    if (left.huge_sign != 0 || right.huge_sign != 0) {
        if (what == line_operation::power) return above_range_power(ball(left), right, ball(right));
        return above_range_operation(what, ball(std::move(left)), ball(std::move(right)));
    }
    if (what == line_operation::power) return power(left, right);
    return ball_operation(what, ball(std::move(left)), ball(std::move(right)));
}

// Ball arithmetic (Johansson 2017, section 3): the midpoints' result, and a
// radius from the operands' radii plus the result's own rounding.
line_value ball_evaluator::ball_operation(line_operation what, const line_value& a,
                                          const line_value& b) {
    using enum line_operation;
    const magnitude size_a = magnitude::upper(a.mid), size_b = magnitude::upper(b.mid);
    switch (what) {
    case add:
    case subtract: {
        // A value below the range plus an exact 0 is itself, and two of one
        // sign stay below the range with it: their balls at 0 keep the sign.
        // Added to anything else it is a bound, in the radius.
        const int sign_b = what == add ? b.tiny_sign : -b.tiny_sign;
        if (is_exact_zero(a) && sign_b != 0) return below_range(b.radius, sign_b);
        if (is_exact_zero(b) && a.tiny_sign != 0) return a;
        if (a.tiny_sign != 0 && a.tiny_sign == sign_b)
            return below_range(a.radius + b.radius, sign_b);
        lfloat sum = what == add ? a.mid + b.mid : a.mid - b.mid;
        return rounded_result(std::move(sum), a.radius + b.radius);
    }
    case multiply: {
        const magnitude radius = size_a * b.radius + size_b * a.radius + a.radius * b.radius;
        lfloat product;
        try {
            product = a.mid * b.mid;
        } catch (const lf_exception& error) {
            if (is_overflow(error, a, b)) return above_range_operation(what, a, b);
            if (!is_underflow(error)) throw;
            return below_range(size_a * size_b + radius, a.mid.sign() * b.mid.sign());
        }
        if (const int sign = tiny_sign_of(a, b); sign != 0)
            return below_range(radius + unit(product), sign);
        return rounded_result(std::move(product), radius);
    }
    default: {   // divide: |a/b - ma/mb| <= (ra + |ma/mb| rb) / (|mb| - rb)
        const magnitude least_b = smallest(b);
        if (least_b.is_zero()) {
            if (b.mid.is_zero() && b.radius.is_zero()) lf_raise(lf_errors::division_by_zero);
            // A divisor below the range is no 0: it leaves 0 as it is and
            // takes anything else past the range.
            if (is_below_range(b)) {
                if (a.mid.is_zero() && a.radius.is_zero()) return line_value::of_exact({});
                lf_raise(lf_errors::overflow);
            }
            need_more_limbs(b);
            lf_raise(lf_errors::division_by_zero);
        }
        lfloat quotient;
        try {
            quotient = a.mid / b.mid;
        } catch (const lf_exception& error) {
            if (is_overflow(error, a, b)) return above_range_operation(what, a, b);
            if (!is_underflow(error)) throw;
            return below_range((size_a + a.radius) / least_b, a.mid.sign() * b.mid.sign());
        }
        const magnitude size_q = magnitude::upper(quotient) + unit(quotient);
        const magnitude radius = (a.radius + size_q * b.radius) / least_b;
        if (const int sign = tiny_sign_of(a, b); sign != 0)
            return below_range(radius + unit(quotient), sign);
        return rounded_result(std::move(quotient), radius);
    }
    }
}

// x^y over the balls, a value below the range taken as its bound.
line_value ball_evaluator::power(const line_value& x_value, const line_value& y_value) {
    const line_value x = ball(x_value), y = ball(y_value);
    try {
        return ball_power(x_value, x, y_value, y);
    } catch (const lf_exception& error) {
        if (error.code == lf_errors::overflow.code) return above_range_power(x, y_value, y);
        if (!is_underflow(error)) throw;
        // |x|^y is monotone in |x| and in y: largest at a corner of the balls.
        const magnitude high = largest(x), low = smallest(x);
        const double k = lf_double_estimate(y.mid), spread = to_double(y.radius);
        magnitude bound;
        for (const double end : {k - spread, k + spread}) {
            bound = max(bound, raised_to(high, end));
            if (!low.is_zero()) bound = max(bound, raised_to(low, end));
        }
        // Negative only for a negative base to an odd integer.
        // Wide: the exponent of a y far below 1 may be the least int.
        const std::int64_t units = static_cast<std::int64_t>(y.mid.exp()) - 1;
        const bool odd = y_value.exact && y_value.exact->is_integer() && units >= 0 &&
                         units < y.mid.length() && y.mid.limbs()[units] % 2 != 0;
        return below_range(bound, x.mid.sign() < 0 && odd ? -1 : 1);
    }
}

line_value ball_evaluator::ball_power(const line_value& x_value, const line_value& x,
                                      const line_value& y_value, const line_value& y) {
    magnitude short_error;
    // 0 to a power below the range: 0 for a positive one.
    if (x.mid.is_zero() && x.radius.is_zero() && y.tiny_sign != 0) {
        if (y.tiny_sign < 0) lf_raise(lf_errors::zero_to_non_positive);
        return line_value::of_exact({});
    }
    if (x.radius.is_zero() && y.radius.is_zero()) {
        lfloat mid = power_of(x.mid, y.mid, short_error);
        return rounded_result(std::move(mid), short_error);
    }
    // x^n for an exact integer n: the derivative n x^(n-1) bounds the error.
    if (y_value.exact && y_value.exact->is_integer()) {
        const double n = lf_double_estimate(y.mid);
        if (n == 0) {
            if (smallest(x).is_zero()) {
                need_more_limbs(x);
                lf_raise(lf_errors::zero_to_non_positive);
            }
            return line_value::of_exact({lf_one});
        }
        magnitude slope;
        if (n > 0) {
            slope = magnitude::of(n) * raised_to(largest(x), n - 1);
        } else {
            const magnitude least_x = smallest(x);
            if (least_x.is_zero()) {
                need_more_limbs(x);
                lf_raise(lf_errors::zero_to_non_positive);
            }
            slope = magnitude::of(-n) * raised_to(least_x, n - 1);
        }
        lfloat mid = at_midpoint(
            x, [&] { return power_of(x.mid, y.mid, short_error); }, past_the_range);
        magnitude radius = slope * x.radius;
        // For a high power near |x| = 1 the slope's bound is mostly the
        // magnitudes' slack raised to n: the relative error bounds it better,
        // |(1 + t)^n - 1| <= n |t| e^(n |t|) with |t| <= rx / |mx|.
        if (const magnitude least_x = smallest(x); n > 0 && !least_x.is_zero()) {
            const magnitude nt = magnitude::of(n) * (x.radius / least_x);
            const magnitude relative =
                (magnitude::upper(mid) + unit(mid)) * nt * exponential(to_double(nt));
            if (relative < radius) radius = relative;
        }
        return rounded_result(std::move(mid), radius + short_error);
    }
    // x^y = exp(y ln x) for x > 0 over its ball.
    const magnitude least_x = smallest(x);
    if (x.mid.sign() < 0 && !least_x.is_zero() && y_value.exact)
        lf_raise(lf_errors::negative_to_fraction);
    // An exact 0 base: decided by the exponent's sign alone, so more limbs
    // are needed only while its ball holds 0.
    if (x.mid.is_zero() && x.radius.is_zero()) {
        if (smallest(y).is_zero()) need_more_limbs(y);
        if (y.mid.sign() <= 0) lf_raise(lf_errors::zero_to_non_positive);
        return line_value::of_exact({});
    }
    if (least_x.is_zero() || x.mid.sign() < 0) {
        need_more_limbs(least_x.is_zero() ? x : y);
        // The cap: a base at 0 is 0. A negative base has values only at
        // integer exponents, its jump points: the integer the exponent's
        // ball holds is taken, and without one the power is undefined.
        if (least_x.is_zero()) {
            if (y.mid.sign() <= 0) lf_raise(lf_errors::zero_to_non_positive);
            return line_value::of_exact({});
        }
        lfloat n;
        {
            lf_raised_precision raised(2);
            n = lf_int(y.mid + lfloat("0.5"));
        }
        const lfloat off = y.mid - n;
        if (!off.is_zero() && y.radius < magnitude::lower(off))
            lf_raise(lf_errors::negative_to_fraction);
        return power(x_value, line_value::of_exact({n}));
    }
    lfloat mid = at_midpoint(
        x, [&] { return power_of(x.mid, y.mid, short_error); }, past_the_range);
    // ln x lies within rx / least_x of ln mx, and |ln x| <= |ln mx| + that.
    const magnitude log_radius = x.radius / least_x;
    const double log_size = std::abs(lf_log10_estimate(x.mid)) * 2.303 + 1e-9;
    const magnitude size_log = magnitude::of(log_size) + log_radius;
    const magnitude exponent_radius = largest(y) * log_radius + size_log * y.radius;
    // |e^d - 1| <= |d| e^|d|.
    const magnitude factor = exponent_radius * exponential(to_double(exponent_radius));
    const magnitude size = magnitude::upper(mid) + unit(mid) + short_error;
    return rounded_result(std::move(mid), size * factor + short_error);
}

// x^y, its short value taken where this pass takes them; short_error is
// then its bound, else 0.
lfloat ball_evaluator::power_of(const lfloat& x, const lfloat& y, magnitude& short_error) const {
    short_error = {};
    if (!short_values) return lf_power(x, y);
    const short_values_accepted accepted(session.working_digits);
    lfloat value = lf_power(x, y);
    if (accepted.taken()) short_error = error_of(accepted);
    return value;
}
