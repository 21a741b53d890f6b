// The line oracle itself: its grammar, its true values (from mpmath at 200
// digits), what it accepts at the cap, and that Tarvix's results agree.
#include <gtest/gtest.h>

#include "tests/language/line_oracle.h"

namespace {

struct oracle_case {
    int digits;
    const char* line;
    const char* truth;   // as the verdict gives it: "d.ddde<lead>", "ERR<code>"
    bool strict;         // decided well below the cap, the truth alone
};

void PrintTo(const oracle_case& c, std::ostream* os) {
    *os << c.digits << " digits: " << c.line;
}

class LineOracle : public ::testing::TestWithParam<oracle_case> {
protected:
    evaluator calc;
};

TEST_P(LineOracle, DecidesTheTruthAndTarvixAgrees) {
    const oracle_case& c = GetParam();
    calc.set_precision(c.digits);
    const std::optional<line_node> root = parse_line(c.line);
    ASSERT_TRUE(root);
    const line_verdict verdict = judge_line(*root);
    EXPECT_EQ(verdict.outcome, line_verdict::kind::results);
    EXPECT_EQ(verdict.truth, c.truth);
    EXPECT_EQ(verdict.strict, c.strict) << describe(verdict);
    const std::string result = tarvix_line_result(calc, *root);
    EXPECT_TRUE(agrees(verdict, result)) << result << " against " << describe(verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineOracle,
    ::testing::Values(
        // The lines of the rule: exact where rational, decided elsewhere.
        oracle_case{17, "INT(3*(1/3))", "1e0", true}, oracle_case{17, "(1/3)*3-1", "0", true},
        oracle_case{17, "SQR(2)^2-2", "undecided", false},
        oracle_case{17, "(1+1e-20)-1", "1e-20", true},
        oracle_case{17, "SQR(1e20+1)-1e10", "5e-11", true},
        oracle_case{17, "LOG(1+1e-25)", "1e-25", true},
        oracle_case{17, "COT(1000*PI/3)", "5.7735026918962576e-1", true},
        oracle_case{15, "1.00000000000000000001-1", "1e-20", true},
        // A rounding tie, exactly; errors decided on the exact value.
        oracle_case{6, "1.000005", "1.00001e0", true},
        oracle_case{6, "-2.000005*1", "-2.00001e0", true},
        oracle_case{15, "1/((1+1e-20)-1)", "1e20", true},
        oracle_case{15, "1/((1/3)*3-1)", "ERR3001", true},
        oracle_case{15, "MOD(7, 2-2)", "ERR3006", true},
        oracle_case{15, "SQR(-2+1e-30*0)", "ERR3005", true},
        oracle_case{15, "LOG(1-1)", "ERR3004", true},
        oracle_case{15, "(-8)^(1/3)", "ERR3002", true}, oracle_case{15, "0^-1", "ERR3003", true},
        // Transcendental values, powers and jumps decided by intervals.
        oracle_case{25, "SQR(2)+1", "2.414213562373095048801689e0", true},
        oracle_case{25, "EXP(PI)-PI", "1.999909997918947576726644e1", true},
        oracle_case{25, "4*ARCTAN(1/3)", "1.287002217586568773605618e0", true},
        oracle_case{25, "2^(1/3)", "1.259921049894873164767211e0", true},
        oracle_case{15, "INT(SQR(2)^2-1e-100)", "1e0", false},
        oracle_case{15, "MOD(-7.5, 2)", "5e-1", true},
        // Found by the fuzzer: a quotient rounded twice, a negative base.
        oracle_case{15, "3/20000002", "1.49999985000001e-7", true},
        oracle_case{15, "(-2)^SQR(4)", "4e0", true},
        // A term below Tarvix's range, in a line and alone
        // (the fuzzer's seed 323026830 made GMP abort on it).
        oracle_case{15, "1234568^PI/23-4^-8^21*949.51", "5.96116286087328e17", false},
        oracle_case{15, "4^-8^21*949.51", "ERR1002", false},
        // A huge argument, reduced with all its digits.
        oracle_case{15, "SIN(1e2500)", "-8.75331091510286e-1", false},
        // At the cap: 0 for a ball around 0, the jump point, the error.
        oracle_case{15, "SIN(PI)", "undecided", false},
        oracle_case{15, "INT(SQR(2)^2)", "undecided", false},
        oracle_case{15, "1/(SQR(2)^2-2)", "undecided", false},
        oracle_case{15, "TAN(PI/2)", "undecided", false},
        // The built-ins of integers exact; the others through intervals,
        // exact where rational; their edges and poles.
        oracle_case{20, "ARSINH(2)+ARCOSH(2)", "2.7605933721036270511e0", true},
        oracle_case{20, "ARTANH(1/2)", "5.493061443340548457e-1", true},
        oracle_case{20, "GAMMA(1/2)^2/PI", "1e0", true},
        oracle_case{20, "GAMMA(-1.5)", "2.3632718012073547031e0", true},
        oracle_case{20, "(2/3)!", "9.027452929509336113e-1", true},
        oracle_case{15, "INT(FACT(5)/7)", "1.7e1", true},
        oracle_case{15, "HYPOT(1,2)", "2.23606797749979e0", true},
        oracle_case{15, "INT(HYPOT(3,4))", "5e0", true},
        oracle_case{15, "ROOT(-8,3)+ROOT(1/8,-3)", "0", true},
        oracle_case{15, "ROOT(2,3)", "1.25992104989487e0", true},
        oracle_case{15, "GCD(12,-18)+LCM(4,6)*COMB(5,2)-PERM(5,2)", "1.06e2", true},
        oracle_case{15, "COMB(3,5)", "0", true}, oracle_case{15, "GAMMA(-2)", "ERR3009", true},
        oracle_case{15, "ARTANH(1)", "ERR3007", true},
        oracle_case{15, "ROOT(-8,2)", "ERR3005", true},
        oracle_case{15, "GCD(1.5,3)", "ERR3010", true},
        oracle_case{15, "ARCOSH(SQR(2)^2/2)", "undecided", false},
        oracle_case{15, "ROOT(8,SQR(2)^2+1)", "undecided", false}));

TEST(LineOracle, RejectsWrongResults) {
    evaluator calc;
    const struct {
        int digits;
        const char* line;
        const char* wrong;
    } cases[] = {
        // What Tarvix printed before the rule.
        {17, "COT(1000*PI/3)", "0.57735026918962597"},
        {15, "INT(3*(1/3))", "0"},
        {15, "(1/3)*3-1", "-1.0e-27"},
        {15, "SQR(2)^2-2", "1.0e-18"},
        {15, "SQR(1e20+1)-1e10", "0"},
        {15, "(1+1e-20)-1", "0"},
        // The other rounding of a tie, and an error for a value.
        {6, "1.000005", "1"},
        {15, "1/((1+1e-20)-1)", "ERR3001"},
        {15, "SIN(PI)", "1.0e-30"},
        {15, "TAN(PI/2)", "1.0e30"},
    };
    for (const auto& c : cases) {
        calc.set_precision(c.digits);
        const line_verdict verdict = judge_line(*parse_line(c.line));
        EXPECT_FALSE(agrees(verdict, c.wrong)) << c.line << ": " << describe(verdict);
    }
}

TEST(LineOracle, AcceptsTheCapsResults) {
    evaluator calc;
    const struct {
        const char* line;
        const char* result;
    } cases[] = {
        {"SQR(2)^2-2", "0"},           {"SIN(PI)", "0"},       {"INT(SQR(2)^2)", "2"},
        {"1/(SQR(2)^2-2)", "ERR3001"}, {"TAN(PI/2)", "ERR11"}, {"SGN(SQR(2)^2-2)", "0"},
    };
    for (const auto& c : cases) {
        const line_verdict verdict = judge_line(*parse_line(c.line));
        EXPECT_TRUE(agrees(verdict, c.result)) << c.line << ": " << describe(verdict);
    }
}

// With a work budget a result Tarvix does not mark is the truth wherever the
// oracle knows it; a marked one is judged by the cap's rules, and not at all
// where they reject it and the oracle cannot decide the line either.
TEST(LineOracle, JudgesResultsGivenWithABudget) {
    evaluator calc;
    using enum budget_judgement;
    const struct {
        const char* line;
        const char* result;
        bool marked;
        budget_judgement judgement;
    } cases[] = {
        {"1e-200-SIN(1e-200)", "1.66666666666667e-601", false, agrees},
        {"1e-200-SIN(1e-200)", "0", true, agrees},   // the cap's rule
        {"1e-200-SIN(1e-200)", "0", false, differs},
        {"SQR(2)", "1.41421356237309", false, differs},
        {"SIN(PI)", "0", true, agrees},
        {"SIN(PI)", "1.0e-30", true, not_judged},
        {"SIN(PI)", "1.0e-30", false, differs},
    };
    for (const auto& c : cases) {
        const line_verdict verdict = judge_line(*parse_line(c.line));
        EXPECT_EQ(judge_with_budget(verdict, c.result, c.marked), c.judgement)
            << c.line << " " << c.result << ": " << describe(verdict);
    }
}

TEST(LineOracle, ParsesItsGrammarAndTypesEveryOperation) {
    const struct {
        const char* line;
        const char* typed;
    } cases[] = {
        {"-2^2", "(-(2^2))"},
        {"2^3^2", "(2^(3^2))"},
        {"2*-3+1", "((2*(-3))+1)"},
        {"5--2", "(5-(-2))"},
        {"MOD(1'000.5e-3, .5)", "MOD(1'000.5e-3,.5)"},
        {" SQR ( PI ) / 2. ", "(SQR(PI)/2.)"},
    };
    for (const auto& c : cases) {
        const std::optional<line_node> root = parse_line(c.line);
        ASSERT_TRUE(root) << c.line;
        EXPECT_EQ(typed(*root), c.typed);
    }
    for (const char* outside :
         {"", "2+", "(1", "sqr(2)", "X+1", "1e", "1.2'3", "MOD(1)", "1e12345678901", "SQR(2))"})
        EXPECT_FALSE(parse_line(outside)) << outside;
}

}   // namespace

// Tarvix's cap lies between the lowest and the highest the oracle assumes.
// Here the ball at the lowest holds 0 and the one at Tarvix's own does not,
// so Tarvix prints a value inside the lowest one's ends (found by the line
// differential fuzzer).
TEST(LineOracle, AcceptsAValueFromACapBetweenItsTwo) {
    evaluator calc;
    calc.set_precision(2000);
    const auto root = parse_line("SQR(3)^2-3+1e-13000");
    const line_verdict verdict = judge_line(*root);
    EXPECT_TRUE(agrees(verdict, tarvix_line_result(calc, *root))) << describe(verdict);
}
