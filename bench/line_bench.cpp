// Whole lines through the evaluator, as the window and tarvix-cli run them:
// the 35-operation line, exact rational lines and lines whose true value
// needs more than per-operation rounding; x and y are variables. Arguments:
// the precision. The counter "reevaluations" is the evaluations with more
// guard limbs per line, which the time includes.
#include <benchmark/benchmark.h>

#include "language/language.h"
#include "language/symbols.h"

namespace {

const char* const line_35 =
    "(1.5+2.25)*3.75-4.125/5.0625+6.5^3-7.75*8.875/(9.0625+10.5)-11.25^2"
    "+12.125*13.0625/14.5-15.75+16.875*17.0625/18.5^2+19.25-20.125*21.0625/22.5"
    "+1/7-2/9+3/11";

void evaluate_line(benchmark::State& state, const char* line) {
    evaluator calc;
    calc.set_precision(static_cast<int>(state.range(0)));
    calc.evaluate("x = 1.5");
    calc.evaluate("y = 2.25");
    const long long before = line_reevaluations();
    for (auto _ : state) benchmark::DoNotOptimize(calc.evaluate(line));
    state.counters["reevaluations"] = benchmark::Counter(
        static_cast<double>(line_reevaluations() - before), benchmark::Counter::kAvgIterations);
}

void precisions(benchmark::internal::Benchmark* b) {
    b->Arg(15)->Arg(2000);
}

}   // namespace

BENCHMARK_CAPTURE(evaluate_line, line_35, line_35)->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, one_third, "1/3")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, sqr_2, "SQR(2)")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, int_of_thirds, "INT(3*(1/3))")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, thirds_minus_one, "(1/3)*3-1")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, sevenths_power, "(1+1/7)^20")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, tiny_difference, "(1+1e-20)-1")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, log_near_one, "LOG(1+1e-25)")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, sqr_2_squared, "SQR(2)^2-2")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, cot_of_pi_multiple, "COT(1000*PI/3)")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, sec_of_pi_multiple, "SEC(-1000*PI/6)")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, long_literal, "1.00000000000000000001-1")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, root_difference, "SQR(1e20+1)-1e10")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, fractions, "1/3+1/7-2/9")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, variables, "x*y+1")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, exp, "EXP(1.1)")->Apply(precisions);
BENCHMARK_CAPTURE(evaluate_line, fractional_power, "2^0.3")->Apply(precisions);

BENCHMARK_MAIN();
