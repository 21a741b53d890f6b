// The guard-then-round recipe: the doubt check, the retry with more guard
// limbs, and the one case where two roundings would print wrongly.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "functions/working_precision.h"
#include "tests/functions/function_test_support.h"

namespace {

using WorkingPrecision = at_default_precision;

// An lfloat read from text at a raised precision, so that every digit stays.
lfloat exactly(const char* digits) {
    guard_precision raised(20);
    return lfloat(digits);
}

TEST_F(WorkingPrecision, LeadingExponentAtTheLeastLimbExponent) {
    std::int32_t one = 1;
    lfloat x;
    x.lf_normalize(1, INT32_MIN, &one, 1);
    EXPECT_EQ(lf_leading_exponent(x), 9LL * (static_cast<long long>(INT32_MIN) - 1));
}

// A "function" whose value sits just above the boundary between two printed
// texts (...5 at 6 digits) by less than the guard limbs' error: the recipe
// must raise the guard until the value is told apart from the boundary.
TEST_F(WorkingPrecision, DoubtRaisesTheGuardUntilTheRoundingIsCertain) {
    lf_set_precision(6);
    const lfloat truth = exactly("1.234565000000000000000000000000000000000000000000001");
    int calls = 0;
    int widest = 0;
    const lfloat r = correctly_rounded([&] {
        ++calls;
        widest = lf_prec_limbs;
        return lf_rounded(truth);   // to the raised precision
    });
    EXPECT_EQ(text(r), "1.23457");
    EXPECT_GT(calls, 1);
    EXPECT_GE(widest, 6);
}

// 0.49999...97 rounded to 6 digits is 0.5 only if rounded twice: held to
// lf_prec_limbs it would round up to ...5000 and print one unit high.
TEST_F(WorkingPrecision, TwoRoundingsDoNotPrintWrongly) {
    lf_set_precision(8);   // two limbs of nine digits
    const lfloat truth = exactly("1.2345678499999999999999999999999999993");
    const lfloat r = correctly_rounded([&] { return lf_rounded(truth); });
    EXPECT_EQ(text(r), "1.2345678");
}

// The value a text shows: rounded half up on the first dropped digit, with
// the carry into a new leading digit.
TEST_F(WorkingPrecision, ShownValueIsTheRoundedText) {
    struct shown_case {
        const char* value;
        const char* shown;
    };
    const shown_case cases[] = {
        {"1.2345649999999", "1.23456"},
        {"1.23456500000001", "1.23457"},
        {"9.9999951", "10"},
        {"-0.000123456789", "-0.000123457"},
        {"123456789123.5", "123457000000"},
        {"7", "7"},
    };
    lf_set_precision(6);
    for (const shown_case& c : cases) {
        const lfloat shown = lf_shown_value(exactly(c.value));
        const lfloat expected(c.shown);
        EXPECT_EQ(lf_compare(&shown, &expected), 0) << c.value << " shows " << text(shown);
    }
}

TEST_F(WorkingPrecision, ExactValuesAtABoundaryEnd) {
    lf_set_precision(6);
    const lfloat r = correctly_rounded([] { return lfloat("1.000005"); });
    EXPECT_EQ(text(r), "1.00001");
}

}   // namespace
