// Evaluating a line's syntax tree.
//
// Values that are rational and of moderate size (see exact_rational.h) are
// kept exact through the line: number literals with all their digits,
// variables as stored, + - * /, integer powers, and the built-ins that keep
// rationals rational (ABS, SGN, MAX, MIN, INT, IP, FP, CEIL, ROUND, TRUNCATE,
// MOD, REMAINDER, EPS, and the inputs MAXNUM, RND, DATE and TIME). Errors are
// decided on those exact values. Everything else is computed at the working
// precision, each operation rounded, from the exact values rounded once.
#pragma once

#include "exact_rational.h"
#include "syntax_tree.h"

struct line_value {
    maybe_exact exact;   // the value, when it is known exactly
    lfloat rounded;      // otherwise, the value at the working precision

    static line_value of_exact(exact_rational value);
    static line_value of_rounded(lfloat value);
    // The value at the working precision, rounded once from the exact one.
    lfloat working() const;
};

// The value of the expression. Errors of the arithmetic and of the built-ins
// are thrown as lf_exception; a name that was never assigned raises 3101.
line_value evaluate_expression(const syntax_node* root);
