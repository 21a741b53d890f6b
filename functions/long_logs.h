// ln 2 and ln 10 at the working precision, for the exponential and the
// logarithms.
#pragma once

#include "number/lfloat.h"

// ln 2 and ln 10 to at least lf_prec_limbs limbs (a few more, unrounded),
// computed once for each precision that needs more limbs than any before.
const lfloat& kept_ln2();
const lfloat& kept_ln10();
