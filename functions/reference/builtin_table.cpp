// The built-in functions in their fixed order; the order is not alphabetical
// (ARCCOS stands before ANGLE) and nothing relies on it being sorted.
#include "reference.h"

namespace reference {

const builtin_function builtin_table[BUILTIN_COUNT + 1] = {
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

}  // namespace reference
