#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "functions/square_root.h"
#include "tests/functions/function_test_support.h"

namespace {

TEST(Roots, PrintsKnownValues) {
    at_precision p(15);
    const struct {
        lfloat (*fn)(const lfloat&, const lfloat&);
        const char *a, *b, *shown;
    } cases[] = {
        {lf_root, "-8", "3", "-2"},
        {lf_root, "8", "-3", "0.5"},
        {lf_root, "2", "3", "1.25992104989487"},
        {lf_root, "-2", "5", "-1.14869835499704"},
        {lf_root, "1e300", "7", "7.19685673001152e42"},
        {lf_root, "1e-9", "3", "0.001"},
        {lf_root, "5", "1", "5"},
        {lf_hypot, "3", "-4", "5"},
        {lf_hypot, "1e300", "1e300", "1.4142135623731e300"},   // the squares would overflow
        {lf_hypot, "1e-400", "3e-401", "1.04403065089106e-400"},
        {lf_hypot, "1e20", "1", "1.0e20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.fn(num(c.a), num(c.b))), c.shown) << c.a << ", " << c.b;
}

// The square-root kernel behind SQR, COS and PI errs by a few units of its
// last limb at every precision: a line's evaluation trusts that bound, where
// SQR alone would hide a larger error behind its retries. Each precision
// takes its own chain of iteration steps.
TEST(Roots, SquareRootKernelErrsByAFewUnitsOfItsLastLimb) {
    for (int limbs = 5; limbs <= 232; ++limbs) {
        at_precision digits(9 * (limbs - 2));
        for (const char* x_text : {"2", "3", "0.91", "10005", "7e-20"}) {
            const lfloat x = num(x_text);
            const lfloat root = sqrt_unrounded(x);
            const lfloat unit = lf_scaled(num("1"), root.exp() - lf_prec_limbs);
            lfloat units;
            {
                lf_raised_precision exact(lf_prec_limbs + 4);
                units = (root * root - x) / (lf_two * root) / unit;
            }
            EXPECT_LT(std::fabs(units.lf_to_double()), 2.0)
                << x_text << " at " << limbs << " limbs";
        }
    }
}

// An exact root on a rounding tie rounds half up: 1000005^3, given with all
// its digits (as a line gives an exact argument), has the root 1000005.
TEST(Roots, ExactRootOnATieRoundsUp) {
    lfloat cube;
    {
        at_precision wide(30);
        cube = num("1000015000075000125");
    }
    at_precision p(6);
    EXPECT_EQ(text(lf_root(cube, num("3"))), "1'000'010");
    EXPECT_EQ(text(lf_hypot(num("0.600003"), num("0.800004"))), "1.00001");
    // The same past the short precisions, where the root's last limb lies
    // just below or above a whole one: (1 + 5e-30)^2 and (10^30 - 0.5)^2.
    lfloat below, above;
    {
        at_precision wide(80);
        below = num("1.000000000000000000000000000010000000000000000000000000000025");
        above = num("999999999999999999999999999999000000000000000000000000000000.25");
    }
    at_precision thirty(30);
    EXPECT_EQ(text(lf_sqr(below)), "1.00000000000000000000000000001");
    EXPECT_EQ(text(lf_sqr(above)), "1.0e30");
    // At 400 digits the retries on the tie pass the fixed-point kernel's
    // longest limbs: (1 + 5e-400)^2.
    const std::string zeros(398, '0');
    lfloat long_below;
    {
        at_precision wide(900);
        long_below = num(("1." + zeros + "1" + zeros + "025").c_str());
    }
    at_precision four_hundred(400);
    EXPECT_EQ(text(lf_sqr(long_below)), "1." + zeros + "1");
}

TEST(Roots, DomainErrors) {
    at_precision p(15);
    EXPECT_TRUE(raises([] { lf_root(num("-4"), num("2")); }, lf_errors::root_domain));
    EXPECT_TRUE(raises([] { lf_root(num("8"), num("1.5")); }, lf_errors::root_order));
    EXPECT_TRUE(raises([] { lf_root(num("8"), num("0")); }, lf_errors::root_order));
    EXPECT_TRUE(raises([] { lf_root(num("0"), num("-3")); }, lf_errors::division_by_zero));
}

}   // namespace
