// The exponential's kernel in fixed-point limbs (fixed_point.h), for the
// precisions that fit them.
#pragma once

#include "functions/fixed_point.h"

// e^t for 0 <= t < 0.7 in n limbs: e^t (1 + r) with |r| below 10^5 units
// of B^-(n - 1). n from 2 to FIXED_LIMBS.
fixed_point exp_in_fixed_point(const lfloat& t, int n);
