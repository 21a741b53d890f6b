// Every error number and message Tarvix can print, in one place, in both of
// the languages it speaks. The line evaluator prints them as
// "ERR<code>: <message>", in Japanese (the program's own text) or in English;
// the number is the same in both, so scripts that read it keep working.
// Several conditions share a number and differ only in their message.
#pragma once

// The longest line the language evaluates, in bytes: one number for the
// limit (MAX_LINE_BYTES) and for the message that states it.
#define LF_MAX_LINE_BYTES 7998
#define LF_TEXT_OF(number) LF_DIGITS_OF(number)
#define LF_DIGITS_OF(number) #number

// The languages of the program's words. Japanese is the source text.
enum class lf_language {
    japanese,
    english
};

struct lf_error {
    int code;
    const char* message;   // Japanese
    const char* english_message;

    const char* text(lf_language language) const {
        return language == lf_language::english ? english_message : message;
    }
};

namespace lf_errors {
inline constexpr lf_error syntax{1, "構文エラー", "syntax error"};
inline constexpr lf_error line_too_long{
    2, "行が長すぎる(" LF_TEXT_OF(LF_MAX_LINE_BYTES) "バイトまで)",
    "line too long (" LF_TEXT_OF(LF_MAX_LINE_BYTES) " bytes at most)"};
inline constexpr lf_error argument_count{3, "引数の数が違う", "wrong number of arguments"};
inline constexpr lf_error assign_to_function{4, "関数には代入できない",
                                             "cannot assign to a function"};
inline constexpr lf_error eps_of_zero{10, "eps(0)は評価できない", "eps(0) cannot be evaluated"};
inline constexpr lf_error tan_undefined{11, "tan()の評価", "tan() is undefined there"};
inline constexpr lf_error overflow{1001, "オーバーフロー", "overflow"};
inline constexpr lf_error underflow{1002, "アンダーフロー", "underflow"};
inline constexpr lf_error trigonometric_argument{
    1003, "三角関数の引数が大きすぎる(|x|<1e100000)",
    "argument of a trigonometric function too large (|x| < 1e100000)"};
inline constexpr lf_error division_by_zero{3001, "0除算", "division by zero"};
inline constexpr lf_error negative_to_fraction{3002, "負数の非整数乗",
                                               "negative number to a non-integer power"};
inline constexpr lf_error zero_to_non_positive{3003, "0の非整数乗",
                                               "zero to a power of zero or less"};
inline constexpr lf_error log_domain{3004, "log()の実引数が0か負",
                                     "log() of zero or a negative number"};
inline constexpr lf_error log10_domain{3004, "log10()の実引数が0か負",
                                       "log10() of zero or a negative number"};
inline constexpr lf_error log2_domain{3004, "log2()の実引数が0か負",
                                      "log2() of zero or a negative number"};
inline constexpr lf_error sqr_domain{3005, "sqr()の実引数が負", "sqr() of a negative number"};
inline constexpr lf_error root_domain{3005, "root(x, n)のxが負でnが奇数でない",
                                      "root(x, n) of a negative x with an n that is not odd"};
inline constexpr lf_error mod_by_zero{3006, "mod()の除数が0", "mod() with divisor 0"};
inline constexpr lf_error remainder_by_zero{3006, "remainder()の除数が0",
                                            "remainder() with divisor 0"};
inline constexpr lf_error arccos_domain{3007, "acos(x)の実引数が-1<=x<=+1でない",
                                        "acos(x) with x not in -1<=x<=+1"};
inline constexpr lf_error arcsin_domain{3007, "arcsin(x)の実引数が-1<=x<=+1にない",
                                        "arcsin(x) with x not in -1<=x<=+1"};
inline constexpr lf_error arcosh_domain{3007, "arcosh(x)の実引数が1未満",
                                        "arcosh(x) with x less than 1"};
inline constexpr lf_error artanh_domain{3007, "artanh(x)の実引数が-1<x<+1にない",
                                        "artanh(x) with x not in -1<x<+1"};
inline constexpr lf_error angle_of_origin{3008, "angle(0, 0)は評価できない",
                                          "angle(0, 0) cannot be evaluated"};
inline constexpr lf_error gamma_pole{3009, "gamma()の実引数が0か負の整数",
                                     "gamma() of zero or a negative integer"};
inline constexpr lf_error fact_pole{3009, "fact()の実引数が負の整数",
                                    "fact() of a negative integer"};
inline constexpr lf_error gcd_domain{3010, "gcd()の実引数が整数でない", "gcd() of a non-integer"};
inline constexpr lf_error lcm_domain{3010, "lcm()の実引数が整数でない", "lcm() of a non-integer"};
inline constexpr lf_error comb_domain{3010, "comb()の実引数が負か整数でない",
                                      "comb() of a negative number or a non-integer"};
inline constexpr lf_error perm_domain{3010, "perm()の実引数が負か整数でない",
                                      "perm() of a negative number or a non-integer"};
inline constexpr lf_error root_order{3010, "root(x, n)のnが0でない整数でない",
                                     "root(x, n) with n not a non-zero integer"};
inline constexpr lf_error uninitialized_variable{3101, "初期化されていない変数",
                                                 "uninitialized variable"};
inline constexpr lf_error interrupted{9001, "計算を中断した", "calculation interrupted"};

// The whole table, in the order above (the help lists it the same way).
inline constexpr lf_error all[] = {
    syntax,
    line_too_long,
    argument_count,
    assign_to_function,
    eps_of_zero,
    tan_undefined,
    overflow,
    underflow,
    trigonometric_argument,
    division_by_zero,
    negative_to_fraction,
    zero_to_non_positive,
    log_domain,
    log10_domain,
    log2_domain,
    sqr_domain,
    root_domain,
    mod_by_zero,
    remainder_by_zero,
    arccos_domain,
    arcsin_domain,
    arcosh_domain,
    artanh_domain,
    angle_of_origin,
    gamma_pole,
    fact_pole,
    gcd_domain,
    lcm_domain,
    comb_domain,
    perm_domain,
    root_order,
    uninitialized_variable,
    interrupted,
};
}   // namespace lf_errors

// Throws lf_exception with the error; detail says what it is about (the
// name of an unknown variable, say) and may be empty.
[[noreturn]] void lf_raise(const lf_error& error, const char* detail = "");
