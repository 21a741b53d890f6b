// SQR, EXP, LOG, LOG10, "^" and MOD at the user's precisions.
#include <benchmark/benchmark.h>

#include "functions.h"

namespace {

void one_argument(benchmark::State& state, lfloat (*f)(const lfloat&), const char* x_text)
{
    lf_set_precision(static_cast<int>(state.range(0)));
    const lfloat x(x_text);
    f(x);   // builds whatever the function keeps
    for (auto _ : state)
        benchmark::DoNotOptimize(f(x));
}

void two_arguments(benchmark::State& state, lfloat (*f)(const lfloat&, const lfloat&),
                   const char* x_text, const char* y_text)
{
    lf_set_precision(static_cast<int>(state.range(0)));
    const lfloat x(x_text), y(y_text);
    f(x, y);
    for (auto _ : state)
        benchmark::DoNotOptimize(f(x, y));
}

void user_precisions(benchmark::internal::Benchmark* b)
{
    b->Arg(15)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(one_argument, sqr_2, lf_sqr, "2")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, exp_1, lf_exp, "1")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, log_3, lf_log, "3")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, log10_2, lf_log10, "2")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, log_1e_minus_999999999, lf_log, "1e-999999999")->Apply(user_precisions);
BENCHMARK_CAPTURE(two_arguments, power_2_half, lf_power, "2", "0.5")->Apply(user_precisions);
BENCHMARK_CAPTURE(two_arguments, mod_1e300_7, lf_mod, "1e300", "7")->Apply(user_precisions);

}  // namespace

BENCHMARK_MAIN();
