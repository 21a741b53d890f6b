// ln 2 and ln 10 at the working precision, and the kernels of EXP and LOG
// that the power and the hyperbolic functions build on. Each kernel returns
// its value at the working precision to a few units of its last limb; the
// handlers round it once with correctly_rounded.
#pragma once

#include "../number/lfloat.h"

// ln 2 and ln 10 to at least lf_prec_limbs limbs (a few more, unrounded),
// computed once for each precision that needs more limbs than any before.
const lfloat& kept_ln2();
const lfloat& kept_ln10();

// e^x for |x| up to 5 * 10^10 (1001 beyond), and e^x - 1 without the
// cancellation near 0.
lfloat exp_unrounded(const lfloat& x);
lfloat expm1_unrounded(const lfloat& x);

// ln x for x > 0, x != 1.
lfloat log_unrounded(const lfloat& x);
