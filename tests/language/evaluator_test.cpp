#include <cstring>
#include <new>

#include "language_fixture.h"

namespace {

class EvaluatorLines : public LanguageTest, public ::testing::WithParamInterface<line_case> {};

TEST_P(EvaluatorLines, WritesTheOutputText) { EXPECT_EQ(run(GetParam().line), GetParam().output); }

INSTANTIATE_TEST_SUITE_P(Lines, EvaluatorLines, ::testing::Values(
    line_case{"1+2", "3"},
    line_case{"", ""},
    line_case{"   \t ", ""},
    line_case{"# note", ""},
    line_case{"1/0", "ERR3001: 0除算"},
    line_case{"SQR(-1)", "ERR3005: sqr()の実引数が負"},
    line_case{"y", "ERR3101: 初期化されていない変数"},
    line_case{"1 +", "ERR1: 構文エラー"},
    line_case{"SIN(1, 2)", "ERR3: 引数の数が違う"},
    line_case{"PI = 3", "ERR4: 関数には代入できない"},
    line_case{"1e99999999999", "ERR1001: オーバーフロー"},
    line_case{"2+3)", "ERR1: 構文エラー"},
    line_case{"1234567.891", "1'234'567.891"},
    line_case{"1.5e20", "1.5e20"}));

TEST_F(LanguageTest, VariablesLiveFromLineToLine) {
    EXPECT_EQ(run("x = 5"), "");
    EXPECT_EQ(run("x*2"), "10");
    EXPECT_EQ(run("x = 2^0.5"), "");
    EXPECT_EQ(run("x*x"), "2");
}

TEST_F(LanguageTest, AFailedAssignmentCreatesNoVariable) {
    EXPECT_EQ(run("z = 1/0"), "ERR3001: 0除算");
    EXPECT_EQ(run("z"), "ERR3101: 初期化されていない変数");
    EXPECT_EQ(run("1+1"), "2");
}

TEST_F(LanguageTest, TextWithoutLineFeedIsASyntaxError) {
    std::memcpy(input_buffer, "1+2\0", 4);
    output_buffer[0] = '\0';
    evaluate_line();
    EXPECT_STREQ(output_buffer, "ERR1: 構文エラー");
    EXPECT_TRUE(temporaries.empty());
}

TEST_F(LanguageTest, BytesAfterTheNulAreNeverRead) {
    std::memset(input_buffer, '9', LINE_BUFFER_SIZE);
    std::memcpy(input_buffer, "7\n\0", 3);
    output_buffer[0] = '\0';
    evaluate_line();
    EXPECT_STREQ(output_buffer, "7");
}

// A line is never cut: one byte over the limit is refused as a whole.
TEST_F(LanguageTest, ConvenienceStopsAtLineEndAndRefusesLongLines) {
    EXPECT_EQ(run("4\r\n5"), "4");
    std::string longest(MAX_LINE_BYTES, ' ');
    longest.back() = '8';
    EXPECT_EQ(run(longest), "8");
    EXPECT_EQ(run(longest + "9"), "ERR2: 行が長すぎる(7998バイトまで)");
    EXPECT_EQ(run(longest + "\n9"), "8");
}

TEST_F(LanguageTest, ALineAtTheLargestPrecisionFitsTheBuffer) {
    lf_set_precision(LF_MAX_DIGITS);
    std::string output = run("-1/3*1e-99999");
    EXPECT_EQ(output.size(), static_cast<std::size_t>(LF_MAX_DIGITS) + 10);
    EXPECT_EQ(output.substr(0, 5), "-3.33");
    EXPECT_EQ(output.substr(output.size() - 8), "e-100000");
}

}  // namespace

namespace {

lfloat out_of_memory(const lfloat&) { throw std::bad_alloc(); }

// Only lf_exception becomes an error line; anything else reaches the caller,
// but the line's objects are released all the same.
TEST_F(LanguageTest, OtherExceptionsPassThroughAndLeaveNothingBehind) {
    CSymbol failing;
    failing.name = "FAILING";
    failing.kind = SYM_FUNCTION;
    failing.entry = {"FAILING", out_of_memory, 1};
    add_symbol(failing);
    EXPECT_THROW(evaluate("1 + FAILING(2*3)"), std::bad_alloc);
    symbol_table.pop_back();
    EXPECT_TRUE(temporaries.empty());
    EXPECT_EQ(run("2*3"), "6");
}

}  // namespace
