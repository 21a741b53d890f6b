// What square_root.cpp shares beyond the handler: the square root without
// SQR's guard limbs and rounding test, for the steps of other functions
// (which round their own result once).
#pragma once

#include "number/lfloat.h"

// sqrt x for x >= 0 at the working precision, within a few units of its last
// limb.
lfloat sqrt_unrounded(const lfloat& x);
