/*
 * Runs lines as text and compares the text that comes back: a value, an empty string for an
 * assignment, or an error line. Tables of line and output pairs go through one parameterised test.
 * Rules that need several lines in order, such as an assignment and a later read, have tests of
 * their own, where each line sees the variables left by those before it. Two helpers build the
 * long chains and nestings that load the parser and the evaluation.
 */
#include <string>

#include "tests/language/language_fixture.h"

namespace {

// Both tables below instantiate this fixture, so a new single-line case needs only another
// line_case. Errors come back as text too, and need no separate test body.
class GrammarLines : public LanguageTest, public ::testing::WithParamInterface<line_case> {};

TEST_P(GrammarLines, EvaluateAsWritten) {
    EXPECT_EQ(run(GetParam().line), GetParam().output);
}

// Priorities, associativity and the single sign after an operator.
INSTANTIATE_TEST_SUITE_P(
    Operators, GrammarLines,
    ::testing::Values(line_case{"2+3*4", "14"}, line_case{"(2+3)*4", "20"},
                      line_case{"1-2-3", "-4"}, line_case{"8/4/2", "1"}, line_case{"2^3^2", "512"},
                      line_case{"-2^2", "-4"}, line_case{"-2+3", "1"}, line_case{"2^-1", "0.5"},
                      line_case{"2*-3", "-6"}, line_case{"2*-3^2", "-18"}, line_case{"1--2", "3"},
                      line_case{"1+-2", "-1"}, line_case{"1-+2", "-1"}, line_case{"+ 5", "5"},
                      line_case{"6/-2", "-3"}, line_case{"--3", "ERR1: 構文エラー: 2文字目"},
                      line_case{"2*--3", "ERR1: 構文エラー: 4文字目"},
                      line_case{"7/-0", "ERR3001: 0除算"},
                      line_case{"( 1", "ERR1: 構文エラー: 行末"},
                      line_case{"2PI", "ERR1: 構文エラー: 2文字目"},
                      line_case{"(1)(2)", "ERR1: 構文エラー: 4文字目"},
                      line_case{"1;2", "ERR1: 構文エラー: 2文字目"},
                      line_case{"1 2", "ERR1: 構文エラー: 3文字目"}));

// Calls: argument counts are checked after the arguments are evaluated.
INSTANTIATE_TEST_SUITE_P(
    Calls, GrammarLines,
    ::testing::Values(line_case{"abs(-3)", "3"}, line_case{"MAX(1,000)", "1"},
                      line_case{"ABS", "ERR3: 引数の数が違う: ABSの引数は1個"},
                      line_case{"ABS()", "ERR1: 構文エラー: 5文字目"},
                      line_case{"MAX(1)", "ERR3: 引数の数が違う: MAXの引数は2個"},
                      line_case{"SIN(1, 2)", "ERR3: 引数の数が違う: SINの引数は1個"},
                      line_case{"SIN(1, 1/0)", "ERR3001: 0除算"},
                      line_case{"EXP(-1e50)", "ERR1002: アンダーフロー"},
                      line_case{"ANGLE(1, 2, 3)", "ERR1: 構文エラー: 11文字目"},
                      line_case{"PI(2)", "ERR3: 引数の数が違う: PIは引数をとらない"},
                      line_case{"PI = 1", "ERR4: 関数には代入できない"},
                      line_case{"PI = 1/0", "ERR3001: 0除算"},
                      line_case{"Sin = 1", "ERR4: 関数には代入できない"},
                      line_case{"q", "ERR3101: 初期化されていない変数: q"},
                      line_case{"1 + q", "ERR3101: 初期化されていない変数: q"}));

TEST_F(LanguageTest, AssignmentIsCaseBlindAndKeepsTheFirstSpelling) {
    EXPECT_EQ(run("x = 2"), "");
    EXPECT_EQ(run("X"), "2");
    EXPECT_EQ(run("x"), "2");
    // The right side reads the old 2 before 4 is stored, and the other spelling reaches the same
    // variable.
    EXPECT_EQ(run("X = x*x"), "");
    EXPECT_EQ(run("x"), "4");
    // ASSERT ends the test here on null, before the next line dereferences the pointer.
    ASSERT_NE(variable("X"), nullptr);
    EXPECT_EQ(variable("X")->name, "x");
}

TEST_F(LanguageTest, UsingAnUnknownNameCreatesNoVariable) {
    // The right side fails before anything is stored, so the name on the left must not stay behind
    // as an empty variable.
    EXPECT_EQ(run("q = q + 1"), "ERR3101: 初期化されていない変数: q");
    EXPECT_EQ(variable("q"), nullptr);
}

TEST_F(LanguageTest, AnAssignedValueIsACopy) {
    EXPECT_EQ(run("a = 1"), "");
    EXPECT_EQ(run("b = a"), "");
    EXPECT_EQ(run("a = 2"), "");
    EXPECT_EQ(run("b"), "1");
}

// Two operators give 1^1^1, so the length is 1 + 2 * operators bytes: 3998 give 7997. As ^ groups
// to the right, no power can be worked out before the last operand is read.
std::string power_chain(int operators) {
    std::string line = "1";
    for (int i = 0; i < operators; ++i) line += "^1";
    return line;
}

// The closing text may hold an operator: two levels of "(" and "^1)" around 2 give ((2^1)^1).
std::string nested(const std::string& opening, int levels, const std::string& inner,
                   const std::string& closing) {
    std::string line;
    for (int i = 0; i < levels; ++i) line += opening;
    line += inner;
    for (int i = 0; i < levels; ++i) line += closing;
    return line;
}

// A line nests as deep as its length lets it, in the parser's stack and in
// the evaluation's recursion (which the sanitizer build's wider frames test
// too): each line here is at or near the longest line taken.
TEST_F(LanguageTest, LinesNestAsDeepAsTheirLengthAllows) {
    const struct {
        std::string line;
        const char* expected;
    } cases[] = {
        {power_chain(3998), "1"},
        {nested("(", 3998, "2", ")"), "2"},
        {nested("-(", 2665, "2", ")"), "-2"},
        {nested("IP(", 1998, "2.5", ")"), "2"},
        {nested("SIN(", 1599, "0", ")"), "0"},
        {nested("MAX(1,", 1141, "2", ")"), "2"},
        {nested("1+(", 1999, "1", ")"), "2'000"},
        {nested("3*(", 1999, "1", ")"), "5.82623750574217e953"},
        {nested("(", 1599, "2", "^1)"), "2"},
    };
    for (const auto& c : cases) {
        // A line over the limit would end in the length error and never test the nesting.
        EXPECT_LE(c.line.size(), MAX_LINE_BYTES);
        EXPECT_EQ(run(c.line), c.expected) << c.line.substr(0, 12);
    }
}

// An error deep in a long chain unwinds through a parser stack on the heap.
TEST_F(LanguageTest, ErrorsInsideADeepStackLeaveNoGarbage) {
    // The division fails while the 1000 powers before it still wait for their right operands.
    EXPECT_EQ(run(power_chain(1000) + "^(1/0)"), "ERR3001: 0除算");
    EXPECT_EQ(run("2+2"), "4");
}

}   // namespace
