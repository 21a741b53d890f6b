// A request from another thread stops the line under way at its next safe
// point; the line ends in the interruption's error line and nothing else of
// the language's state changes.
#include <chrono>
#include <thread>

#include "tests/language/language_fixture.h"

namespace {

using std::chrono::steady_clock;

// Fractional powers (an EXP and a LOG each) up to the byte limit: seconds
// of work at 2000 digits.
std::string long_line() {
    std::string line = "3^.3";
    while (line.size() + 5 < static_cast<std::size_t>(MAX_LINE_BYTES)) line += "+3^.3";
    return line;
}

TEST_F(LanguageTest, ACancelRequestInterruptsTheLineAndKeepsTheState) {
    calc.set_precision(LF_MAX_DIGITS);
    ASSERT_EQ(run("x = 7"), "");
    const std::string arctan = run("ARCTAN(0.5)");

    lf_clear_cancel();
    steady_clock::time_point requested;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        requested = steady_clock::now();
        lf_request_cancel();
    });
    const std::string output = run("y = " + long_line());
    const auto stopped = steady_clock::now();
    canceller.join();

    EXPECT_EQ(output, "ERR9001: 計算を中断した");
    // Far below the line's own time, with room for a loaded machine; the
    // latency itself is measured by the benchmark.
    EXPECT_LT(stopped - requested, std::chrono::seconds(1));

    lf_clear_cancel();
    EXPECT_EQ(lf_prec_digits, LF_MAX_DIGITS);
    EXPECT_EQ(run("y"), "ERR3101: 初期化されていない変数: y");
    EXPECT_EQ(run("x*2"), "14");
    EXPECT_EQ(run("ARCTAN(0.5)"), arctan);
}

// A line that holds 0 spends its work budget raising the guard limbs: a
// request stops that too, far before a budget of a minute ends.
TEST_F(LanguageTest, ACancelRequestStopsTheSearchPastTheCap) {
    calc.set_work_budget(60);
    lf_clear_cancel();
    std::thread canceller([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        lf_request_cancel();
    });
    // Fifty sines of multiples of PI: seconds of work at the digit limit.
    std::string line = "SIN(PI)";
    for (int k = 2; k <= 50; ++k) line += "+SIN(" + std::to_string(k) + "*PI)";
    const auto started = steady_clock::now();
    const std::string output = run(line);
    const auto stopped = steady_clock::now();
    canceller.join();
    lf_clear_cancel();
    EXPECT_EQ(output, "ERR9001: 計算を中断した");
    EXPECT_LT(stopped - started, std::chrono::seconds(2));
}

// A request left over from an earlier line is cleared by the front end
// before the next line and does not touch it.
TEST_F(LanguageTest, AClearedRequestStopsNothing) {
    lf_request_cancel();
    lf_clear_cancel();
    EXPECT_EQ(run("SQR(2)*SQR(2)"), "2");
}

}   // namespace
