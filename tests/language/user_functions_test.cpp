#include <algorithm>
#include <string>
#include <vector>

#include "tests/language/language_fixture.h"

namespace {

// A sheet of lines, each with what it prints, run top down on one evaluator.
void expect_sheet(evaluator& calc, std::initializer_list<line_case> sheet) {
    for (const line_case& c : sheet) EXPECT_EQ(calc.evaluate(c.line).text, c.output) << c.line;
}

class UserFunctions : public LanguageTest {};

// A call is its body written in place: the exact rationals and the balls of
// the whole line, so INT(g(1/3)) is 1 and f(2) is 0.
TEST_F(UserFunctions, ACallIsItsBodyWrittenInPlace) {
    expect_sheet(calc, {
                           {"V(r1, r2, h) = PI*h*(r1^2+r1*r2+r2^2)/3", ""},
                           {"V(1, 2, 3)", "21.9911485751286"},
                           {"g(x) = x*3", ""},
                           {"INT(g(1/3))", "1"},
                           {"f(x) = SQR(x)^2 - x", ""},
                           {"f(2)", "0"},
                           {"compound(P, rate, years) = P*(1 + rate/100)^years", ""},
                           {"compound(1000, 5, 10)", "1'628.89462677744"},
                           {"twice(x) = g(g(x))/9", ""},   // nesting
                           {"twice(1/7)*7", "1"},
                           {"HEX(g(85))", "0xFF"},
                           {"g(x) = x*4", ""},   // a later definition replaces
                           {"g(2)", "8"},
                           {"ANS", "8"},
                       });
}

// A parameter stands for one value: the argument is computed where the body
// first needs it and is that value at each use, so x - x is 0 and x*x the
// square of one draw of RND; an argument the body does not use is not
// computed, and draws nothing and raises nothing.
TEST_F(UserFunctions, AnArgumentIsOneValue) {
    evaluator written_out;   // the same draws, without functions
    expect_sheet(calc, {{"f(x) = x - x", ""}, {"sq(x) = x*x", ""}, {"h(x) = 1", ""}});
    EXPECT_EQ(run("f(RND)"), "0");
    written_out.evaluate("RND");
    EXPECT_EQ(run("sq(RND)"), written_out.evaluate("RND^2").text);
    EXPECT_EQ(run("h(RND)"), "1");
    EXPECT_EQ(run("h(1/0)"), "1");
    EXPECT_EQ(run("RND"), written_out.evaluate("RND").text);
}

// Parameters are local; every other name means what it means at the call.
TEST_F(UserFunctions, ParametersShadowAndOtherNamesAreLookedUpAtTheCall) {
    expect_sheet(calc, {
                           {"a = 10", ""},
                           {"k(x) = x + a", ""},
                           {"k(1)", "11"},
                           {"a = 20", ""},
                           {"k(1)", "21"},
                           {"double(a) = a * 2", ""},   // a parameter shadows the global a
                           {"double(3)", "6"},
                           {"a", "20"},
                           {"u(x) = later(x) + 1", ""},
                           {"u(1)", "ERR3101: 初期化されていない変数: later"},
                           {"later(y) = y * 100", ""},
                           {"u(1)", "101"},
                       });
}

// Each error names the function and changes nothing.
TEST_F(UserFunctions, DefinitionErrorsChangeNothing) {
    expect_sheet(
        calc, {
                  {"x = 1", ""},
                  {"f(t) = t + 1", ""},
                  {"SIN(x) = 1", "ERR4: 関数には代入できない: SIN"},
                  {"x(t) = t", "ERR5: 変数の名前で関数は定義できない: x"},
                  {"F = 3", "ERR4: 関数には代入できない: f"},
                  {"q(t, T) = 1", "ERR6: 関数の引数は1～8個の異なる名前: q"},
                  {"q(t + 1) = 2", "ERR6: 関数の引数は1～8個の異なる名前: q"},
                  {"q(a, b, c, d, e, g, h, i, j) = 1", "ERR6: 関数の引数は1～8個の異なる名前: q"},
                  {"f(t) = f(t) + 1", "ERR7: 関数が自分自身を呼んでいる: f -> f"},
                  {"r(t) = s(t)", ""},
                  {"s(t) = f(t) + r(t)", "ERR7: 関数が自分自身を呼んでいる: s -> r -> s"},
                  {"f(1)", "2"},
                  {"f(1, 2)", "ERR3: 引数の数が違う: fの引数は1個"},
                  {"f", "ERR3: 引数の数が違う: fの引数は1個"},
                  {"q(1)", "ERR3101: 初期化されていない変数: q"},
              });
    calc.set_language(message_language::english);
    EXPECT_EQ(calc.evaluate("f(1, 2)").text, "ERR3: wrong number of arguments: f takes 1");
}

// A call may not expand past what a line's own tree could hold: 10^4 uses of
// x written in place are refused, not walked.
TEST_F(UserFunctions, ExpansionsAreBounded) {
    expect_sheet(calc, {
                           {"g1(x) = x+x+x+x+x+x+x+x+x+x", ""},
                           {"g2(x) = g1(g1(x))", ""},
                           {"g3(x) = g2(g2(x))", ""},
                           {"g2(1)", "100"},
                           {"g3(1)", "ERR1: 構文エラー: 入れ子が深すぎる"},
                       });
}

// The definitions go with the variables into the kept session, as typed, and
// come back; a call reads its definition and what its body reads.
TEST_F(UserFunctions, DefinitionsAreKeptAndReadByTheirCalls) {
    calc.evaluate("a = 2");
    calc.evaluate("V(r1, r2, h) = PI*h*(r1^2+r1*r2+r2^2)/3 + a*0");
    const std::vector<variable_record> kept = calc.variables();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].name, "V");
    EXPECT_EQ(kept[1].value, "V(r1, r2, h) = PI*h*(r1^2+r1*r2+r2^2)/3 + a*0");

    evaluator restarted;
    ASSERT_TRUE(restarted.restore_variables(kept));
    EXPECT_EQ(restarted.evaluate("V(1, 2, 3)").text, "21.9911485751286");
    EXPECT_FALSE(restarted.restore_variables({{"W", "W(x) = W(x)"}}));
    EXPECT_EQ(restarted.evaluate("V(1, 2, 3)").text, "21.9911485751286");

    line_effects effects;
    restarted.evaluate("V(1, 2, 3)", effects);
    const auto seen = [&](const char* name) {
        return std::any_of(effects.seen.begin(), effects.seen.end(),
                           [&](const variable_record& r) { return r.name == name; });
    };
    EXPECT_TRUE(seen("V") && seen("a"));
    restarted.evaluate("V(x, y, z) = x*y*z", effects);
    ASSERT_EQ(effects.wrote.size(), 1u);
    EXPECT_EQ(effects.wrote[0].value, "V(x, y, z) = x*y*z");
}

}   // namespace
