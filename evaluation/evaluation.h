// The rigorous evaluation of a line, below the language and above the
// functions: whatever walks a line's expression (language/tree_evaluation.cpp)
// takes each step through a ball_evaluator, and evaluate_line repeats the
// walk with more guard limbs until the printed digits are decided. A line
// then prints its exact value rounded once to the working precision.
//
// Values that are rational and of moderate size (see exact_rational.h) are
// kept exact through the line: number literals with all their digits,
// variables as stored, + - * /, integer powers, and the built-ins that keep
// rationals rational (ABS, SGN, MAX, MIN, INT, IP, FP, CEIL, ROUND, TRUNCATE,
// MOD, REMAINDER, EPS, FACT, COMB, PERM, GCD, LCM, and the inputs MAXNUM,
// RND, DATE and TIME), and SQR, ROOT and HYPOT where their value is
// rational (ROOT(8, 3), HYPOT(3, 4)). Errors are decided on those exact
// values.
//
// Every other value is a ball: a midpoint at the evaluation precision and a
// rigorous bound of its distance from the true value (number/magnitude.h), widened
// by each operation's own rounding and by a bound of its derivative over the
// ball. The line is first evaluated with two guard limbs. When the final ball
// does not decide the printed digits, or an argument's ball holds a point
// where a built-in jumps or is undefined, it is evaluated again with about
// twice the guard limbs, up to a cap of 2 * digits + 100 digits plus the
// largest |decimal exponent| of the values met below the cap (at most 10000
// more digits), and past it with twice the limbs each time while a work
// budget lasts (work_budget). Where that is spent, the last evaluation takes
// the cap's rules, and the line says what it left undecided (line_outcome):
// a ball that holds 0 is 0, an argument ball around a jump point is taken as
// the point itself (nearest_jump; so the errors there are raised as for the
// point; a negative base takes the integer its exponent's ball holds), a
// ball around a tie of the printed digits is the tie, and otherwise the
// midpoint is printed; a ball, or an argument ball
// around a jump point, wider than a unit of the last digit of
// max(1, |midpoint|) raises 1001 instead. An evaluation stopped by an
// undecided step is followed by a survey of the whole line, so that the cap
// grows with every value. A value below the number type's range is a ball
// at 0 whose radius bounds it, and the line raises 1002 only where its own
// value is such a ball. A value above the range is kept as its sign and a
// ball around the logarithm of its size, which the steps that bring it back
// (1/x, LOG, ARCTAN, TANH, x/y) take on; the others raise 1001, and so
// does a line whose own value is such a value.
#pragma once

#include <cstdint>
#include <string>

#include "evaluation/exact_rational.h"
#include "functions/functions.h"
#include "number/magnitude.h"

struct line_value {
    maybe_exact exact;   // the value, when it is known exactly
    lfloat mid;          // otherwise a ball: its midpoint
    magnitude radius;    // and its radius
    int tiny_sign = 0;   // of a value below the range (below_range), which the ball holds 0 for
    // The sign of a value above the range (above_range.cpp); mid and radius
    // are then a ball around the natural logarithm of its size.
    int huge_sign = 0;

    static line_value of_exact(exact_rational&& value);
    static line_value of_ball(lfloat mid, magnitude radius = {});
    // The value at the current precision: the exact one rounded once, or the
    // midpoint.
    lfloat working() const;
};

// The operators of a line.
enum class line_operation {
    add,
    subtract,
    multiply,
    divide,
    power
};

struct line_session;   // line_session.h
struct ends;

// The steps of one evaluation of a line at a number of limbs. Errors of the
// arithmetic and of the built-ins are thrown as lf_exception; a step that a
// ball leaves undecided below the cap ends the evaluation (evaluate_line
// then tries again with more limbs).
class ball_evaluator {
public:
    // A surveying evaluator takes undecided steps as the cap does, only to
    // note the values' sizes for the cap.
    ball_evaluator(line_session& session, int limbs, bool at_cap, bool surveying = false);

    // A number literal: its machine-integer value when it has one, else its text.
    line_value literal(const small_rational* small, const char* text);
    // A variable's value as stored: exact, or the rounded number.
    line_value variable(const maybe_exact& exact, const lfloat& number);
    line_value operation(line_operation what, line_value&& left, line_value&& right);
    static line_value negated(line_value value);
    // A call of a built-in with as many arguments as its row takes. `site`
    // names the call in the line: an input is drawn once for it however
    // often the line is evaluated; `whole_line` says that the call is the
    // line.
    line_value call(const builtin_function& row, line_value* arguments, const void* site,
                    bool whole_line);
    // Records the size of a value for the cap.
    void note(const line_value& value) const;
    // The call's exact value where its row's exact rule gives one.
    maybe_exact exact_call(const builtin_function& row, const line_value* arguments);

    // Whether the built-ins' short values are taken with their own error
    // bounds: on the first evaluation of a line at a short precision. An
    // evaluation with more guard limbs computes in full, as the bounds
    // would not shrink.
    bool short_values = false;
    // Whether only exact values are wanted (the arguments of a line that is
    // one call): a step that would give a ball gives an empty one at once
    // (midpoint and radius 0, not exact) rather than compute it. Not thrown:
    // an exception costs more than most balls.
    bool exact_only = false;

private:
    maybe_exact exact_operation(line_operation what, const exact_rational& a,
                                const exact_rational& b);
    line_value ball_operation(line_operation what, const line_value& a, const line_value& b);
    line_value power(const line_value& x, const line_value& y);
    line_value ball_power(const line_value& x_value, const line_value& x, const line_value& y_value,
                          const line_value& y);
    line_value ball_call(const builtin_function& row, const line_value* arguments, bool whole_line);
    line_value ball_call_one(const builtin_function& row, const line_value& x);
    lfloat value_of(const builtin_function& row, const lfloat& x, magnitude& lent_error) const;
    lfloat power_of(const lfloat& x, const lfloat& y, magnitude& short_error) const;
    line_value ball_call_two(const builtin_function& row, const line_value& x, const line_value& y);
    line_value monotone_step(handler1 h, const line_value& x);
    lfloat at_jump(const line_value& x, const lfloat& spacing, bool at_halves) const;
    // A two-argument built-in defined at integers only (counting_calls.cpp).
    line_value at_integers(const builtin_function& row, const line_value& x, const line_value& y);
    // The integer a ball holds, as at_integers takes it; `raise` where it holds none.
    lfloat integer_held(const line_value& v, const lf_error& raise);
    line_value root_ball(const builtin_function& row, const line_value& x, const line_value& n);
    // Steps on values above the range (above_range.cpp).
    line_value log_of(const line_value& x) const;
    line_value from_log(int sign, const line_value& log) const;
    line_value above_range_operation(line_operation what, const line_value& a, const line_value& b);
    line_value above_range_sum(const line_value& a, const line_value& b);
    line_value above_range_power(const line_value& x, const line_value& y_value,
                                 const line_value& y);
    line_value above_range_call(const builtin_function& row, const line_value* arguments);

    line_value ball(line_value v) const;
    line_value rounded_result(lfloat mid, magnitude radius) const;
    ends ends_of(const line_value& v) const;
    magnitude unit(const lfloat& x) const { return magnitude::unit(x, limbs); }
    // A lower bound of |v| over its ball; 0 when the ball holds 0.
    static magnitude smallest(const line_value& v) {
        return lower_difference(magnitude::lower(v.mid), v.radius);
    }
    static magnitude largest(const line_value& v) { return magnitude::upper(v.mid) + v.radius; }
    // Called where a ball holds a point that the step cannot pass: at the cap
    // the caller takes the point itself (named, for the line's undecided
    // bound, where it is known); before it, the line is evaluated again. A
    // ball too wide at the cap to stand for the point is an overflow, as a
    // line's value that wide is: no wrong value is taken.
    void need_more_limbs(const line_value& ball, const lfloat* point = nullptr) const;
    // compute() at the ball's midpoint, whose error may not hold for the
    // ball's value: below the cap the line is evaluated again.
    template <class Compute>
    lfloat at_midpoint(const line_value& ball, Compute compute) const;
    // The same, but an error that certain() says holds over the ball is
    // raised at once.
    template <class Compute, class Certain>
    lfloat at_midpoint(const line_value& ball, Compute compute, Certain certain) const;
    bool overflows_at_both_ends(handler1 h, const line_value& x) const;

    line_session& session;
    const exact_arithmetic& exact;
    int limbs;
    bool at_cap;
    bool surveying;
    // Whether the built-in called here is the whole line: then its value's
    // error goes straight into the line's rounding, and the guard lent to it
    // (value_of) costs little. Inside a line, a cancellation after the call
    // (SQR(1e20+1)-1e10) would turn the wider error into more evaluations.
    bool lends_guard_here = false;
};

// A line's expression as its owner walks it, every step through `steps`.
class line_walk {
public:
    virtual line_value value(ball_evaluator& steps) const = 0;
    // The row, when the line is one call of a built-in with as many
    // arguments as it takes; the value of argument k of that call.
    virtual const builtin_function* single_call() const = 0;
    virtual line_value argument(ball_evaluator& steps, int k) const = 0;

protected:
    ~line_walk() = default;
};

// How far evaluate_line raises the guard limbs past the cap while the
// printed digits stay undecided: until the evaluations from the cap on have
// spent this much processor time, or ten times what the evaluation at the
// cap cost (up to ten times this), whichever is more, and never past
// most_digits digits, where one evaluation of a line of a few built-ins
// would take seconds. A budget of 0 stops at the cap.
struct work_budget {
    double seconds = 0.2;
    int most_digits = 40000;
};

// An error that the last evaluation raised after the cap's rules took a
// ball for a point it holds (TAN(PI/2) where the ball around PI/2 still
// holds the pole when the budget is spent): in doubt as that point is.
struct undecided_error : lf_exception {
    undecided_error(const lf_exception& error, std::string bound)
        : lf_exception(error), bound(std::move(bound)) {}
    std::string bound;   // as line_outcome::undecided
};

// A line's value, and what it leaves undecided: empty when its printed
// digits are decided, else a bound that the cap's rules left in doubt:
// "|x| < 1e-4315" for a value shown as 0, "|x - 2| < 1e-140" for a step's
// argument taken as its jump at 2 or a value taken as the tie it sits on.
struct line_outcome {
    line_value value;
    std::string undecided;
};

// The value of the line at the working precision: exact, or decided to the
// printed digits (a ball of radius 0), or what the cap's rules give when the
// budget is spent (see evaluation.h's head and line_outcome). Each
// evaluation again with more guard limbs adds one to reevaluations.
line_outcome evaluate_line(const line_walk& line, long long& reevaluations,
                           const work_budget& budget = {});
