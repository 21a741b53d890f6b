// The sine's kernel in fixed-point limbs (fixed_point.h), for the
// precisions that fit them.
#pragma once

#include "functions/fixed_point.h"

// sin t for 0 < t <= pi/2 in n limbs, within 4 10^7 units of B^-(n - 1).
// n from 2 to FIXED_LIMBS.
fixed_point sine_in_fixed_point(const lfloat& t, int n);
