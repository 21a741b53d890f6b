// Reading number text, writing display text, and the conversions to and
// from double.
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "tests/number/log_constants_text.h"
#include "tests/number/number_testing.h"

namespace {

using number_text_test = at_15_digits;

// The program's own literals must be numbers: a typo would read as zero.
TEST_F(number_text_test, a_malformed_literal_is_reported_and_reads_as_zero) {
    // Digits may be absent on one side of the point, either separator may group them, and the size
    // of the exponent plays no part in the check.
    for (const char* text : {"0", "-0.5", "+1'234.5", "1,000", ".5", "5.", "1e5", "2.5E-7",
                             "1'234'567.891", "-3.33e-100000"})
        EXPECT_TRUE(lf_is_number_text(text)) << text;
    // These fail as a whole: a lone sign or point, an exponent mark with no digits after it, a
    // space at either end, and a letter or second sign among the digits. The reader is more
    // lenient with some of them, such as "1e".
    for (const char* text : {"", "-", ".", "e5", "12x", "1.5 ", " 1", "--5", "1e", "1e+", "1.2.3",
                             "0x1F", "inf", "nan"})
        EXPECT_FALSE(lf_is_number_text(text)) << text;

    // The handler below is a lambda without captures, so it can reach this string only because it
    // is static.
    static std::string reported;
    const lf_malformed_literal_handler strict =
        lf_set_malformed_literal_handler([](const char* text) { reported = text; });
    const lfloat typo("3.14l59");
    // Built while the recording handler is still in place: a report for this one would overwrite
    // the text kept from the typo, and the first check would fail.
    const lfloat fine("3.14159");
    // The earlier handler goes back before the checks, so no later literal ends up in the lambda.
    lf_set_malformed_literal_handler(strict);
    EXPECT_EQ(reported, "3.14l59");
    EXPECT_TRUE(typo.is_zero());
    EXPECT_EQ(text_of(fine), "3.14159");
}

// A limb holds nine decimal digits and exp counts the limbs before the point. So -3.25e-7 is
// 0.000000325, one limb 325 at exp 0, and 1e+20 is 100 followed by two zero limbs, which are
// dropped and leave exp 3.
TEST_F(number_text_test, reading) {
    struct row {
        const char* text;
        layout expected;
    };
    // The last rows sit at the ends of the exponent range. 2147483646 is 9 * 238609294, so that
    // power of ten is a limb 1 with 238609294 zero limbs after it, exp 238609295. 1e-2147483648
    // has two places more than 238609294 whole limbs, so its limb is 010000000.
    const row rows[] = {
        {"0", zero_layout},
        {"-0", zero_layout},
        {"000", zero_layout},
        {"0.000", zero_layout},
        {".", zero_layout},
        {"", zero_layout},
        {"-", zero_layout},
        {"1e5", {1, 1, {100000}}},
        {"1E5", {1, 1, {100000}}},
        {"1,234", {1, 1, {1234}}},
        {"1'234", {1, 1, {1234}}},
        {"0'001'234", {1, 1, {1234}}},
        {".5", {1, 0, {500000000}}},
        {"00.05", {1, 0, {50000000}}},
        {"-.5", {-1, 0, {500000000}}},
        {"+2.5", {2, 1, {2, 500000000}}},
        {"-3.25e-7", {-1, 0, {325}}},
        {"1e+20", {1, 3, {100}}},
        {"0.001234", {1, 0, {1234000}}},
        {"123456789.123456789", {2, 1, {123456789, 123456789}}},
        {"1234567890", {2, 2, {1, 234567890}}},
        {"1,234.5e1", {1, 1, {12345}}},     // separators in the integer part are not counted
        {"2.5e", {2, 1, {2, 500000000}}},   // an exponent without digits is 0
        {"1.2,5e3",
         {2, 1, {1, 250000000}}},   // after a separator in the fraction the exponent is ignored
        {"12x", zero_layout},
        {"1.5 ", zero_layout},
        {"--5", zero_layout},
        {"abc", zero_layout},
        {"1e2147483646", {1, 238609295, {1}}},
        {"1e-2147483648", {1, -238609294, {10000000}}},
        {"0.1e-2147483647", {1, -238609294, {10000000}}},
    };
    for (const row& r : rows) {
        lfloat x("-987.654");   // reading starts from zero whatever x held
        // The return value is the target itself, not a copy.
        EXPECT_EQ(lf_from_text(&x, r.text), &x);
        EXPECT_EQ(layout_of(x), r.expected) << '"' << r.text << '"';
    }
    lfloat x("5");
    // A null pointer reads as zero like an empty text, and the 5 must be gone afterwards.
    lf_from_text(&x, nullptr);
    EXPECT_EQ(layout_of(x), zero_layout);
}

TEST_F(number_text_test, reading_rounds_once_to_the_working_precision) {
    // Forty digits keep three limbs, rounded on the fourth.
    EXPECT_EQ(layout_of(lfloat("1234567890123456789012345678901234567890")),
              (layout{3, 5, {1234, 567890123, 456789012}}));
    // Here the fourth limb is 765432109, more than half the base, so the third goes up from
    // 654321098; above it was 345678901 and was dropped.
    EXPECT_EQ(layout_of(lfloat("9876543210987654321098765432109876543210")),
              (layout{3, 5, {9876, 543210987, 654321099}}));
    // The fourth limb is exactly half and rounds up. The carry runs through all three limbs of
    // nines and leaves a single 1 with exp raised to 1.
    EXPECT_EQ(layout_of(lfloat("0.999999999999999999999999999500000000")), (layout{1, 1, {1}}));
    // The fourth limb, 499999999, is just below half. Rounding its own tail first would make it a
    // half and carry into the nines, which is why only one rounding may take place.
    EXPECT_EQ(layout_of(lfloat("-0.000000001999999999999999999499999999")),
              (layout{-3, 0, {1, 999999999, 999999999}}));

    // Six digits keep two limbs, since the first may hold a single digit. The third limb decides:
    // 123456780 is dropped, 500000000 rounds 234567890 up.
    lf_set_precision(6);
    EXPECT_EQ(layout_of(lfloat("1.23456789012345678")), (layout{2, 1, {1, 234567890}}));
    EXPECT_EQ(layout_of(lfloat("1.2345678905")), (layout{2, 1, {1, 234567891}}));
}

TEST_F(number_text_test, exponents_out_of_range_raise_overflow) {
    // The limit applies to the exponent together with the digits before the point, so 2147483647
    // fits an int and still overflows. 4294967296 is 2^32, which would turn into 0 if it were cut
    // to 32 bits.
    const char* const texts[] = {
        "1e2147483648",    // the exponent itself
        "1e2147483647",    // one digit before the point
        "12e2147483647",   // two digits before the point
        "1e99999999999999999999", "-5e+4294967296",
    };
    for (const char* text : texts) {
        // A nonzero start shows that the target is left as zero when the error is raised, not with
        // its old value or half a result.
        lfloat x("42");
        EXPECT_TRUE(raises([&] { lf_from_text(&x, text); }, expected_overflow)) << text;
        EXPECT_EQ(layout_of(x), zero_layout) << text;
    }
    for (const char* text : {"1e-2147483649", "1e-99999999999999999999",
                             "0.01e-2147483648"}) {   // the zero after the point moves it below
        lfloat x("42");
        EXPECT_TRUE(raises([&] { lf_from_text(&x, text); }, expected_underflow)) << text;
        EXPECT_EQ(layout_of(x), zero_layout) << text;
    }
}

TEST_F(number_text_test, writing) {
    struct row {
        int digits;
        const char* value;
        const char* text;
    };
    // The form is chosen after rounding: up to 14 integer digits are written out in groups, at 6
    // digits as well as at 15, and anything larger gets an exponent. 999999999999999.5 rounds to
    // 1e15 and so moves to the exponent form. On the small side 0.0001234 is still written out and
    // 0.00001234 is not. A mantissa of one digit is given ".0".
    const row rows[] = {
        {15, "0", "0"},
        {15, "12", "12"},
        {15, "123", "123"},
        {15, "1000", "1'000"},
        {15, "1234567.891", "1'234'567.891"},
        {15, "123456.5", "123'456.5"},
        {15, "-0.5", "-0.5"},
        {15, "0.001", "0.001"},
        {15, "0.0001", "0.0001"},
        {15, "0.0001234", "0.0001234"},
        {15, "0.00001234", "1.234e-5"},
        {15, "1e13", "10'000'000'000'000"},
        {15, "1e14", "1.0e14"},
        {15, "1.5e20", "1.5e20"},
        {15, "-2.5e-7", "-2.5e-7"},
        {15, "99999999999999.5", "99'999'999'999'999.5"},
        {15, "999999999999999.5", "1.0e15"},
        {15, "0.999999999999999999999999999", "1"},
        {15, "0.333333333333333333333333333", "0.333333333333333"},
        {15, "0.666666666666666666666666667", "0.666666666666667"},
        {15, "-0.0009999999999999999", "-0.001"},
        {15, "123456789012345678", "1.23456789012346e17"},
        {15, "-1.23456789012345e-2147483648", "-1.23456789012345e-2147483648"},
        {15, "1e2147483646", "1.0e2147483646"},
        {6, "123456789", "123'457'000"},
        {6, "9999995", "10'000'000"},
        {6, "1234565", "1'234'570"},
        {6, "0.1234565", "0.123457"},
        {6, "-999999.5", "-1'000'000"},
        {6, "99999999999999.5", "1.0e14"},
    };
    for (const row& r : rows) {
        // Set before the value is built, because reading the text already rounds to the current
        // precision.
        lf_set_precision(r.digits);
        EXPECT_EQ(text_of(lfloat(r.value)), r.text) << r.value << " at " << r.digits << " digits";
    }
}

TEST_F(number_text_test, the_longest_text_fits_the_promised_buffer) {
    // Sign, every digit, a point and an eleven-character exponent.
    for (int digits : {6, 15, 2000}) {
        lf_set_precision(digits);
        std::string text = "-9.";
        // The digits run from 1 to 9 and are never 0, so there is no trailing zero for the display
        // to drop and every place is used.
        for (int i = 1; i < digits; ++i) text += static_cast<char>('1' + i % 9);
        text += "e-2147483648";
        // Three characters for "-9.", digits - 1 more digits and twelve for the exponent with its
        // e make digits + 14. The terminating null brings that to the digits + 15 that text_of
        // allocates.
        EXPECT_EQ(text.size(), static_cast<std::size_t>(digits) + 14);
        EXPECT_EQ(text_of(lfloat(text.c_str())), text) << digits << " digits";
    }
}

TEST_F(number_text_test, to_text_writes_into_the_callers_buffer) {
    // At 15 digits the longest text needs 30 bytes.
    char out[40];
    const lfloat x("-1234.5");
    EXPECT_EQ(x.lf_to_text(out), out);
    EXPECT_STREQ(out, "-1'234.5");
    EXPECT_EQ(x.to_string(), "-1'234.5");
}

TEST_F(number_text_test, from_double_goes_through_fifteen_significant_digits) {
    struct row {
        double value;
        layout expected;
    };
    // A third becomes 0.333333333333333, so the second limb ends in three zeros instead of the
    // further digits of the binary value. Infinities and NaN have no digits to take and give zero
    // without an error.
    const row rows[] = {
        {1234.5, {2, 1, {1234, 500000000}}},
        {0.1, {1, 0, {100000000}}},
        {1.0 / 3.0, {2, 0, {333333333, 333333000}}},
        {-2.5e-7, {-1, 0, {250}}},
        {1e20, {1, 3, {100}}},
        {0.0, zero_layout},
        {-0.0, zero_layout},
        {std::numeric_limits<double>::infinity(), zero_layout},
        {-std::numeric_limits<double>::infinity(), zero_layout},
        {std::numeric_limits<double>::quiet_NaN(), zero_layout},
    };
    for (const row& r : rows) EXPECT_EQ(layout_of(lfloat(r.value)), r.expected) << r.value;

    // More working precision must not bring out more digits of the double: the fifteen are fixed
    // during the conversion.
    for (int digits : {15, 40}) {
        lf_set_precision(digits);
        EXPECT_EQ(text_of(lfloat(DBL_MAX)), "1.79769313486232e308") << digits << " digits";
    }
}

TEST_F(number_text_test, to_double_reads_the_display_text) {
    struct row {
        int digits;
        const char* value;
        double expected;
    };
    // Only the digits on display survive, so at 6 digits 123456789 comes back as 123457000. The
    // comparison can be exact because both sides are the double nearest to the same decimal text.
    const row rows[] = {
        {15, "1234.5", 1234.5},
        {15, "1e14", 1e14},
        {15, "0", 0.0},
        {15, "-1234567.891", -1234567.891},   // grouped digits on both sides of "'"
        {15, "1.5e20", 1.5e20},
        {15, "2.5e-7", 2.5e-7},
        {15, "0.333333333333333333333333333", 0.333333333333333},
        {6, "0.333333333333333333", 0.333333},
        {6, "123456789", 123457000.0},
    };
    for (const row& r : rows) {
        lf_set_precision(r.digits);
        EXPECT_EQ(lfloat(r.value).lf_to_double(), r.expected) << r.value << " at " << r.digits;
    }
}

}   // namespace
