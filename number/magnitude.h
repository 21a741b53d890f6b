// Bounds on the size of error terms: a non-negative m * 10^e with a double
// m in [1, 10) and a 64-bit e, rounded outward at every step (the role of
// Arb's mag_t: F. Johansson, "Arb: efficient arbitrary-precision
// midpoint-radius interval arithmetic", IEEE Trans. Computers 66(8), 2017).
// A magnitude is an upper bound unless a function says it gives a lower one.
#pragma once

#include <cstdint>

#include "number/lfloat.h"

struct magnitude {
    double m = 0;   // 0, or in [1, 10)
    std::int64_t e = 0;

    static magnitude of(double v);             // v >= 0, from above
    static magnitude upper(const lfloat& x);   // >= |x|
    static magnitude lower(const lfloat& x);   // <= |x|
    // One unit of the last of `limbs` limbs of x (0 for x = 0).
    static magnitude unit(const lfloat& x, int limbs);
    static magnitude infinite();

    bool is_zero() const { return m == 0; }
    bool is_infinite() const;
    // log10 of the value; -inf for 0.
    double log10() const;
    // An lfloat at least this large; infinite values raise nothing but give
    // the largest one an lfloat holds.
    lfloat to_lfloat() const;
};

magnitude operator+(magnitude a, magnitude b);
magnitude operator*(magnitude a, magnitude b);
// a over a lower bound b > 0.
magnitude operator/(magnitude a, magnitude b);
// A lower bound of a - b for a lower bound a and an upper bound b; 0 when
// b may reach a.
magnitude lower_difference(magnitude a, magnitude b);
bool operator<(magnitude a, magnitude b);
magnitude max(magnitude a, magnitude b);
// A lower bound of 1 / a for an upper bound a.
magnitude lower_reciprocal(magnitude a);
// The value as a double (infinite beyond the double range).
double to_double(magnitude a);
// a^k for a real k (the exponent of the result from above), a > 0.
magnitude raised_to(magnitude a, double k);
magnitude square_root(magnitude a);
// e^x for a double x, from above.
magnitude exponential(double x);
