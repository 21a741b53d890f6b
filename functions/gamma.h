// The kernels of GAMMA and FACT (gamma.cpp) that COMB and PERM build on.
// Each returns its value at the working precision to a few units of its
// last limb; the handlers round it once with correctly_rounded.
#pragma once

#include "number/lfloat.h"

// ln Gamma(y) for y > 0, to a few units of the last limb of its size (so an
// absolute error that grows with |ln Gamma(y)|).
lfloat log_gamma_unrounded(const lfloat& y);

// An upper estimate of log10 n! for an integer n >= 0 (any size), from the
// double's lgamma.
double log10_factorial_estimate(const lfloat& n);

// Whether x holds an integer.
inline bool lf_is_integer(const lfloat& x) {
    return x.is_zero() || x.exp() >= x.length();
}
