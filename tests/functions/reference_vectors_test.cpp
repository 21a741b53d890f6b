// Checks every built-in against the reference results that
// tools/make-reference-vectors.py computed with an independent tool. A case
// passes when the printed result is one of the texts within one unit of its
// last digit of the true value (or the expected error number); the exact
// functions must print the expected text itself.
#include <gtest/gtest.h>

#include <set>

#include "tests/functions/reference_vectors.h"

namespace {

// Functions whose result is exact: their printed result must be the expected
// text itself, not merely one within a unit of it.
const std::set<std::string> exact_functions = {
    "INT", "IP",  "FP",        "CEIL",  "ABS",      "SGN", "MAX",
    "MIN", "MOD", "REMAINDER", "ROUND", "TRUNCATE", "EPS",
};

// The printed result of a call at the working precision, or "ERR<number>".
std::string evaluate(const std::string& call) {
    const parsed_call parsed = parse_call(call);
    if (parsed.row < 0) return "no such function";
    return tarvix_result(parsed.row, parsed.args);
}

TEST(ReferenceVectors, DataIsThere) {
    std::vector<reference_case> cases = load_reference_cases();
    EXPECT_GT(cases.size(), 1000u);
    for (int p : {6, 15, 16, 30, 100, 500, 2000}) {
        bool found = false;
        for (const reference_case& c : cases) found = found || c.precision == p;
        EXPECT_TRUE(found) << "no case at " << p << " digits";
    }
}

class ReferenceVectors : public testing::TestWithParam<int> {};

TEST_P(ReferenceVectors, PrintedResultIsWithinOneUnitOrExact) {
    const int precision = GetParam();
    int checked = 0;
    for (const reference_case& c : load_reference_cases()) {
        if (c.precision != precision) continue;
        lf_set_precision(precision);
        std::string got = evaluate(c.call);
        ++checked;
        bool ok = got == c.expected;
        if (!exact_functions.count(name_of_call(c.call)))
            for (const std::string& a : c.accepted) ok = ok || a == got;
        EXPECT_TRUE(ok) << precision << " digits: " << c.call << " printed " << got
                        << "\n  expected " << c.expected;
    }
    lf_set_precision(15);
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Digits, ReferenceVectors, testing::ValuesIn(reference_precisions()),
                         [](const testing::TestParamInfo<int>& param) {
                             return "P" + std::to_string(param.param);
                         });

}   // namespace
