#include <new>

#include "tests/language/language_fixture.h"

namespace {

class EvaluatorLines : public LanguageTest, public ::testing::WithParamInterface<line_case> {};

TEST_P(EvaluatorLines, WritesTheOutputText) {
    EXPECT_EQ(run(GetParam().line), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EvaluatorLines,
    ::testing::Values(line_case{"1+2", "3"}, line_case{"", ""}, line_case{"   \t ", ""},
                      line_case{"# note", ""}, line_case{"1/0", "ERR3001: 0除算"},
                      line_case{"SQR(-1)", "ERR3005: sqr()の実引数が負"},
                      line_case{"y", "ERR3101: 初期化されていない変数: y"},
                      line_case{"1 +", "ERR1: 構文エラー: 行末"},
                      line_case{"SIN(1, 2)", "ERR3: 引数の数が違う: SINの引数は1個"},
                      line_case{"PI = 3", "ERR4: 関数には代入できない"},
                      line_case{"1e99999999999", "ERR1001: オーバーフロー"},
                      line_case{"2+3)", "ERR1: 構文エラー: 4文字目"},
                      line_case{"1234567.891", "1'234'567.891"}, line_case{"1.5e20", "1.5e20"}));

TEST_F(LanguageTest, VariablesLiveFromLineToLine) {
    EXPECT_EQ(run("x = 5"), "");
    EXPECT_EQ(run("x*2"), "10");
    // The root of 2 cannot be stored exactly; its square prints as 2 because the error lies below
    // the digits shown.
    EXPECT_EQ(run("x = 2^0.5"), "");
    EXPECT_EQ(run("x*x"), "2");
}

TEST_F(LanguageTest, AFailedAssignmentCreatesNoVariable) {
    EXPECT_EQ(run("z = 1/0"), "ERR3001: 0除算");
    EXPECT_EQ(run("z"), "ERR3101: 初期化されていない変数: z");
    EXPECT_EQ(run("1+1"), "2");
    // A value too large or too small to show is the assignment's error, as
    // it is the expression's alone; near those ends a value is still taken.
    for (const char* beyond : {"10^(10^10)", "-10^(10^10)", "10^(-10^10)"}) {
        EXPECT_EQ(run(std::string("z = ") + beyond), run(beyond));
        EXPECT_EQ(run("z"), "ERR3101: 初期化されていない変数: z") << beyond;
    }
    EXPECT_EQ(run("z = 10^(2*10^9)"), "");
    EXPECT_EQ(run("z/10^(2*10^9)"), "1");
}

// ANS holds the full value of the last line that printed one: not the
// rounded text, and not a value written before the line failed.
TEST_F(LanguageTest, AnsHoldsTheLastPrintedValue) {
    EXPECT_EQ(run("ANS"), "ERR3101: 初期化されていない変数: ANS");
    EXPECT_EQ(run("2^0.5"), "1.4142135623731");
    EXPECT_EQ(run("ans*ans"), "2");   // any case, every limb kept
    EXPECT_EQ(run("x = 7"), "");      // an assignment prints nothing
    EXPECT_EQ(run("ANS"), "2");
    EXPECT_EQ(run("# note"), "");
    EXPECT_EQ(run("1/0"), "ERR3001: 0除算");
    EXPECT_EQ(run("2+3)"), "ERR1: 構文エラー: 4文字目");
    EXPECT_EQ(run("ANS+1"), "3");
    EXPECT_EQ(run("ANS = 10"), "");   // an ordinary variable
    EXPECT_EQ(run("ANS/4"), "2.5");
    EXPECT_EQ(run("ANS"), "2.5");
    calc.clear_variables();
    EXPECT_EQ(run("ANS"), "ERR3101: 初期化されていない変数: ANS");
}

TEST_F(LanguageTest, TheResultSaysWhatHappened) {
    using kind = line_result::kind;
    const struct {
        const char* line;
        kind what;
        int error_code;
    } cases[] = {
        {"1+2", kind::value, 0},      {"x = 1", kind::nothing, 0}, {"", kind::nothing, 0},
        {"# note", kind::nothing, 0}, {"1/0", kind::error, 3001},  {"1 +", kind::error, 1},
        {"(((1", kind::error, 1},     {"y", kind::error, 3101},
    };
    for (const auto& c : cases) {
        const line_result result = calc.evaluate(c.line);
        EXPECT_EQ(result.what, c.what) << c.line;
        EXPECT_EQ(result.error_code, c.error_code) << c.line;
    }
}

// The line is exactly the text given: a NUL or an LF inside it ends the
// input before the line's end, a CR is a space.
TEST_F(LanguageTest, TheLineIsTheWholeTextGiven) {
    EXPECT_EQ(run("4\r"), "4");
    EXPECT_EQ(run("4\n5"), "ERR1: 構文エラー: 3文字目");
    EXPECT_EQ(run(std::string_view("7\0 999", 6)), "ERR1: 構文エラー: 2文字目");
}

TEST_F(LanguageTest, ALineBeyondTheLimitIsNotEvaluated) {
    // Leading spaces count towards the limit: this line has exactly MAX_LINE_BYTES bytes, and one
    // more digit makes it too long.
    std::string longest(MAX_LINE_BYTES, ' ');
    longest.back() = '8';
    EXPECT_EQ(run(longest), "8");
    const line_result result = calc.evaluate(longest + "9");
    EXPECT_EQ(result.what, line_result::kind::too_long);
    EXPECT_EQ(result.text, "ERR2: 行が長すぎる(7998バイトまで)");
}

TEST_F(LanguageTest, EachEvaluatorHasVariablesOfItsOwn) {
    evaluator other;
    EXPECT_EQ(run("x = 1"), "");
    EXPECT_EQ(other.evaluate("x").text, "ERR3101: 初期化されていない変数: x");
    EXPECT_EQ(other.evaluate("x = 2").text, "");
    EXPECT_EQ(run("x"), "1");
    calc.clear_variables();
    EXPECT_EQ(run("x"), "ERR3101: 初期化されていない変数: x");
    EXPECT_EQ(run("SQR(4)"), "2");
    EXPECT_EQ(other.evaluate("x").text, "2");
}

TEST_F(LanguageTest, ALineAtTheLargestPrecisionFitsTheBuffer) {
    calc.set_precision(LF_MAX_DIGITS);
    EXPECT_EQ(calc.precision(), LF_MAX_DIGITS);
    std::string output = run("-1/3*1e-99999");
    // The ten characters besides the digits are the sign, the point and the eight of "e-100000".
    EXPECT_EQ(output.size(), static_cast<std::size_t>(LF_MAX_DIGITS) + 10);
    EXPECT_EQ(output.substr(0, 5), "-3.33");
    EXPECT_EQ(output.substr(output.size() - 8), "e-100000");
}

}   // namespace

namespace {

lfloat out_of_memory(const lfloat&) {
    throw std::bad_alloc();
}

// Only lf_exception becomes an error line; anything else reaches the caller,
// but the line's objects are released all the same.
TEST_F(LanguageTest, OtherExceptionsPassThroughAndLeaveNothingBehind) {
    CSymbol failing;
    failing.name = "FAILING";
    failing.kind = SYM_FUNCTION;
    failing.entry = {"FAILING", out_of_memory, 1, {.slope = constant_slope<1>}};
    add_symbol(failing);
    EXPECT_THROW(calc.evaluate("1 + FAILING(2*3)"), std::bad_alloc);
    EXPECT_EQ(temporary_count(), 0u);
    EXPECT_EQ(run("2*3"), "6");
}

}   // namespace
