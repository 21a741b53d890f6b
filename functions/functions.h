// The built-in functions (builtin_table) and the power operator, and the
// rounding recipe they share (working_precision.h: guard limbs, rounding once
// as shown), which the language layer uses for whole lines too.
//
// Handlers take constant lfloat arguments, return a new lfloat computed at the
// working precision, never modify their arguments, and throw lf_exception.
#pragma once

#include <cstdint>
#include <iterator>

#include "functions/builtin_traits.h"
#include "functions/function_errors.h"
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
    builtin_traits traits;   // how the line evaluation treats its values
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
// Draws from the generator lent to the thread (rnd_in_use), which must be there.
lfloat lf_rnd();
lfloat lf_int(const lfloat& x);
lfloat lf_ip(const lfloat& x);
lfloat lf_fp(const lfloat& x);
lfloat lf_ceil(const lfloat& x);
lfloat lf_mod(const lfloat& x, const lfloat& y);
lfloat lf_remainder(const lfloat& x, const lfloat& y);
lfloat lf_round(const lfloat& x, const lfloat& y);
lfloat lf_truncate(const lfloat& x, const lfloat& y);
lfloat lf_ipow(const lfloat& base, const lfloat& n);   // n holds an integer

// RND's generator: the fixed sequence of a linear congruence from seed 1.
// Its owner (an evaluator) lends it to its thread while it computes, so that
// each owner draws its own sequence on whatever thread it runs.
struct rnd_generator {
    std::uint32_t state = 1;
};

class rnd_in_use {
public:
    explicit rnd_in_use(rnd_generator& generator);
    ~rnd_in_use();
    rnd_in_use(const rnd_in_use&) = delete;
    rnd_in_use& operator=(const rnd_in_use&) = delete;

private:
    rnd_generator* outer;
};

// Exponential, logarithms and powers.
lfloat lf_sqr(const lfloat& x);
magnitude lf_sqr_slope(const ball_argument& x);
lfloat lf_log(const lfloat& x);
magnitude lf_log_slope(const ball_argument& x);
lfloat lf_log10(const lfloat& x);
magnitude lf_log10_slope(const ball_argument& x);
lfloat lf_log2(const lfloat& x);
magnitude lf_log2_slope(const ball_argument& x);
lfloat lf_exp(const lfloat& x);
magnitude lf_exp_slope(const ball_argument& x);
lfloat lf_power(const lfloat& x, const lfloat& y);   // the operator "^"

// Trigonometric functions.
lfloat lf_pi();
lfloat lf_sin(const lfloat& x);
lfloat lf_cos(const lfloat& x);
lfloat lf_tan(const lfloat& x);
lfloat lf_sec(const lfloat& x);
lfloat lf_cosec(const lfloat& x);
lfloat lf_cot(const lfloat& x);
// |f'| of TAN and COT (value_size bounds |TAN| or |COT|), and of SEC and COSEC.
magnitude lf_tan_cot_slope(const ball_argument& x);
magnitude lf_sec_cosec_slope(const ball_argument& x);
lfloat lf_deg(const lfloat& x);
lfloat lf_rad(const lfloat& x);

// Inverse trigonometric and hyperbolic functions.
lfloat lf_arctan(const lfloat& x);
lfloat lf_arcsin(const lfloat& x);
lfloat lf_arccos(const lfloat& x);
magnitude lf_arcsin_arccos_slope(const ball_argument& x);
lfloat lf_angle(const lfloat& x, const lfloat& y);
lfloat lf_sinh(const lfloat& x);
lfloat lf_cosh(const lfloat& x);
magnitude lf_sinh_cosh_slope(const ball_argument& x);
lfloat lf_tanh(const lfloat& x);
lfloat lf_arsinh(const lfloat& x);
lfloat lf_arcosh(const lfloat& x);
magnitude lf_arcosh_slope(const ball_argument& x);
lfloat lf_artanh(const lfloat& x);
magnitude lf_artanh_slope(const ball_argument& x);

// Roots.
lfloat lf_root(const lfloat& x, const lfloat& n);   // the real n-th root
magnitude lf_root_spread(const ball_argument& x, const ball_argument& n);
lfloat lf_hypot(const lfloat& x, const lfloat& y);
magnitude lf_hypot_spread(const ball_argument& x, const ball_argument& y);

// The gamma function, factorials and counting.
lfloat lf_gamma(const lfloat& x);
magnitude lf_gamma_slope(const ball_argument& x);
lfloat lf_fact(const lfloat& x);   // Gamma(x + 1), and "!"
magnitude lf_fact_slope(const ball_argument& x);
lfloat lf_comb(const lfloat& n, const lfloat& k);
lfloat lf_perm(const lfloat& n, const lfloat& k);
lfloat lf_gcd(const lfloat& a, const lfloat& b);
lfloat lf_lcm(const lfloat& a, const lfloat& b);

// The traits shared by several rows.
namespace builtin_kinds {
// An input: a value drawn once for a line.
inline constexpr builtin_traits input{.exact = exact_rule::input};
// Rounds once by correctly_rounded, slope at most 1 (ARCTAN, TANH).
inline constexpr builtin_traits gentle{
    .slope = constant_slope<1>, .lends_guard = true, .short_path = true};
// SIN and COS: slope at most 1, exact 0 and +-1 near multiples of PI/2.
inline constexpr builtin_traits wave{
    .slope = constant_slope<1>, .near_pi_halves = true, .lends_guard = true, .short_path = true};
inline constexpr builtin_traits logarithm(slope_bound slope) {
    return {.domain = domain_rule::positive, .slope = slope, .lends_guard = true};
}
inline constexpr builtin_traits periodic_pole(slope_bound slope, const lf_error& pole) {
    return {.slope = slope, .pole_error = &pole, .near_pi_halves = true, .lends_guard = true};
}
inline constexpr builtin_traits arc_of_unit{
    .domain = domain_rule::unit_interval, .slope = lf_arcsin_arccos_slope, .lends_guard = true};
// The same traits, for a handler with a short-precision path.
inline constexpr builtin_traits with_short_path(builtin_traits traits) {
    traits.short_path = true;
    return traits;
}
inline constexpr builtin_traits exact_step(exact_rule exact, ball_rule ball) {
    return {.exact = exact, .ball = ball};
}
}   // namespace builtin_kinds

// The built-in functions in their fixed order, then a row with a null name.
// The order is not alphabetical (ARCCOS stands before ANGLE) and nothing
// relies on it being sorted. A new built-in is declared above and has its
// row here: its name, handler, argument count and traits.
inline constexpr builtin_function builtin_table[] = {
    {"ABS", lf_abs, 1, builtin_kinds::exact_step(exact_rule::absolute, ball_rule::absolute)},
    {"ARCCOS", lf_arccos, 1, builtin_kinds::with_short_path(builtin_kinds::arc_of_unit)},
    {"ANGLE", lf_angle, 2, {.ball = ball_rule::angle}},
    {"ARCSIN", lf_arcsin, 1, builtin_kinds::with_short_path(builtin_kinds::arc_of_unit)},
    {"ARCTAN", lf_arctan, 1, builtin_kinds::gentle},
    {"CEIL", lf_ceil, 1, builtin_kinds::exact_step(exact_rule::ceiling, ball_rule::step)},
    {"COS", lf_cos, 1, builtin_kinds::wave},
    {"COSH", lf_cosh, 1, {.slope = lf_sinh_cosh_slope, .lends_guard = true, .short_path = true}},
    {"COT", lf_cot, 1,
     builtin_kinds::with_short_path(
         builtin_kinds::periodic_pole(lf_tan_cot_slope, lf_errors::division_by_zero))},
    {"COSEC", lf_cosec, 1,
     builtin_kinds::with_short_path(
         builtin_kinds::periodic_pole(lf_sec_cosec_slope, lf_errors::division_by_zero))},
    {"DATE", lf_date, 0, builtin_kinds::input},
    {"DEG", lf_deg, 1, {.slope = constant_slope<573, 10>, .lends_guard = true}},
    {"EPS", lf_eps, 1, builtin_kinds::exact_step(exact_rule::last_unit, ball_rule::last_unit)},
    {"EXP", lf_exp, 1, {.slope = lf_exp_slope, .lends_guard = true, .short_path = true}},
    {"FP", lf_fp, 1, builtin_kinds::exact_step(exact_rule::fraction, ball_rule::fraction)},
    {"INT", lf_int, 1, builtin_kinds::exact_step(exact_rule::floor, ball_rule::step)},
    {"IP", lf_ip, 1, builtin_kinds::exact_step(exact_rule::toward_zero, ball_rule::step)},
    {"LOG", lf_log, 1, builtin_kinds::with_short_path(builtin_kinds::logarithm(lf_log_slope))},
    {"LOG10", lf_log10, 1, builtin_kinds::logarithm(lf_log10_slope)},
    {"LOG2", lf_log2, 1, builtin_kinds::logarithm(lf_log2_slope)},
    {"MAX", lf_max, 2, builtin_kinds::exact_step(exact_rule::larger, ball_rule::choice)},
    {"MAXNUM", lf_maxnum, 0, builtin_kinds::input},
    {"MIN", lf_min, 2, builtin_kinds::exact_step(exact_rule::smaller, ball_rule::choice)},
    {"MOD", lf_mod, 2, builtin_kinds::exact_step(exact_rule::modulo, ball_rule::modulo)},
    {"PI", lf_pi, 0, {}},
    {"RAD", lf_rad, 1, {.slope = constant_slope<175, 10000>, .lends_guard = true}},
    {"REMAINDER", lf_remainder, 2,
     builtin_kinds::exact_step(exact_rule::remainder, ball_rule::modulo)},
    {"RND", lf_rnd, 0, builtin_kinds::input},
    {"ROUND", lf_round, 2, builtin_kinds::exact_step(exact_rule::places, ball_rule::places)},
    {"SEC", lf_sec, 1,
     builtin_kinds::with_short_path(
         builtin_kinds::periodic_pole(lf_sec_cosec_slope, lf_errors::division_by_zero))},
    {"SGN", lf_sgn, 1, builtin_kinds::exact_step(exact_rule::sign, ball_rule::sign)},
    {"SIN", lf_sin, 1, builtin_kinds::wave},
    {"SINH", lf_sinh, 1, {.slope = lf_sinh_cosh_slope, .lends_guard = true, .short_path = true}},
    {"SQR",
     lf_sqr,
     1,
     {.exact = exact_rule::square_root,
      .domain = domain_rule::positive,
      .slope = lf_sqr_slope,
      .lends_guard = true,
      .short_path = true}},
    {"TAN", lf_tan, 1,
     builtin_kinds::with_short_path(
         builtin_kinds::periodic_pole(lf_tan_cot_slope, lf_errors::tan_undefined))},
    {"TANH", lf_tanh, 1, builtin_kinds::gentle},
    {"TIME", lf_time, 0, builtin_kinds::input},
    {"TRUNCATE", lf_truncate, 2,
     builtin_kinds::exact_step(exact_rule::cut_places, ball_rule::places)},
    {"ARSINH", lf_arsinh, 1, {.slope = constant_slope<1>, .lends_guard = true}},
    {"ARCOSH",
     lf_arcosh,
     1,
     {.domain = domain_rule::at_least_one, .slope = lf_arcosh_slope, .lends_guard = true}},
    {"ARTANH",
     lf_artanh,
     1,
     {.domain = domain_rule::unit_interval,
      .slope = lf_artanh_slope,
      .pole_error = &lf_errors::artanh_domain,
      .lends_guard = true}},
    {"ROOT",
     lf_root,
     2,
     {.exact = exact_rule::root, .ball = ball_rule::root, .spread = lf_root_spread}},
    {"HYPOT", lf_hypot, 2, {.exact = exact_rule::hypotenuse, .spread = lf_hypot_spread}},
    {"GAMMA",
     lf_gamma,
     1,
     {.slope = lf_gamma_slope, .pole_error = &lf_errors::gamma_pole, .cubic_cost = true}},
    {"FACT",
     lf_fact,
     1,
     {.exact = exact_rule::factorial,
      .slope = lf_fact_slope,
      .pole_error = &lf_errors::fact_pole,
      .cubic_cost = true}},
    {"COMB", lf_comb, 2, builtin_kinds::exact_step(exact_rule::combinations, ball_rule::integers)},
    {"PERM", lf_perm, 2, builtin_kinds::exact_step(exact_rule::permutations, ball_rule::integers)},
    {"GCD", lf_gcd, 2, builtin_kinds::exact_step(exact_rule::divisor, ball_rule::integers)},
    {"LCM", lf_lcm, 2, builtin_kinds::exact_step(exact_rule::multiple, ball_rule::integers)},
    {nullptr, {}, 0, {}},
};

// The number of built-ins: the rows before the terminating one.
constexpr int BUILTIN_COUNT = static_cast<int>(std::size(builtin_table)) - 1;
