/*
 * Checks the inverse trigonometric, hyperbolic and area functions and the two-argument angle
 * against decimals kept as text. Some tables demand the exact printed string; others give the
 * truth to more digits and accept a result within one unit of the last printed digit. Arguments
 * stay text until the precision is set, because a literal is read at the working precision. The
 * remaining tests cover domain errors and the bounds where arctan folds its argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/functions/function_test_support.h"

namespace {

// shown is compared character for character, so it follows the printer's format: pi / 2 at 15
// digits is 1.57079632679490, and the table has 1.5707963267949 because the last zero is dropped.
struct printed_case {
    lfloat (*fn)(const lfloat&);
    const char* argument;
    const char* shown;
};

TEST(InverseHyperbolic, PrintsTheDesignedValuesAt15Digits) {
    at_precision p(15);
    const std::vector<printed_case> cases = {
        {lf_arctan, "0", "0"},
        {lf_arctan, "1", "0.785398163397448"},
        {lf_arctan, "-1", "-0.785398163397448"},
        {lf_arctan, "0.5", "0.463647609000806"},
        {lf_arctan, "2", "1.10714871779409"},
        {lf_arctan, "-2", "-1.10714871779409"},
        {lf_arctan, "1e10", "1.5707963266949"},
        // either side of the folding bounds sqrt(2) -+ 1
        {lf_arctan, "0.4142", "0.392687505433676"},
        {lf_arctan, "0.41422", "0.39270457654449"},
        {lf_arctan, "2.4142", "1.17809525892309"},
        {lf_arctan, "2.41422", "1.17809818786266"},
        {lf_arcsin, "1", "1.5707963267949"},
        {lf_arcsin, "-1", "-1.5707963267949"},
        {lf_arcsin, "0.5", "0.523598775598299"},
        {lf_arcsin, "0", "0"},
        {lf_arccos, "1", "0"},
        {lf_arccos, "-1", "3.14159265358979"},
        {lf_arccos, "0", "1.5707963267949"},
        {lf_arccos, "0.5", "1.0471975511966"},
        {lf_sinh, "0", "0"},
        {lf_sinh, "0.5", "0.521095305493747"},
        {lf_sinh, "1", "1.1752011936438"},
        {lf_sinh, "-2", "-3.62686040784702"},
        {lf_sinh, "1e-5", "1.00000000001667e-5"},
        {lf_cosh, "0", "1"},
        {lf_cosh, "1", "1.54308063481524"},
        {lf_cosh, "-1", "1.54308063481524"},
        {lf_tanh, "0", "0"},
        {lf_tanh, "1", "0.761594155955765"},
        {lf_tanh, "100", "1"},
        {lf_tanh, "-100", "-1"},
    };
    for (const printed_case& c : cases)
        EXPECT_EQ(c.fn(lfloat(c.argument)).to_string(), c.shown) << c.argument;
}

TEST(InverseHyperbolic, AnglePrintsItsValuesAt15Digits) {
    at_precision p(15);
    struct angle_case {
        const char* x;
        const char* y;
        const char* shown;
    };
    // x comes first, so (-1, 0) is the negative x axis and gives pi. There the sign of y picks the
    // side: y = 0 gives pi, while y = -1e-400 gives -pi, so a tiny y must not be flushed to zero.
    // (3e-1000, 1e-1000) still has to give arctan(1/3), about 0.32175.
    const std::vector<angle_case> cases = {
        {"1", "1", "0.785398163397448"},
        {"-1", "0", "3.14159265358979"},
        {"0", "1", "1.5707963267949"},
        {"0", "-1", "-1.5707963267949"},
        {"1", "0", "0"},
        {"-1", "-1", "-2.35619449019234"},
        {"1000", "1", "0.000999999666666867"},
        // far beyond the range of double
        {"1e-400", "1e-400", "0.785398163397448"},
        {"-1e400", "1e400", "2.35619449019234"},
        {"1e-400", "-1", "-1.5707963267949"},
        {"-1e400", "-1", "-3.14159265358979"},
        {"-1", "-1e-400", "-3.14159265358979"},
        {"3e-1000", "1e-1000", "0.321750554396642"},
        {"1e400", "1", "1.0e-400"},
        {"1", "1e-400", "1.0e-400"},
        {"3", "-1e-400", "-3.33333333333333e-401"},
    };
    for (const angle_case& c : cases)
        EXPECT_EQ(lf_angle(lfloat(c.x), lfloat(c.y)).to_string(), c.shown) << c.x << ", " << c.y;
}

// ANGLE carries the working precision like ARCTAN, in every quadrant and
// where one coordinate is negligible beside the other.
TEST(InverseHyperbolic, AngleIsRightAtTheWorkingPrecision) {
    struct angle_case {
        int digits;
        const char* x;
        const char* y;
        const char* truth;
    };
    // The last point lies just past the negative y axis: the angle is -pi / 2 - 1.5e-50, so at 100
    // digits the tiny x changes the result from the 50th decimal on and may not be dropped.
    const std::vector<angle_case> cases = {
        {30, "5.8e5", "4.9e5", "0.7014835364582568678917280533678100347571"},
        {16, "5.8e5", "4.9e5", "0.7014835364582568678917280533678100347571"},
        {100, "0.3", "-7",
         "-1."
         "52796539412616929286088118301057304013195876701572824121946788425415673445941614441804842"
         "52885469767858297037135437351886225060744906601674"},
        {100, "-3e-50", "-2",
         "-1."
         "57079632679489661923132169163975144209858469968756791048747229615390820314310449931401741"
         "26710585339910740432566411533235469223047752911159"},
    };
    for (const angle_case& c : cases) {
        at_precision p(c.digits);
        EXPECT_TRUE(
            within_one_unit(lf_angle(lfloat(c.x), lfloat(c.y)).to_string(), c.truth, c.digits))
            << c.x << ", " << c.y << " at " << c.digits;
    }
    {
        at_precision p(2000);
        // y / x is 1e-2100, beyond the 2000 digits printed, so the angle must show as pi itself
        // with the minus sign of y.
        EXPECT_EQ(lf_angle(lfloat("-1"), lfloat("-1e-2100")).to_string(),
                  "-" + lf_pi().to_string());
    }
    at_precision p(30);
    // The truth continues ...0533678100, so the 30th digit, a 7, rounds up to 8. Comparing the
    // string is stricter than the one unit allowed above.
    EXPECT_EQ(lf_angle(lfloat("5.8e5"), lfloat("4.9e5")).to_string(),
              "0.701483536458256867891728053368");
}

TEST(InverseHyperbolic, DomainErrors) {
    at_precision p(15);
    EXPECT_TRUE(raises([] { lf_arcsin(lfloat("1.5")); }, lf_errors::arcsin_domain));
    EXPECT_TRUE(raises([] { lf_arcsin(lfloat("-1.0000000001")); }, lf_errors::arcsin_domain));
    EXPECT_TRUE(raises([] { lf_arccos(lfloat("-2")); }, lf_errors::arccos_domain));
    EXPECT_TRUE(raises([] { lf_angle(lfloat("0"), lfloat("0")); }, lf_errors::angle_of_origin));
}

// Arguments a few units above the computed sqrt(2) - 1, or at sqrt(2) + 1,
// fold to arguments the folding would fold again.
// ARSINH, ARCOSH and ARTANH keep their digits near 0 and 1, where the
// logarithm's argument is near 1.
TEST(InverseHyperbolic, AreaFunctionsAt15Digits) {
    at_precision p(15);
    // arcosh(1 + h) is close to sqrt(2h): h = 1e-7 gives 0.000447, the logarithm of about
    // 1.000447. Rounding that argument to 15 digits would leave only about 12 good digits in the
    // result.
    const std::vector<printed_case> cases = {
        {lf_arsinh, "1", "0.881373587019543"},    {lf_arsinh, "-1e-5", "-9.99999999983333e-6"},
        {lf_arsinh, "1e300", "691.468675078774"}, {lf_arcosh, "1", "0"},
        {lf_arcosh, "2", "1.31695789692482"},     {lf_arcosh, "1.0000001", "0.000447213591773178"},
        {lf_artanh, "0.5", "0.549306144334055"},  {lf_artanh, "-0.9999999", "-8.40562139075913"},
    };
    for (const printed_case& c : cases)
        EXPECT_EQ(c.fn(lfloat(c.argument)).to_string(), c.shown) << c.argument;
    // The value 1 is allowed for arcosh, as the table shows, and only smaller arguments raise. For
    // artanh the end point -1 itself is already outside.
    EXPECT_TRUE(raises([] { lf_arcosh(lfloat("0.999")); }, lf_errors::arcosh_domain));
    EXPECT_TRUE(raises([] { lf_artanh(lfloat("-1")); }, lf_errors::artanh_domain));
}

// The two bounds have known angles: arctan(sqrt(2) + 1) is 3 pi / 8 and arctan(sqrt(2) - 1) is pi
// / 8. Both strings carry more digits than the highest precision tried, 134.
TEST(InverseHyperbolic, ArctanFoldsOnlyOnce) {
    const std::string three_eighths_pi =
        "1.1780972450961724644234912687298135815739385247656646828656042221154311523573283744855130"
        "59503293900493305532442480864992660191728581468336897009778048180419044";
    const std::string eighth_pi =
        "0.3926990816987241548078304229099378605246461749218882276218680740384770507857761248285043"
        "531677646334977685108141602883308867305761938227789656699260160601396813";
    // A limb holds 9 digits, so the list mixes full limbs (18, 45, 99) with counts that end inside
    // one (22, 49, 100).
    for (int digits : {18, 22, 26, 45, 49, 53, 99, 100, 120, 134}) {
        at_precision p(digits);
        const lfloat root2 = lf_sqr(lf_two);
        EXPECT_TRUE(
            within_one_unit(lf_arctan(root2 + lf_one).to_string(), three_eighths_pi, digits))
            << digits;
        lfloat x = root2 - lf_one;
        // The first pass takes the computed bound and the next three move up by lf_eps. All four
        // are judged against the same pi / 8, so the steps must stay small beside the last printed
        // digit.
        for (int units = 0; units < 4; ++units) {
            EXPECT_TRUE(within_one_unit(lf_arctan(x).to_string(), eighth_pi, digits)) << digits;
            x = x + lf_eps(x);
        }
    }
}

// Near zero, and for ARCSIN and ARCCOS near +-1, results keep their relative
// accuracy instead of an absolute error of one unit of the last limb of 1.
TEST(InverseHyperbolic, SmallResultsAreRightToTheWorkingPrecision) {
    // Several arguments near 1 have more digits than the 15 printed. arccos(1 - h) is close to
    // sqrt(2h), so twenty nines, h = 1e-20, give 1.414e-10; cut to 15 digits, the argument would
    // become 1 and the result 0.
    const std::vector<accurate_case> cases = {
        {15, lf_arctan, "1e-5", "0.00000999999999966666666668666666667"},
        {15, lf_arctan, "1e-10", "9.99999999999999999996666666667e-11"},
        {15, lf_arctan, "1e-17", "1e-17"},
        {15, lf_arctan, "-1e-20", "-1e-20"},
        {17, lf_arctan, "0.1", "0.0996686524911620273784461198780205902432783225043146480155"},
        {100, lf_arctan, "1e-30",
         "0."
         "00000000000000000000000000000099999999999999999999999999999999999999999999999999999999999"
         "9666666666666666666666666666666666666666666666666666666666667"},
        {15, lf_arcsin, "1e-10", "1.00000000000000000000166666667e-10"},
        {15, lf_arcsin, "-0.999999999999999999999999999", "-1.57079632679485189787177169585"},
        {15, lf_arccos, "0.99999999999999999999", "1.41421356237309504880286723551e-10"},
        {15, lf_arccos, "0.9999", "0.0141422534775128775962402258177"},
        {15, lf_tanh, "1e-5", "0.00000999999999966666666668"},
        {15, lf_tanh, "1e-10", "9.99999999999999999996666666667e-11"},
        {15, lf_tanh, "1e-20", "1e-20"},
    };
    expect_accurate(cases);
}

TEST(InverseHyperbolic, TanhOfHugeArgumentsIsOne) {
    at_precision p(15);
    EXPECT_EQ(lf_tanh(lfloat("1e11")).to_string(), "1");
    EXPECT_EQ(lf_tanh(lfloat("-1e30")).to_string(), "-1");
    // 1 - tanh(2400) is about 2e^-4800, near 10^-2084, so 2000 digits still print 1. q takes over
    // while p is alive; both destructors set the same default, so their order does not matter.
    at_precision q(2000);
    EXPECT_EQ(lf_tanh(lfloat("2400")).to_string(), "1");
}

}   // namespace
