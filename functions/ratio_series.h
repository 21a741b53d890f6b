// Power series whose terms fall by small integer factors, as those of the
// exponential and the sine do:
//
//     1 + x / d_0 + x^2 / (d_0 d_1) + ... + x^n / (d_0 d_1 ... d_(n-1)).
#pragma once

#include <cstdint>
#include <vector>

#include "number/lfloat.h"

// The sum for 0 < |x| < 1 at the working precision, to a few units of its
// last limb, with n = divisors.size() and each divisor from 1 to 10^9 - 1.
lfloat ratio_series(const lfloat& x, const std::vector<std::uint32_t>& divisors);

// The estimated cost of ratio_series with n divisors at the working
// precision, in the units of operation_costs.h.
double ratio_series_cost(int n);

// The number k of argument reductions before the series that costs least:
// each costs reduction_cost and takes lg = log10 |x| down by lg_step, against
// ratio_series_cost of the terms left (series_terms with `step`). Kept for
// each precision and quarter of a decade of |x|, as it repeats.
int cheapest_reduction(double lg, double lg_step, int step, double reduction_cost);

// The least n for which the first term left out of a series whose term i
// has the size |x|^i / (step i + 1)! lies below 10^-digits, for lg = log10 |x|:
// step 1 for the exponential, 2 for the sine.
int series_terms(double lg, double digits, int step);
