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

namespace {

// The exact value comes back too: a rounded 1/3 times 3 is below 1, and a
// rounded 2^200 has lost the digits that decide its remainder.
TEST_F(LanguageTest, RestoredVariablesKeepTheirExactValues) {
    ASSERT_EQ(run("q = 1/3"), "");
    ASSERT_EQ(run("big = 2^200"), "");
    const std::vector<variable_record> kept = calc.variables();
    EXPECT_FALSE(kept[0].exact.empty());

    evaluator next;
    ASSERT_TRUE(next.restore_variables(kept));
    EXPECT_EQ(next.variables(), kept);
    EXPECT_EQ(next.evaluate("INT(q*3)").text, "1");
    EXPECT_EQ(next.evaluate("MOD(big, 7)").text, "4");
    next.set_precision(50);
    EXPECT_EQ(next.evaluate("q").text, "0." + std::string(50, '3'));

    for (const char* exact : {"1", "1/0.000000003e9x", "0.000000001e9/0", "/0.000000001e9"}) {
        std::vector<variable_record> damaged = kept;
        damaged[0].exact = exact;
        EXPECT_FALSE(next.restore_variables(damaged)) << exact;
    }
}

// A value its line left undecided comes back with its bound, which the
// lines that read it say; a bound no line gives is refused.
TEST_F(LanguageTest, RestoredVariablesKeepTheirUndecidedBound) {
    ASSERT_EQ(run("s = SIN(PI)"), "");
    ASSERT_EQ(run("t = 2"), "");
    const std::vector<variable_record> kept = calc.variables();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0].undecided.starts_with("|x| < 1e-")) << kept[0].undecided;
    EXPECT_EQ(kept[1].undecided, "");

    evaluator next;
    ASSERT_TRUE(next.restore_variables(kept));
    EXPECT_EQ(next.variables(), kept);
    EXPECT_EQ(next.evaluate("s+t").undecided, "s: " + kept[0].undecided);
    EXPECT_EQ(next.evaluate("t").undecided, "");
    for (const char* bound : {"x| < 1e-9", "|x| < 1e-9\n", "s: 2", "s: |x|\x7f"}) {
        std::vector<variable_record> damaged = kept;
        damaged[0].undecided = bound;
        EXPECT_FALSE(next.restore_variables(damaged)) << bound;
    }
}

TEST_F(LanguageTest, EffectsNameWhatALineSawAndWhatItChanged) {
    line_effects effects;
    calc.evaluate("x = 2", effects);
    EXPECT_EQ(effects.seen, (std::vector<variable_record>{{"x", "", ""}}));
    ASSERT_EQ(effects.wrote.size(), 1u);
    EXPECT_EQ(effects.wrote[0].name, "x");

    // Built-ins are not variables; a number's exponent is no name.
    calc.evaluate("SQR(X) + 1e5 + y", effects);
    ASSERT_EQ(effects.seen.size(), 2u);
    EXPECT_EQ(effects.seen[0].name, "x");   // as first written
    EXPECT_EQ(effects.seen[0].value, calc.variables()[0].value);
    EXPECT_EQ(effects.seen[1].value, "");   // y: not assigned
    EXPECT_TRUE(effects.wrote.empty());     // an error changes nothing

    // A printed value is ANS's.
    calc.evaluate("x + 1", effects);
    ASSERT_EQ(effects.wrote.size(), 1u);
    EXPECT_EQ(effects.wrote[0].name, "ANS");

    // RND's generator is seen and written, so a line's draws can be replayed.
    const std::string drawn = calc.evaluate("RND", effects).text;
    ASSERT_EQ(effects.seen.size(), 1u);
    ASSERT_EQ(effects.wrote.size(), 2u);   // ANS and the generator
    EXPECT_NE(effects.seen[0].value, effects.wrote[1].value);
    ASSERT_TRUE(calc.assign_variables({effects.seen[0]}));
    EXPECT_EQ(calc.evaluate("RND").text, drawn);
}

TEST_F(LanguageTest, AssigningVariablesKeepsTheOthers) {
    ASSERT_EQ(run("a = 1"), "");
    ASSERT_EQ(run("b = 2"), "");
    evaluator other;
    other.evaluate("b = 1/7");
    other.evaluate("c = 3");
    ASSERT_TRUE(calc.assign_variables(other.variables()));
    EXPECT_EQ(run("a + b*7 + c"), "5");
    EXPECT_FALSE(calc.assign_variables({{"d", "0.000000001e9"}, {"SIN", "0.000000001e9"}}));
    EXPECT_EQ(run("d"), "ERR3101: 初期化されていない変数: d");
}

TEST(NamesInLine, NamesOnceAndNoExponents) {
    const std::vector<std::string> expected = {"x", "SQR", "ANS_2"};
    EXPECT_EQ(names_in_line("x = SQR(X) + 1.5e-3*ANS_2 - 2E5 + x"), expected);
    EXPECT_TRUE(names_in_line("1e5 + .5E3").empty());
    EXPECT_EQ(names_in_line("\xEF\xBD\x98 + 1"), std::vector<std::string>{"x"});   // full-width x
}

}   // namespace
