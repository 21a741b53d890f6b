// SQR, EXP, LOG, LOG10, LOG2, "^", the hyperbolic functions and MOD at the
// user's precisions.
#include <benchmark/benchmark.h>

#include "functions/functions.h"

namespace {

void one_argument(benchmark::State& state, lfloat (*f)(const lfloat&), const char* x_text) {
    lf_set_precision(static_cast<int>(state.range(0)));
    const lfloat x(x_text);
    f(x);   // builds whatever the function keeps
    for (auto _ : state) benchmark::DoNotOptimize(f(x));
}

// The argument a quotient p / q at the working precision, every limb in use:
// the reduction and the series, where a short argument such as 1.1 takes
// binary splitting.
void quotient_argument(benchmark::State& state, lfloat (*f)(const lfloat&), const char* p,
                       const char* q) {
    lf_set_precision(static_cast<int>(state.range(0)));
    const lfloat x = lfloat(p) / lfloat(q);
    f(x);
    for (auto _ : state) benchmark::DoNotOptimize(f(x));
}

void two_arguments(benchmark::State& state, lfloat (*f)(const lfloat&, const lfloat&),
                   const char* x_text, const char* y_text) {
    lf_set_precision(static_cast<int>(state.range(0)));
    const lfloat x(x_text), y(y_text);
    f(x, y);
    for (auto _ : state) benchmark::DoNotOptimize(f(x, y));
}

void user_precisions(benchmark::internal::Benchmark* b) {
    b->Arg(15)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(one_argument, sqr_2, lf_sqr, "2")->Apply(user_precisions);
BENCHMARK_CAPTURE(quotient_argument, sqr_1_3, lf_sqr, "1", "3")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, exp_1, lf_exp, "1")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, exp_1_1, lf_exp, "1.1")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, exp_minus_123456789_123, lf_exp, "-123456789.123")
    ->Apply(user_precisions);
BENCHMARK_CAPTURE(quotient_argument, exp_1_3, lf_exp, "1", "3")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, log_3, lf_log, "3")->Apply(user_precisions);
BENCHMARK_CAPTURE(quotient_argument, log_1_3, lf_log, "1", "3")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, log_near_1, lf_log, "1.0000001")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, log2_3, lf_log2, "3")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, sinh_0_5, lf_sinh, "0.5")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, cosh_1, lf_cosh, "1")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, tanh_1, lf_tanh, "1")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, log10_2, lf_log10, "2")->Apply(user_precisions);
BENCHMARK_CAPTURE(one_argument, log_1e_minus_999999999, lf_log, "1e-999999999")
    ->Apply(user_precisions);
BENCHMARK_CAPTURE(two_arguments, power_2_half, lf_power, "2", "0.5")->Apply(user_precisions);
BENCHMARK_CAPTURE(two_arguments, power_2_0_3, lf_power, "2", "0.3")->Apply(user_precisions);
// Large exponents: the guarded powering up to 18 digits of n, the logarithm
// beyond, and a fractional exponent with a large y LOG x.
BENCHMARK_CAPTURE(two_arguments, power_near_1_to_18_digits, lf_power, "1.000000000000000001",
                  "999999999999999999")
    ->Apply(user_precisions);
BENCHMARK_CAPTURE(two_arguments, power_near_1_to_1e23, lf_power, "1.0000000000000000000001", "1e23")
    ->Apply(user_precisions);
BENCHMARK_CAPTURE(two_arguments, power_3_123456_789, lf_power, "3", "123456.789")
    ->Apply(user_precisions);
BENCHMARK_CAPTURE(two_arguments, mod_1e300_7, lf_mod, "1e300", "7")->Apply(user_precisions);

}   // namespace

BENCHMARK_MAIN();
