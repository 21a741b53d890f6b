// Values above the number type's range inside a line. e^(1e11) has no
// lfloat, but its logarithm has: such a value is kept as its sign and a
// ball around ln|x| (line_value::huge_sign), so that the steps that bring
// it back into the range (1/x, x/y, LOG, SQR, ARCTAN, TANH, a sum with an
// ordinary value) decide as any ball does. Every other step raises the
// overflow, and so does a line whose own value stays above the range.
//
// The bounds: |ln|a b| - (ln|a| + ln|b|)| = 0, so products, quotients and
// powers add the logarithms' balls; a sum is a (1 + b/a) with
// |ln(1 + t) - ln(1 + t')| <= |t - t'| / min(1 + t, 1 + t'), which log_of
// takes from the ball of 1 + b/a.
#include <cmath>

#include "evaluation/evaluation.h"
#include "evaluation/line_session.h"

namespace {

int sign_of(const line_value& v) {
    return v.huge_sign != 0 ? v.huge_sign : v.mid.sign();
}

// 1/|x| from above for a value above the range, e^-(the least ln|x|): its
// logarithm's ends are taken as magnitudes, which stay finite where a
// double of ln|x| (3^(2e400)) does not.
magnitude reciprocal_of(const line_value& x) {
    return exponential(-to_double(lower_difference(magnitude::lower(x.mid), x.radius)));
}

// e^(l + r) from above for a ball around a logarithm l < 0.
magnitude exponential_of_negative(const line_value& log) {
    return exponential(-to_double(lower_difference(magnitude::lower(log.mid), log.radius)));
}

bool holds_zero(const line_value& v) {
    return v.huge_sign == 0 && lower_difference(magnitude::lower(v.mid), v.radius).is_zero();
}

}   // namespace

// ln|x| over the ball (x holds no 0), or the logarithm a value above the
// range carries: |ln|x| - ln|m|| <= r / (|m| - r).
line_value ball_evaluator::log_of(const line_value& x) const {
    if (x.huge_sign != 0) return line_value::of_ball(x.mid, x.radius);
    return rounded_result(lf_log(lf_abs(x.mid)), x.radius / smallest(x));
}

// sign e^log: a value above the range where e^mid overflows, a bound where
// it underflows, else a ball, |e^(l + d) - e^l| <= e^l |d| e^|d|.
line_value ball_evaluator::from_log(int sign, const line_value& log) const {
    lfloat mid;
    try {
        mid = lf_exp(log.mid);
    } catch (const lf_exception& error) {
        if (error.code == lf_errors::overflow.code) {
            line_value huge = line_value::of_ball(log.mid, log.radius);
            huge.huge_sign = sign;
            return huge;
        }
        if (error.code != lf_errors::underflow.code) throw;
        return below_range(exponential_of_negative(log), sign);
    }
    if (sign < 0) mid.lf_negate();
    const magnitude size = magnitude::upper(mid) + unit(mid);
    return rounded_result(std::move(mid), size * log.radius * exponential(to_double(log.radius)));
}

line_value ball_evaluator::above_range_operation(line_operation what, const line_value& a,
                                                 const line_value& b) {
    using enum line_operation;
    switch (what) {
    case add:
        return above_range_sum(a, b);
    case subtract:
        return above_range_sum(a, negated(b));
    default:
        break;
    }
    // A product or quotient with a value at 0, or a ball that holds it.
    const bool dividing = what == divide;
    for (const line_value* v : {&a, &b}) {
        if (!holds_zero(*v)) continue;
        const bool divisor = dividing && v == &b;
        if (v->mid.is_zero() && v->radius.is_zero()) {
            if (divisor) lf_raise(lf_errors::division_by_zero);
            return line_value::of_exact({});
        }
        // A value below the range over one above it is a bound; times it,
        // or under it, nothing is known.
        if (is_below_range(*v)) {
            if (!dividing || divisor) lf_raise(lf_errors::overflow);
            return below_range(largest(a) * reciprocal_of(b), a.tiny_sign * b.huge_sign);
        }
        need_more_limbs(*v);
        if (divisor) lf_raise(lf_errors::overflow);
        return line_value::of_exact({});   // the cap: the ball is 0
    }
    const line_value log = ball_operation(dividing ? subtract : add, log_of(a), log_of(b));
    return from_log(sign_of(a) * sign_of(b), log);
}

// a + b with either above the range: the larger, s e^L, times 1 + t for
// t = b/a, whose ball gives the logarithm's.
line_value ball_evaluator::above_range_sum(const line_value& a, const line_value& b) {
    const bool a_larger = b.huge_sign == 0 || (a.huge_sign != 0 && lf_compare(&a.mid, &b.mid) >= 0);
    const line_value& large = a_larger ? a : b;
    const line_value& small = a_larger ? b : a;
    line_value ratio;
    if (holds_zero(small)) {
        ratio = line_value::of_ball(lfloat(), largest(small) * reciprocal_of(large));
    } else {
        const line_value difference =
            ball_operation(line_operation::subtract, log_of(small), log_of(large));
        ratio = from_log(sign_of(small) * sign_of(large), difference);
    }
    const line_value factor =
        ball_operation(line_operation::add, line_value::of_ball(lf_one), ratio);
    if (holds_zero(factor)) {
        // Opposite values of one size: nothing is left that the balls know.
        need_more_limbs(factor);
        lf_raise(lf_errors::overflow);
    }
    return from_log(large.huge_sign,
                    ball_operation(line_operation::add, log_of(large), log_of(factor)));
}

// x^y with x or y above the range, or the power's own value there (then
// both are in it): e^(y ln|x|), signed for a negative x and an integer y.
line_value ball_evaluator::above_range_power(const line_value& x, const line_value& y_value,
                                             const line_value& y) {
    if (x.huge_sign == 0 && x.mid.is_zero() && x.radius.is_zero()) {
        if (sign_of(y) <= 0) lf_raise(lf_errors::zero_to_non_positive);
        return line_value::of_exact({});
    }
    if (holds_zero(x)) {
        // A base at 0 to a power above the range: at the cap, 0.
        if (y.huge_sign <= 0) lf_raise(lf_errors::overflow);
        need_more_limbs(x);
        return line_value::of_exact({});
    }
    int sign = 1;
    if (sign_of(x) < 0) {
        if (!(y_value.exact && y_value.exact->is_integer())) {
            if (y_value.exact) lf_raise(lf_errors::negative_to_fraction);
            lf_raise(lf_errors::overflow);
        }
        const lfloat& n = y_value.exact->p();
        const std::int64_t units = static_cast<std::int64_t>(n.exp()) - 1;
        if (units >= 0 && units < n.length() && n.limbs()[units] % 2 != 0) sign = -1;
    }
    const line_value log = log_of(x);
    if (y.huge_sign == 0) return from_log(sign, ball_operation(line_operation::multiply, y, log));
    // y above the range: e^(y ln|x|) is past any range unless ln|x| is 0.
    if (log.mid.is_zero() && log.radius.is_zero()) return line_value::of_exact({lf_one});
    if (holds_zero(log)) {
        need_more_limbs(log);
        return line_value::of_exact({lf_one});   // the cap: ln|x| is 0
    }
    if (sign_of(log) * y.huge_sign < 0) return below_range({}, sign);
    lf_raise(lf_errors::overflow);
}

// A built-in of a value above the range: where its value is known from the
// logarithm or the size alone.
line_value ball_evaluator::above_range_call(const builtin_function& row,
                                            const line_value* arguments) {
    const builtin_traits& traits = row.traits;
    if (row.argument_count == 2) {
        // MAX and MIN of values whose order their signs or sizes decide.
        if (traits.ball != ball_rule::choice) lf_raise(lf_errors::overflow);
        const line_value &x = arguments[0], &y = arguments[1];
        // Beside an ordinary value, one above the range is the larger in
        // size, whatever the other's sign.
        int order = sign_of(x) - sign_of(y);
        if (order == 0) {
            bool x_larger = x.huge_sign != 0;
            if (x.huge_sign != 0 && y.huge_sign != 0) {
                const line_value gap = ball_operation(line_operation::subtract, x, y);
                if (holds_zero(gap)) lf_raise(lf_errors::overflow);
                x_larger = gap.mid.sign() > 0;
            }
            order = (x_larger ? 1 : -1) * sign_of(x);
        }
        return (order > 0) == (traits.exact == exact_rule::larger) ? x : y;
    }
    const line_value& x = arguments[0];
    const int sign = x.huge_sign;
    const handler1 h = row.handler.one;
    const line_value log = log_of(x);
    const lfloat outside = lf_from_integer(sign, 2);
    // Beyond |x| = e^L, 1/|x| and 1/x^2 are below e^-L and e^-2L.
    const magnitude reciprocal = reciprocal_of(x);
    if (traits.ball == ball_rule::absolute) {
        line_value size = x;
        size.huge_sign = 1;
        return size;
    }
    if (traits.ball == ball_rule::sign) return line_value::of_exact({lf_from_integer(sign, 1)});
    if (traits.ball == ball_rule::step) {
        // Within 1 of x: ln|INT(x)| is within 2/|x| of ln|x|.
        line_value near = x;
        near.radius = near.radius + magnitude::of(2) * reciprocal;
        return near;
    }
    if (traits.near_pi_halves) lf_raise(lf_errors::trigonometric_argument);
    if (traits.domain == domain_rule::unit_interval ||
        ((traits.domain == domain_rule::positive || traits.domain == domain_rule::at_least_one) &&
         sign < 0))
        return line_value::of_ball(h(outside));   // raises the built-in's domain error
    if (h == lf_exp) {
        if (sign < 0) return below_range({}, 1);
        lf_raise(lf_errors::overflow);
    }
    if (h == lf_log) return log;
    if (h == lf_log10 || h == lf_log2)
        return ball_operation(
            line_operation::divide, log,
            log_of(line_value::of_ball(lf_from_integer(1, h == lf_log10 ? 10 : 2))));
    if (h == lf_sqr)
        return from_log(
            1, ball_operation(line_operation::multiply, log, line_value::of_ball(lfloat("0.5"))));
    if (h == lf_arctan) {
        // |ARCTAN(x) - sign PI/2| = ARCTAN(1/|x|) <= 1/|x|.
        lfloat half_pi = lf_pi() * lfloat("0.5");
        if (sign < 0) half_pi.lf_negate();
        const magnitude halved = unit(half_pi);   // PI's own rounding, halved and rounded
        return rounded_result(std::move(half_pi), reciprocal + halved);
    }
    if (h == lf_tanh) {
        // |TANH(x) - sign| <= 2 e^(-2|x|), below any bound a magnitude meets.
        return line_value::of_ball(lf_from_integer(sign, 1), exponential(-INFINITY));
    }
    if (h == lf_arsinh || h == lf_arcosh) {
        // ln(2|x|) within 1/x^2.
        line_value value = ball_operation(line_operation::add, log,
                                          log_of(line_value::of_ball(lf_from_integer(1, 2))));
        value.radius = value.radius + reciprocal * reciprocal;
        return sign < 0 ? negated(value) : value;
    }
    lf_raise(lf_errors::overflow);
}
