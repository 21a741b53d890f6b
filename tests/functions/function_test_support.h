// Small helpers for the function tests: running a function at a precision and
// judging a printed result against a true value given as text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "functions/functions.h"
#include "tests/raises.h"

// Shorthands for the tables: a literal read at the working precision, and a
// value as Tarvix prints it.
inline lfloat num(const char* text) {
    return lfloat(text);
}
inline std::string text(const lfloat& x) {
    return x.to_string();
}

// Runs f and returns the error number it throws, or 0; the error itself
// (which of the conditions with that number) goes to *raised when asked for.
template <class F>
int error_of(F f, lf_error* raised = nullptr) {
    try {
        f();
    } catch (const lf_exception& e) {
        if (raised) *raised = e.error;
        return e.code;
    }
    return 0;
}

// The working precision for one test, restored to the default afterwards.
class at_precision {
public:
    explicit at_precision(int digits) { lf_set_precision(digits); }
    ~at_precision() { lf_set_precision(LF_DEFAULT_DIGITS); }
};

// True when `shown`, a result printed at `digits` significant digits, lies
// within one unit of its last digit of `truth`.
inline ::testing::AssertionResult within_one_unit(const std::string& shown,
                                                  const std::string& truth, int digits) {
    // At least digits + 40 significant digits, whatever the working precision.
    const lf_raised_precision raised(std::max(0, (digits + 40) / 9 + 2 - lf_prec_limbs));
    const lfloat got(shown.c_str());
    const lfloat want(truth.c_str());
    lfloat gap = got - want;
    if (gap.sign() < 0) gap.lf_negate();
    // One unit of the last digit: 10^(leading exponent - digits + 1).
    int lead = 9 * (want.exp() - 1);
    for (int top = want.limbs()[0]; top >= 10; top /= 10) ++lead;
    const std::string unit_text = "1e" + std::to_string(lead - digits + 1);
    const lfloat unit(unit_text.c_str());
    if (lf_compare(&gap, &unit) <= 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shown << " is not within one unit of " << truth;
}

// One function at one precision, with its true value to more digits.
struct accurate_case {
    int digits;
    lfloat (*fn)(const lfloat&);
    const char* argument;
    const char* truth;
};

// Expects every case's printed result within one unit of its truth.
inline void expect_accurate(const std::vector<accurate_case>& cases) {
    for (const accurate_case& c : cases) {
        at_precision p(c.digits);
        EXPECT_TRUE(within_one_unit(c.fn(lfloat(c.argument)).to_string(), c.truth, c.digits))
            << c.argument << " at " << c.digits;
    }
}

// Tests that run at the default precision (15 digits) and leave it so.
class at_default_precision : public ::testing::Test {
protected:
    void SetUp() override { lf_set_precision(LF_DEFAULT_DIGITS); }
    void TearDown() override { lf_set_precision(LF_DEFAULT_DIGITS); }
};
