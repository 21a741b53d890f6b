// Exact text: every limb written and read back, whatever the precision.
#include <cstdint>
#include <limits>
#include <string>

#include "tests/number/number_testing.h"

namespace {

using exact_text_test = at_15_digits;

TEST_F(exact_text_test, writes_every_limb_and_reads_it_back_unrounded) {
    // The exponent in the text counts decimal digits, nine for a limb, so 2147483647 is written as
    // 19327352823. That no longer fits 32 bits, and writer and reader both need a wider type for
    // it.
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
    struct row {
        lfloat value;
        const char* text;   // null: not spelled out here
    };
    // These two quotients are computed at 2000 digits and then handled at 15, so a writer or
    // reader that rounds to the current precision would lose limbs here.
    lf_set_precision(2000);
    const lfloat third = lfloat("1") / lfloat("3");
    const lfloat root = lfloat("-2") / lfloat("7") * lfloat("1e-300");
    lf_set_precision(15);
    // Limbs are written with their leading zeros, nine digits apiece: the value 1 is the limb 1
    // with exponent 1, hence 0.000000001e9.
    const row rows[] = {
        {lfloat(), "0"},
        {lfloat("1"), "0.000000001e9"},
        {lfloat("-0.5"), "-0.500000000e0"},
        {lfloat("1234567890.25"), "0.000000001234567890250000000e18"},
        {from_limbs(1, top, {7}), "0.000000007e19327352823"},
        {from_limbs(-1, bottom, {999999999, 1}), "-0.999999999000000001e-19327352832"},
        {third, nullptr},
        {root, nullptr},
    };
    for (const row& r : rows) {
        const std::string text = lf_to_exact_text(r.value);
        if (r.text) {
            EXPECT_EQ(text, r.text);
        }
        lfloat back("42");   // replaced entirely, its own limbs dropped
        // Stops the test on a refusal, since back would still hold 42 and the comparison of
        // layouts would tell nothing more.
        ASSERT_TRUE(lf_from_exact_text(back, text)) << text;
        EXPECT_EQ(layout_of(back), layout_of(r.value)) << text;
    }
    // 2000 / 9 + 2 = 224 limbs: the long value really was long, and the loop above did not pass on
    // a short one.
    EXPECT_EQ(third.length(), 2000 / 9 + 2);
}

TEST_F(exact_text_test, refuses_anything_else_and_leaves_the_value_alone) {
    // A value has exactly one accepted spelling. The digits come in whole groups of nine, the
    // first and last group are not zero, and the exponent is a multiple of nine without plus sign,
    // leading zero or negative zero. 19327352832 is 9 * 2147483648, one limb above the range, and
    // -19327352841 is one limb below it.
    for (const char* text : {"",
                             "-",
                             "-0",
                             "0.0",
                             "1",
                             "0.",
                             "0.e0",
                             "0.5e0",
                             "0.12345678e0",
                             "0.1234567890e0",
                             "0.000000000e0",
                             "0.000000000100000000e0",
                             "0.100000000000000000e0",
                             "0.100000000e1",
                             "0.100000000e+9",
                             "0.100000000e09",
                             "0.100000000e-0",
                             "0.100000000e",
                             "0.100000000",
                             "0.10000000ae0",
                             "0.100000000e9 ",
                             " 0.100000000e9",
                             "--0.100000000e9",
                             "+0.100000000e9",
                             "1.100000000e0",
                             "0.100000000e19327352832",
                             "0.100000000e-19327352841",
                             "0.100000000e99999999999999999999",
                             "0.1'00000000e0"}) {
        // Starts from a value that is not zero, so that a reader which clears its target before
        // refusing the text is noticed.
        lfloat x("2.5");
        EXPECT_FALSE(lf_from_exact_text(x, text)) << '"' << text << '"';
        EXPECT_EQ(layout_of(x), layout_of(lfloat("2.5"))) << text;
    }
}

}   // namespace
