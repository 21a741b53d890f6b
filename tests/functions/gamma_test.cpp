/*
 * Compares printed gamma and factorial values with known decimals at 15 and 30 digits, then checks
 * which error an argument at a pole or out of range raises. Each test sets its precision with an
 * at_precision object, whose destructor restores the default for the next test.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/functions/function_test_support.h"

namespace {

TEST(Gamma, PrintsKnownValuesAt15Digits) {
    at_precision p(15);
    const struct {
        lfloat (*fn)(const lfloat&);
        const char* argument;
        const char* shown;
    } cases[] = {
        {lf_gamma, "0.5", "1.77245385090552"},     // sqrt(pi)
        {lf_gamma, "-0.5", "-3.54490770181103"},   // through the reflection
        {lf_gamma, "1e-20", "1.0e20"},             // 1 / x - gamma
        {lf_gamma, "-170.5", "-3.31273952153861e-308"},
        {lf_gamma, "171.6", "1.5858969096673e308"},              // past the double range's edge
        {lf_gamma, "1.4616321449683623", "0.885603194410889"},   // near the minimum
        {lf_gamma, "5", "24"},
        {lf_fact, "0", "1"},
        {lf_fact, "20", "2.43290200817664e18"},
        {lf_fact, "0.5", "0.886226925452758"},
        {lf_fact, "-0.5", "1.77245385090552"},
        {lf_fact, "-1.5", "-3.54490770181103"},
        {lf_fact, "-0.999999999999", "999'999'999'999.423"},   // x + 1 held exactly
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.fn(num(c.argument))), c.shown) << c.argument;
}

// n! is the exact product where the working precision shows every digit.
TEST(Gamma, FactorialsAreExactWhereTheyFit) {
    at_precision p(30);
    // 25! is 15511210043330985984 followed by six zeros, so those 20 digits fit within the 30 and
    // a wrong one would show. gamma(26) is the same product.
    EXPECT_EQ(text(lf_fact(num("25"))), "1.5511210043330985984e25");
    EXPECT_EQ(text(lf_gamma(num("26"))), "1.5511210043330985984e25");
}

TEST(Gamma, PolesAndRange) {
    at_precision p(15);
    EXPECT_TRUE(raises([] { lf_gamma(num("0")); }, lf_errors::gamma_pole));
    EXPECT_TRUE(raises([] { lf_gamma(num("-3")); }, lf_errors::gamma_pole));
    EXPECT_TRUE(raises([] { lf_fact(num("-1")); }, lf_errors::fact_pole));
    EXPECT_TRUE(raises([] { lf_fact(num("1e9")); }, lf_errors::overflow));
    EXPECT_TRUE(raises([] { lf_gamma(num("1e300")); }, lf_errors::overflow));
    // The argument is -999999999.5, half way between two poles, where the magnitude is near
    // 10^-8.6e9, far below the smallest exponent an int can hold.
    EXPECT_TRUE(raises([] { lf_gamma(num("-1e9") + num("0.5")); }, lf_errors::underflow));
}

}   // namespace
