// Random lines built to land exactly on a jump or a tie through functions of
// exact values (SIN(PI/6) is 1/2, TAN(PI/4) is 1, SQR(k)^2 is k), at random
// precisions: each prints what the same line prints with the exact value
// written in place of the function, which the exact rationals decide.
#include <cmath>
#include <random>
#include <string>

#include "tests/language/language_fixture.h"

namespace {

struct exact_form {
    std::string line;    // a function of exact values
    std::string value;   // its exact value
    double number;       // and that as a double
};

exact_form random_form(std::mt19937& random) {
    switch (random() % 5) {
    case 0:
        return {"SIN(PI/6)", "(1/2)", 0.5};
    case 1:
        return {"COS(PI/3)", "(1/2)", 0.5};
    case 2:
        return {"TAN(PI/4)", "1", 1};
    case 3:
        return {"-SIN(-PI/6)", "(1/2)", 0.5};
    default: {
        const int k = 2 + static_cast<int>(random() % 40);
        return {"SQR(" + std::to_string(k) + ")^2", std::to_string(k), static_cast<double>(k)};
    }
    }
}

// A line with the form in it at a jump or a tie; `in` puts the form (or its
// value) in. Multiples of 1/2, 1 and k keep a * value - b on the points.
std::string random_line(std::mt19937& random, int digits, const exact_form& form,
                        const std::string& in) {
    const int a = 1 + static_cast<int>(random() % 6), b = static_cast<int>(random() % 7);
    const std::string x = "(" + std::to_string(a) + "*" + in + "-" + std::to_string(b) + ")";
    switch (random() % 9) {
    case 0:
        return "INT(" + x + ")";
    case 1:
        return "CEIL(" + x + ")";
    case 2:
        return "IP(" + x + ")";
    case 3:
        return "FP(" + x + ")";
    case 4:
        return "MOD(" + x + ",3)";
    case 5:
        return "ROUND(" + x + "/10,1)";
    case 6:
        return "TRUNCATE(" + x + "/100,2)";
    case 7:
        return "SGN(" + x + ")";
    default: {   // a + 1 plus half a unit of its last printed digit: a tie
        const int lead = static_cast<int>(std::floor(std::log10(a * form.number + 1)));
        return std::to_string(a) + "*" + in + "+1+5e-" + std::to_string(digits - lead);
    }
    }
}

TEST_F(LanguageTest, LinesOnJumpsAndTiesPrintTheExactLinesResult) {
    // The rule is the cap's: without a budget past it each line costs
    // microseconds, not the budget.
    calc.set_work_budget(0);
    std::mt19937 random(29);
    for (int i = 0; i < 300; ++i) {
        const int digits = 6 + static_cast<int>(random() % 60);
        const exact_form form = random_form(random);
        const std::mt19937 state = random;
        std::mt19937 again = state;
        const std::string line = random_line(random, digits, form, form.line);
        const std::string exact_line = random_line(again, digits, form, form.value);
        calc.set_precision(digits);
        EXPECT_EQ(run(line), run(exact_line)) << line << " at " << digits << " digits";
    }
}

}   // namespace
