// Double-double ("double-word") numbers: an unevaluated sum hi + lo of two
// doubles with |lo| <= ulp(hi) / 2, about 106 bits. The algorithms and their
// relative error bounds, with u = 2^-53, are those of M. Joldes, J.-M.
// Muller and V. Popescu, "Tight and rigorous error bounds for basic building
// blocks of double-word arithmetic", ACM TOMS 44(2), 2017 (and J.-M. Muller
// et al., "Handbook of Floating-Point Arithmetic", 2nd ed., ch. 14):
// AccurateDWPlusDW below 3u^2 + 13u^3, DWTimesDW (without FMA) below 7u^2,
// DWTimesFP below 3u^2. DD_ADD_ERROR and DD_MUL_ERROR take them with a
// margin. Products split by Veltkamp and multiply by Dekker (exact while no
// operand exceeds 2^995), so that no FMA is needed: the build targets plain
// x86-64. This file is compiled without floating-point contraction.
#pragma once

#include <cmath>

struct double_double {
    double hi = 0, lo = 0;
};

constexpr double DD_U2 = 0x1p-106;           // u^2
constexpr double DD_ADD_ERROR = 4 * DD_U2;   // relative, of dd_add
constexpr double DD_MUL_ERROR = 8 * DD_U2;   // relative, of dd_mul and dd_mul_double

// a + b = s + t exactly, for |a| >= |b| (Dekker's Fast2Sum).
inline double_double dd_fast_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a + b = s + t exactly (Knuth's 2Sum).
inline double_double dd_two_sum(double a, double b) {
    const double s = a + b, a1 = s - b, b1 = s - a1;
    return {s, (a - a1) + (b - b1)};
}

// a * b = p + e exactly (Veltkamp's split, Dekker's product).
inline double_double dd_two_product(double a, double b) {
    constexpr double split = 0x1p27 + 1;
    const double ca = split * a, a_hi = ca - (ca - a), a_lo = a - a_hi;
    const double cb = split * b, b_hi = cb - (cb - b), b_lo = b - b_hi;
    const double p = a * b;
    return {p, ((a_hi * b_hi - p) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo};
}

inline double_double dd_add(double_double x, double_double y) {
    const double_double s = dd_two_sum(x.hi, y.hi), t = dd_two_sum(x.lo, y.lo);
    const double_double v = dd_fast_two_sum(s.hi, s.lo + t.hi);
    return dd_fast_two_sum(v.hi, t.lo + v.lo);
}

inline double_double dd_negated(double_double x) {
    return {-x.hi, -x.lo};
}

inline double_double dd_mul(double_double x, double_double y) {
    const double_double c = dd_two_product(x.hi, y.hi);
    const double low = c.lo + (x.hi * y.lo + x.lo * y.hi);
    return dd_fast_two_sum(c.hi, low);
}

inline double_double dd_mul_double(double_double x, double y) {
    const double_double c = dd_two_product(x.hi, y);
    const double_double t = dd_fast_two_sum(c.hi, x.lo * y);
    return dd_fast_two_sum(t.hi, t.lo + c.lo);
}

// x * 2^k, exact while the result stays normal.
inline double_double dd_scaled(double_double x, int k) {
    return {std::ldexp(x.hi, k), std::ldexp(x.lo, k)};
}
