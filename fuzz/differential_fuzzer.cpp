// Runs one built-in function (or "^") through Tarvix's functions and aborts
// when the result is not what the MPFR oracle decides.
//
// An input is a line of text: NAME DIGITS ARG [ARG], for example
// "ARCTAN 2000 0.41421356237309504880168872" or "^ 40 5 .2e-3". DIGITS
// above 2000 wrap into 6..2000. An argument is a number literal, or Pk for
// k * PI / 2 as a line computes it at the working precision (k an integer
// literal), optionally followed by +LITERAL or -LITERAL (near-misses).
//
// Tarvix's result must be what the MPFR oracle decides (tests/functions/
// mpfr_oracle.h): the correctly rounded text, or the error number of
// Tarvix's rules. An undecided verdict (a value the oracle cannot settle
// within its bits) accepts any result.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/functions/mpfr_oracle.h"

namespace {

constexpr std::size_t LONGEST_LITERAL = 2100;

// A number literal: [-]digits[.digits][e[-+]digits], or with the digits
// before or after the point left out, and at most ten exponent digits.
bool is_literal(const std::string& s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0 || s.size() > LONGEST_LITERAL) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        const std::size_t start = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (i == start || i - start > 10) return false;
    }
    return i == s.size();
}

// Reads an argument at the working precision; false when it is none.
// Throws lf_exception where the number layer refuses the value.
bool read_argument(const std::string& text, lfloat& value) {
    if (text.empty() || text[0] != 'P') {
        if (!is_literal(text)) return false;
        value = lfloat(text.c_str());
        return true;
    }
    std::size_t end = text.find_first_of("+-", 2);
    const std::string k = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    if (!is_literal(k) || k.size() > 13 || k.find_first_of(".eE") != std::string::npos)
        return false;
    value = (lfloat(k.c_str()) * lf_pi()) / lf_two;
    if (end == std::string::npos) return true;
    const std::string offset = text.substr(end);
    if (!is_literal(offset)) return false;
    value = value + lfloat(offset.c_str());
    return true;
}

std::vector<std::string> words(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> out;
    std::string word;
    for (std::size_t i = 0; i <= size; ++i) {
        const char c = i < size ? static_cast<char>(data[i]) : ' ';
        if (c == ' ' || c == '\n' || c == '\t') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

[[noreturn]] void report(const std::string& call, const std::string& result,
                         const std::string& verdict) {
    std::fprintf(stderr, "differential fuzzer: %s at %d digits\n  Tarvix %s\n  MPFR   %s\n",
                 call.c_str(), lf_prec_digits, result.c_str(), verdict.c_str());
    std::abort();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> w = words(data, size);
    if (w.size() < 2 || w[1].size() > 9 || !is_literal(w[1]) ||
        w[1].find_first_of(".eE-+") != std::string::npos)
        return 0;
    const int row = find_row(w[0]);
    if (row < 0 || w[0] == "RND") return 0;
    const int count = row_argument_count(row);
    if (static_cast<int>(w.size()) != 2 + count) return 0;
    const long digits = std::strtol(w[1].c_str(), nullptr, 10);
    lf_set_precision(static_cast<int>(digits <= LF_MAX_DIGITS ? digits : 6 + digits % 1995));

    std::vector<lfloat> args(count);
    try {
        for (int i = 0; i < count; ++i)
            if (!read_argument(w[2 + i], args[i])) return 0;
    } catch (const lf_exception&) {
        return 0;   // an argument beyond the number range
    }
    std::string call = w[0];
    for (int i = 0; i < count; ++i) call += (i == 0 ? " " : ", ") + w[2 + i];

    const std::string result = tarvix_result(row, args);
    const oracle_verdict verdict = mpfr_verdict(row, args);
    if (!agrees(verdict, result)) report(call, result, describe(verdict));
    return 0;
}
