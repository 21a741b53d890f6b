// Evaluating a line's syntax tree so that it prints its exact value rounded
// once to the working precision.
//
// Values that are rational and of moderate size (see exact_rational.h) are
// kept exact through the line: number literals with all their digits,
// variables as stored, + - * /, integer powers, and the built-ins that keep
// rationals rational (ABS, SGN, MAX, MIN, INT, IP, FP, CEIL, ROUND, TRUNCATE,
// MOD, REMAINDER, EPS, and the inputs MAXNUM, RND, DATE and TIME). Errors are
// decided on those exact values.
//
// Every other value is a ball: a midpoint at the evaluation precision and a
// rigorous bound of its distance from the true value (magnitude.h), widened
// by each operation's own rounding and by a bound of its derivative over the
// ball. The line is first evaluated with two guard limbs. When the final ball
// does not decide the printed digits, or an argument's ball holds a point
// where a built-in jumps or is undefined, it is evaluated again with about
// twice the guard limbs, up to a cap of 2 * digits + 100 digits plus the
// largest |decimal exponent| of the values met below the cap (at most 10000
// more digits). At the cap a ball that holds 0 is 0, an argument ball around
// a jump point is taken as the point itself (so the errors there are raised
// as for the point; a negative base takes the integer its exponent's ball
// holds), and otherwise the midpoint is printed; a ball, or an argument ball
// around a jump point, wider than a unit of the last digit of
// max(1, |midpoint|) raises 1001 instead. An evaluation stopped by an
// undecided step is followed by a survey of the whole line, so that the cap
// grows with every value. A value below the number type's range is a ball
// at 0 whose radius bounds it, and the line raises 1002 only where its own
// value is such a ball.
#pragma once

#include "language/exact_rational.h"
#include "language/magnitude.h"
#include "language/syntax_tree.h"

struct line_value {
    maybe_exact exact;   // the value, when it is known exactly
    lfloat mid;          // otherwise a ball: its midpoint
    magnitude radius;    // and its radius

    static line_value of_exact(exact_rational&& value);
    static line_value of_ball(lfloat mid, magnitude radius = {});
    // The value at the current precision: the exact one rounded once, or the
    // midpoint.
    lfloat working() const;
};

// The value of the expression at the working precision: exact, or decided
// to the printed digits (a ball of radius 0). Errors of the arithmetic and
// of the built-ins are thrown as lf_exception; a name that was never
// assigned raises 3101.
line_value evaluate_expression(const syntax_node* root);

// How many times lines were evaluated again with more guard limbs, since the
// program started: for the benchmarks.
long long line_reevaluations();
