// Each evaluator's state is its own: its working precision, its symbols, its
// scanner and parser, RND's generator. Two evaluators at different
// precisions, side by side on two threads, each give their own answers (CI
// runs this under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "language/language.h"

namespace {

// Lines that reach the kept constants (PI, the logarithms), the guard
// flags, the exact rationals, the parser, the variables and RND.
const char* const lines[] = {
    "x = 1/3",
    "x*3",
    "SQR(2)",
    "PI",
    "LOG(3)",
    "EXP(1.1)",
    "SIN(1)",
    "2^0.3",
    "RND",
    "ARCTAN(0.5)",
    "RND + x",
    "SQR(2)^2-2",
    "LOG(1+1e-25)",
    "ANS*2",
    "COT(1000*PI/3)",
    "MOD(EXP(80), 7)",
    "(1+1/7)^20 - x",
    "INT(SQR(2)^2)",
    "LOG10(2)",
};

std::vector<std::string> outputs(evaluator& calc) {
    std::vector<std::string> out;
    for (const char* line : lines) out.push_back(calc.evaluate(line).text);
    return out;
}

// What a fresh evaluator at these digits prints for the lines, alone.
std::vector<std::string> alone(int digits) {
    evaluator calc;
    calc.set_precision(digits);
    return outputs(calc);
}

TEST(Evaluators, ASecondEvaluatorLeavesTheFirstsPrecision) {
    evaluator first;
    first.set_precision(40);
    evaluator second;
    EXPECT_EQ(first.precision(), 40);
    EXPECT_EQ(first.evaluate("1/3").text, "0.3333333333333333333333333333333333333333");
    EXPECT_EQ(second.evaluate("1/3").text, "0.333333333333333");
    EXPECT_EQ(first.evaluate("2/3").text, "0.6666666666666666666666666666666666666667");
}

TEST(Evaluators, EachDrawsItsOwnRandomSequence) {
    evaluator first, second;
    const std::string a = first.evaluate("RND").text;
    EXPECT_EQ(second.evaluate("RND").text, a);
    EXPECT_NE(first.evaluate("RND").text, a);
}

TEST(Evaluators, TwoThreadsAtTwoPrecisionsGiveEachTheirOwnAnswers) {
    const std::vector<std::string> short_answers = alone(15), long_answers = alone(300);
    ASSERT_NE(short_answers, long_answers);
    constexpr int rounds = 40;
    std::vector<std::vector<std::string>> seen_short, seen_long;
    std::thread short_thread([&] {
        for (int k = 0; k < rounds; ++k) seen_short.push_back(alone(15));
    });
    std::thread long_thread([&] {
        evaluator calc;   // made here, used on the other thread
        calc.set_precision(300);
        std::thread([&] {
            for (int k = 0; k < rounds; ++k) {
                seen_long.push_back(outputs(calc));
                calc.clear_variables();
                calc.set_precision(300);
            }
        }).join();
    });
    short_thread.join();
    long_thread.join();
    for (const auto& seen : seen_short) EXPECT_EQ(seen, short_answers);
    // The one evaluator's generator goes on drawing from round to round:
    // compare the lines that do not draw.
    ASSERT_EQ(seen_long.size(), static_cast<std::size_t>(rounds));
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        if (std::string(lines[i]).find("RND") != std::string::npos) continue;
        for (const auto& seen : seen_long) EXPECT_EQ(seen[i], long_answers[i]) << lines[i];
    }
}

}   // namespace
