// ln |Gamma(x)| of a double, for the kernels' size and cost estimates.
// lgamma_r, not std::lgamma: that one also sets the global signgam, a race
// between evaluators on two threads.
#pragma once

#include <math.h>

inline double log_gamma(double x) {
    int sign = 0;
    return ::lgamma_r(x, &sign);
}
