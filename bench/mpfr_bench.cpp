// MPFR's multiplication, division and square root at the same precisions and
// on operands of the same shape as number_bench's, as the yardstick for
// Tarvix's kernels; and its EXP, LOG, SIN and TAN of 1/3, every bit in use,
// beside the quotient_argument and of_quotient cases of the functions'
// benchmarks.
// Precision in bits as the comparisons use it: round((N + 1) * log2 10).
#include <benchmark/benchmark.h>
#include <mpfr.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// The generator is passed by reference and moves on with each digit, so a second call continues
// the sequence instead of repeating the first operand's digits.
std::string random_digits(std::mt19937& random, const char* integer_part, int digits) {
    std::string text = std::string(integer_part) + ".";
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + digit(random));
    return text;
}

// Owns the memory behind its three numbers from constructor to destructor. Keep it a local object:
// a copy would share that memory and clear it a second time.
struct mpfr_operands {
    mpfr_t a, b, r;

    explicit mpfr_operands(int digits) {
        // For 15 digits this is 16 * 3.3219 = 53.15, rounded to 53 bits; for 100 it is 335.51,
        // rounded to 336.
        const auto bits = static_cast<mpfr_prec_t>(std::lround((digits + 1) * std::log2(10.0)));
        // The variadic list ends at a null pointer, which needs the cast to be passed with pointer
        // type.
        mpfr_inits2(bits, a, b, r, static_cast<mpfr_ptr>(nullptr));
        std::mt19937 random(20261215);
        // The 18 extra digits give the text more than the precision holds, so the conversion
        // rounds and the low bits are in use too. a is drawn before b; swapping the two lines
        // changes both operands.
        mpfr_set_str(a, random_digits(random, "1", digits + 18).c_str(), 10, MPFR_RNDN);
        mpfr_set_str(b, random_digits(random, "0", digits + 18).c_str(), 10, MPFR_RNDN);
    }
    ~mpfr_operands() { mpfr_clears(a, b, r, static_cast<mpfr_ptr>(nullptr)); }
};

// The MPFR function is a template argument, so one loop serves every operation with this
// signature. mpfr_sqr takes a single operand and needs square below.
template <int (*Operation)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)>
void operation(benchmark::State& state) {
    mpfr_operands x(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Operation(x.r, x.a, x.b, MPFR_RNDN);
        benchmark::DoNotOptimize(x.r);
    }
}

void square(benchmark::State& state) {
    mpfr_operands x(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        mpfr_sqr(x.r, x.a, MPFR_RNDN);
        benchmark::DoNotOptimize(x.r);
    }
}

// Beside functions_bench's sqr_2.
void square_root_of_2(benchmark::State& state) {
    mpfr_operands x(static_cast<int>(state.range(0)));
    mpfr_set_ui(x.a, 2, MPFR_RNDN);
    for (auto _ : state) {
        mpfr_sqrt(x.r, x.a, MPFR_RNDN);
        benchmark::DoNotOptimize(x.r);
    }
}

template <int (*Function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)>
void of_a_third(benchmark::State& state) {
    mpfr_operands x(static_cast<int>(state.range(0)));
    mpfr_set_ui(x.b, 3, MPFR_RNDN);
    mpfr_ui_div(x.a, 1, x.b, MPFR_RNDN);
    for (auto _ : state) {
        Function(x.r, x.a, MPFR_RNDN);
        benchmark::DoNotOptimize(x.r);
    }
}

void precisions(benchmark::internal::Benchmark* b) {
    for (int digits : {15, 100, 1000, 2000}) b->Arg(digits);
    b->ArgName("digits");
}

BENCHMARK(operation<mpfr_mul>)->Name("mpfr_mul")->Apply(precisions);
BENCHMARK(square)->Name("mpfr_sqr")->Apply(precisions);
BENCHMARK(operation<mpfr_div>)->Name("mpfr_div")->Apply(precisions);
BENCHMARK(square_root_of_2)->Name("mpfr_sqrt_2")->Apply(precisions);
BENCHMARK(of_a_third<mpfr_exp>)->Name("mpfr_exp_1_3")->Apply(precisions);
BENCHMARK(of_a_third<mpfr_log>)->Name("mpfr_log_1_3")->Apply(precisions);
BENCHMARK(of_a_third<mpfr_sin>)->Name("mpfr_sin_1_3")->Apply(precisions);
BENCHMARK(of_a_third<mpfr_tan>)->Name("mpfr_tan_1_3")->Apply(precisions);

}   // namespace

BENCHMARK_MAIN();
