// Whole lines through Tarvix's evaluator, judged by the line oracle
// (tests/language/line_oracle.h): the printed result must be the line's
// exact value rounded once, or what the rule allows at the cap. Tarvix
// evaluates with a short work budget past its cap, so where it stopped is
// not known: a value it does not mark undecided must be the truth wherever
// the oracle decides the line, and a line that both leave undecided is not
// judged, and said on standard error (judge_with_budget).
//
// An input is text: DIGITS LINE, for example "17 COT(1000*PI/3)" or
// "40 INT(3*(1/3)) + SQR(2)^2 - 2". DIGITS above 2000 wrap into 6..2000. The
// line is in the oracle's grammar (literals with exponents, + - * / ^, unary
// minus, parentheses, n!, PI, SQR EXP LOG LOG10 SIN COS TAN COT ARCTAN INT IP
// FP CEIL ABS SGN MOD MAX MIN, and ARSINH ARCOSH ARTANH GAMMA FACT ROOT HYPOT
// GCD LCM COMB PERM); anything outside it is skipped. Tarvix is given
// the line with every operation in parentheses, so that both evaluate the
// same tree.
//
// A user's function is judged the same way: the fuzzer expands the call
// before judging. Tarvix is also given the line as the body of a function
// f(x) whose parameter stands for the line's first literal, and the call of
// f with that literal, which the oracle's verdict for the line itself must
// accept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/language/line_oracle.h"

namespace {

// A budget of a few hundredths of a second: past the cap a line costs
// little, and the doublings still go well past it.
evaluator& calc() {
    static evaluator one;
    static const bool short_budget = (one.set_work_budget(0.02), true);
    (void)short_budget;
    return one;
}

// A result and the bound Tarvix says it left undecided, judged.
void judge(const std::string& line, const std::string& result, const std::string& undecided,
           const line_verdict& verdict) {
    const budget_judgement judgement = judge_with_budget(verdict, result, !undecided.empty());
    if (judgement == budget_judgement::agrees) return;
    const char* what = judgement == budget_judgement::differs ? "" : "not judged: ";
    std::fprintf(
        stderr, "line differential fuzzer: %s%s at %d digits\n  Tarvix %s%s%s\n  oracle %s\n", what,
        line.c_str(), calc().precision(), result.c_str(),
        undecided.empty() ? "" : ", not decided: ", undecided.c_str(), describe(verdict).c_str());
    if (judgement == budget_judgement::differs) std::abort();
}

// The first literal of the tree, left to right, or null.
line_node* first_literal(line_node& node) {
    if (node.what == line_node::kind::literal) return &node;
    for (line_node& operand : node.operands)
        if (line_node* found = first_literal(operand)) return found;
    return nullptr;
}

// The result of f(literal) after f(x) = the line with x for its first
// literal, as tarvix_line_result writes it; empty for a line without one.
std::string result_through_a_function(const line_node& root, std::string& call,
                                      std::string& undecided) {
    line_node body = root;
    line_node* literal = first_literal(body);
    if (!literal) return {};
    call = "f(" + literal->text + ")";
    literal->text = "x";
    calc().evaluate("f(x) = " + typed(body));
    const line_result result = calc().evaluate(call);
    undecided = result.undecided;
    if (result.what == line_result::kind::value) return result.text;
    if (result.what == line_result::kind::nothing) return "nothing";
    return "ERR" + std::to_string(result.error_code);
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
    std::string undecided;
    const std::string result = tarvix_line_result(calc(), *root, &undecided);
    judge(typed(*root), result, undecided, verdict);
    std::string call;
    const std::string called = result_through_a_function(*root, call, undecided);
    if (!called.empty()) judge(call, called, undecided, verdict);
    return 0;
}
