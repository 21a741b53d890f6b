// Taking the variables out of an evaluator and putting them back.
#include "tests/language/language_fixture.h"

namespace {

TEST_F(LanguageTest, VariablesComeBackExactlyAtAnyPrecision) {
    for (int digits : {15, 2000}) {
        calc.set_precision(digits);
        calc.clear_variables();
        ASSERT_EQ(run("Rate = 1/3"), "");
        ASSERT_EQ(run("x = 2^0.5"), "");
        ASSERT_EQ(run("tiny = -7e-300/3"), "");
        ASSERT_EQ(run("zero = 0"), "");
        const std::vector<variable_record> kept = calc.variables();
        ASSERT_EQ(kept.size(), 4u);
        EXPECT_EQ(kept[0].name, "Rate");
        EXPECT_EQ(kept[3].value, "0");

        evaluator next;   // a later run, maybe at another precision
        next.set_precision(15);
        ASSERT_TRUE(next.restore_variables(kept));
        EXPECT_EQ(next.variables(), kept);   // no limb rounded away
        next.set_precision(digits);
        EXPECT_EQ(next.evaluate("x*x + RATE").text, calc.evaluate("x*x + rate").text);
        EXPECT_EQ(next.evaluate("TINY").text, calc.evaluate("tiny").text);
    }
}

// What a list of the variables shows: each value as a line would.
TEST_F(LanguageTest, ShownVariablesReadAsTheirLinesWould) {
    ASSERT_EQ(run("third = 1/3"), "");
    ASSERT_EQ(run("big = 1234567"), "");
    const std::vector<variable_record> shown = calc.shown_variables();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (variable_record{"third", run("third")}));
    EXPECT_EQ(shown[1], (variable_record{"big", run("big")}));
}

TEST_F(LanguageTest, RestoringReplacesTheVariablesOrRefusesAll) {
    ASSERT_EQ(run("old = 5"), "");
    const std::string one = "0.000000001e9";
    ASSERT_TRUE(calc.restore_variables({{"a", one}, {"b_2", one}}));
    EXPECT_EQ(run("old"), "ERR3101: 初期化されていない変数: old");
    EXPECT_EQ(run("a + b_2"), "2");

    const std::vector<std::vector<variable_record>> refused = {
        {{"c", one}, {"", one}},
        {{"2x", one}},
        {{"x y", one}},
        {{"_x", one}},
        {{"sin", one}},
        {{"PI", one}},
        {{"c", one}, {"C", one}},
        {{"c", "1"}},
        {{"c", ""}},
        {{"\xE5\xA4\x89", one}},
        {{"c\n", one}},
        // More limbs than 2000 digits give, a value that cannot be shown.
        {{"c", "0." + std::string(9 * 225, '1') + "e9"}},
        {{"c", "0.000000001e2700000000"}},
        {{"c", "-0.000000001e-2700000000"}},
    };
    for (const auto& records : refused) {
        std::string name;
        EXPECT_FALSE(calc.restore_variables(records, &name)) << records.front().name;
        EXPECT_EQ(name, records.back().name);
        EXPECT_EQ(run("a + b_2"), "2");
        EXPECT_EQ(run("c"), "ERR3101: 初期化されていない変数: c");
    }
    // The widest value a line gives comes back.
    calc.set_precision(2000);
    ASSERT_EQ(run("w = 1/3"), "");
    const std::vector<variable_record> widest = calc.variables();
    ASSERT_TRUE(calc.restore_variables(widest));
    ASSERT_TRUE(calc.restore_variables({}));
    EXPECT_TRUE(calc.variables().empty());
}

}   // namespace
