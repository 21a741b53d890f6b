// The four operations and the text conversions at the user's precisions,
// on operands whose every limb is in use.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "number/lfloat.h"

namespace {

// A number text with all the digits the precision keeps (9 per limb), from a
// fixed seed so that runs compare.
std::string full_digits(std::mt19937& random, const char* integer_part) {
    std::string text = std::string(integer_part) + ".";
    std::uniform_int_distribution<int> digit(0, 9);
    const int fraction_digits = 9 * lf_prec_limbs;
    for (int i = 0; i < fraction_digits; ++i) text += static_cast<char>('0' + digit(random));
    text.back() = '7';   // no trailing zero limb
    return text;
}

struct operands {
    lfloat a, b;

    explicit operands(int digits) {
        lf_set_precision(digits);
        std::mt19937 random(20261215);
        lf_from_text(&a, full_digits(random, "1").c_str());
        lf_from_text(&b, full_digits(random, "0").c_str());
    }
};

template <lfloat* (*Operation)(lfloat*, const lfloat*, const lfloat*)>
void operation(benchmark::State& state) {
    const operands x(static_cast<int>(state.range(0)));
    lfloat r;
    for (auto _ : state) {
        Operation(&r, &x.a, &x.b);
        benchmark::DoNotOptimize(r.limbs());
    }
}

void square(benchmark::State& state) {
    const operands x(static_cast<int>(state.range(0)));
    lfloat r;
    for (auto _ : state) {
        lf_mul(&r, &x.a, &x.a);   // equal limbs: the squaring path
        benchmark::DoNotOptimize(r.limbs());
    }
}

void from_text(benchmark::State& state) {
    const operands x(static_cast<int>(state.range(0)));
    const std::string text = x.a.to_string();
    lfloat r;
    for (auto _ : state) {
        lf_from_text(&r, text.c_str());
        benchmark::DoNotOptimize(r.limbs());
    }
}

void to_text(benchmark::State& state) {
    const operands x(static_cast<int>(state.range(0)));
    std::vector<char> out(static_cast<std::size_t>(lf_prec_digits) + 15);
    for (auto _ : state) {
        x.a.lf_to_text(out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

void precisions(benchmark::internal::Benchmark* b) {
    for (int digits : {15, 100, 1000, 2000}) b->Arg(digits);
    b->ArgName("digits");
}

BENCHMARK(operation<lf_add>)->Name("add")->Apply(precisions);
BENCHMARK(operation<lf_sub>)->Name("sub")->Apply(precisions);
BENCHMARK(operation<lf_mul>)->Name("mul")->Apply(precisions);
BENCHMARK(square)->Name("sqr")->Apply(precisions);
BENCHMARK(operation<lf_div>)->Name("div")->Apply(precisions);
BENCHMARK(from_text)->Name("lf_from_text")->Apply(precisions);
BENCHMARK(to_text)->Name("lf_to_text")->Apply(precisions);

}   // namespace

BENCHMARK_MAIN();
