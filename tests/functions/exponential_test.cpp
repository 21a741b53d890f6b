// Square root, logarithms, exponential and power: their edge cases, and the
// mends of the long constants, the time bounds, the kept roots and overflow.
#include <gtest/gtest.h>

#include <string>

#include "tests/functions/function_test_support.h"

namespace {

using Exponential = at_default_precision;

TEST_F(Exponential, SquareRoot) {
    EXPECT_EQ(text(lf_sqr(num("2"))), "1.4142135623731");
    EXPECT_EQ(text(lf_sqr(num("4"))), "2");
    lfloat two = lf_sqr(num("4"));
    EXPECT_EQ(two.length(), 1);   // exactly 2
    EXPECT_EQ(text(lf_sqr(num("0.25"))), "0.5");
    EXPECT_EQ(text(lf_sqr(num("0"))), "0");
    lf_error raised{};
    EXPECT_EQ(error_of([] { lf_sqr(num("-1")); }, &raised), 3005);
    EXPECT_EQ(raised, lf_errors::sqr_domain);
}

TEST_F(Exponential, Logarithms) {
    lfloat zero = lf_log(num("1"));
    EXPECT_TRUE(zero.is_zero());
    EXPECT_EQ(text(lf_log(num("2"))), "0.693147180559945");
    EXPECT_EQ(text(lf_log(num("0.5"))), "-0.693147180559945");
    EXPECT_EQ(text(lf_log(num("10"))), "2.30258509299405");
    EXPECT_EQ(text(lf_log(num("1e-100"))), "-230.258509299405");
    EXPECT_EQ(text(lf_log10(num("1000"))), "3");
    EXPECT_EQ(text(lf_log10(num("100"))), "2");
    EXPECT_EQ(text(lf_log2(num("8"))), "3");
    EXPECT_EQ(text(lf_log2(num("1024"))), "10");

    lf_error raised{};
    EXPECT_EQ(error_of([] { lf_log(num("0")); }, &raised), 3004);
    EXPECT_EQ(raised, lf_errors::log_domain);
    EXPECT_EQ(error_of([] { lf_log10(num("-1")); }, &raised), 3004);
    EXPECT_EQ(raised, lf_errors::log10_domain);
    EXPECT_EQ(error_of([] { lf_log2(num("0")); }, &raised), 3004);
    EXPECT_EQ(raised, lf_errors::log2_domain);
}

TEST_F(Exponential, ExponentialFunction) {
    EXPECT_EQ(text(lf_exp(num("0"))), "1");
    EXPECT_EQ(lf_exp(num("0")).length(), 1);
    EXPECT_EQ(text(lf_exp(num("1"))), "2.71828182845905");
    EXPECT_EQ(text(lf_exp(num("-1"))), "0.367879441171442");
    EXPECT_EQ(text(lf_exp(num("100"))), "2.68811714181614e43");
    // In the fixed-point kernel's digits, an argument far below the last
    // digit: its series has no term past the first (line fuzzers, UBSan).
    lf_set_precision(40);
    EXPECT_EQ(text(lf_exp(num("1e-3000000"))), "1");
    EXPECT_EQ(text(lf_exp(num("-2e-3000081"))), "1");
    EXPECT_EQ(text(lf_cosh(num("7551e-2147483648"))), "1");
    EXPECT_EQ(text(lf_power(num("7"), num("1.0034e-30007893"))), "1");
}

TEST_F(Exponential, Power) {
    lfloat p = lf_power(num("2"), num("10"));
    EXPECT_EQ(text(p), "1'024");
    EXPECT_EQ(p.length(), 1);
    EXPECT_EQ(text(lf_power(num("2"), num("-1"))), "0.5");
    EXPECT_EQ(text(lf_power(num("-2"), num("3"))), "-8");
    EXPECT_EQ(text(lf_power(num("-2"), num("-3"))), "-0.125");
    EXPECT_EQ(text(lf_power(num("3"), num("-2"))), "0.111111111111111");
    EXPECT_EQ(text(lf_power(num("0"), num("2"))), "0");
    EXPECT_EQ(text(lf_power(num("0"), num("0.5"))), "0");
    EXPECT_EQ(text(lf_power(num("4"), num("0.5"))), "2");
    EXPECT_EQ(text(lf_power(num("10"), num("0.5"))), "3.16227766016838");
    EXPECT_EQ(text(lf_power(num("5"), num("0"))), "1");

    lf_error raised{};
    EXPECT_EQ(error_of([] { lf_power(num("0"), num("0")); }, &raised), 3003);
    EXPECT_EQ(raised, lf_errors::zero_to_non_positive);
    EXPECT_EQ(error_of([] { lf_power(num("0"), num("-2")); }), 3003);
    EXPECT_EQ(error_of([] { lf_power(num("-8"), num("0.5")); }, &raised), 3002);
    EXPECT_EQ(raised, lf_errors::negative_to_fraction);
}

// Near the fixed-point kernel's widest precision the guard of the rounding
// takes SQR past it, to the general kernel (405 digits wrote past the
// kernel's limbs); the last digits are Python's decimal at 405 digits.
TEST_F(Exponential, SquareRootPastTheFixedPointLimbs) {
    for (const int digits : {400, 405, 414}) {
        lf_set_precision(digits);
        const std::string root = text(lf_sqr(num("3")));
        EXPECT_EQ(root.substr(0, 12), "1.7320508075") << digits;
        EXPECT_EQ(root.size(), static_cast<std::size_t>(digits + 1)) << digits;
    }
    lf_set_precision(405);
    EXPECT_EQ(text(lf_sqr(num("3"))).substr(380), "34722416398458785539766796");
}

// ln 10 and ln 2 are held far beyond 2000 digits.
TEST_F(Exponential, LongLogarithmConstants) {
    lf_set_precision(200);
    EXPECT_EQ(text(lf_log10(num("1000"))), "3");
    EXPECT_EQ(text(lf_log10(num("1e-300"))), "-300");
    // log10 2 to 200 digits (mpmath).
    EXPECT_EQ(text(lf_log10(num("2"))),
              "0.30102999566398119521373889472449302676818988146210854131042746112710818927442450"
              "948692725211818617204068447719143099537909476788113352350599969233370469557506450"
              "29642541934026618197343116029435011839");
    lf_set_precision(2000);
    // e^1000 to 2000 digits ends ...77491352471833396767e434 (mpmath).
    std::string e1000 = text(lf_exp(num("1000")));
    EXPECT_EQ(e1000.substr(0, 21), "1.9700711140170469938");
    EXPECT_EQ(e1000.size(), 2005u);
    EXPECT_EQ(e1000.substr(e1000.size() - 24), "77491352471833396767e434");
}

// Far from 1, SQR and LOG start from the exponent: time bounded by the
// precision, whatever the argument.
TEST_F(Exponential, FarArgumentsEndQuickly) {
    EXPECT_EQ(text(lf_sqr(num("1e-100000"))), "1.0e-50000");
    EXPECT_EQ(text(lf_sqr(num("1e100001"))), "3.16227766016838e50000");
    EXPECT_EQ(text(lf_log(num("1e-1000000"))), "-2'302'585.09299405");
    EXPECT_EQ(text(lf_log(num("1e-999999999"))), "-2'302'585'090.69146");
    EXPECT_EQ(text(lf_log(num("1e999999999"))), "2'302'585'090.69146");
    EXPECT_EQ(text(lf_log2(num("1e-2000000000"))), "-6'643'856'189.77472");
    lf_set_precision(2000);
    lfloat r = lf_sqr(num("1e-100000"));
    EXPECT_EQ(text(r), "1.0e-50000");
    r = lf_log(num("1e-999999999"));
    EXPECT_EQ(text(r).substr(0, 28), "-2'302'585'090.6914605910239");
}

TEST_F(Exponential, ExponentOverflowIsError1001AndUnderflow1002) {
    lf_error raised{};
    EXPECT_EQ(error_of([] { lf_exp(num("1e11")); }, &raised), 1001);
    EXPECT_EQ(raised, lf_errors::overflow);
    EXPECT_EQ(error_of([] { lf_exp(num("-1e11")); }), 1002);
    EXPECT_EQ(error_of([] { lf_exp(num("1e400")); }), 1001);
    lf_set_precision(6);   // k of 9e17 / ln 2 loses its units in two limbs
    EXPECT_EQ(error_of([] { lf_exp(num("9e17")); }), 1001);
    EXPECT_EQ(error_of([] { lf_exp(num("-4.6e10")); }), 1002);
    EXPECT_EQ(error_of([] { lf_exp(num("4.4e10")); }), 0);   // 10^(1.9e10): in range
    lf_set_precision(15);
    EXPECT_EQ(error_of([] { lf_exp(num("-1e2000000000")); }), 1002);
    EXPECT_EQ(error_of([] { lf_power(num("2"), num("1e12")); }), 1001);
    EXPECT_EQ(error_of([] { lf_power(num("0.5"), num("1e12")); }), 1002);
    EXPECT_EQ(error_of([] { lf_power(num("10"), num("3e10")); }), 1001);
    EXPECT_EQ(error_of([] { lf_power(num("10"), num("30000000000.5")); }), 1001);
}

// Large and fractional exponents of "^": the powering and y LOG x carry
// guard digits for the size of the exponent, and huge integer exponents go
// through the logarithm. True values from mpmath.
TEST_F(Exponential, LargeExponentsOfPower) {
    struct Case {
        int digits;
        const char* x;
        const char* y;
        const char* truth;
    };
    const Case cases[] = {
        {15, "1.0000001", "1000000000", "2.6881037012649238105e43"},
        {15, "7", "-123456789", "3.8872845967401160545e-104333091"},
        {15, "-3", "-1234567", "-6.9811104717785781014e-589039"},
        {15, "3", "123456.789", "7.2122594368592449009e58903"},
        {16, "0.5", "-98765.4321", "2.27822605424227903622e29731"},
        {30, "1.0000000000000000000001", "1e23", "22026.46579480671651694688741238684"},
        {30, "-1.0000000000000000000001", "1000000000000000000001",
         "-1.1051709180756476248118128177274638"},
        {100, "3", "123456.789",
         "7."
         "21225943685924490091979947451074509098134252943395987757005397628814480060239149390259612"
         "405698791"
         "46153772249e58903"},
    };
    for (const Case& c : cases) {
        at_precision precision(c.digits);
        EXPECT_TRUE(within_one_unit(text(lf_power(num(c.x), num(c.y))), c.truth, c.digits))
            << c.x << "^" << c.y << " at " << c.digits;
    }
}

// With |x| exactly 1 the power is exact, whatever the size of n.
TEST_F(Exponential, PowersOfOneAreExact) {
    lf_set_precision(2000);
    EXPECT_EQ(text(lf_power(num("-1"), num("1e1999"))), "1");
    EXPECT_EQ(text(lf_power(num("-1"), num("-1e1999") - lf_one)), "-1");
    EXPECT_EQ(text(lf_power(num("1"), num("-7e300"))), "1");
    lf_set_precision(8);   // two limbs: the base is held as 1
    EXPECT_EQ(text(lf_power(num("1.0000000001"), num("0.001"))), "1");
}

// Large arguments of EXP: k ln 2 and 2^k keep the digits the working
// precision would lose.
TEST_F(Exponential, LargeArgumentsOfExp) {
    EXPECT_EQ(text(lf_exp(num("1e9"))), "8.00298177066097e434294481");
    EXPECT_EQ(text(lf_exp(num("-123456789.123"))), "5.37511424571108e-53616603");
    lf_set_precision(16);
    EXPECT_EQ(text(lf_exp(num("-123456789.123"))), "5.375114245711077e-53616603");
}

}   // namespace

// Results whose guard digits sit next to a rounding boundary are computed
// again with more digits until the printed rounding is certain. True values
// from mpmath: 6.63853710465567349938e-1738 and 4.91691021353288549964e-1067.
TEST_F(Exponential, NearTiesRoundCorrectly) {
    lf_set_precision(16);
    EXPECT_EQ(text(lf_exp(num("-4.0e3"))), "6.638537104655673e-1738");
    EXPECT_EQ(text(lf_exp(num("-2.4552656138968e3"))), "4.916910213532885e-1067");
}

// Arguments near 0 and near 1, and huge exponents, print the correctly
// rounded result at 60 digits (true values from mpmath).
TEST_F(Exponential, ExtremeArgumentsRoundCorrectly) {
    struct extreme_case {
        lfloat (*fn)(const lfloat&);
        const char* argument;
        const char* shown;
    };
    const std::string near_one_above = "1." + std::string(49, '0') + "1";   // 1 + 1e-50
    const std::string near_one_below = "0." + std::string(50, '9');         // 1 - 1e-50
    const extreme_case cases[] = {
        {lf_log, near_one_above.c_str(),
         "9.99999999999999999999999999999999999999999999999995e-51"},
        {lf_log, near_one_below.c_str(),
         "-1.000000000000000000000000000000000000000000000000005e-50"},
        {lf_sqr, near_one_above.c_str(), "1.000000000000000000000000000000000000000000000000005"},
        {lf_sinh, "1e-20", "1.00000000000000000000000000000000000000001666666666666666667e-20"},
        {lf_tanh, "-1e-20", "-9.99999999999999999999999999999999999999966666666666666666667e-21"},
        {lf_cosh, "1e-20", "1.00000000000000000000000000000000000000005"},
        {lf_exp, "-1e-40", "0.9999999999999999999999999999999999999999"},
        {lf_log, "1e-999999999",
         "-2'302'585'090.69146059102394577066637275291673728102767148740455"},
        {lf_exp, "-123456789.123",
         "5.3751142457110765914000396178390834375289763055918885846399e-53616603"},
        {lf_log2, "3", "1.58496250072115618145373894394781650875981440769248106045575"},
        {lf_tanh, "30", "0.999999999999999999999999982486978474606959323022534551874629"},
        {lf_sinh, "-2.5", "-6.05020448103978732145032363835040318767248183452386233135732"},
    };
    lf_set_precision(60);
    for (const extreme_case& c : cases)
        EXPECT_EQ(text(c.fn(num(c.argument))), c.shown) << c.argument;
    EXPECT_EQ(text(lf_power(num("1.0000001"), num("1000000000"))),
              "2.68810370126492381050560030147750374656383777515747256270721e43");
    EXPECT_EQ(text(lf_power(num("2"), num("0.3"))),
              "1.23114441334491628449939306916774310987613776110081779433707");
}
