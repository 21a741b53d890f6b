// The guard-then-round recipe: the doubt check, the retry with more guard
// limbs, and the one case where two roundings would print wrongly.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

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

// Printing and lf_shown_value round alike: the text of a value is the text
// of its shown value, for values whose dropped digits sit at the boundaries
// (4s, 5s, 9s, 0s) and carry into a new leading digit.
TEST_F(WorkingPrecision, TheTextIsTheShownValues) {
    std::uint64_t state = 777;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    };
    const char digits_drawn[] = "0999944550123";
    for (int digits : {6, 9, 15, 17, 40}) {
        lf_set_precision(digits);
        for (int trial = 0; trial < 300; ++trial) {
            std::string written = std::string(1, static_cast<char>('1' + next() % 9)) + ".";
            for (int k = 0, n = digits + static_cast<int>(next() % 20); k < n; ++k)
                written += digits_drawn[next() % 13];
            written += "e" + std::to_string(static_cast<int>(next() % 60) - 30);
            const lfloat v = exactly(written.c_str());
            EXPECT_EQ(text(v), text(lf_shown_value(v))) << written << " at " << digits;
        }
    }
}

// The quick test from a value's digits never says "alike" where the ends
// v -+ one unit of the limb print differently: random values whose digits
// after the last shown one are mostly 0s, 9s, 4s and 5s (the boundaries), at
// several precisions and places; and it is sure at the plain digits.
TEST_F(WorkingPrecision, QuickRoundingTestAgreesWithTheEnds) {
    std::uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    };
    const char digits_drawn[] = "0999944550123";
    int sure = 0;
    for (int digits : {6, 8, 9, 15, 17, 18, 26, 40}) {
        lf_set_precision(digits);
        for (int trial = 0; trial < 400; ++trial) {
            const int place = lf_prec_limbs + static_cast<int>(next() % 3);
            std::string text = "0.";
            for (int k = 0, n = 9 * (place + 1) + static_cast<int>(next() % 12); k < n; ++k)
                text += k < 9 && k == 0 ? static_cast<char>('1' + next() % 9)
                                        : digits_drawn[next() % 13];
            text += "e" + std::to_string(static_cast<int>(next() % 40) - 20);
            const lfloat v = exactly(text.c_str());
            if (!lf_digits_settle(v, place, 1)) continue;
            ++sure;
            lfloat low, high;
            {
                guard_precision raised(v.length() + 2 - lf_prec_limbs);   // exact ends
                const lfloat unit = lf_unit_of_limb(v, place);
                low = v - unit;
                high = v + unit;
            }
            const lfloat shown_low = lf_shown_value(low), shown_high = lf_shown_value(high);
            EXPECT_EQ(lf_compare(&shown_low, &shown_high), 0) << text << " at " << digits;
        }
    }
    EXPECT_GT(sure, 100);
    lf_set_precision(6);
    EXPECT_TRUE(lf_digits_settle(exactly("1.2345612345678912345678"), lf_prec_limbs, 1));
    EXPECT_FALSE(lf_digits_settle(exactly("1.2345650000000000000000"), lf_prec_limbs, 1));
    EXPECT_FALSE(lf_digits_settle(exactly("1.2345649999999999999999"), lf_prec_limbs, 1));
    EXPECT_FALSE(lf_digits_settle(exactly("1.2345600000000000000000"), lf_prec_limbs, 1));
}

TEST_F(WorkingPrecision, ExactValuesAtABoundaryEnd) {
    lf_set_precision(6);
    const lfloat r = correctly_rounded([] { return lfloat("1.000005"); });
    EXPECT_EQ(text(r), "1.00001");
}

// A lent guard goes to the outermost rounding alone, which computes once at
// the working precision; a rounding inside it keeps its own guard limbs, and
// one after the lender's scope is its own again.
TEST_F(WorkingPrecision, LentGuardGoesToTheOutermostRoundingOnly) {
    lf_set_precision(20);
    const int working = lf_prec_limbs;
    int outer_limbs = 0, inner_limbs = 0, calls = 0;
    const auto third = [&] {
        ++calls;
        outer_limbs = lf_prec_limbs;
        return correctly_rounded([&] {
            inner_limbs = lf_prec_limbs;
            return lf_one / lfloat("3");
        });
    };
    {
        const lent_guard lent;
        EXPECT_FALSE(lent.taken());
        correctly_rounded(third);
        EXPECT_TRUE(lent.taken());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(outer_limbs, working);
        EXPECT_EQ(inner_limbs, working + 2);
    }
    correctly_rounded(third);
    EXPECT_EQ(outer_limbs, working + 2);
}

// A line lends its guard to the built-in it calls and trusts the bound of
// the result: below two units of its limb lf_prec_limbs - 2. Each precision
// runs its own chain of iteration steps and reductions, so every limb count
// past the short path's is tried (every third past 130), each against the
// built-in at three more limbs with its own rounding.
TEST_F(WorkingPrecision, LentGuardResultsKeepTheirBoundAtEveryPrecision) {
    const struct {
        const char* name;
        lfloat (*f)(const lfloat&);
        const char* x;
    } calls[] = {
        {"SQR", lf_sqr, "0.91"},      {"EXP", lf_exp, "-1.7"},       {"LOG", lf_log, "7.3"},
        {"SIN", lf_sin, "1.2"},       {"COS", lf_cos, "0.4"},        {"TAN", lf_tan, "0.7"},
        {"ARCTAN", lf_arctan, "0.3"}, {"ARCSIN", lf_arcsin, "-0.8"},
    };
    for (int limbs = SHORT_LIMBS + 1; limbs <= 230; limbs += limbs < 130 ? 1 : 3) {
        lf_set_precision(9 * (limbs - 2));
        for (const auto& c : calls) {
            // A third of the argument, so that it takes every limb.
            const lfloat x = lfloat(c.x) / lfloat("3");
            lfloat value;
            {
                const lent_guard lent;
                value = c.f(x);
                ASSERT_TRUE(lent.taken()) << c.name;
            }
            lfloat reference;
            {
                guard_precision more(3);
                reference = c.f(x);
            }
            const lfloat bound = lf_mul_small(lf_unit_of_limb(value, lf_prec_limbs - 2), 2);
            lfloat error;
            {
                guard_precision more(3);
                error = lf_abs(value - reference);
            }
            EXPECT_LT(lf_compare(&error, &bound), 0) << c.name << " at " << limbs << " limbs";
        }
    }
}

}   // namespace
