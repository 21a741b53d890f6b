// PI, SIN and ARCTAN at the user's precisions.
#include <benchmark/benchmark.h>

#include "functions.h"
#include "kept_pi.h"

namespace {

void at_digits(benchmark::State& state)
{
    lf_set_precision(static_cast<int>(state.range(0)));
}

void pi_cold(benchmark::State& state)
{
    at_digits(state);
    for (auto _ : state) {
        lf_forget_kept_pi();
        benchmark::DoNotOptimize(lf_pi());
    }
}

void pi_warm(benchmark::State& state)
{
    at_digits(state);
    lf_pi();
    for (auto _ : state)
        benchmark::DoNotOptimize(lf_pi());
}

void sin_of_one(benchmark::State& state)
{
    at_digits(state);
    lf_pi();
    const lfloat x("1");
    for (auto _ : state)
        benchmark::DoNotOptimize(lf_sin(x));
}

void arctan_of_half(benchmark::State& state)
{
    at_digits(state);
    lf_pi();
    const lfloat x("0.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(lf_arctan(x));
}

void user_precisions(benchmark::internal::Benchmark* b)
{
    b->Arg(15)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(pi_cold)->Apply(user_precisions);
BENCHMARK(pi_warm)->Apply(user_precisions);
BENCHMARK(sin_of_one)->Apply(user_precisions);
BENCHMARK(arctan_of_half)->Apply(user_precisions);

BENCHMARK_MAIN();
