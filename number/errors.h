// Every error number and message Tarvix can print, in one place.
// The line evaluator prints them as "ERR%d: %s". Several conditions share a
// number and differ only in their message.
#pragma once

// The longest line the language evaluates, in bytes: one number for the
// limit (MAX_LINE_BYTES) and for the message that states it.
#define LF_MAX_LINE_BYTES 7998
#define LF_TEXT_OF(number) LF_DIGITS_OF(number)
#define LF_DIGITS_OF(number) #number

struct lf_error {
    int code;
    const char* message;
};

namespace lf_errors {
inline constexpr lf_error syntax{1, "構文エラー"};
inline constexpr lf_error line_too_long{2, "行が長すぎる(" LF_TEXT_OF(LF_MAX_LINE_BYTES) "バイトまで)"};
inline constexpr lf_error argument_count{3, "引数の数が違う"};
inline constexpr lf_error assign_to_function{4, "関数には代入できない"};
inline constexpr lf_error eps_of_zero{10, "eps(0)は評価できない"};
inline constexpr lf_error tan_undefined{11, "tan()の評価"};
inline constexpr lf_error overflow{1001, "オーバーフロー"};
inline constexpr lf_error division_by_zero{3001, "0除算"};
inline constexpr lf_error negative_to_fraction{3002, "負数の非整数乗"};
inline constexpr lf_error zero_to_non_positive{3003, "0の非整数乗"};
inline constexpr lf_error log_domain{3004, "log()の実引数が0か負"};
inline constexpr lf_error log10_domain{3004, "log10()の実引数が0か負"};
inline constexpr lf_error log2_domain{3004, "log2()の実引数が0か負"};
inline constexpr lf_error sqr_domain{3005, "sqr()の実引数が負"};
inline constexpr lf_error mod_by_zero{3006, "mod()の除数が0"};
inline constexpr lf_error remainder_by_zero{3006, "remainder()の除数が0"};
inline constexpr lf_error arccos_domain{3007, "acos(x)の実引数が-1<=x<=+1でない"};
inline constexpr lf_error arcsin_domain{3007, "arcsin(x)の実引数が-1<=x<=+1にない"};
inline constexpr lf_error angle_of_origin{3008, "angle(0, 0)は評価できない"};
inline constexpr lf_error uninitialized_variable{3101, "初期化されていない変数"};
inline constexpr lf_error interrupted{9001, "計算を中断した"};
}  // namespace lf_errors

// Throws lf_exception with the error's number and message.
[[noreturn]] void lf_raise(const lf_error& error);
