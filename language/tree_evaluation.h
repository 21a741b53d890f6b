// Walking a line's syntax tree for the evaluation floor (evaluation/), which
// evaluates it so that it prints its exact value rounded once to the working
// precision (see evaluation/evaluation.h).
#pragma once

#include <vector>

#include "evaluation/evaluation.h"
#include "language/syntax_tree.h"

// The value of the expression at the working precision: exact, or decided
// to the printed digits (a ball of radius 0), or what the cap's rules give
// when the budget is spent, with the bound they left undecided. Errors of
// the arithmetic and of the built-ins are thrown as lf_exception; a name
// that was never assigned raises 3101. The walk and its count of
// evaluations are the evaluator's state.
line_outcome evaluate_expression(const syntax_node* root, language_state& state,
                                 const work_budget& budget);
