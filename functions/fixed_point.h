// Fixed-point numbers of a few dozen limbs, for the kernels of SQR and EXP
// at the usual precisions. An lfloat operation normalises, rounds and stores
// its result; at 100 digits that costs more than the limb products do, and
// a Newton iteration or a series makes dozens of them. Here each operation
// is one loop over the limbs.
//
// A fixed_point of length n holds limb[0] + limb[1] B^-1 + ... +
// limb[n - 1] B^-(n - 1), with B = 10^9 and each limb below B: values in
// [0, B). Each operation takes the length n of its result and cuts (does
// not round) it there, short of the true value by less than the units of
// B^-(n - 1), its "last unit", that it states.
#pragma once

#include <cstdint>

#include "number/lfloat.h"

// The longest fixed_point: 430 digits.
constexpr int FIXED_LIMBS = 48;

struct fixed_point {
    int length = 0;
    std::int32_t limb[FIXED_LIMBS];
};

// x 10^shift for x >= 0 with x 10^shift < B, in n limbs: less than one last
// unit short.
fixed_point fixed_from(const lfloat& x, long long shift, int n);
// f 10^shift, exactly.
lfloat lfloat_from(const fixed_point& f, long long shift);
// d in [0, B) in four limbs, cut after them; d's significand is read to
// 64 bits (x86's long double has them).
fixed_point fixed_from_long_double(long double d);
// f to the precision of a long double, from its first four limbs.
long double fixed_to_long_double(const fixed_point& f);
// The integer m < B as a fixed_point; zero in n limbs.
fixed_point fixed_integer(std::int32_t m);
fixed_point fixed_zero(int n);

// a b, less than min(a.length, b.length) + 1 last units short: the short
// product's columns only (Brent and Zimmermann, "Modern Computer
// Arithmetic", 3.3), from the first non-zero limbs of a and b, so that a
// small factor costs only its significant limbs.
fixed_point fixed_mul(const fixed_point& a, const fixed_point& b, int n);
// a + b (below B) and a - b (a >= b), each operand cut to n limbs first.
fixed_point fixed_add(const fixed_point& a, const fixed_point& b, int n);
fixed_point fixed_sub(const fixed_point& a, const fixed_point& b, int n);
// |a - b| in n limbs, as fixed_sub; returns the sign of a - b.
int fixed_difference(const fixed_point& a, const fixed_point& b, int n, fixed_point& r);
// a m (below B) for 0 <= m < B, of a cut to n limbs.
fixed_point fixed_mul_small(const fixed_point& a, std::uint32_t m, int n);
// sum + a m (below B) in place, of a cut to n limbs, sum of n limbs.
void fixed_add_multiple(fixed_point& sum, const fixed_point& a, std::uint32_t m, int n);
// a / m for 0 < m < B: less than one last unit short.
fixed_point fixed_div_small(const fixed_point& a, std::uint32_t m, int n);
