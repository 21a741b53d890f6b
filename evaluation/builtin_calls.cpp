// The built-ins on exact values and on balls, by the rules of their rows
// (functions/builtin_traits.h).
#include <algorithm>
#include <optional>

#include "evaluation/evaluation.h"
#include "evaluation/line_session.h"

line_value ball_evaluator::call(const builtin_function& row, line_value* arguments,
                                const void* site, bool whole_line) {
    if (row.traits.exact == exact_rule::input) {
        // Drawn once for the line, whatever the evaluations after.
        auto drawn = session.inputs.find(site);
        if (drawn == session.inputs.end())
            drawn = session.inputs.emplace(site, row.handler.none()).first;
        if (maybe_exact value = exact.decimal(drawn->second))
            return line_value::of_exact(std::move(*value));
        return line_value::of_ball(drawn->second, unit(drawn->second));
    }
    if (maybe_exact value = exact_call(row, arguments))
        return line_value::of_exact(std::move(*value));
    if (exact_only) return line_value::of_ball(lfloat());
    return ball_call(row, arguments, whole_line);
}

maybe_exact ball_evaluator::exact_call(const builtin_function& row, const line_value* arguments) {
    if (row.argument_count == 0) return std::nullopt;
    const maybe_exact& x = arguments[0].exact;
    if (!x) return std::nullopt;
    const exact_rule rule = row.traits.exact;
    switch (rule) {
    case exact_rule::absolute:
        return x->sign() < 0 ? exact_arithmetic::negated(*x) : *x;
    case exact_rule::sign:
        return exact_rational{lf_sgn(x->p())};
    case exact_rule::floor:
        return exact.floor(*x);
    case exact_rule::toward_zero:
        return exact.truncate(*x);
    case exact_rule::ceiling: {
        maybe_exact n = exact.floor(exact_arithmetic::negated(*x));
        if (n) n->negate();
        return n;
    }
    case exact_rule::fraction: {
        maybe_exact n = exact.truncate(*x);
        return n ? exact.subtract(*x, *n) : std::nullopt;
    }
    case exact_rule::last_unit: {
        // The unit of the working precision's last limb, at x rounded there.
        lf_raised_precision working(session.working_limbs - lf_prec_limbs);
        return exact.decimal(lf_eps(exact_arithmetic::rounded(*x)));
    }
    case exact_rule::factorial:
        return exact_counting(rule, exact, *x, nullptr);
    case exact_rule::square_root:
        return exact_root(exact, *x, exact_rational{lf_two});
    default:
        break;
    }
    if (row.argument_count == 1) return std::nullopt;
    const maybe_exact& y = arguments[1].exact;
    if (!y) return std::nullopt;
    switch (rule) {
    case exact_rule::larger:
        return exact_arithmetic::compare(*x, *y) >= 0 ? x : y;
    case exact_rule::smaller:
        return exact_arithmetic::compare(*x, *y) <= 0 ? x : y;
    case exact_rule::modulo:
    case exact_rule::remainder: {
        // x - y * n, n = INT(x / y) for MOD, IP(x / y) for REMAINDER.
        const bool modulo = rule == exact_rule::modulo;
        if (y->sign() == 0)
            lf_raise(modulo ? lf_errors::mod_by_zero : lf_errors::remainder_by_zero);
        maybe_exact quotient = exact.divide(*x, *y);
        if (!quotient) return std::nullopt;
        maybe_exact n = modulo ? exact.floor(*quotient) : exact.truncate(*quotient);
        if (!n) return std::nullopt;
        maybe_exact product = exact.multiply(*y, *n);
        return product ? exact.subtract(*x, *product) : std::nullopt;
    }
    case exact_rule::places:
    case exact_rule::cut_places: {
        // k = INT(y + 0.5), then INT(x * 10^k + 0.5) or IP(x * 10^k), over 10^k.
        const bool round = rule == exact_rule::places;
        const exact_rational half{lfloat("0.5")}, ten{lfloat("10")};
        maybe_exact k = exact.add(*y, half);
        if (k) k = exact.floor(*k);
        if (!k) return std::nullopt;
        maybe_exact scale = exact.power(ten, k->p());
        if (!scale) return std::nullopt;
        maybe_exact scaled = exact.multiply(*x, *scale);
        if (scaled && round) scaled = exact.add(*scaled, half);
        if (scaled) scaled = round ? exact.floor(*scaled) : exact.truncate(*scaled);
        return scaled ? exact.divide(*scaled, *scale) : std::nullopt;
    }
    case exact_rule::permutations:
    case exact_rule::combinations:
    case exact_rule::divisor:
    case exact_rule::multiple:
        return exact_counting(rule, exact, *x, &*y);
    case exact_rule::root:
        return exact_root(exact, *x, *y);
    case exact_rule::hypotenuse:
        return exact_hypotenuse(exact, *x, *y);
    default:
        return std::nullopt;
    }
}

line_value ball_evaluator::ball_call(const builtin_function& row, const line_value* arguments,
                                     bool whole_line) {
    if (row.argument_count == 0) {   // PI
        lfloat pi = row.handler.none();
        return rounded_result(std::move(pi), {});
    }
    for (int k = 0; k < row.argument_count; ++k)
        if (arguments[k].huge_sign != 0) return above_range_call(row, arguments);
    // Exact decimal arguments go in with all their digits (LOG(1+1e-25)).
    int longest = 0;
    for (int k = 0; k < row.argument_count; ++k)
        if (arguments[k].exact && arguments[k].exact->is_decimal())
            longest = std::max(longest, arguments[k].exact->p().length());
    const int wider = std::max(0, longest + 2 - limbs);
    lf_raised_precision raised(wider);
    ball_evaluator here(session, limbs + wider, at_cap, surveying);
    here.lends_guard_here = whole_line;
    here.short_values = short_values;
    if (row.argument_count == 1) {
        const line_value x = here.ball(arguments[0]);
        try {
            return here.ball_call_one(row, x);
        } catch (const lf_exception& error) {
            const handler1 h = row.handler.one;
            // EXP, SINH and COSH above the range: e^x, and e^|x| / 2 within
            // a factor 1 + e^(-2|x|).
            if (error.code == lf_errors::overflow.code &&
                (h == lf_exp || h == lf_sinh || h == lf_cosh)) {
                if (h == lf_exp) return here.from_log(1, x);
                line_value log = here.ball_operation(
                    line_operation::subtract, line_value::of_ball(lf_abs(x.mid), x.radius),
                    here.log_of(line_value::of_ball(lf_from_integer(1, 2))));
                log.radius =
                    log.radius + magnitude::of(2) * exponential(-2 * to_double(smallest(x)));
                return here.from_log(h == lf_sinh ? x.mid.sign() : 1, log);
            }
            // EXP below the range, of a negative x: e^x is at most e to the
            // ball's upper end, -|x| at its least.
            if (error.code != lf_errors::underflow.code || h != lf_exp) throw;
            return below_range(exponential(-to_double(smallest(x))), 1);
        }
    }
    return here.ball_call_two(row, here.ball(arguments[0]), here.ball(arguments[1]));
}

// A built-in that is constant between jump points (INT, IP, CEIL): decided
// when both ends of the ball give one value; at the cap, the integer
// nearest the midpoint (the jump point the ball holds: nearest_jump).
line_value ball_evaluator::monotone_step(handler1 h, const line_value& x) {
    const ends e = ends_of(x);
    lfloat low, high;
    {
        lf_raised_precision raised(2);
        low = h(e.low);
        high = h(e.high);
    }
    if (lf_compare(&low, &high) == 0) return line_value::of_exact({low});
    const lfloat point = nearest_jump(x.mid, lf_one, false);
    need_more_limbs(x, &point);
    return line_value::of_exact({point});
}

// The point where a ball at the cap stands for a jump (nearest_jump), or its
// midpoint where it holds none.
lfloat ball_evaluator::at_jump(const line_value& x, const lfloat& spacing, bool at_halves) const {
    const lfloat point = nearest_jump(x.mid, spacing, at_halves);
    const ends e = ends_of(x);
    return lf_compare(&e.low, &point) <= 0 && lf_compare(&point, &e.high) <= 0 ? point : x.mid;
}

// Whether h overflows at both ends of the ball, as it does at its midpoint:
// then it overflows over all of it, for a ball that does not hold 0. A
// built-in overflows only where it grows without bound on one side of 0
// (EXP, SINH, COSH, DEG, and GAMMA and FACT past their range) or next to a
// pole of GAMMA, closer than 10^-2147483647, where no ball of a line lies.
bool ball_evaluator::overflows_at_both_ends(handler1 h, const line_value& x) const {
    const ends e = ends_of(x);
    for (const lfloat* end : {&e.low, &e.high}) {
        try {
            h(*end);
            return false;
        } catch (const lf_exception& error) {
            if (error.code != lf_errors::overflow.code) throw;
        }
    }
    return true;
}

// h(x), with the line's guard limbs lent to the built-in's own rounding where
// it takes them; lent_error is then what that adds to a unit of the value's
// last limb (two units of the limb two above it), else 0.
lfloat ball_evaluator::value_of(const builtin_function& row, const lfloat& x,
                                magnitude& lent_error) const {
    lent_error = {};
    const handler1 h = row.handler.one;
    std::optional<short_values_accepted> accepted;
    if (short_values && row.traits.short_path) accepted.emplace(session.working_digits);
    if (!lends_guard_here || !row.traits.lends_guard) {
        lfloat value = h(x);
        if (accepted && accepted->taken()) lent_error = error_of(*accepted);
        return value;
    }
    const lent_guard lent;
    lfloat value = h(x);
    if (accepted && accepted->taken())
        lent_error = error_of(*accepted);
    else if (lent.taken() && !value.is_zero())
        lent_error = magnitude{2, 9 * (static_cast<std::int64_t>(value.exp()) + 1 - limbs)};
    return value;
}

line_value ball_evaluator::ball_call_one(const builtin_function& row, const line_value& x) {
    const builtin_traits& traits = row.traits;
    const handler1 h = row.handler.one;
    magnitude lent_error;
    if (x.radius.is_zero()) {
        lfloat value = value_of(row, x.mid, lent_error);
        magnitude error = unit(value) + lent_error;
        // Trigonometric built-ins give exactly 0 or +-1 for an argument
        // within a few units of the limb above its last of a multiple of
        // PI/2: allow for that distance.
        if (traits.near_pi_halves && is_zero_or_unit(value) && !x.mid.is_zero())
            error = error + magnitude{4, 9 * (static_cast<std::int64_t>(x.mid.exp()) + 1 - limbs)};
        return line_value::of_ball(std::move(value), error);
    }
    const magnitude least = smallest(x);
    const bool positive = x.mid.sign() > 0 && !least.is_zero();
    switch (traits.ball) {
    case ball_rule::absolute:
        return line_value::of_ball(lf_abs(x.mid), x.radius);
    case ball_rule::sign:
        if (!least.is_zero()) return line_value::of_exact({lf_sgn(x.mid)});
        if (x.tiny_sign != 0) return line_value::of_exact({lf_from_integer(x.tiny_sign, 1)});
        need_more_limbs(x);
        return line_value::of_exact({});
    case ball_rule::step:
        return monotone_step(h, x);
    case ball_rule::fraction: {
        const line_value n = monotone_step(lf_ip, x);
        return rounded_result(x.mid - n.exact->p(), x.radius);
    }
    case ball_rule::last_unit: {
        if (least.is_zero()) {
            need_more_limbs(x);
            lf_raise(lf_errors::eps_of_zero);
        }
        const ends e = ends_of(x);
        lf_raised_precision working(session.working_limbs - lf_prec_limbs);
        const lfloat low = h(lf_rounded(e.low)), high = h(lf_rounded(e.high));
        if (lf_compare(&low, &high) == 0) return line_value::of_exact({low});
        need_more_limbs(x);
        return line_value::of_exact({h(lf_rounded(x.mid))});
    }
    default:
        break;
    }
    // Domains: a ball wholly outside raises the error at once; one that
    // reaches the edge needs more limbs, and at the cap is the edge itself.
    // A value below the range is too small to take further there.
    if (traits.domain == domain_rule::positive && x.tiny_sign > 0) lf_raise(lf_errors::underflow);
    if (traits.domain == domain_rule::positive && !positive) {
        if (x.mid.sign() < 0 && !least.is_zero()) return line_value::of_ball(h(x.mid));   // raises
        need_more_limbs(x);
        return line_value::of_ball(h(lfloat()));   // SQR(0) = 0; the logarithms raise
    }
    if (traits.domain == domain_rule::at_least_one) {
        // x - 1 from below, over the ball.
        const lfloat gap = x.mid - lf_one;
        const magnitude room =
            lower_difference(magnitude::lower(gap), x.radius + unit(gap) + unit(lf_one));
        if (gap.sign() <= 0 || room.is_zero()) {
            if (gap.sign() < 0 && !room.is_zero()) return line_value::of_ball(h(x.mid));   // raises
            need_more_limbs(x);
            return line_value::of_ball(h(lf_one));   // ARCOSH(1) = 0
        }
    }
    if (traits.domain == domain_rule::unit_interval) {
        // 1 - |x| from below, over the ball.
        const lfloat gap = lf_one - lf_abs(x.mid);
        const magnitude room =
            gap.sign() > 0
                ? lower_difference(magnitude::lower(gap), x.radius + unit(gap) + unit(lf_one))
                : magnitude{};
        if (room.is_zero()) {
            const lfloat outside = lf_abs(x.mid) - lf_one;
            if (outside.sign() > 0 &&
                !lower_difference(magnitude::lower(outside), x.radius + unit(lf_one)).is_zero())
                return line_value::of_ball(h(x.mid));   // raises
            need_more_limbs(x);
            return line_value::of_ball(h(x.mid.sign() < 0 ? ::negated(lf_one) : lf_one));
        }
    }
    lfloat value = at_midpoint(
        x, [&] { return value_of(row, x.mid, lent_error); },
        [&](const lf_exception& error) {
            return error.code == lf_errors::overflow.code && !least.is_zero() &&
                   overflows_at_both_ends(h, x);
        });
    magnitude spread = x.radius;
    if (traits.near_pi_halves && is_zero_or_unit(value) && !x.mid.is_zero())
        spread = spread + magnitude{4, 9 * (static_cast<std::int64_t>(x.mid.exp()) + 1 - limbs)};
    const ball_argument argument{
        x.mid, spread, least, largest(x), magnitude::upper(value) + unit(value) + lent_error,
        limbs};
    const magnitude slope = traits.slope(argument);
    if (slope.is_infinite() && traits.pole_error) {
        need_more_limbs(x, &x.mid);   // the pole lies within the ball
        lf_raise(*traits.pole_error);
    }
    return rounded_result(std::move(value), slope * spread + lent_error);
}

line_value ball_evaluator::ball_call_two(const builtin_function& row, const line_value& x,
                                         const line_value& y) {
    const handler2 h = row.handler.two;
    if (x.radius.is_zero() && y.radius.is_zero()) return rounded_result(h(x.mid, y.mid), {});
    switch (row.traits.ball) {
    case ball_rule::choice: {
        // Disjoint balls: the chosen one as it is; else either may be it.
        const line_value difference = ball_operation(line_operation::subtract, x, y);
        if (!smallest(difference).is_zero())
            return (row.traits.exact == exact_rule::larger) == (difference.mid.sign() > 0) ? x : y;
        return line_value::of_ball(h(x.mid, y.mid), max(x.radius, y.radius));
    }
    case ball_rule::modulo: {
        // A divisor at 0 raises the built-in's own error, as an exact one does.
        const bool modulo = row.traits.exact == exact_rule::modulo;
        if (smallest(y).is_zero()) {
            if (!y.mid.is_zero() || !y.radius.is_zero()) need_more_limbs(y);
            lf_raise(modulo ? lf_errors::mod_by_zero : lf_errors::remainder_by_zero);
        }
        // x - y * n with n = INT(x / y) or IP(x / y) decided over the balls.
        const line_value quotient = ball_operation(line_operation::divide, x, y);
        const line_value n = monotone_step(modulo ? lf_int : lf_ip, quotient);
        const line_value product = ball_operation(line_operation::multiply, y, ball(n));
        return ball_operation(line_operation::subtract, x, product);
    }
    case ball_rule::places: {
        // Monotone in x once the place k = INT(y + 0.5) is decided.
        const ends ex = ends_of(x), ey = ends_of(y);
        lfloat low, high;
        {
            lf_raised_precision raised(2);
            low = h(ex.low, ey.low);
            high = h(ex.high, ey.high);
            const lfloat half("0.5");
            const lfloat k_low = lf_int(ey.low + half), k_high = lf_int(ey.high + half);
            if (lf_compare(&k_low, &k_high) != 0) low = high + lf_one;   // undecided
        }
        if (lf_compare(&low, &high) == 0) return line_value::of_exact({low});
        if (!at_cap) throw undecided{};
        // The place jumps where y + 1/2 is an integer; x, at its multiples of
        // 10^-k (TRUNCATE) or their halves (ROUND).
        const lfloat y_at = at_jump(y, lf_one, true);
        lfloat x_at = x.mid;
        lfloat k;
        {
            lf_raised_precision raised(2);
            k = lf_int(y_at + lfloat("0.5"));
        }
        if (const double places = lf_double_estimate(k); std::abs(places) < 1e9) {
            const lfloat spacing = lf_from_integer(1, 1, -static_cast<std::int64_t>(places));
            x_at = at_jump(x, spacing, row.traits.exact == exact_rule::places);
        }
        need_more_limbs(x, &x_at);
        need_more_limbs(y, &y_at);
        return line_value::of_exact({h(x_at, y_at)});
    }
    case ball_rule::integers:
        return at_integers(row, x, y);
    case ball_rule::root:
        return root_ball(row, x, y);
    case ball_rule::angle: {
        const magnitude least_x = smallest(x), least_y = smallest(y);
        if (least_x.is_zero() && least_y.is_zero()) {
            need_more_limbs(y);
            lf_raise(lf_errors::angle_of_origin);
        }
        // Across the negative x axis the angle jumps from PI to -PI.
        if (least_y.is_zero() && (x.mid.sign() < 0 || least_x.is_zero())) {
            need_more_limbs(y);
            return rounded_result(h(x.mid, lfloat()), {});
        }
        // Both partial derivatives are at most 1 / sqrt(x^2 + y^2).
        return rounded_result(h(x.mid, y.mid), (x.radius + y.radius) / max(least_x, least_y));
    }
    default: {
        lfloat value = h(x.mid, y.mid);
        const ball_argument ax{x.mid, x.radius, smallest(x), largest(x), {}, limbs};
        const ball_argument ay{
            y.mid, y.radius, smallest(y), largest(y), magnitude::upper(value) + unit(value), limbs};
        const magnitude spread = row.traits.spread(ax, ay);
        if (spread.is_infinite() && row.traits.pole_error) {
            need_more_limbs(x);
            lf_raise(*row.traits.pole_error);
        }
        return rounded_result(std::move(value), spread);
    }
    }
}

// ROOT(x, n): the order is the integer its ball holds (at_integers' rule).
// Away from 0 the spread bound widens x's ball; a ball of x that holds 0
// is one of the domain's edge for an even order (0 at the cap), a pole for
// a negative one, and for an odd order the root moves by at most the root
// of the ball's size, |root(x) - root(mid)| <= |root(mid)| + |x|^(1/n).
line_value ball_evaluator::root_ball(const builtin_function& row, const line_value& x,
                                     const line_value& n) {
    const lfloat order = integer_held(n, lf_errors::root_order);
    if (order.is_zero()) lf_raise(lf_errors::root_order);
    if (x.radius.is_zero() && x.mid.is_zero())
        return rounded_result(row.handler.two(x.mid, order), {});
    if (!smallest(x).is_zero() || x.radius.is_zero()) {
        lfloat value = row.handler.two(x.mid, order);
        const ball_argument ax{x.mid, x.radius, smallest(x), largest(x), {}, limbs};
        const ball_argument an{order,
                               {},
                               magnitude::lower(order),
                               magnitude::upper(order),
                               magnitude::upper(value) + unit(value),
                               limbs};
        return rounded_result(std::move(value), row.traits.spread(ax, an));
    }
    const bool odd = !lf_mod(order, lf_two).is_zero();
    if (order.sign() < 0) {
        need_more_limbs(x);
        lf_raise(lf_errors::division_by_zero);
    }
    if (!odd) {
        need_more_limbs(x);
        return line_value::of_exact({});
    }
    lfloat value = row.handler.two(x.mid, order);
    const lfloat reach = lf_root(largest(x).to_lfloat(), order);
    const magnitude moved =
        magnitude::upper(value) + unit(value) + magnitude::upper(reach) + unit(reach);
    return rounded_result(std::move(value), moved);
}
