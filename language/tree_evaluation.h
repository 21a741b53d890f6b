// Evaluating a line's syntax tree.
#pragma once

#include "syntax_tree.h"

// The value of the expression at the working precision. Errors of the
// arithmetic and of the built-ins are thrown as lf_exception; a name that was
// never assigned raises 3101.
lfloat evaluate_expression(const syntax_node* root);
