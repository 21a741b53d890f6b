// Multiplication and division by a small integer must give exactly what the
// full operations give with lfloat(m); scaling moves only the exponent.
#include <climits>
#include <string>

#include "number/rounding.h"
#include "tests/number/log_constants_text.h"
#include "tests/number/number_testing.h"

namespace {

using small_operands_test = at_15_digits;

// Each m in these tests is below 10^9 and fills at most one limb, so the conversion is exact at
// any precision.
lfloat integer(std::uint32_t m) {
    return lfloat(std::to_string(m).c_str());
}

// The same rows serve the product and the quotient test.
struct small_row {
    const char* x;
    std::uint32_t m;
};

// Rounding up through nines, a new top limb, signs and the largest m; the
// constants below are longer than 15 digits keep.
const small_row small_rows[] = {
    {"0.333333333333333333333333333", 3},
    {"999999999.999999999999999999", 999999999},
    {"-123456789.123456789123456789", 7},
    {"1", 1},
    {"1e-30", 999999999},
    {"-7.5e100", 2},
    {"2", 3},
    {"1", 999999937},
    {"0", 5},
};

TEST_F(small_operands_test, mul_small_is_the_product_with_lfloat_of_m) {
    for (const small_row& r : small_rows) {
        const lfloat x(r.x);
        // Comparing layouts demands the same limbs, exponent and sign, not merely a close value.
        EXPECT_EQ(layout_of(lf_mul_small(x, r.m)), layout_of(x * integer(r.m)))
            << r.x << " * " << r.m;
    }
    // A zero factor must give the plain zero, with no limbs and exp 0, not an exponent left over
    // from x.
    EXPECT_EQ(layout_of(lf_mul_small(lfloat("5"), 0)), zero_layout);
    EXPECT_EQ(layout_of(lf_mul_small(lf_ln2, 10)), layout_of(lf_ln2 * integer(10)));
}

struct add_multiple_row {
    const char* acc;
    const char* x;
    std::uint32_t m;
};

// Carries into a new top limb, a change of sign, exact cancellation, a
// tie that only one rounding sees, and operands too far apart to meet.
const add_multiple_row add_multiple_rows[] = {
    {"1.5", "0.25", 2},
    {"999999999.999999999999999", "1e-15", 1},
    {"-123456789.123456789123456789", "0.5", 999999999},
    {"1", "-0.000000001", 999999999},
    {"3", "-1", 3},
    {"1", "0.4999999999999995000000001", 1},
    {"-2.5e-7", "1e-9", 7},
    {"1e40", "1", 999999999},
    {"1", "1e40", 2},
    {"0", "-0.333333333333333333333333333", 3},
    {"7", "5", 0},
};

TEST_F(small_operands_test, add_multiple_is_the_exact_sum_rounded_once) {
    for (const add_multiple_row& r : add_multiple_rows) {
        // Both operands are rounded to the working precision here, before it is raised, so the
        // reference and the tested call start from the same limbs.
        const lfloat acc(r.acc), x(r.x);
        lfloat exact;
        {
            // At the working precision the product would be rounded before the addition and the
            // sum again after it. The braces end the raised precision, so lf_rounded and the
            // tested call work at 15 digits.
            lf_raised_precision wide(20);
            exact = acc + x * integer(r.m);
        }
        // lf_add_multiple changes its first argument in place, so it gets a copy.
        lfloat sum = acc;
        lf_add_multiple(sum, x, r.m);
        EXPECT_EQ(layout_of(sum), layout_of(lf_rounded(exact)))
            << r.acc << " + " << r.x << " * " << r.m;
    }
}

TEST_F(small_operands_test, div_small_is_the_quotient_by_lfloat_of_m) {
    for (const small_row& r : small_rows) {
        // A row with m = 0 would suit only the product, as division by it raises; that case has
        // its own check below.
        if (r.m == 0) continue;
        const lfloat x(r.x);
        EXPECT_EQ(layout_of(lf_div_small(x, r.m)), layout_of(x / integer(r.m)))
            << r.x << " / " << r.m;
    }
    EXPECT_EQ(layout_of(lf_div_small(lfloat("1"), 3)),
              (layout{3, 0, {333333333, 333333333, 333333333}}));
    // The next limb would be 666666666, over half, so the last one goes up to 667; for 1/3 it is
    // 333333333 and is dropped.
    EXPECT_EQ(layout_of(lf_div_small(lfloat("2"), 3)),
              (layout{3, 0, {666666666, 666666666, 666666667}}));
    for (std::uint32_t m : {3u, 7u, 999999999u})
        EXPECT_EQ(layout_of(lf_div_small(lf_ln10, m)), layout_of(lf_ln10 / integer(m))) << m;
    EXPECT_TRUE(raises([] { lf_div_small(lfloat("1"), 0); }, expected_division_by_zero));
}

TEST_F(small_operands_test, small_operations_at_2000_digits_match_the_full_ones) {
    lf_set_precision(2000);
    // Built after the precision is set, so that the quotient has limbs all the way to 2000 digits.
    const lfloat x = lf_ln2 / lfloat("7");
    for (std::uint32_t m : {1u, 2u, 9u, 1000u, 123456789u, 999999999u}) {
        EXPECT_EQ(layout_of(lf_mul_small(x, m)), layout_of(x * integer(m))) << m;
        EXPECT_EQ(layout_of(lf_div_small(x, m)), layout_of(x / integer(m))) << m;
    }
}

TEST_F(small_operands_test, scaled_moves_the_exponent_and_checks_its_range) {
    EXPECT_EQ(layout_of(lf_scaled(lfloat("-1.5"), 3)), (layout{-2, 4, {1, 500000000}}));
    EXPECT_EQ(layout_of(lf_scaled(lfloat("1.5"), -3)), (layout{2, -2, {1, 500000000}}));
    // Zero has no exponent to move, so even the largest shift must not raise an error.
    EXPECT_EQ(layout_of(lf_scaled(lfloat("0"), LLONG_MAX)), zero_layout);
    // Both ends of the int range can be reached exactly; from_limbs supplies exponents far beyond
    // those that text can give.
    EXPECT_EQ(layout_of(lf_scaled(from_limbs(1, INT_MAX - 1, {7}), 1)), (layout{1, INT_MAX, {7}}));
    EXPECT_EQ(layout_of(lf_scaled(from_limbs(1, INT_MIN + 1, {7}), -1)), (layout{1, INT_MIN, {7}}));

    const lfloat one("1");   // exponent 1: INT_MAX - 1 and INT_MIN - 1 limbs still fit
    // With exponent 1, INT_MAX goes one too far. LLONG_MAX + 1 does not even fit 64 bits, so the
    // range check must not depend on that sum.
    for (std::int64_t limbs : {std::int64_t{INT_MAX}, std::int64_t{LLONG_MAX}})
        EXPECT_TRUE(raises([&] { lf_scaled(one, limbs); }, expected_overflow)) << limbs;
    // INT_MIN - 2 ends one below the range. LLONG_MIN + 1 would become a harmless-looking 1 if cut
    // to 32 bits before the check.
    for (std::int64_t limbs : {std::int64_t{INT_MIN} - 2, std::int64_t{LLONG_MIN}})
        EXPECT_TRUE(raises([&] { lf_scaled(one, limbs); }, expected_underflow)) << limbs;
}

}   // namespace
