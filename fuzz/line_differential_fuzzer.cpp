// Whole lines through Tarvix's evaluator, judged by the line oracle
// (tests/language/line_oracle.h): the printed result must be the line's
// exact value rounded once, or what the rule allows at the cap.
//
// An input is text: DIGITS LINE, for example "17 COT(1000*PI/3)" or
// "40 INT(3*(1/3)) + SQR(2)^2 - 2". DIGITS above 2000 wrap into 6..2000. The
// line is in the oracle's grammar (literals with exponents, + - * / ^, unary
// minus, parentheses, PI, SQR EXP LOG LOG10 SIN COS TAN COT ARCTAN INT IP FP
// CEIL ABS SGN MOD MAX MIN); anything outside it is skipped. Tarvix is given
// the line with every operation in parentheses, so that both evaluate the
// same tree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/language/line_oracle.h"

namespace {

// Without a work budget: the oracle models the cap's rules at the cap, and a
// line past it costs no fraction of a second.
evaluator& calc() {
    static evaluator one;
    static const bool stops_at_the_cap = (one.set_work_budget(0), true);
    (void)stops_at_the_cap;
    return one;
}

[[noreturn]] void report(const line_node& root, const std::string& result,
                         const line_verdict& verdict) {
    std::fprintf(stderr, "line differential fuzzer: %s at %d digits\n  Tarvix %s\n  oracle %s\n",
                 typed(root).c_str(), calc().precision(), result.c_str(),
                 describe(verdict).c_str());
    std::abort();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t end = 0;
    while (end < input.size() && end < 9 && input[end] >= '0' && input[end] <= '9') ++end;
    if (end == 0 || end >= input.size() || input[end] != ' ') return 0;
    const long digits = std::strtol(input.substr(0, end).c_str(), nullptr, 10);
    const std::optional<line_node> root = parse_line(std::string_view(input).substr(end + 1));
    if (!root || typed(*root).size() > static_cast<std::size_t>(MAX_LINE_BYTES)) return 0;
    calc().set_precision(
        static_cast<int>(digits <= evaluator::max_digits ? digits : 6 + digits % 1995));

    const line_verdict verdict = judge_line(*root);
    const std::string result = tarvix_line_result(calc(), *root);
    if (!agrees(verdict, result)) report(*root, result, verdict);
    return 0;
}
