// Balls of double-doubles: a midpoint and a radius that bounds its distance
// from the true value, for the short-precision path of the built-ins. Each
// operation adds its own rounding (the relative bounds of double_double.h)
// and what the operands' radii spread to (F. Johansson, "Arb: efficient
// arbitrary-precision midpoint-radius interval arithmetic", IEEE Trans.
// Computers 66(8), 2017): a kernel written with these bounds its result
// without an error analysis of its own, but for the series it truncates.
//
// Radii are sums of a few products in round-to-nearest doubles; dd_up
// widens each by more than the rounding of ten such steps, and by a tiny
// absolute term for underflow. Values handled stay within about 10^+-240.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "functions/double_double.h"
#include "functions/working_precision.h"
#include "number/lfloat.h"

struct dd_ball {
    double_double mid;
    double rad = 0;
};

inline double dd_up(double r) {
    return r * (1 + 0x1p-50) + 0x1p-1020;
}

// Bounds of |hi + lo| from above and below.
inline double dd_size(double_double x) {
    return std::fabs(x.hi) * (1 + 0x1p-51);
}
inline double dd_least(double_double x) {
    return std::fabs(x.hi) * (1 - 0x1p-51);
}

// Bounds of |v| over the ball.
inline double ball_size(const dd_ball& a) {
    return dd_up(dd_size(a.mid) + a.rad);
}
inline double ball_least(const dd_ball& a) {
    return (dd_least(a.mid) - a.rad) * (1 - 0x1p-50);
}

// A ball of a double exactly, or of a tabled constant (within 2^-106 of its
// value relative to it).
inline dd_ball ball_of(double d) {
    return {{d, 0}, 0};
}
inline dd_ball ball_of(double_double constant) {
    return {constant, dd_up(dd_size(constant) * 0x1p-105)};
}

inline dd_ball ball_negated(const dd_ball& a) {
    return {dd_negated(a.mid), a.rad};
}

inline dd_ball ball_add(const dd_ball& a, const dd_ball& b) {
    const double_double mid = dd_add(a.mid, b.mid);
    return {mid, dd_up(a.rad + b.rad + DD_ADD_ERROR * dd_size(mid))};
}

inline dd_ball ball_sub(const dd_ball& a, const dd_ball& b) {
    return ball_add(a, ball_negated(b));
}

inline dd_ball ball_mul(const dd_ball& a, const dd_ball& b) {
    const double_double mid = dd_mul(a.mid, b.mid);
    const double rad = dd_size(a.mid) * b.rad + dd_size(b.mid) * a.rad + a.rad * b.rad +
                       DD_MUL_ERROR * dd_size(mid);
    return {mid, dd_up(rad)};
}

// a * d for a double d.
inline dd_ball ball_mul_double(const dd_ball& a, double d) {
    const double_double mid = dd_mul_double(a.mid, d);
    return {mid, dd_up(std::fabs(d) * a.rad + DD_MUL_ERROR * dd_size(mid))};
}

// a * 2^k, exact.
inline dd_ball ball_scaled(const dd_ball& a, int k) {
    return {dd_scaled(a.mid, k), std::ldexp(a.rad, k)};
}

// 1 / b for a ball that excludes 0 by far, else nothing: with z = 1 / hi
// and e = 1 - b z (|e| about u), 1 / b = z (1 + e + e^2) + z e^3 / (1 - e).
std::optional<dd_ball> ball_reciprocal(const dd_ball& b);

inline std::optional<dd_ball> ball_div(const dd_ball& a, const dd_ball& b) {
    const std::optional<dd_ball> r = ball_reciprocal(b);
    if (!r) return std::nullopt;
    return ball_mul(a, *r);
}

// Whether the ball is narrow beside its midpoint: below 2^-40 of it.
inline bool ball_is_narrow(const dd_ball& a) {
    return a.rad < std::fabs(a.mid.hi) * 0x1p-40;
}

// A ball that holds x, or nothing when |x| lies outside about 10^+-240.
std::optional<dd_ball> ball_of(const lfloat& x);

// The ball's midpoint rounded half up to `limbs` limbs (2 or 3), within
// half a unit of the last and a little of the true value, when it prints
// as every value of the ball does at `digits` digits; nothing when the ball
// does not decide that print.
std::optional<lfloat> ball_rounded_as_shown(const dd_ball& y, int digits, int limbs);

// The midpoint of a narrow ball (below 10^-(digits + 6) of it) cut to four
// limbs, with `error` set to a bound of its distance from the true value;
// nothing for a wider ball.
std::optional<lfloat> ball_midpoint(const dd_ball& y, int digits, decimal_error& error);
