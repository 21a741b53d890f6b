// The reference implementation of the built-in functions and "^": the slow,
// proven algorithms that the fast ones in functions/ are checked against.
//
// This is a deliberate frozen copy of the functions as they stood before the
// fast algorithms replaced them (Taylor series, the Landen iteration for
// ARCTAN, Newton's iteration for SQR, the series of LOG after scaling by
// powers of two), kept unoptimised so that the differential tests and the
// differential fuzzer can run both on the same arguments. Do not speed it up
// or share its code with functions/: its value is being independent of them.
// Everything lives in namespace reference and calls only itself and the
// public number layer; no program links it, only tests and fuzz targets.
//
// One change from the old code: ANGLE, once computed in double precision, is
// here the angle at the working precision, from this ARCTAN with guard limbs.
#pragma once

#include "../../number/lfloat.h"

namespace reference {

using handler0 = lfloat (*)();
using handler1 = lfloat (*)(const lfloat& x);
using handler2 = lfloat (*)(const lfloat& x, const lfloat& y);

union builtin_handler {
    handler0 none;
    handler1 one;
    handler2 two;
    constexpr builtin_handler() : none(nullptr) {}
    constexpr builtin_handler(handler0 f) : none(f) {}
    constexpr builtin_handler(handler1 f) : one(f) {}
    constexpr builtin_handler(handler2 f) : two(f) {}
};

struct builtin_function {
    const char* name;
    builtin_handler handler;
    int argument_count;
};

// The rows of ::builtin_table, in the same order, then a row with a null name.
constexpr int BUILTIN_COUNT = 38;
extern const builtin_function builtin_table[BUILTIN_COUNT + 1];

// Elementary functions.
lfloat lf_abs(const lfloat& x);
lfloat lf_sgn(const lfloat& x);
lfloat lf_max(const lfloat& x, const lfloat& y);
lfloat lf_min(const lfloat& x, const lfloat& y);
lfloat lf_maxnum();
lfloat lf_eps(const lfloat& x);
lfloat lf_date();
lfloat lf_time();
lfloat lf_rnd();
lfloat lf_int(const lfloat& x);
lfloat lf_ip(const lfloat& x);
lfloat lf_fp(const lfloat& x);
lfloat lf_ceil(const lfloat& x);
lfloat lf_mod(const lfloat& x, const lfloat& y);
lfloat lf_remainder(const lfloat& x, const lfloat& y);
lfloat lf_round(const lfloat& x, const lfloat& y);
lfloat lf_truncate(const lfloat& x, const lfloat& y);
lfloat lf_ipow(const lfloat& base, const lfloat& n);

// Exponential, logarithms and powers.
lfloat lf_sqr(const lfloat& x);
lfloat lf_log(const lfloat& x);
lfloat lf_log10(const lfloat& x);
lfloat lf_log2(const lfloat& x);
lfloat lf_exp(const lfloat& x);
lfloat lf_power(const lfloat& x, const lfloat& y);
void lf_log_reduce(const lfloat& x, lfloat& y, lfloat& k);

// Trigonometric functions.
lfloat lf_pi();
lfloat lf_sin(const lfloat& x);
lfloat lf_cos(const lfloat& x);
lfloat lf_tan(const lfloat& x);
lfloat lf_sec(const lfloat& x);
lfloat lf_cosec(const lfloat& x);
lfloat lf_cot(const lfloat& x);
lfloat lf_deg(const lfloat& x);
lfloat lf_rad(const lfloat& x);

// Inverse trigonometric and hyperbolic functions.
lfloat lf_arctan(const lfloat& x);
lfloat lf_arcsin(const lfloat& x);
lfloat lf_arccos(const lfloat& x);
lfloat lf_angle(const lfloat& x, const lfloat& y);
lfloat lf_sinh(const lfloat& x);
lfloat lf_cosh(const lfloat& x);
lfloat lf_tanh(const lfloat& x);

}  // namespace reference
