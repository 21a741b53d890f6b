// Power series whose terms fall by small integer factors, as those of the
// exponential and the sine do:
//
//     1 + x / d_0 + x^2 / (d_0 d_1) + ... + x^n / (d_0 d_1 ... d_(n-1)).
#pragma once

#include <cstdint>
#include <vector>

#include "number/lfloat.h"

// The sum at the working precision, to a few units of its last limb, for
// x != 0 with terms that fall from the first (|x| below each divisor) and
// n = divisors.size(), each divisor from 1 to 10^9 - 1.
lfloat ratio_series(const lfloat& x, const std::vector<std::uint32_t>& divisors);

// The same sum for x = a / b by binary splitting (binary_splitting.cpp): far
// cheaper than ratio_series when a and b are small, as for EXP(1.1) or
// SIN(1). With factors c_j the ratio of the terms is a c_j / (b d_j) instead,
// as in the series of the arc tangent. Needs 0 < |a| c_j < 2^31 and
// b d_j < 2^31.
lfloat ratio_series_of_fraction(std::int64_t a, std::uint64_t b,
                                const std::vector<std::uint32_t>& divisors,
                                const std::vector<std::uint32_t>& factors = {});

// The same sum as numerator / denominator, each to a few units of its last
// limb at the working precision: for a caller that wants the reciprocal
// (SEC, COSEC), one quotient in place of two.
struct series_quotient {
    lfloat numerator, denominator;
};
series_quotient ratio_series_quotient(std::int64_t a, std::uint64_t b,
                                      const std::vector<std::uint32_t>& divisors,
                                      const std::vector<std::uint32_t>& factors = {});

// x = a / b as ratio_series_of_fraction takes it, with b a power of ten, when
// x is a decimal of a few digits (at most two limbs): 1.1 is 11 / 10.
struct short_fraction {
    std::int64_t a = 0;
    std::uint64_t b = 1;
};
bool as_short_fraction(const lfloat& x, short_fraction& fraction);

// Whether binary splitting on x = a / b beats the argument reduction and
// ratio_series: from 40 limbs on for any short x, below only for the
// shortest (|a| b <= 200, as 1.1 or 0.5), where the linear operations of the
// splitting cost as much as full products.
bool worth_splitting(const short_fraction& fraction);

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
