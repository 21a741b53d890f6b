// The kernels of EXP and LOG (exponential.cpp) that the power and the
// hyperbolic functions build on. Each returns its value at the working
// precision to a few units of its last limb; the handlers round it once with
// correctly_rounded.
#pragma once

#include "number/lfloat.h"

// e^x for |x| up to 5 * 10^10 (1001 beyond), and e^x - 1 without the
// cancellation near 0.
lfloat exp_unrounded(const lfloat& x);
lfloat expm1_unrounded(const lfloat& x);

// ln x for x > 0, x != 1.
lfloat log_unrounded(const lfloat& x);
