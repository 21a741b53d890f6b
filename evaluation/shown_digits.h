// A quick test that a value known to within a few units of its last limb
// rounds without doubt, both to the digits shown and to the working limbs.
#pragma once

#include "number/lfloat.h"

// Whether every value within two units of x's last limb (x holding at least
// working_limbs + 2 limbs) prints with the same digits at lf_prec_digits and
// rounds to the same working_limbs limbs as x. False when in doubt: the digits
// from just past each rounding place up to x's last limb read 4999...9 or
// 5000...0.
bool rounds_plainly(const lfloat& x, int working_limbs);
