// The square root kernel behind SQR, for the functions that take a root on
// the way to a result they round themselves.
#pragma once

#include "number/lfloat.h"

// sqrt x for x >= 0 at the working precision, to a few units of its last
// limb, unrounded.
lfloat sqrt_unrounded(const lfloat& x);
