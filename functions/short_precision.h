// The short-precision path of the built-ins: up to 17 digits (three limbs),
// a built-in is first evaluated in double-double balls (short_kernels.h).
// Where the ball decides the printed digits, that is the result; otherwise
// the general kernel computes it (Ziv's strategy: the cheap evaluation
// first, the costly one only when its error bound leaves the rounding in
// doubt).
//
// A caller that bounds errors itself (a line's ball evaluation) can take the
// short value with its bound instead: short_values_accepted in
// working_precision.h.
#pragma once

#include <optional>

#include "functions/double_double_ball.h"
#include "functions/working_precision.h"
#include "number/lfloat.h"

using short_kernel = std::optional<dd_ball> (*)(const dd_ball&);
using short_kernel2 = std::optional<dd_ball> (*)(const dd_ball&, const dd_ball&);

// The short value of kernel at x (and y), or nothing: then the built-in
// computes it in full.
std::optional<lfloat> short_value(const lfloat& x, short_kernel kernel);
std::optional<lfloat> short_value(const lfloat& x, const lfloat& y, short_kernel2 kernel);
