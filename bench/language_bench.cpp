// The evaluator over many variables: looking a name up must cost the same
// whatever the symbol table holds (a hash index, not a walk of the table).
#include <benchmark/benchmark.h>

#include <string>

#include "language/language.h"

namespace {

// Assigns to a new variable after `range(0)` others were made: the scanner
// looks the name up once per line.
void BM_AssignAmongVariables(benchmark::State& state) {
    evaluator calc;
    const int existing = static_cast<int>(state.range(0));
    for (int i = 0; i < existing; ++i) calc.evaluate("v" + std::to_string(i) + " = 1");
    int next = existing;
    for (auto _ : state)
        benchmark::DoNotOptimize(calc.evaluate("v" + std::to_string(next++) + " = 1"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssignAmongVariables)->Arg(1'000)->Arg(10'000)->Arg(100'000);

}   // namespace

BENCHMARK_MAIN();
