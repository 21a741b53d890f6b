// The elementary built-ins: their edge cases, and the mends of MOD and
// REMAINDER (exact for any finite arguments) and of exponent overflow.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/functions/function_test_support.h"
#include "tests/number/log_constants_text.h"

namespace {

using Elementary = at_default_precision;

TEST_F(Elementary, SignAndMagnitude) {
    EXPECT_EQ(text(lf_abs(num("-2.5"))), "2.5");
    EXPECT_EQ(text(lf_sgn(num("-0.001"))), "-1");
    EXPECT_EQ(text(lf_sgn(num("0"))), "0");
    EXPECT_EQ(text(lf_sgn(num("7e300"))), "1");
    EXPECT_EQ(text(lf_max(num("1"), num("2"))), "2");
    EXPECT_EQ(text(lf_min(num("1"), num("2"))), "1");
}

TEST_F(Elementary, CopiesAreNotRounded) {
    // ABS, MAX and MIN hand back their argument with every limb.
    EXPECT_EQ(lf_abs(lf_ln2).length(), lf_ln2.length());
    EXPECT_EQ(lf_max(lf_ln2, lf_zero).length(), lf_ln2.length());
}

TEST_F(Elementary, IntegerParts) {
    EXPECT_EQ(text(lf_int(num("0.5"))), "0");
    EXPECT_EQ(text(lf_int(num("-0.5"))), "-1");
    EXPECT_EQ(text(lf_int(num("-3"))), "-3");
    EXPECT_EQ(text(lf_int(num("-3.5"))), "-4");
    EXPECT_EQ(text(lf_ip(num("-3.5"))), "-3");
    EXPECT_EQ(text(lf_fp(num("-3.5"))), "-0.5");
    EXPECT_EQ(text(lf_ceil(num("3.2"))), "4");
    EXPECT_EQ(text(lf_ceil(num("-3.5"))), "-3");

    lfloat big = lf_int(num("1e18"));
    EXPECT_EQ(big.length(), 1);
    EXPECT_EQ(big.exp(), 3);
    EXPECT_EQ(big.limbs()[0], 1);
    EXPECT_EQ(lf_ip(num("1e18")).exp(), 3);

    lfloat billion = lf_int(num("1000000000.5"));
    EXPECT_EQ(billion.length(), 1);
    EXPECT_EQ(billion.exp(), 2);
    EXPECT_EQ(billion.limbs()[0], 1);
    lfloat literal("1000000000");
    EXPECT_EQ(lf_compare(&billion, &literal), 0);
}

TEST_F(Elementary, ModAndRemainder) {
    EXPECT_EQ(text(lf_mod(num("7"), num("3"))), "1");
    EXPECT_EQ(text(lf_mod(num("-7"), num("3"))), "2");
    EXPECT_EQ(text(lf_mod(num("7"), num("-3"))), "-2");
    EXPECT_EQ(text(lf_mod(num("6"), num("3"))), "0");
    EXPECT_EQ(text(lf_remainder(num("-7"), num("3"))), "-1");
    EXPECT_EQ(text(lf_remainder(num("7"), num("-3"))), "1");

    lf_error raised{};
    EXPECT_EQ(error_of([] { lf_mod(num("5"), num("0")); }, &raised), 3006);
    EXPECT_EQ(raised, lf_errors::mod_by_zero);
    EXPECT_EQ(error_of([] { lf_remainder(num("5"), num("0")); }, &raised), 3006);
    EXPECT_EQ(raised, lf_errors::remainder_by_zero);
}

// x / y rounded to the working precision loses the low digits of the
// quotient; the remainder must not.
TEST_F(Elementary, ModIsExactWhateverTheQuotient) {
    EXPECT_EQ(text(lf_mod(num("1e30"), num("3"))), "1");   // not 1'000'000'000
    EXPECT_EQ(text(lf_mod(num("-1e30"), num("3"))), "2");
    EXPECT_EQ(text(lf_remainder(num("1e30"), num("-7"))), "1");
    EXPECT_EQ(text(lf_remainder(num("-1e30"), num("7"))), "-1");
    EXPECT_EQ(text(lf_mod(num("1e100"), num("7"))), "4");
    // 10^300 mod 1.2345678 = (10^307 mod 12345678) / 10^7 (exact rationals).
    EXPECT_EQ(text(lf_mod(num("1e300"), num("1.2345678"))), "0.3363904");
    EXPECT_EQ(text(lf_mod(num("-1e300"), num("1.2345678"))), "0.8981774");
    // A divisor far above the dividend leaves it, or |y| - |x|, rounded once.
    EXPECT_EQ(text(lf_mod(num("-3.14159"), num("1e50"))), "1.0e50");
    EXPECT_EQ(text(lf_mod(num("3.14159"), num("1e50"))), "3.14159");
    // Rounded once as shown: -6273.18849999999999999186 at 7 digits, where
    // rounding to the limbs first gave ...1885 and the text ...189.
    lf_set_precision(7);
    EXPECT_EQ(text(lf_mod(num("8.14e-18"), num("-6.2731885e3"))), "-6'273.188");
    lf_set_precision(15);
}

TEST_F(Elementary, ModOfAHugeExponentGapEndsExactly) {
    lf_set_precision(2000);
    EXPECT_EQ(text(lf_mod(num("1e2000000000"), num("7"))), "2");   // 10^(6k+2) mod 7
    EXPECT_EQ(text(lf_remainder(num("-1e-2000000000"), num("3e-2000000005"))), "-1.0e-2000000005");
    lfloat y = lf_sqr(lf_two);   // a divisor of 224 limbs
    lfloat r = lf_mod(num("9.87654321e1999999999"), y);
    EXPECT_FALSE(r.is_zero());
    EXPECT_LT(lf_compare(&r, &y), 0);
}

// A tiny dividend against a divisor of the other sign leaves |y| - |x|: only
// its rounding matters, not millions of zero limbs between the two.
TEST_F(Elementary, ModOfATinyDividendAgainstTheOtherSign) {
    EXPECT_EQ(text(lf_mod(num("-1e-2000000000"), num("3"))), "3");
    EXPECT_EQ(text(lf_mod(num("1e-2000000000"), num("-3"))), "-3");
    lf_set_precision(45);
    EXPECT_EQ(text(lf_mod(num("-1e-40"), num("3"))), "2.9999999999999999999999999999999999999999");
    EXPECT_EQ(text(lf_mod(num("-1e-60"), num("3"))), "3");
}

TEST_F(Elementary, RoundAndTruncate) {
    EXPECT_EQ(text(lf_round(num("2.5"), num("0"))), "3");
    EXPECT_EQ(text(lf_round(num("-2.5"), num("0"))), "-2");
    EXPECT_EQ(text(lf_round(num("1234.5678"), num("2"))), "1'234.57");
    EXPECT_EQ(text(lf_round(num("1234.5678"), num("-2"))), "1'200");
    EXPECT_EQ(text(lf_round(num("1.23456"), num("1.5"))), "1.23");
    EXPECT_EQ(text(lf_truncate(num("-1.239"), num("2"))), "-1.23");
    EXPECT_EQ(text(lf_truncate(num("1.999"), num("0"))), "1");
}

// x * d fills more limbs than the precision holds: digits past the place must
// not carry into it.
TEST_F(Elementary, RoundAndTruncateIgnoreDigitsPastThePlace) {
    lf_set_precision(30);
    EXPECT_EQ(text(lf_round(num("123456789.049999999999999999999999999999999999"), num("1"))),
              "123'456'789");
    EXPECT_EQ(text(lf_truncate(num("123456789.099999999999999999999999999999999999"), num("1"))),
              "123'456'789");
    EXPECT_EQ(
        text(lf_truncate(num("0.999999999999999999999999999999999999999999279421079"), num("11"))),
        "0.99999999999");
    EXPECT_EQ(text(lf_round(num("-123456789.050000000000000000000000000000000001"), num("1"))),
              "-123'456'789.1");
}

TEST_F(Elementary, Eps) {
    EXPECT_EQ(text(lf_eps(num("1"))), "1.0e-18");
    EXPECT_EQ(text(lf_eps(num("-5"))), "1.0e-18");
    EXPECT_EQ(text(lf_eps(num("999999999"))), "1.0e-18");
    EXPECT_EQ(text(lf_eps(num("2000000000"))), "1.0e-9");
    EXPECT_EQ(text(lf_eps(num("0.5"))), "1.0e-27");
    lf_error raised{};
    EXPECT_EQ(error_of([] { lf_eps(num("0")); }, &raised), 10);
    EXPECT_EQ(raised, lf_errors::eps_of_zero);
    lf_set_precision(6);
    EXPECT_EQ(text(lf_eps(num("1"))), "1.0e-9");
}

TEST_F(Elementary, MaxnumDateTime) {
    EXPECT_EQ(text(lf_maxnum()), "1.79769313486232e308");
    lf_set_precision(9);
    EXPECT_EQ(text(lf_maxnum()), "1.79769313e308");
    lfloat held = lf_maxnum();
    EXPECT_EQ(held.length(), 3);
    lf_set_precision(6);
    held = lf_maxnum();
    EXPECT_EQ(held.length(), 2);   // 179, 769313486: 1.79769313486e308
    EXPECT_EQ(held.limbs()[1], 769313486);
    EXPECT_EQ(text(held), "1.79769e308");
    EXPECT_EQ(text(lf_date()), "-1");
    EXPECT_EQ(text(lf_time()), "-1");
}

TEST_F(Elementary, RndStartsWithTheFixedSequence) {
    rnd_generator generator;
    const rnd_in_use lent(generator);
    EXPECT_EQ(text(lf_rnd()), "0.001251220703125");
    lf_set_precision(2000);
    EXPECT_EQ(text(lf_rnd()), "0.563568115234375");
    lf_set_precision(6);
    lf_set_precision(15);
    EXPECT_EQ(text(lf_rnd()), "0.19329833984375");
}

TEST_F(Elementary, IntegerPower) {
    EXPECT_EQ(text(lf_ipow(num("2"), num("-3"))), "0.125");
    EXPECT_EQ(text(lf_ipow(num("10"), num("0"))), "1");
    EXPECT_EQ(text(lf_ipow(num("0"), num("0"))), "1");
    EXPECT_EQ(text(lf_ipow(num("0"), num("5"))), "0");
    EXPECT_EQ(text(lf_ipow(num("-2"), num("3"))), "-8");
    EXPECT_EQ(text(lf_ipow(num("2"), num("100"))), "1.26765060022823e30");
    lf_set_precision(30);
    EXPECT_EQ(text(lf_ipow(num("-1"), num("1000000000000000000000000000001"))), "-1");
    EXPECT_EQ(text(lf_ipow(num("1"), num("1e2000"))), "1");
}

// Squares that reach 0 or 1 end the powering at once, instead of walking the
// millions of bits of a huge exponent.
TEST_F(Elementary, IntegerPowersOfZeroAndOneEndAtOnce) {
    EXPECT_EQ(text(lf_ipow(num("0"), num("2.1e21474837"))), "0");
    EXPECT_EQ(text(lf_ipow(num("-1"), num("1e2000000"))), "1");
    EXPECT_EQ(text(lf_ipow(num("1"), num("-3e999999999"))), "1");
    EXPECT_EQ(error_of([] { lf_ipow(num("0"), num("-2e30000000")); }), 3001);
}

// Exponents are 32-bit limb counts; leaving that range is an overflow
// above it and an underflow below it.
TEST_F(Elementary, ExponentOverflowIsError1001AndUnderflow1002) {
    lf_error raised{};
    EXPECT_EQ(error_of([] { lf_round(num("1.5"), num("1e30")); }, &raised), 1001);
    EXPECT_EQ(raised, lf_errors::overflow);
    EXPECT_EQ(error_of([] { lf_round(num("1.5"), num("-1e30")); }), 1001);
    EXPECT_EQ(error_of([] { lf_truncate(num("1.5"), num("1e30")); }), 1001);
    EXPECT_EQ(error_of([] { lf_ipow(num("10"), num("1e12")); }), 1001);
    // A negative power leaves the range on the other side of its base's.
    EXPECT_EQ(error_of([] { lf_power(num("7"), num("-12345612345699")); }), 1002);
    EXPECT_EQ(error_of([] { lf_power(num("-7"), num("-12345612345699")); }), 1002);
    EXPECT_EQ(error_of([] { lf_power(num("0.5"), num("-12345612345699")); }), 1001);
    // EPS of a value whose exponent is near the bottom of the range.
    const std::int32_t one = 1;
    const lfloat tiny = lf_from_limbs(1, INT_MIN + 1, &one, 1);
    EXPECT_EQ(error_of([&] { lf_eps(tiny); }, &raised), 1002);
    EXPECT_EQ(raised, lf_errors::underflow);
    // The last squaring of the powering is skipped: 2^(2^35) is in range.
    lf_set_precision(6);
    EXPECT_EQ(error_of([] { lf_ipow(num("2"), num("34359738368")); }), 0);
}

}   // namespace
