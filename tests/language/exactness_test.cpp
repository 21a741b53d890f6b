// The rule that a line prints its exact value rounded once: what happens at
// the cap, errors decided on exact values, inputs drawn once, variables kept
// exact. The true values of many more lines are in line_vectors_test.
#include "tests/language/language_fixture.h"

#include "evaluation/evaluation.h"

namespace {

class CapLines : public LanguageTest, public ::testing::WithParamInterface<line_case> {};

TEST_P(CapLines, AtTheCap) {
    EXPECT_EQ(run(GetParam().line), GetParam().output);
}

// A ball that still holds 0 at the cap is 0; an error that it cannot exclude
// is raised; a jump point inside it is taken as the point.
INSTANTIATE_TEST_SUITE_P(
    Lines, CapLines,
    ::testing::Values(
        line_case{"SQR(2)^2-2", "0"}, line_case{"SIN(PI)", "0"}, line_case{"COS(PI/2)", "0"},
        line_case{"EXP(LOG(3))-3", "0"}, line_case{"TAN(PI/2)", "ERR11: tan()の評価"},
        line_case{"COSEC(2*PI)", "ERR3001: 0除算"}, line_case{"COT(PI)", "ERR3001: 0除算"},
        line_case{"1/(SQR(2)^2-2)", "ERR3001: 0除算"},
        line_case{"LOG(SQR(2)^2-2)", "ERR3004: log()の実引数が0か負"},
        line_case{"SQR(SQR(2)^2-2)", "0"}, line_case{"INT(SQR(2)^2)", "2"},
        line_case{"COS(INT(SIN(PI)))", "1"}, line_case{"INT(-SQR(2)^2)", "-2"},
        line_case{"SGN(SQR(2)^2-2)", "0"}, line_case{"MOD(SQR(2)^2, 2)", "0"},
        // MOD's own error for a divisor at 0, as for exact arguments.
        line_case{"MOD(SQR(2), 0)", "ERR3006: mod()の除数が0"},
        line_case{"REMAINDER(SQR(2), SQR(2)^2-2)", "ERR3006: remainder()の除数が0"},
        // A negative base takes the integer its exponent's ball holds.
        line_case{"(-2)^SQR(4)", "4"}, line_case{"COT(3)^1^0.52-4", "-11.0152525514345"},
        line_case{"(-2)^SQR(2)", "ERR3002: 負数の非整数乗"},
        line_case{"ARCSIN(SQR(0.5)^2*2)", "1.5707963267949"},
        // Values a tiny way from the jump are decided before the cap.
        line_case{"SQR(2)^2-2+1e-100", "1.0e-100"}, line_case{"INT(SQR(2)^2-1e-100)", "1"},
        line_case{"SIN(3.14159265358979)", "3.23846264338328e-15"},
        line_case{"SQR(-2+1e-30*0)", "ERR3005: sqr()の実引数が負"}));

// The cap grows with the size of the line's values (true values from mpmath
// at 2000 digits): a value of 10^240 or 10^304 reduced by MOD or SIN, a tiny
// one left by a cancellation, a tiny one added to a ball around 0 (exact or
// known to its digits). Past 10^10000 the cap stops growing.
TEST_F(LanguageTest, TheCapGrowsWithTheValues) {
    const struct {
        int digits;
        const char* line;
        const char* output;
    } cases[] = {
        {39, "MOD(((906432851641.3170225667754e-24)^-4)^5, 97)",
         "36.6671306113273489656893571823225000871"},
        {15, "MOD(EXP(800), 7)", "1.3068260021427"},
        {15, "SIN(EXP(700)+0)", "-0.510431874791482"},
        {15, "MOD(1, 1e-250*SQR(2))", "6.75451677500193e-252"},
        {15, "SQR(2)^2-2+1e-300", "1.0e-300"},
        {15, "(1^0.5-1)+EXP(-5000)", "3.36969414830892e-2172"},
        {15, "1^0.5-1+915404001^-1002", "2.9105033289631e-8980"},
        // Values after a step that sent the line to the cap count too.
        {15, "INT(SQR(2)^2)+MOD(1e715*SQR(2), 7)", "4.04507263688131"},
        // MIN of disjoint balls is the lesser one, however wide the other.
        {15, "MIN(1, 1e20000+SQR(2))", "1"},
        {15, "(SQR(2)^2-2)*1e300", "0"},
        // A high power near 1 is bounded by its relative error.
        {15, "SQR(SQR(1)^2000040000000000)", "1"},
        {15, "(1+SQR(2)*1e-20)^2000040000000000", "1.00002828523695"},
    };
    for (const auto& c : cases) {
        calc.set_precision(c.digits);
        EXPECT_EQ(run(c.line), c.output) << c.line;
    }
}

// Values past 10^10000 decide past the cap, within the work budget (true
// values from mpmath at 40000 digits); without a budget a ball that says
// nothing sure at the cap is an overflow, and a step's argument that wide
// is no point to take: not 0.
TEST_F(LanguageTest, TheBudgetDecidesWhereTheCapCannot) {
    // A budget that a sanitizer build on a loaded machine does not spend
    // either: these end as soon as they decide, in 0.1 s or so here.
    calc.set_work_budget(30);
    EXPECT_EQ(run("MOD(EXP(30000), 7)"), "4.28056732365893");
    EXPECT_EQ(run("SQR(1e20000+SQR(2)-1e20000)"), "1.18920711500272");
    // Just above 1, by 5e-401: outside ARCCOS's domain.
    EXPECT_EQ(run("ARCCOS(COSH(1e-200))"), "ERR3007: acos(x)の実引数が-1<=x<=+1でない");
    calc.set_work_budget(0);
    EXPECT_EQ(run("MOD(EXP(30000), 7)"), "ERR1001: オーバーフロー");
    EXPECT_EQ(run("SQR(1e20000+SQR(2)-1e20000)"), "ERR1001: オーバーフロー");
}

// Lines the fuzzers found slow or wrong at the edges of the range: an
// exact 0 base asks only its exponent's sign, an overflow at both ends of a
// ball is certain at once, a 70-digit 144148189! is a few terms of
// Stirling's series, and GAMMA just inside the range is computed.
TEST_F(LanguageTest, GammaAndPowersOfZeroAtTheEdgesOfTheRange) {
    const struct {
        int digits;
        const char* line;
        const char* output;
    } cases[] = {
        {70, "GAMMA(144148190.)",
         "4.25650757780400323348714940363560503569790062160515864754268121151152e1113474810"},
        {15, "0^FACT(.2e-2147483648)", "0"},
        {15, "0^.2e-2147483648!^9", "0"},
        {15, "0^FACT(.5)*1e-2147483648", "0"},
        {15, "FACT(.2e-2147483648)-1", "0"},   // at the cap, by 1 - 0.577 x
        {15, "0^-FACT(.5)*1e-2147483648", "ERR3003: 0の非整数乗"},
        {15, "0^(FACT(.5)-FACT(.5))", "ERR3003: 0の非整数乗"},
        {15, "5^474836!!", "ERR1001: オーバーフロー"},
        {15, "1/EXP(EXP(30))",
         "ERR1002: アンダーフロー"},   // the line's own value is below the range
        {15, "EXP(EXP(30))", "ERR1001: オーバーフロー"},
        {7, "GAMMA(81e-2147483648)", "1.234568e2147483646"},
        {7, "GAMMA(5e-2147483648)", "ERR1001: オーバーフロー"},
    };
    for (const auto& c : cases) {
        calc.set_precision(c.digits);
        EXPECT_EQ(run(c.line), c.output) << c.line;
    }
}

// An exact remainder that would span from 10^0 down to 10^-2000000000 is
// past the size bound: the line is decided without holding it (the line
// fuzzer's corpus holds the case that once took 2.6 GB).
TEST_F(LanguageTest, RemaindersOfValuesFarApartStayWithinTheBound) {
    EXPECT_EQ(run("MOD(-1e-2000000000, 3)"), "3");
    EXPECT_EQ(run("MOD(-1/3*1e-2000000000, 7/3)"), "2.33333333333333");
    EXPECT_EQ(run("REMAINDER(-1e-2000000000, 3)"), "-1.0e-2000000000");
    EXPECT_EQ(run("INT(-1e-2000000000/3)"), "-1");
}

// A quotient whose digits past the shown ones read 4999... up to the end of
// the working limbs prints its one rounding, not a second of those limbs
// (the true value is 1.4999998500000149999985e-7).
TEST_F(LanguageTest, QuotientsRoundOnce) {
    EXPECT_EQ(run("3/20000002"), "1.49999985000001e-7");
}

// A literal is used with all its digits, however far past the exact bound
// (about four times the working digits) it goes.
TEST_F(LanguageTest, LiteralsKeepAllTheirDigits) {
    const std::string nines(160, '9');
    calc.set_precision(6);
    EXPECT_EQ(run("1.000004" + nines), "1");
    EXPECT_EQ(run("INT(0." + nines + ")"), "0");
    EXPECT_EQ(run("1/(0." + nines + "-1)"), "-1.0e160");
    calc.set_precision(15);
    EXPECT_EQ(run("(0." + nines + "-1)*1e160"), "-1");
    EXPECT_EQ(run("SIN(3.14159265358979323846264338327950288419716939937510582097494459230781" +
                  std::string(100, '0') + "1)"),
              "6.40628620899863e-69");
}

// A term below the number type's range (10^(-9 * 2^31) or so) is carried
// as a bound: a line whose value is in range prints it, and a line whose
// value is that term is an underflow still.
TEST_F(LanguageTest, IntermediatesBelowTheRangeAreBounds) {
    const line_case cases[] = {
        {"1234568^PI/23-4^-8^21*949.51", "5.96116286087328e17"},
        {"1+1e-2000000000*1e-2000000000", "1"},
        {"2-SQR(2)^-(8^21)", "2"},
        {"1+EXP(-1e11)", "1"},
        {"EXP(181/3234-2081/32e-30)-1", "-1"},    // a bound of e^-6.5e31 (line fuzzer)
        {"EXP(1-8*31e3002081/32e-30)-1", "-1"},   // and of e^-7.75e3002110
        {"SIN(4^-8^21)+1", "1"},
        {"4^-8^21*949.51", "ERR1002: アンダーフロー"},
        {"SIN(4^-8^21)", "ERR1002: アンダーフロー"},
        {"1e-2000000000/1e2000000000", "ERR1002: アンダーフロー"},
        // Such a term is no 0 as a divisor (line differential fuzzer).
        {"0.000/9^-9999999999991/1", "0"},
        {"1/4^-8^21", "ERR1001: オーバーフロー"},
        {"0^99^-99999999911", "0"},
        {"LOG10(1e-30^2000200150)", "ERR1002: アンダーフロー"},
        {"SGN(-(-3)^-(8^21+1))", "1"},
        // Its sign survives an exact 0 added, a product, a quotient and a
        // sum with another of its sign.
        {"SGN(00+1e-30^2000200150)", "1"},
        {"SGN(0-1e-30^2000200150)", "-1"},
        {"SGN(1e-30^2000200150-0)", "1"},
        {"SGN(-2*1e-30^2000200150/3)", "-1"},
        {"SGN(1e-30^2000200150+1e-30^2000200150)", "1"},
        {"0^(0+1e-30^2000200150)", "0"},
        {"LOG10(00+1e-30^2000200150)", "ERR1002: アンダーフロー"},
    };
    for (const line_case& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
}

// A term above the range is kept by its sign and logarithm: the steps that
// bring it back print the line's value, the others (and a line whose value
// stays above the range) give the error of the term. The true values are in
// edge_vectors.txt; these are the steps' own rules.
TEST_F(LanguageTest, IntermediatesAboveTheRangeKeepTheirLogarithm) {
    const line_case cases[] = {
        {"10^(1e11)/10^(1e11-3)", "1'000"},
        {"(-EXP(1e11))^3/EXP(3e11)", "-1"},
        {"TANH(-EXP(1e11))", "-1"},
        {"ARSINH(-EXP(1e11))", "-100'000'000'000.693"},
        {"LOG(SINH(1e11))", "99'999'999'999.3069"},
        {"INT(EXP(1e11))/EXP(1e11)", "1"},
        {"MAX(EXP(1e11),1)/EXP(1e11)", "1"},
        {"MIN(-EXP(1e11),1)/EXP(1e11)", "-1"},
        {"SGN(-EXP(1e11))", "-1"},
        {"0*EXP(1e11)", "0"},
        {"1+0.5^EXP(1e11)", "1"},
        {"1+EXP(-EXP(1e11))", "1"},
        {"1^EXP(1e11)", "1"},
        {"EXP(1e11)", "ERR1001: オーバーフロー"},
        {"EXP(1e11)-EXP(1e11)", "ERR1001: オーバーフロー"},
        {"EXP(1e11)*EXP(-1e11)", "ERR1001: オーバーフロー"},   // the second is a bound only
        {"FP(EXP(1e11))", "ERR1001: オーバーフロー"},
        {"1/EXP(1e11)", "ERR1002: アンダーフロー"},
        {"TANH(EXP(1e11))-1", "ERR1002: アンダーフロー"},
        {"SIN(EXP(1e11))", "ERR1003: 三角関数の引数が大きすぎる(|x|<1e100000)"},
        {"LOG(-EXP(1e11))", "ERR3004: log()の実引数が0か負"},
        {"ARCCOS(EXP(1e11))", "ERR3007: acos(x)の実引数が-1<=x<=+1でない"},
        {"(-EXP(1e11))^0.5", "ERR3002: 負数の非整数乗"},
    };
    for (const line_case& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
}

TEST_F(LanguageTest, ErrorsAreDecidedOnTheExactValue) {
    EXPECT_EQ(run("1/((1+1e-20)-1)"), "1.0e20");
    EXPECT_EQ(run("1/((1/3)*3-1)"), "ERR3001: 0除算");
    EXPECT_EQ(run("MOD(5, 1/3*3-1)"), "ERR3006: mod()の除数が0");
    EXPECT_EQ(run("(1/3*3-1)^-1"), "ERR3003: 0の非整数乗");
    EXPECT_EQ(run("SQR(1/3*3-1)"), "0");
}

// A root that is rational is exact in the line, decided without the cap:
// the step after it sees the integer itself.
TEST_F(LanguageTest, RationalRootsAreExact) {
    const line_case cases[] = {
        {"INT(ROOT(8,3))", "2"},
        {"INT(ROOT(-8,3))", "-2"},
        {"ROOT(1/8,-3)-2", "0"},
        {"INT(ROOT(2^64,64))", "2"},
        {"INT(HYPOT(3,4))", "5"},
        {"HYPOT(0.3,-0.4)-0.5", "0"},
        {"INT(SQR(4))", "2"},
        {"SQR(18/8)-1.5", "0"},
        // Squares and cubes that machine integers tell at once.
        {"SQR(18446744065119617025)-4294967295", "0"},
        {"ROOT(18446724184312856125,3)-2642245", "0"},
        {"SQR(0.0025)-0.05", "0"},
        {"ROOT(9999999999999999999+8446744073709551615,1)-18446744073709551614", "0"},
        {"INT(SQR(4e-2)*10)", "2"},
        {"ROOT(1e-9,-3)-1e3", "0"},
        // Past machine integers, where residues rule out the others
        // (SQR(1e20+1)) and the rest are computed and checked: (1e20+1)^2
        // and ^3, past 64 bits, with a scale and a denominator.
        {"SQR(10000000000000000000200000000000000000001)-1e20-1", "0"},
        {"ROOT(1000000000000000000030000000000000000000300000000000000000001,3)-1e20-1", "0"},
        {"SQR((1e20+1)^2*1e-6)-(1e20+1)*1e-3", "0"},
        {"SQR((1e20+1)^2/9)*3-(1e20+1)", "0"},
        {"ROOT(-(123456789012^5),5)+123456789012", "0"},
        {"ROOT(7^120,60)-49", "0"},
        {"ROOT(0,3)", "0"},
        {"ROOT(-8,2)", "ERR3005: root(x, n)のxが負でnが奇数でない"},
        {"ROOT(0,-3)", "ERR3001: 0除算"},
    };
    for (const line_case& c : cases) {
        const line_result result = calc.evaluate(c.line);
        EXPECT_EQ(result.text, c.output) << c.line;
        EXPECT_EQ(result.undecided, "") << c.line;
    }
    // An irrational root is the rounded one still.
    EXPECT_EQ(run("SQR(2)"), "1.4142135623731");
    EXPECT_EQ(run("ROOT(2,3)^3"), "2");
}

// ROOT's order is the integer its ball holds, and a ball of x around 0 is
// the edge of an even root's domain, a pole of a negative order, and a
// value near 0 for an odd root.
TEST_F(LanguageTest, RootsOfBalls) {
    calc.set_work_budget(0);
    const line_case cases[] = {
        {"ROOT(8, SQR(2)^2+1)", "2"},
        {"ROOT(8, SQR(2))", "ERR3010: root(x, n)のnが0でない整数でない"},
        {"ROOT(2, SQR(2)-SQR(2))", "ERR3010: root(x, n)のnが0でない整数でない"},
        {"ROOT(SQR(2)-SQR(2), 3)", "0"},
        {"ROOT(SQR(2)-SQR(2), 2)", "0"},
        {"ROOT(PI-PI, -3)", "ERR3001: 0除算"},
        {"ROOT(-SQR(2), 2)", "ERR3005: root(x, n)のxが負でnが奇数でない"},
        {"ROOT(-SQR(2), 3)^3", "-1.4142135623731"},
        {"ROOT(0, SQR(2)^2+1)", "0"},
        {"ROOT(0, -SQR(2)^2-1)", "ERR3001: 0除算"},
    };
    for (const line_case& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
}

// A variable keeps the exact value, and the correctly rounded one.
TEST_F(LanguageTest, VariablesKeepTheExactValue) {
    EXPECT_EQ(run("third = 1/3"), "");
    EXPECT_EQ(variable("third")->value.number.to_string(), "0.333333333333333");
    EXPECT_EQ(run("INT(third*3)"), "1");
    EXPECT_EQ(run("big = 10^40 + 1"), "");
    EXPECT_EQ(run("big - 10^40"), "1");
    EXPECT_EQ(run("r = SQR(2)"), "");
    EXPECT_EQ(run("r*r"), "2");
}

int draws = 0;
lfloat counted_input() {
    ++draws;
    return lfloat("0.25");
}

// An input (RND, DATE, TIME) is drawn once for a line however often the line
// is evaluated again: here the ball of SQR(2)^2-2 sends the line to the cap.
TEST_F(LanguageTest, InputsAreDrawnOncePerLine) {
    CSymbol counted;
    counted.name = "COUNTED";
    counted.kind = SYM_FUNCTION;
    counted.entry = {"COUNTED", counted_input, 0, builtin_kinds::input};
    add_symbol(counted);
    const long long before = line_reevaluations();
    EXPECT_EQ(run("COUNTED*0 + (SQR(2)^2-2)"), "0");
    EXPECT_GT(line_reevaluations(), before);
    EXPECT_EQ(draws, 1);
}

// A line that is one call lends the built-in the line's guard and needs no
// second evaluation. A built-in inside a line gives its short value (about
// 30 digits) at 15 digits: a cancellation of 20 digits after it needs one
// second evaluation, which computes the built-in in full.
TEST_F(LanguageTest, ACancellationAfterABuiltInNeedsOneMoreEvaluationAtMost) {
    long long before = line_reevaluations();
    EXPECT_EQ(run("LOG(1/3)"), "-1.09861228866811");
    EXPECT_EQ(line_reevaluations(), before);
    before = line_reevaluations();
    EXPECT_EQ(run("SQR(1e20+1)-1e10"), "5.0e-11");
    EXPECT_EQ(line_reevaluations(), before + 1);
}

// Digits that per-operation rounding gets wrong, at every precision.
TEST_F(LanguageTest, PiMultiplesAtFewSpareDigits) {
    for (int digits : {7, 8, 9, 16, 17, 18, 25, 26, 27, 2000}) {
        calc.set_precision(digits);
        EXPECT_EQ(run("SEC(-1000*PI/6)"), "-2") << digits;
        EXPECT_EQ(run("SIN(1000*PI)"), "0") << digits;
    }
}

}   // namespace

namespace {

lfloat negative(const lfloat& x) {
    return lf_rounded(negated(x));
}

// A built-in made of a handler and its row alone works on exact, rounded and
// ball arguments: the evaluation reads everything else from its traits.
TEST_F(LanguageTest, ABuiltInIsItsRow) {
    CSymbol neg;
    neg.name = "NEG";
    neg.kind = SYM_FUNCTION;
    neg.entry = {"NEG", negative, 1, {.slope = constant_slope<1>}};
    add_symbol(neg);
    for (const line_case& c : std::initializer_list<line_case>{
             {"NEG(2)", "-2"},
             {"NEG(1/3)", "-0.333333333333333"},
             {"NEG(SQR(2))", "-1.4142135623731"},
             {"NEG(SQR(2))^2-2", "0"},
             {"NEG(1/3)*3", "-1"},
         })
        EXPECT_EQ(run(c.line), c.output) << c.line;
}

// Every one-argument row gives at a ball (1/7, or 8/7 where the domain
// starts at 1, at two guard limbs) what it gives at that value's exact
// decimal to 45 digits: the ball rules of each row agree with its exact path.
TEST_F(LanguageTest, EveryRowTakesABall) {
    for (int k = 0; k < BUILTIN_COUNT; ++k) {
        const builtin_function& row = builtin_table[k];
        if (row.argument_count != 1) continue;
        const std::string name = row.name;
        const bool from_one = row.traits.domain == domain_rule::at_least_one;
        const std::string ball = run(name + (from_one ? "(8/7)" : "(1/7)"));
        EXPECT_EQ(ball.rfind("ERR", 0), std::string::npos) << name << ": " << ball;
        EXPECT_EQ(ball,
                  run(name + (from_one ? "(1.142857142857142857142857142857142857142857143)"
                                       : "(0.142857142857142857142857142857142857142857143)")))
            << name;
    }
}

}   // namespace

// A line that machine integers hold is worked out in them before any walk
// in balls; the same expression as the argument of MAX (a call, which they
// leave to the full walk) gives the same text, error and exact value kept,
// also where they give up (past 64 bits, a root, nesting, an error).
TEST_F(LanguageTest, MachineIntegerLinesGiveTheFullWalksValue) {
    run("x = 1.5");
    run("y = -2.25");
    run("r = SQR(2)");   // no exact value: its number is taken as it is
    std::string deep = "1";
    for (int k = 0; k < 70; ++k) deep = "(" + deep + "+1)";
    const std::string lines[] = {
        "1/3",
        "-2/7+1/7-(-1)",
        "(1.5+2.25)*3.75-4.125/5.0625+6.5^3-7.75*8.875/(9.0625+10.5)+1/7-2/9+3/11",
        "2^-3*x/y",
        "(-2)^63",
        "2^64",
        "18446744073709551615+1",
        "1e999999999*1e999999999",
        "0.1^64-1e-64",
        "3^40/3^39",
        "r*2-x",
        "0^0",
        "0^-1",
        "1/(x+y+0.75)",
        "2^0.5",
        deep,
    };
    for (const std::string& line : lines) {
        const std::string direct = run("a = " + line),
                          called = run("b = MAX(" + line + "," + line + ")");
        EXPECT_EQ(direct, called) << line;
        EXPECT_EQ(run(line), run("MAX(" + line + "," + line + ")")) << line;
        variable_record a, b;
        for (const variable_record& record : calc.variables()) {
            if (record.name == "a") a = record;
            if (record.name == "b") b = record;
        }
        EXPECT_EQ(a.value, b.value) << line;
        EXPECT_EQ(a.exact, b.exact) << line;
    }
    // A variable left undecided keeps the line in doubt, as in the full walk.
    run("z = SIN(PI)");
    EXPECT_EQ(calc.evaluate("z*2+1").undecided.substr(0, 3), "z: ");
}
