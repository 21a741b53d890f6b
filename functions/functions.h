// The built-in functions (builtin_table) and the power operator, and the
// rounding recipe they share (working_precision.h: guard limbs, rounding once
// as shown), which the language layer uses for whole lines too.
//
// Handlers take constant lfloat arguments, return a new lfloat computed at the
// working precision, never modify their arguments, and throw lf_exception.
#pragma once

#include <cstdint>
#include <iterator>

#include "functions/working_precision.h"
#include "number/lfloat.h"

using handler0 = lfloat (*)();
using handler1 = lfloat (*)(const lfloat& x);
using handler2 = lfloat (*)(const lfloat& x, const lfloat& y);

// The handler of a row; the member in use is given by the argument count.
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
// RND's generator: its state, 1 at start, for a front end that replays a
// worksheet's draws.
std::uint32_t lf_rnd_state();
void lf_set_rnd_state(std::uint32_t state);
lfloat lf_int(const lfloat& x);
lfloat lf_ip(const lfloat& x);
lfloat lf_fp(const lfloat& x);
lfloat lf_ceil(const lfloat& x);
lfloat lf_mod(const lfloat& x, const lfloat& y);
lfloat lf_remainder(const lfloat& x, const lfloat& y);
lfloat lf_round(const lfloat& x, const lfloat& y);
lfloat lf_truncate(const lfloat& x, const lfloat& y);
lfloat lf_ipow(const lfloat& base, const lfloat& n);   // n holds an integer

// Exponential, logarithms and powers.
lfloat lf_sqr(const lfloat& x);
lfloat lf_log(const lfloat& x);
lfloat lf_log10(const lfloat& x);
lfloat lf_log2(const lfloat& x);
lfloat lf_exp(const lfloat& x);
lfloat lf_power(const lfloat& x, const lfloat& y);   // the operator "^"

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

// The built-in functions in their fixed order, then a row with a null name.
// The order is not alphabetical (ARCCOS stands before ANGLE) and nothing
// relies on it being sorted. A new built-in is declared above and has its
// row here.
inline constexpr builtin_function builtin_table[] = {
    {"ABS", lf_abs, 1},
    {"ARCCOS", lf_arccos, 1},
    {"ANGLE", lf_angle, 2},
    {"ARCSIN", lf_arcsin, 1},
    {"ARCTAN", lf_arctan, 1},
    {"CEIL", lf_ceil, 1},
    {"COS", lf_cos, 1},
    {"COSH", lf_cosh, 1},
    {"COT", lf_cot, 1},
    {"COSEC", lf_cosec, 1},
    {"DATE", lf_date, 0},
    {"DEG", lf_deg, 1},
    {"EPS", lf_eps, 1},
    {"EXP", lf_exp, 1},
    {"FP", lf_fp, 1},
    {"INT", lf_int, 1},
    {"IP", lf_ip, 1},
    {"LOG", lf_log, 1},
    {"LOG10", lf_log10, 1},
    {"LOG2", lf_log2, 1},
    {"MAX", lf_max, 2},
    {"MAXNUM", lf_maxnum, 0},
    {"MIN", lf_min, 2},
    {"MOD", lf_mod, 2},
    {"PI", lf_pi, 0},
    {"RAD", lf_rad, 1},
    {"REMAINDER", lf_remainder, 2},
    {"RND", lf_rnd, 0},
    {"ROUND", lf_round, 2},
    {"SEC", lf_sec, 1},
    {"SGN", lf_sgn, 1},
    {"SIN", lf_sin, 1},
    {"SINH", lf_sinh, 1},
    {"SQR", lf_sqr, 1},
    {"TAN", lf_tan, 1},
    {"TANH", lf_tanh, 1},
    {"TIME", lf_time, 0},
    {"TRUNCATE", lf_truncate, 2},
    {nullptr, {}, 0},
};

// The number of built-ins: the rows before the terminating one.
constexpr int BUILTIN_COUNT = static_cast<int>(std::size(builtin_table)) - 1;
