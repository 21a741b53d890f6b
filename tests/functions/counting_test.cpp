/*
 * Checks gcd, lcm, combinations and permutations of lfloats by their printed text at 15 digits,
 * then the errors raised for arguments they refuse. A result longer than 15 digits is thus checked
 * only as far as it is shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/functions/function_test_support.h"

namespace {

TEST(Counting, PrintsExactValues) {
    at_precision p(15);
    const struct {
        lfloat (*fn)(const lfloat&, const lfloat&);
        const char *a, *b, *shown;
    } cases[] = {
        {lf_gcd, "12", "18", "6"},
        {lf_gcd, "-12", "18", "6"},
        {lf_gcd, "0", "-7", "7"},
        {lf_gcd, "0", "0", "0"},
        {lf_gcd, "1e400", "1024", "1'024"},   // 10^400 mod 1024 without 400 digits
        {lf_gcd, "2e30", "6e25", "2.0e25"},   // the common power of the base set aside
        {lf_lcm, "4", "6", "12"},
        {lf_lcm, "-4", "6", "12"},
        {lf_lcm, "0", "6", "0"},
        {lf_lcm, "1099511627776", "1e12", "2.68435456e20"},   // 2^40 and 10^12
        {lf_comb, "52", "5", "2'598'960"},
        {lf_comb, "5", "7", "0"},
        {lf_comb, "7", "0", "1"},
        {lf_comb, "1e30", "3", "1.66666666666667e89"},
        {lf_comb, "1000000", "500000", "7.89957877227697e301026"},   // through ln Gamma
        {lf_perm, "10", "3", "720"},
        {lf_perm, "1e300", "2", "1.0e600"},   // 10^600 - 10^300, rounded once
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.fn(num(c.a), num(c.b))), c.shown) << c.a << ", " << c.b;
}

TEST(Counting, IntegersOnly) {
    at_precision p(15);
    EXPECT_TRUE(raises([] { lf_gcd(num("1.5"), num("3")); }, lf_errors::gcd_domain));
    EXPECT_TRUE(raises([] { lf_lcm(num("4"), num("0.25")); }, lf_errors::lcm_domain));
    // Whole but negative: refused here, while gcd and lcm accept negative integers.
    EXPECT_TRUE(raises([] { lf_comb(num("-1"), num("1")); }, lf_errors::comb_domain));
    EXPECT_TRUE(raises([] { lf_perm(num("5"), num("2.5")); }, lf_errors::perm_domain));
    // Valid integers, but the result is near 2^(10^15), some 3 * 10^14 digits long.
    EXPECT_TRUE(raises([] { lf_comb(num("1e15"), num("5e14")); }, lf_errors::overflow));
}

}   // namespace
