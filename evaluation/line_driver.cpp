// The driver of a line's evaluation: it raises the guard limbs until the
// line's ball decides the printed digits, or the work budget past the cap is
// spent.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

#include "evaluation/evaluation.h"
#include "evaluation/line_session.h"

namespace {

// ln 10^(9 * 2^31) from above: no lfloat is larger.
const magnitude largest_log = magnitude::of(9.0 * 2147483648.0 * 2.3026);

double seconds_since(std::clock_t start) {
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The ball's radius and a unit past its last limb, from above: the reach
// that its printed digits and a tie are judged over.
lfloat reach_of(const line_value& value, int limbs) {
    lf_raised_precision raised(limbs + 2 - lf_prec_limbs);
    return (value.radius + magnitude::unit(value.mid, limbs + 1)).to_lfloat();
}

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
    if (!settled && !settled_above && !lf_rounds_uniquely(value.mid, reach_of(value, limbs)))
        return false;
    shown = lf_rounded_as_shown(value.mid);
    return true;
}

// Whether the ball holds 0.
bool holds_zero(const line_value& value) {
    return value.mid.is_zero() ||
           lower_difference(magnitude::lower(value.mid), value.radius).is_zero();
}

// An undecided ball at the cap: 0 when it holds 0, else the tie between two
// printed values that it holds (nearest_jump: it prints rounded half up),
// else its midpoint, as long as its radius is below a unit of the last
// working digit of max(1, |midpoint|). A wider ball says nothing sure about
// the value (its values passed the cap's bound on their size, or the budget
// ended the search before it narrowed): an overflow, marked as not decided.
line_outcome at_the_cap(const line_value& value, int limbs) {
    if (wider_than_a_digit(value, lf_prec_digits))
        throw undecided_error(lf_exception(lf_errors::overflow, ""),
                              undecided_bound(value.mid, value.radius));
    if (holds_zero(value))
        return {line_value::of_ball(lfloat()), undecided_bound(lfloat(), value.radius)};
    const long long last_digit = lf_leading_exponent(value.mid) + 1 - lf_prec_digits;
    const lfloat tie = nearest_jump(value.mid, lf_from_integer(1, 1, last_digit), true);
    lfloat gap;
    {
        lf_raised_precision raised(limbs + 2 - lf_prec_limbs);
        gap = lf_abs(value.mid - tie);
    }
    const lfloat reach = reach_of(value, limbs);
    const bool on_tie = lf_compare(&gap, &reach) <= 0;
    return {line_value::of_ball(lf_rounded_as_shown(on_tie ? tie : value.mid)),
            undecided_bound(on_tie ? tie : value.mid, value.radius)};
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

// Whether a built-in's exact values, where it has them, are its rounded
// ones too (the roots where they are rational).
bool rounds_where_inexact(exact_rule rule) {
    return rule == exact_rule::rounded || rule == exact_rule::square_root ||
           rule == exact_rule::root || rule == exact_rule::hypotenuse;
}

// One call of a transcendental built-in on exact decimals that the working
// precision holds: the built-in's own result is correctly rounded already,
// so the line costs what the call costs. An exact value (SQR(4)) is left to
// the line, which keeps it exact.
std::optional<lfloat> single_call(const line_walk& line, line_session& session) {
    const builtin_function* called = line.single_call();
    if (!called || called->argument_count == 0 || !rounds_where_inexact(called->traits.exact))
        return std::nullopt;
    const builtin_function& row = *called;
    ball_evaluator plain(session, lf_prec_limbs, false);
    plain.exact_only = true;   // a ball argument is not taken here
    line_value arguments[2];
    lfloat x[2];
    for (int k = 0; k < row.argument_count; ++k) {
        try {
            arguments[k] = line.argument(plain, k);
        } catch (const undecided&) {
            return std::nullopt;
        }
        const maybe_exact& argument = arguments[k].exact;
        if (!argument || !argument->is_decimal() || argument->p().length() > lf_prec_limbs)
            return std::nullopt;
        x[k] = argument->p();
    }
    if (row.traits.exact != exact_rule::rounded && plain.exact_call(row, arguments))
        return std::nullopt;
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

// What evaluations of a line cost, for a guess at the next one's: at the
// growth between the last two of these that differ enough in limbs, as
// the square (products) to the cube of the limbs; at the cube until two are
// known, and for a line that calls a built-in whose cost grows so
// (Stirling's coefficients for GAMMA, n^2 small products of L limbs with n
// near 3.2 L, whose kept values can make a line cheap up to their limbs).
// At a few limbs the cost is mostly the walk's own, so the guess is high
// there, never low.
struct evaluation_costs {
    double last = 0, earlier = 0;
    int last_limbs = 0, earlier_limbs = 0;

    void add(double seconds, int limbs) {
        if (2 * limbs >= 3 * last_limbs) {
            earlier = last;
            earlier_limbs = last_limbs;
        }
        last = seconds;
        last_limbs = limbs;
    }
    double at(int limbs, bool cubic) const {
        double growth = 3;
        if (!cubic && earlier_limbs > 0 && earlier > 0 && last > 0)
            growth = std::clamp(std::log(last / earlier) /
                                    std::log(static_cast<double>(last_limbs) / earlier_limbs),
                                2.0, 3.0);
        return last * std::pow(static_cast<double>(limbs) / last_limbs, growth);
    }
};

// Guard limbs grow 2, 5, 11, 23, ... A ball that holds 0, or a step that an
// argument's ball left undecided, most often means a value exactly at 0 or
// at a jump: no precision short of the cap settles it, so the next
// evaluation is at the cap, when its cost at the rate of the last one fits
// the budget (ten times the first evaluation's cost, at least the budget's
// seconds and at most ten times that). Where it does not (a value of
// 1e-2147483648 makes the cap 10,000 digits), the limbs double towards the
// cap while the next doubling fits, and the last evaluation takes the
// cap's rules at the limbs reached. The cap grows with the values that the
// evaluations before it met (line_session::cap). At a short precision the
// first evaluation takes the built-ins' short values; where that does not
// decide, the same limbs are tried in full before any more. Past the cap the
// limbs double while the budget lasts (each evaluation there costs about
// four times the one before, products of twice the length), and the last
// one takes the cap's rules.
line_outcome evaluate_line(const line_walk& line, long long& reevaluations,
                           const work_budget& budget) {
    line_session session;
    if (std::optional<lfloat> value = single_call(line, session))
        return {line_value::of_ball(std::move(*value)), {}};
    const int working_limbs = lf_prec_limbs;
    const int most_limbs = std::max(budget.most_digits / 9 + 2, working_limbs + 2);
    int limbs = std::min(working_limbs + 2, session.cap());
    bool short_values = working_limbs <= SHORT_LIMBS;
    std::clock_t past_cap = 0;   // when the evaluations from the cap on began
    // The process's CPU clock costs about half a microsecond a read, as much
    // as a short line: the first evaluation, which most often decides, is
    // timed by the steady clock, and the CPU clock starts once it has not.
    const auto first_start = std::chrono::steady_clock::now();
    std::clock_t line_start = 0;
    bool timed = false;
    double allowed = budget.seconds;
    double allowed_to_cap = 0;   // set by the first evaluation
    evaluation_costs costs;
    bool at_cap = false, climbing = false;
    for (int guard = 2;;) {
        const bool beyond = limbs >= session.cap();
        const bool first_beyond = beyond && past_cap == 0;
        if (first_beyond) {
            past_cap = std::clock();
            at_cap = budget.seconds <= 0;
        }
        short_values = short_values && !beyond;
        const double before = beyond ? seconds_since(past_cap) : 0;
        const double started = timed ? seconds_since(line_start) : 0;
        line_value value;
        bool undecided_step = false, to_cap = false;
        try {
            lf_raised_precision raised(limbs - working_limbs);
            ball_evaluator steps(session, limbs, at_cap);
            steps.short_values = short_values;
            value = line.value(steps);
        } catch (const undecided&) {
            undecided_step = true;
        } catch (const lf_exception& error) {
            if (!at_cap || session.taken_radius.is_zero() ||
                error.code == lf_errors::interrupted.code)
                throw;
            throw undecided_error(error,
                                  undecided_bound(*session.taken_point, session.taken_radius));
        }
        std::string taken;
        if (at_cap && !session.taken_radius.is_zero())
            taken = undecided_bound(*session.taken_point, session.taken_radius);
        if (!undecided_step && value.huge_sign != 0) {
            // Above the range, unless its logarithm's ball is too wide to
            // tell at these limbs and reaches below the largest lfloat's.
            if (at_cap || value.radius < magnitude::of(1) ||
                !(lower_difference(magnitude::lower(value.mid), value.radius) < largest_log))
                lf_raise(lf_errors::overflow);
        } else if (!undecided_step) {
            if (value.exact) return {std::move(value), taken};
            if (is_below_range(value)) lf_raise(lf_errors::underflow);
            lfloat shown;
            if (decides(value, limbs, shown)) return {line_value::of_ball(std::move(shown)), taken};
            if (at_cap) {
                line_outcome outcome = at_the_cap(value, limbs);
                if (!taken.empty()) outcome.undecided = taken;
                return outcome;
            }
            to_cap = holds_zero(value);
        }
        ++reevaluations;
        if (!timed) {
            const std::chrono::duration<double> first =
                std::chrono::steady_clock::now() - first_start;
            line_start = std::clock() - static_cast<std::clock_t>(first.count() * CLOCKS_PER_SEC);
            timed = true;
        }
        if (!beyond) {
            const double cost = seconds_since(line_start) - started;
            costs.add(cost, limbs);
            if (allowed_to_cap == 0)
                allowed_to_cap = budget.seconds <= 0
                                     ? HUGE_VAL
                                     : std::clamp(10 * cost, budget.seconds, 10 * budget.seconds);
        }
        if (!beyond && !climbing) {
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
            guard = 2 * guard + 1;
            if (!to_cap) {
                limbs = std::min(working_limbs + guard, session.cap());
                continue;
            }
            climbing = true;
        }
        if (!beyond) {
            // Towards the cap: at once where that fits the budget, else by
            // doubling (the last doubling stretched to the cap where it is
            // near), else the cap's rules here. An undecided step on the way
            // is surveyed as the first one was.
            if (undecided_step && !to_cap) survey(line, session, limbs);
            const double spent = seconds_since(line_start);
            const int cap = session.cap();
            int next = 2 * limbs >= cap * 3 / 4 ? cap : 2 * limbs;
            if (spent + costs.at(cap, session.cubic_costs) <= allowed_to_cap)
                next = cap;
            else if (spent + costs.at(next, session.cubic_costs) > allowed_to_cap)
                at_cap = true;
            if (!at_cap) limbs = next;
            continue;
        }
        // Twice the limbs cost about four times as much; where that would
        // pass the budget, the last evaluation takes the cap's rules at these.
        const double spent = seconds_since(past_cap), cost = spent - before;
        if (first_beyond) allowed = std::clamp(10 * cost, allowed, 10 * allowed);
        if (spent + 4 * cost > allowed || 2 * limbs > most_limbs)
            at_cap = true;
        else
            limbs *= 2;
    }
}
