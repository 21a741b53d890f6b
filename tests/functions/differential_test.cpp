// Runs every built-in on a table of arguments at many precisions, and on
// the calls of the mpmath reference vectors, and requires Tarvix's printed
// result (or error number) to be what the MPFR oracle decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "tests/functions/function_test_support.h"
#include "tests/functions/mpfr_oracle.h"
#include "tests/functions/reference_vectors.h"

namespace {

// One-argument functions take each of these: typical values, values near 0
// and 1, the folding bounds of ARCTAN (sqrt 2 -+ 1) and of SIN and COS
// (multiples of pi/4 to more digits than the kept PI at low precisions),
// huge and tiny magnitudes (two on a rounding tie), integers and negative
// values, and short fractions on both sides of the bounds of the binary splitting (EXP up to 2, SIN and
// COS up to 1.5, LOG's w between 0.75 and 1.5, a power of 5, a fraction
// too long for the splitting at high precision, and TAN's a b up to 20000
// below 40 limbs), and the least sine the fixed-point kernel takes, 1e-4.
const char* const single_arguments[] = {
    "0",
    "1",
    "-1",
    "0.5",
    "-0.5",
    "2",
    "-3",
    "10",
    "0.1",
    "355",
    "-2.5",
    "35.5",
    "1e-5",
    "-1e-20",
    "7.5e-17",
    "1e-300",
    "1570795e-327",   // on a tie at six digits, where SIN x < x < TAN x
    "-1570785e-327",
    "1e300",
    "1e-1000",
    "1e22",
    "-710.25",
    "0.999999999999999",
    "1.000000000000001",
    "0.9999999",
    "-0.9999999",
    "0.41421356237309504880168872",
    "0.4142135623731",
    "2.41421356237309504880168872",
    "0.78539816339744830961566085",
    "-0.78539816339744830961566085",
    "1.57079632679489661923132169",
    "3.14159265358979323846264338",
    "4.71238898038468985769396507",
    "6.28318530717958647692528677",
    "0.70710678118654752440084436",
    "1.41421356237309504880168872",
    "123456.789",
    "-98765.4321",
    "1e9",
    "1e-9",
    "12345678901234567890.5",
    "1.5",
    "-2",
    "2.01",
    "0.75",
    "1.1",
    "3",
    "1.99",
    "0.25",
    "1.0001",
    "6.25",
    "1.23",
    "1.234",
    "1e-4",
    "9.99e-5",
    "0.7853",
};

// The two-argument functions other than "^" take each pair.
const std::pair<const char*, const char*> argument_pairs[] = {
    {"7", "3"},         {"-7", "3"},           {"7", "-3"},    {"5", "0"},
    {"0", "0"},         {"0", "-2"},           {"1e30", "7"},  {"-1e300", "1.2345678"},
    {"1234.5678", "2"}, {"-987.654321", "-2"}, {"1", "1"},     {"-1", "-1"},
    {"1000", "1"},      {"-1", "-1e-400"},     {"1e400", "1"}, {"1e-400", "1e-400"},
    {"-1", "0.5"},      {"0.3", "-0.7"},       {"2.5", "0"},   {"1.5", "1e30"},
};

const char* const powers[] = {
    "2^0.5",
    "2^0.3",
    "10^-2",
    "(-2)^3",
    "(-8)^0.5",
    "0^0",
    "0^-2",
    "0^0.5",
    "1.5^10.5",
    "3^123456.789",
    "0.5^-98765.4321",
    "7^-123456789",
    "1.0000001^1000000000",
    "2^1e12",
    "(-1)^1e30",
    "1e300^2",
    "1e-300^-3",
    "2^-1",
    "5^0.002",
    "0.999^-1000.5",
    "1.0000000000000000000001^1e23",
    "(-3)^-1234567",
    "123.456^-0.5",
    "3e-783647549^24",
};

std::string call_text(const char* name, const std::vector<const char*>& args) {
    std::string text = name;
    for (std::size_t i = 0; i < args.size(); ++i) text += std::string(i == 0 ? "(" : ",") + args[i];
    return args.empty() ? text : text + ")";
}

// Every call of the table. RND draws from its own state and has no oracle.
std::vector<std::string> table_calls() {
    std::vector<std::string> calls;
    for (int row = 0; row < BUILTIN_COUNT; ++row) {
        const char* name = row_name(row);
        if (std::string(name) == "RND") continue;
        if (row_argument_count(row) == 0)
            calls.push_back(name);
        else if (row_argument_count(row) == 1)
            for (const char* a : single_arguments) calls.push_back(call_text(name, {a}));
        else
            for (const auto& [a, b] : argument_pairs) calls.push_back(call_text(name, {a, b}));
    }
    for (const char* p : powers) calls.push_back(p);
    return calls;
}

// The precisions of the reference vectors, and a few drawn between them with
// a fixed seed (the same on every machine).
std::vector<int> precisions() {
    std::vector<int> ps = reference_precisions();
    std::uint32_t state = 12345;
    for (int i = 0; i < 6; ++i) {
        state = state * 1103515245u + 12345u;
        ps.push_back(7 + static_cast<int>((state >> 8) % 400));
    }
    std::sort(ps.begin(), ps.end());
    ps.erase(std::unique(ps.begin(), ps.end()), ps.end());
    return ps;
}

// The verdict for a call written as text, at the working precision.
oracle_verdict verdict_of(const std::string& call) {
    const parsed_call parsed = parse_call(call);
    return mpfr_verdict(parsed.row, parsed.args);
}

class Differential : public testing::TestWithParam<int> {};

TEST_P(Differential, PrintsWhatMpfrDecides) {
    const int precision = GetParam();
    const at_precision digits(precision);
    std::vector<std::string> calls = table_calls();
    for (const reference_case& c : load_reference_cases())
        if (c.precision == precision) calls.push_back(c.call);
    for (const std::string& call : calls) {
        const parsed_call parsed = parse_call(call);
        ASSERT_GE(parsed.row, 0) << call;
        const std::string result = tarvix_result(parsed.row, parsed.args);
        const oracle_verdict verdict = mpfr_verdict(parsed.row, parsed.args);
        // Every call here has a decidable rounding: an undecided verdict is
        // a gap in the oracle.
        EXPECT_NE(verdict.outcome, oracle_verdict::kind::undecided)
            << precision << " digits: " << call;
        EXPECT_TRUE(agrees(verdict, result)) << precision << " digits: " << call << "\n  Tarvix "
                                             << result << "\n  MPFR   " << describe(verdict);
    }
}

INSTANTIATE_TEST_SUITE_P(Digits, Differential, testing::ValuesIn(precisions()),
                         [](const testing::TestParamInfo<int>& param) {
                             return "P" + std::to_string(param.param);
                         });

using quotient = const char* [2];

// A one-argument built-in of p / q at the working precision, every limb in
// use, against MPFR at each precision.
template <std::size_t N>
void expect_agreement_on_quotients(const char* name, std::initializer_list<int> precisions,
                                   const quotient (&quotients)[N]) {
    const int row = find_row(name);
    for (const int precision : precisions) {
        const at_precision digits(precision);
        for (const auto& [p, q] : quotients) {
            const lfloat x = num(p) / num(q);
            const std::string result = tarvix_result(row, {x});
            const oracle_verdict verdict = mpfr_verdict(row, {x});
            EXPECT_TRUE(agrees(verdict, result))
                << precision << " digits: " << name << "(" << p << "/" << q << ")\n  Tarvix "
                << result << "\n  MPFR   " << describe(verdict);
        }
    }
}

// SQR on both sides of the precisions where it leaves the fixed-point
// kernel (up to 47 limbs with its guard limbs, about 400 digits), whose
// retries with more guard limbs must not take it past its limbs, and at the
// longest.
TEST(DifferentialFullLength, SquareRootAcrossItsKernels) {
    const quotient quotients[] = {
        {"99999", "1e5"}, {"2", "1"}, {"1", "3"}, {"7", "3e20"}, {"10", "9"},
    };
    expect_agreement_on_quotients("SQR", {15, 380, 391, 400, 409, 417, 418, 1000, 2000}, quotients);
}

// LOG on both sides of the precisions where its Newton iteration changes the
// number of its steps (one step up to 89 digits, two up to 836), and near 1
// on both sides of 10^-15, where the start changes from the double's
// logarithm to ln(1 + d) = d.
TEST(DifferentialFullLength, LogarithmAtTheStepBounds) {
    const quotient quotients[] = {
        {"1", "3"},
        {"7", "3"},
        {"22", "7"},
        {"2", "3e9"},
        {"123456789", "1e4"},
        {"3000000000000001", "3e15"},
        {"300000000000001", "3e14"},
        {"6999999999999999", "7e15"},
        {"699999999999999", "7e14"},
    };
    expect_agreement_on_quotients("LOG", {15, 89, 90, 836, 837}, quotients);
}

// GAMMA and FACT a hair from a pole, where Gamma is about 1 / d at the
// distance d, to every digit of the longest precisions (mpmath's gamma loses
// about log10(1/d) digits of its working precision there; MPFR's keeps
// them). FACT at -1 + d takes the path of GAMMA(d); FACT(d) lies just above 1.
TEST(DifferentialFullLength, GammaAHairFromAPole) {
    const std::string minus_one_plus_tiny = "-0." + std::string(257, '9') + "75";   // -1 + 2.5e-258
    const std::string calls[] = {
        "GAMMA(2.5e-258)",
        "GAMMA(-2.5e-258)",
        "GAMMA(3.7e-500)",
        "GAMMA(-2." + std::string(299, '9') + ")",   // -3 + 1e-300
        "FACT(" + minus_one_plus_tiny + ")",
        "FACT(2.5e-258)",
    };
    for (const int precision : {1500, 2000}) {
        const at_precision digits(precision);
        for (const std::string& call : calls) {
            const parsed_call parsed = parse_call(call);
            const std::string result = tarvix_result(parsed.row, parsed.args);
            const oracle_verdict verdict = mpfr_verdict(parsed.row, parsed.args);
            EXPECT_EQ(verdict.outcome, oracle_verdict::kind::text) << call;
            EXPECT_TRUE(agrees(verdict, result))
                << precision << " digits: " << call.substr(0, 30) << "\n  Tarvix "
                << result.substr(0, 40) << "...\n  MPFR   " << describe(verdict).substr(0, 40);
        }
    }
}

struct known_verdict {
    int digits;
    const char* call;
    const char* verdict;   // as describe() writes it
};

// The oracle itself: correct rounding far below the double range, ties
// rounded half up through the exact paths (a decimal argument, a rational
// power, a power of ten, a remainder whose divisor dwarfs it), the domains,
// and Tarvix's exact values at what k * PI / 2 computes.
TEST(MpfrOracle, DecidesKnownCases) {
    const known_verdict cases[] = {
        // True values 6.6385371046556734993...e-1738 and 4.9169102135328854996...e-1067.
        {16, "EXP(-4.0e3)", "6.638537104655673e-1738"},
        {16, "EXP(-2.4552656138968e3)", "4.916910213532885e-1067"},
        {15, "SQR(-1)", "ERR3005"},
        {15, "SQR(4)", "2e0"},
        {15, "SIN(0)", "0"},
        {15, "LOG(1e-100)", "-2.30258509299405e2"},
        {6, "ABS(1.000005)", "1.00001e0"},
        {6, "FP(2.1000005)", "1.00001e-1"},
        {6, "SQR(1524150739225)", "1.23457e6"},   // 1234565 squared
        {7, "0.15^6", "1.139063e-5"},             // 0.000011390625
        {12, "0.8^-6", "3.81469726563e0"},        // 3.814697265625
        {6, "LOG10(1e1234565000)", "1.23457e9"},
        {6, "MOD(-1e-2000000000,3)", "3e0"},
        {6, "MOD(7e2000000000,3)", "1e0"},
        {6, "ROUND(2.5,0)", "3e0"},
        {6, "ROUND(-2.5,0)", "-2e0"},
        {6, "ROUND(1.5,1e30)", "ERR1001"},
        {6, "MAXNUM", "1.79769e308"},
        {6, "EPS(1)", "1e-9"},
        {6, "SIN(1e2007)", "5.01839e-1"},
        {6, "COS(-9.99999e99999)", "-9.02344e-1"},
        {6, "TAN(1e100000)", "ERR1003"},
        {6, "EXP(1e11)", "ERR1001"},
        {6, "EXP(4.95e9)", "ERR1001"},   // 10^(2.15e9): no longer printable
        {6, "ANGLE(-1,0)", "3.14159e0"},
        {6, "ANGLE(0,0)", "ERR3008"},
        {6, "ARCCOS(-2)", "ERR3007"},
        {6, "SIN(6.3)", "1.68139e-2"},
    };
    for (const known_verdict& c : cases) {
        const at_precision digits(c.digits);
        EXPECT_EQ(describe(verdict_of(c.call)), c.verdict) << c.call << " at " << c.digits;
    }
}

TEST(MpfrOracle, ExactAtMultiplesOfHalfPi) {
    const int cosec = find_row("COSEC"), cos = find_row("COS"), sin = find_row("SIN"),
              cot = find_row("COT");
    {
        const at_precision digits(6);
        const lfloat two_pi = lf_pi() * lf_two;
        EXPECT_EQ(describe(mpfr_verdict(cosec, {two_pi})), "ERR3001");
        EXPECT_EQ(describe(mpfr_verdict(cos, {two_pi})), "1e0");
    }
    // At 25 digits the kept PI is 3.141592653589793238462643383: 3 units of
    // the last limb below it is still PI as a line computes it, 13 are not.
    const at_precision digits(25);
    EXPECT_EQ(describe(verdict_of("SIN(3.14159265358979323846264338)")), "0");
    EXPECT_EQ(describe(verdict_of("COT(-4.712388980384689857693965075)")), "0");
    EXPECT_NE(describe(verdict_of("SIN(3.14159265358979323846264337)")), "0");
    EXPECT_EQ(describe(mpfr_verdict(sin, {lf_pi()})), "0");
    EXPECT_EQ(describe(mpfr_verdict(cot, {lf_pi()})), "ERR3001");
}

}   // namespace
