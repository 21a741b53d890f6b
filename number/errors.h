// The errors of the computation, as numbers: each is the number the program
// prints and, among the conditions that share a number, which one it is.
// The number layer raises its own (below), the functions theirs
// (functions/function_errors.h), the language its own; the words for every
// one of them, in each language the program speaks, are the language
// layer's error table (language/error_words.cpp).
#pragma once

struct lf_error {
    int code;
    int variant = 0;   // among the conditions with this code

    friend constexpr bool operator==(const lf_error&, const lf_error&) = default;
};

// The number layer's own errors.
namespace lf_errors {
inline constexpr lf_error overflow{1001};
inline constexpr lf_error underflow{1002};
inline constexpr lf_error division_by_zero{3001};
inline constexpr lf_error interrupted{9001};
}   // namespace lf_errors

// Throws lf_exception with the error; detail says what it is about (the
// name of an unknown variable, say) and may be empty.
[[noreturn]] void lf_raise(const lf_error& error, const char* detail = "");
