// Exponents at the ends of the 32-bit range: results that fit are computed,
// results that would leave the range raise 1001 above it and 1002 below it
// instead of wrapping.
#include <climits>

#include "tests/number/number_testing.h"

namespace {

using exponent_range_test = at_15_digits;

TEST_F(exponent_range_test, normalize_at_the_limits) {
    // A limb exponent may sit exactly on either limit. Dropping a trailing zero limb leaves it
    // alone, while skipping a leading one lowers it by one, which is harmless at INT_MAX.
    EXPECT_EQ(layout_of(from_limbs(1, INT_MAX, {7})), (layout{1, INT_MAX, {7}}));
    EXPECT_EQ(layout_of(from_limbs(-1, INT_MIN, {7, 0})), (layout{-1, INT_MIN, {7}}));
    EXPECT_EQ(layout_of(from_limbs(1, INT_MAX, {0, 7})), (layout{1, INT_MAX - 1, {7}}));

    lfloat x;
    // The fourth limb rounds up and the carry runs out of the top, which would need the exponent
    // INT_MAX + 1.
    std::vector<std::int32_t> carry{999999999, 999999999, 999999999, 500000000};
    EXPECT_TRUE(raises([&] { x.lf_normalize(1, INT_MAX, carry.data(), 4); }, expected_overflow));
    // Skipping the leading zero would need the exponent INT_MIN - 1.
    std::vector<std::int32_t> leading_zero{0, 7};
    EXPECT_TRUE(
        raises([&] { x.lf_normalize(1, INT_MIN, leading_zero.data(), 2); }, expected_underflow));
}

TEST_F(exponent_range_test, arithmetic_that_leaves_the_range_raises_overflow_or_underflow) {
    const lfloat huge = from_limbs(1, INT_MAX, {5});
    const lfloat nines = from_limbs(1, INT_MAX, {999999999});
    const lfloat minus_nines = from_limbs(-1, INT_MAX, {999999999});
    const lfloat tiny = from_limbs(1, INT_MIN, {5});
    const lfloat two("2"), limb_unit("0.000000001");

    struct row {
        const char* what;
        lfloat* (*op)(lfloat*, const lfloat*, const lfloat*);
        const lfloat* a;
        const lfloat* b;
        const lf_error& expected;
    };
    // The exponent can leave the range through the limbs alone. 999999999 * 2 = 1999999998 needs a
    // second limb, and with it INT_MAX + 1. The product of tiny and 0.000000001 is 5 one limb
    // lower, at INT_MIN - 1.
    const row rows[] = {
        {"huge * huge", lf_mul, &huge, &huge, expected_overflow},
        {"tiny * tiny", lf_mul, &tiny, &tiny, expected_underflow},
        {"product carries into a new top limb", lf_mul, &nines, &two, expected_overflow},
        {"product loses its top limb", lf_mul, &tiny, &limb_unit, expected_underflow},
        {"huge / tiny", lf_div, &huge, &tiny, expected_overflow},
        {"tiny / huge", lf_div, &tiny, &huge, expected_underflow},
        {"quotient one limb above the range", lf_div, &huge, &limb_unit, expected_overflow},
        {"sum carries out of the top limb", lf_add, &nines, &nines, expected_overflow},
        {"difference carries out of the top limb", lf_sub, &nines, &minus_nines, expected_overflow},
    };
    for (const row& r : rows) {
        lfloat result("3");
        EXPECT_TRUE(raises([&] { r.op(&result, r.a, r.b); }, r.expected)) << r.what;
    }
}

TEST_F(exponent_range_test, results_that_fit_are_computed) {
    const lfloat huge = from_limbs(1, INT_MAX, {5});
    const lfloat tiny = from_limbs(-1, INT_MIN, {5});
    const lfloat two("2"), half("0.5");

    lfloat r;
    lf_add(&r, &huge, &huge);
    EXPECT_EQ(layout_of(r), (layout{1, INT_MAX, {10}}));
    lf_sub(&r, &tiny, &tiny);
    EXPECT_EQ(layout_of(r), zero_layout);
    // The exponents add up to -1, and 5 * 5 = 25 fills only the lower of the two product limbs, so
    // the zero limb above it goes and the exponent becomes -2.
    lf_mul(&r, &huge, &tiny);
    EXPECT_EQ(layout_of(r), (layout{-1, -2, {25}}));
    lf_div(&r, &tiny, &two);
    EXPECT_EQ(layout_of(r), (layout{-2, INT_MIN, {2, 500000000}}));
    lf_div(&r, &huge, &half);
    EXPECT_EQ(layout_of(r), (layout{1, INT_MAX, {10}}));
    // The exponents sum to INT_MAX + 1, yet 5 * 2 = 10 fits one limb and the result is back at
    // INT_MAX. A range check on the bare sum would refuse a product that fits.
    lf_mul(&r, &huge, &two);
    EXPECT_EQ(layout_of(r), (layout{1, INT_MAX, {10}}));

    // Operands at opposite ends: the gap itself exceeds 32 bits.
    lf_add(&r, &huge, &tiny);
    EXPECT_EQ(layout_of(r), layout_of(huge));
    lf_sub(&r, &tiny, &huge);
    // The vanishing first operand leaves the second one negated, not copied.
    EXPECT_EQ(layout_of(r), (layout{-1, INT_MAX, {5}}));
    EXPECT_EQ(lf_compare(&tiny, &huge), -1);
}

TEST_F(exponent_range_test,
       output_whose_digit_position_leaves_the_range_raises_overflow_or_underflow) {
    // The limb exponents here are valid, but printing needs the position of a decimal digit, nine
    // times as large: 300000000 * 9 = 2700000000 exceeds INT_MAX, 2147483647.
    for (const lfloat& x : {from_limbs(1, INT_MAX, {5}), from_limbs(1, 300000000, {5}),
                            // rounding up to the next power of ten takes it above
                            from_limbs(1, 238609295, {999999999, 999999999})}) {
        EXPECT_TRUE(raises([&] { (void)text_of(x); }, expected_overflow)) << x.exp();
        EXPECT_TRUE(raises([&] { (void)x.lf_to_double(); }, expected_overflow)) << x.exp();
    }
    // -238609294 * 9 = -2147483646 would still fit. The limb 1234567 is written 001234567, so its
    // first digit stands three places further down, at -2147483649, one below INT_MIN.
    for (const lfloat& x :
         {from_limbs(-1, INT_MIN, {5}), from_limbs(1, -300000000, {5}),
          // leading zeros in the first limb take the digit below the range
          from_limbs(1, -238609294, {1234567}), from_limbs(-1, -238609294, {999})}) {
        EXPECT_TRUE(raises([&] { (void)text_of(x); }, expected_underflow)) << x.exp();
        // Conversion to double reports the same error as printing instead of returning zero.
        EXPECT_TRUE(raises([&] { (void)x.lf_to_double(); }, expected_underflow)) << x.exp();
    }
}

// Every text the engine prints must read back, also at the ends of the range.
TEST_F(exponent_range_test, printed_texts_read_back_at_the_ends_of_the_range) {
    // One limb further in than the values refused above: -238609293 * 9 = -2147483637, and three
    // places down gives -2147483640, which fits.
    const lfloat values[] = {
        lfloat("1e2147483646"),
        lfloat("-9.99999999999999e2147483646"),
        lfloat("1e-2147483648"),
        from_limbs(1, -238609293, {1234567}),   // two leading zeros in the first limb
        from_limbs(-1, -238609293, {999}),
        from_limbs(1, 238609294, {999999999, 999999999}),   // rounds up to the next power of ten
    };
    for (const lfloat& x : values) {
        // Declared outside the try so that the failure message can show it. Empty quotes there
        // mean that printing raised; a text means that reading it back did.
        std::string text;
        try {
            text = text_of(x);
            // Compares texts, not layouts, because printing rounds to 15 digits and the value read
            // back may differ from x.
            EXPECT_EQ(text_of(lfloat(text.c_str())), text);
        } catch (const lf_exception& e) {
            ADD_FAILURE() << '"' << text << "\" printed from exponent " << x.exp()
                          << " does not print and read back: " << e.code;
        }
    }
}

}   // namespace
