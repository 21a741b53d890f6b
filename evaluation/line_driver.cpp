// The driver of a line's evaluation: it raises the guard limbs until the
// line's ball decides the printed digits, or the cap is reached.
#include <algorithm>
#include <optional>

#include "evaluation/evaluation.h"
#include "evaluation/line_session.h"

namespace {

// Whether the ball decides the printed digits; shown is then the value to
// keep. Called at the working precision.
bool decides(const line_value& value, int limbs, lfloat& shown) {
    if (value.radius.is_zero()) {
        shown = lf_rounded_as_shown(value.mid);
        return true;
    }
    if (value.radius.is_infinite()) return false;
    // Usually the radius is a unit or two of the last limb (below one of the
    // limb before), and the digits above it settle the rounding at once.
    // Kept as it prints: digits past the shown ones that read 49 to the last
    // working limb must not be rounded up there first
    // (2.51850085993289754994... at 17 digits).
    const bool settled =
        value.mid.length() == limbs &&
        value.radius < magnitude{2, 9 * (static_cast<std::int64_t>(value.mid.exp()) - limbs)} &&
        lf_digits_settle(value.mid, limbs - 2, 1, lf_prec_limbs);
    // A short value's bound is a unit of a limb some way above the last:
    // the digits above it settle the rounding as well.
    const std::int64_t above =
        9 * (static_cast<std::int64_t>(value.mid.exp()) - 1) - value.radius.e - 1;
    const bool settled_above = !settled && above >= 9 && above / 9 < value.mid.length() &&
                               lf_digits_settle(value.mid, static_cast<int>(above / 9), 1);
    if (!settled && !settled_above) {
        lfloat r;
        {
            lf_raised_precision raised(limbs + 2 - lf_prec_limbs);
            r = (value.radius + magnitude::unit(value.mid, limbs + 1)).to_lfloat();
        }
        if (!lf_rounds_uniquely(value.mid, r)) return false;
    }
    shown = lf_rounded_as_shown(value.mid);
    return true;
}

// Whether the ball holds 0.
bool holds_zero(const line_value& value) {
    return value.mid.is_zero() ||
           lower_difference(magnitude::lower(value.mid), value.radius).is_zero();
}

// An undecided ball at the cap: 0 when it holds 0, else its midpoint, as
// long as its radius is below a unit of the last working digit of
// max(1, |midpoint|). A wider ball says nothing sure about the value (its
// values passed the cap's bound on their size): an overflow.
line_value at_the_cap(const line_value& value) {
    if (wider_than_a_digit(value, lf_prec_digits)) lf_raise(lf_errors::overflow);
    if (holds_zero(value)) return line_value::of_ball(lfloat());
    return line_value::of_ball(lf_rounded_as_shown(value.mid));
}

}   // namespace

line_value line_value::of_exact(exact_rational&& value) {
    line_value v;
    v.exact = std::move(value);
    return v;
}

line_value line_value::of_ball(lfloat mid, magnitude radius) {
    line_value v;
    v.mid = std::move(mid);
    v.radius = radius;
    return v;
}

lfloat line_value::working() const {
    return exact ? exact_arithmetic::rounded(*exact) : mid;
}

// One call of a transcendental built-in on exact decimals that the working
// precision holds: the built-in's own result is correctly rounded already,
// so the line costs what the call costs.
std::optional<lfloat> single_call(const line_walk& line, line_session& session) {
    const builtin_function* called = line.single_call();
    if (!called || called->argument_count == 0 || called->traits.exact != exact_rule::rounded)
        return std::nullopt;
    const builtin_function& row = *called;
    ball_evaluator plain(session, lf_prec_limbs, false);
    lfloat x[2];
    for (int k = 0; k < row.argument_count; ++k) {
        line_value argument;
        try {
            argument = line.argument(plain, k);
        } catch (const undecided&) {
            return std::nullopt;
        }
        if (!argument.exact || !argument.exact->is_decimal() ||
            argument.exact->p().length() > lf_prec_limbs)
            return std::nullopt;
        x[k] = argument.exact->p();
    }
    lfloat value = row.argument_count == 1 ? row.handler.one(x[0]) : row.handler.two(x[0], x[1]);
    // 0 or +-1 from a trigonometric built-in may be its rounding of an
    // argument near a multiple of PI/2 (see ball_call_one).
    if (row.traits.near_pi_halves && is_zero_or_unit(value) && !x[0].is_zero()) return std::nullopt;
    return value;
}

// An evaluation that stopped at an undecided step met only the values before
// it, and the cap is to grow with all of them (INT(SQR(2)^2)+MOD(1e715*SQR(2),
// 7)): the line is surveyed at these limbs with the cap's rules for such steps.
// Its errors say nothing here; the cap evaluation raises them.
void survey(const line_walk& line, line_session& session, int limbs) {
    try {
        lf_raised_precision raised(limbs - session.working_limbs);
        ball_evaluator steps(session, limbs, true, true);
        line.value(steps);
    } catch (const lf_exception& error) {
        if (error.code == lf_errors::interrupted.code) throw;
    }
}

// Guard limbs grow 2, 5, 11, 23, ... A ball that holds 0, or a step that an
// argument's ball left undecided, most often means a value exactly at 0 or
// at a jump: no precision short of the cap settles it, so the next
// evaluation is at the cap. The cap grows with the values that the
// evaluations before it met (line_session::cap). At a short precision the
// first evaluation takes the built-ins' short values; where that does not
// decide, the same limbs are tried in full before any more.
line_value evaluate_line(const line_walk& line, long long& reevaluations) {
    line_session session;
    if (std::optional<lfloat> value = single_call(line, session))
        return line_value::of_ball(std::move(*value));
    const int working_limbs = lf_prec_limbs;
    int limbs = std::min(working_limbs + 2, session.cap());
    bool short_values = working_limbs <= SHORT_LIMBS;
    for (int guard = 2;;) {
        const bool at_cap = limbs >= session.cap();
        short_values = short_values && !at_cap;
        line_value value;
        bool undecided_step = false, to_cap = false;
        try {
            lf_raised_precision raised(limbs - working_limbs);
            ball_evaluator steps(session, limbs, at_cap);
            steps.short_values = short_values;
            value = line.value(steps);
        } catch (const undecided&) {
            undecided_step = true;
        }
        if (!undecided_step) {
            if (value.exact) return value;
            lfloat shown;
            if (decides(value, limbs, shown)) return line_value::of_ball(std::move(shown));
            if (at_cap) return at_the_cap(value);
            to_cap = holds_zero(value);
        }
        ++reevaluations;
        // A short evaluation that an undecided step or a wide ball stopped
        // is tried again at its limbs in full; one that holds 0 goes to the
        // cap as any other.
        const bool again_in_full = short_values && !to_cap;
        short_values = false;
        if (again_in_full) continue;
        if (undecided_step) {
            to_cap = true;
            survey(line, session, limbs);
        }
        limbs = to_cap ? session.cap() : std::min(working_limbs + 2 * guard + 1, session.cap());
        guard = 2 * guard + 1;
    }
}
