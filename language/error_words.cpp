// The words of every error the program prints, in Japanese (the program's
// own text) and in English, in the order the help lists them. The numbers
// are the layers' (number/errors.h, functions/function_errors.h, the
// language's own in language.h); several conditions share a number and
// differ only in their words.
#include <algorithm>
#include <cassert>
#include <iterator>

#include "functions/functions.h"
#include "language/language.h"

#define TARVIX_TEXT_OF(number) TARVIX_DIGITS_OF(number)
#define TARVIX_DIGITS_OF(number) #number

namespace {

constexpr error_words table[] = {
    {lf_errors::syntax, "構文エラー", "syntax error"},
    {lf_errors::line_too_long, "行が長すぎる(" TARVIX_TEXT_OF(TARVIX_MAX_LINE_BYTES) "バイトまで)",
     "line too long (" TARVIX_TEXT_OF(TARVIX_MAX_LINE_BYTES) " bytes at most)"},
    {lf_errors::argument_count, "引数の数が違う", "wrong number of arguments"},
    {lf_errors::assign_to_function, "関数には代入できない", "cannot assign to a function"},
    {lf_errors::eps_of_zero, "eps(0)は評価できない", "eps(0) cannot be evaluated"},
    {lf_errors::tan_undefined, "tan()の評価", "tan() is undefined there"},
    {lf_errors::overflow, "オーバーフロー", "overflow"},
    {lf_errors::underflow, "アンダーフロー", "underflow"},
    {lf_errors::trigonometric_argument, "三角関数の引数が大きすぎる(|x|<1e100000)",
     "argument of a trigonometric function too large (|x| < 1e100000)"},
    {lf_errors::division_by_zero, "0除算", "division by zero"},
    {lf_errors::negative_to_fraction, "負数の非整数乗", "negative number to a non-integer power"},
    {lf_errors::zero_to_non_positive, "0の非整数乗", "zero to a power of zero or less"},
    {lf_errors::log_domain, "log()の実引数が0か負", "log() of zero or a negative number"},
    {lf_errors::log10_domain, "log10()の実引数が0か負", "log10() of zero or a negative number"},
    {lf_errors::log2_domain, "log2()の実引数が0か負", "log2() of zero or a negative number"},
    {lf_errors::sqr_domain, "sqr()の実引数が負", "sqr() of a negative number"},
    {lf_errors::root_domain, "root(x, n)のxが負でnが奇数でない",
     "root(x, n) of a negative x with an n that is not odd"},
    {lf_errors::mod_by_zero, "mod()の除数が0", "mod() with divisor 0"},
    {lf_errors::remainder_by_zero, "remainder()の除数が0", "remainder() with divisor 0"},
    {lf_errors::arccos_domain, "acos(x)の実引数が-1<=x<=+1でない",
     "acos(x) with x not in -1<=x<=+1"},
    {lf_errors::arcsin_domain, "arcsin(x)の実引数が-1<=x<=+1にない",
     "arcsin(x) with x not in -1<=x<=+1"},
    {lf_errors::arcosh_domain, "arcosh(x)の実引数が1未満", "arcosh(x) with x less than 1"},
    {lf_errors::artanh_domain, "artanh(x)の実引数が-1<x<+1にない",
     "artanh(x) with x not in -1<x<+1"},
    {lf_errors::angle_of_origin, "angle(0, 0)は評価できない", "angle(0, 0) cannot be evaluated"},
    {lf_errors::gamma_pole, "gamma()の実引数が0か負の整数",
     "gamma() of zero or a negative integer"},
    {lf_errors::fact_pole, "fact()の実引数が負の整数", "fact() of a negative integer"},
    {lf_errors::gcd_domain, "gcd()の実引数が整数でない", "gcd() of a non-integer"},
    {lf_errors::lcm_domain, "lcm()の実引数が整数でない", "lcm() of a non-integer"},
    {lf_errors::comb_domain, "comb()の実引数が負か整数でない",
     "comb() of a negative number or a non-integer"},
    {lf_errors::perm_domain, "perm()の実引数が負か整数でない",
     "perm() of a negative number or a non-integer"},
    {lf_errors::root_order, "root(x, n)のnが0でない整数でない",
     "root(x, n) with n not a non-zero integer"},
    {lf_errors::uninitialized_variable, "初期化されていない変数", "uninitialized variable"},
    {lf_errors::interrupted, "計算を中断した", "calculation interrupted"},
};

}   // namespace

std::span<const error_words> error_table() {
    return table;
}

const char* error_message(const lf_error& error, message_language language) {
    const auto row = std::find_if(std::begin(table), std::end(table),
                                  [&](const error_words& words) { return words.error == error; });
    assert(row != std::end(table) && "an error without words");
    if (row == std::end(table)) return "";
    return language == message_language::english ? row->english : row->japanese;
}
