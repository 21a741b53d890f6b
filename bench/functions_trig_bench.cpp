// PI, the trigonometric functions and their inverses at the user's precisions.
#include <benchmark/benchmark.h>

#include "functions/functions.h"
#include "functions/trigonometric.h"

namespace {

void at_digits(benchmark::State& state) {
    lf_set_precision(static_cast<int>(state.range(0)));
}

void pi_cold(benchmark::State& state) {
    at_digits(state);
    for (auto _ : state) {
        lf_forget_kept_pi();
        benchmark::DoNotOptimize(lf_pi());
    }
}

void pi_warm(benchmark::State& state) {
    at_digits(state);
    lf_pi();
    for (auto _ : state) benchmark::DoNotOptimize(lf_pi());
}

// One function of one argument, with the kept PI already computed.
void of_argument(benchmark::State& state, handler1 fn, const char* argument) {
    at_digits(state);
    lf_pi();
    const lfloat x(argument);
    for (auto _ : state) benchmark::DoNotOptimize(fn(x));
}

// The same with the argument a quotient p / q at the working precision, every
// limb in use: the reduction and the series, where a short argument such as
// 1 takes binary splitting.
void of_quotient(benchmark::State& state, handler1 fn, const char* p, const char* q) {
    at_digits(state);
    lf_pi();
    const lfloat x = lfloat(p) / lfloat(q);
    for (auto _ : state) benchmark::DoNotOptimize(fn(x));
}

void angle(benchmark::State& state) {
    at_digits(state);
    lf_pi();
    const lfloat x("0.3");
    const lfloat y("-0.7");
    for (auto _ : state) benchmark::DoNotOptimize(lf_angle(x, y));
}

void user_precisions(benchmark::internal::Benchmark* b) {
    b->Arg(15)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
}

}   // namespace

BENCHMARK(pi_cold)->Apply(user_precisions);
BENCHMARK(pi_warm)->Apply(user_precisions);
BENCHMARK_CAPTURE(of_argument, sin_1, lf_sin, "1")->Apply(user_precisions);
BENCHMARK_CAPTURE(of_argument, cos_1, lf_cos, "1")->Apply(user_precisions);
BENCHMARK_CAPTURE(of_argument, tan_1, lf_tan, "1")->Apply(user_precisions);
BENCHMARK_CAPTURE(of_argument, sin_1e22, lf_sin, "1e22")->Apply(user_precisions);
BENCHMARK_CAPTURE(of_quotient, sin_1_3, lf_sin, "1", "3")->Apply(user_precisions);
BENCHMARK_CAPTURE(of_quotient, tan_1_3, lf_tan, "1", "3")->Apply(user_precisions);
BENCHMARK_CAPTURE(of_argument, deg_1, lf_deg, "1")->Apply(user_precisions);
BENCHMARK_CAPTURE(of_argument, arctan_half, lf_arctan, "0.5")->Apply(user_precisions);
BENCHMARK_CAPTURE(of_argument, arcsin_0_3, lf_arcsin, "0.3")->Apply(user_precisions);
BENCHMARK_CAPTURE(of_argument, arccos_0_3, lf_arccos, "0.3")->Apply(user_precisions);
BENCHMARK(angle)->Apply(user_precisions);

BENCHMARK_MAIN();
