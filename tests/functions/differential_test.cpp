// Runs the fast functions and the reference implementation (the old, slow
// algorithms) on the same arguments and requires the same printed result or
// the same error number. Where the two differ, the reference is taken to be
// the one that missed only when the case is among the mpmath reference
// vectors and the fast result is their correctly rounded text; any other
// difference fails, with the reference's own verdict at more digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "function_test_support.h"
#include "reference.h"
#include "reference_vectors.h"

namespace {

// One-argument functions take each of these: typical values, values near 0
// and 1, the folding bounds of ARCTAN (sqrt 2 -+ 1) and of SIN and COS
// (multiples of pi/4 to more digits than the kept PI at low precisions),
// huge and tiny magnitudes, integers and negative values.
const char* const single_arguments[] = {
    "0", "1", "-1", "0.5", "-0.5", "2", "-3", "10", "0.1", "355", "-2.5", "35.5",
    "1e-5", "-1e-20", "7.5e-17", "1e-300", "1e300", "1e-1000", "1e22", "-710.25",
    "0.999999999999999", "1.000000000000001", "0.9999999", "-0.9999999",
    "0.41421356237309504880168872", "0.4142135623731", "2.41421356237309504880168872",
    "0.78539816339744830961566085", "-0.78539816339744830961566085",
    "1.57079632679489661923132169", "3.14159265358979323846264338",
    "4.71238898038468985769396507", "6.28318530717958647692528677",
    "0.70710678118654752440084436", "1.41421356237309504880168872",
    "123456.789", "-98765.4321", "1e9", "1e-9", "12345678901234567890.5",
};

// The two-argument functions other than "^" take each pair.
const std::pair<const char*, const char*> argument_pairs[] = {
    {"7", "3"}, {"-7", "3"}, {"7", "-3"}, {"5", "0"}, {"0", "0"}, {"0", "-2"},
    {"1e30", "7"}, {"-1e300", "1.2345678"}, {"1234.5678", "2"}, {"-987.654321", "-2"},
    {"1", "1"}, {"-1", "-1"}, {"1000", "1"}, {"-1", "-1e-400"}, {"1e400", "1"},
    {"1e-400", "1e-400"}, {"-1", "0.5"}, {"0.3", "-0.7"}, {"2.5", "0"}, {"1.5", "1e30"},
};

const char* const powers[] = {
    "2^0.5", "2^0.3", "10^-2", "(-2)^3", "(-8)^0.5", "0^0", "0^-2", "0^0.5", "1.5^10.5",
    "3^123456.789", "0.5^-98765.4321", "7^-123456789", "1.0000001^1000000000", "2^1e12",
    "(-1)^1e30", "1e300^2", "1e-300^-3", "2^-1", "5^0.002", "0.999^-1000.5",
    "1.0000000000000000000001^1e23", "(-3)^-1234567", "123.456^-0.5",
};

// Above 100 digits the reference grows slow (up to a second a call at 2000
// digits): these arguments there with the first eight pairs and powers, and
// at 2000 digits only the first of each besides the reference vectors.
const char* const long_arguments[] = {
    "-3", "0.41421356237309504880168872", "0.5", "1e-20", "1e300", "0.9999999",
    "2.41421356237309504880168872", "0.78539816339744830961566085",
    "6.28318530717958647692528677", "123456.789",
};

std::string call_text(const char* name, const std::vector<const char*>& args)
{
    std::string text = name;
    for (std::size_t i = 0; i < args.size(); ++i)
        text += std::string(i == 0 ? "(" : ",") + args[i];
    return args.empty() ? text : text + ")";
}

// Every call of the table at one precision. RND draws from its own state in
// either implementation, so it has no counterpart to compare with.
std::vector<std::string> table_calls(int precision)
{
    const std::size_t cut = precision >= 2000 ? 1 : precision > 100 ? 8 : SIZE_MAX;
    auto first = [cut](const auto& list) {
        return std::vector(std::begin(list), std::begin(list) + std::min(cut, std::size(list)));
    };
    const std::vector<const char*> singles = precision > 100 ? first(long_arguments) : first(single_arguments);
    std::vector<std::string> calls;
    for (int row = 0; row < BUILTIN_COUNT; ++row) {
        const char* name = row_name(row);
        if (std::string(name) == "RND")
            continue;
        if (row_argument_count(row) == 0)
            calls.push_back(name);
        else if (row_argument_count(row) == 1)
            for (const char* a : singles) calls.push_back(call_text(name, {a}));
        else
            for (const auto& [a, b] : first(argument_pairs)) calls.push_back(call_text(name, {a, b}));
    }
    for (const char* p : first(powers))
        calls.push_back(p);
    return calls;
}

// The precisions of the reference vectors, and a few drawn between them with
// a fixed seed (the same on every machine).
std::vector<int> precisions()
{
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

// Why a difference between the two results is allowed, or an empty text.
std::string allowed_difference(const std::string& call, const std::string& fast,
                               const std::map<std::string, std::string>& vectors)
{
    const parsed_call parsed = parse_call(call);
    if (parsed.args.size() == 1 && fast == exact_at_multiple_of_half_pi(parsed.row, parsed.args[0]))
        return "exact at a multiple of PI/2";
    const auto known = vectors.find(call);
    if (known != vectors.end() && known->second == fast)
        return "the reference missed the mpmath value";
    if (fast == correctly_rounded_by_reference(parsed.row, parsed.args))
        return "the reference missed what it computes with more digits";
    return "";
}

class Differential : public testing::TestWithParam<int> {};

TEST_P(Differential, FastAndReferencePrintTheSame)
{
    const int precision = GetParam();
    const at_precision digits(precision);
    std::map<std::string, std::string> vectors;
    std::vector<std::string> calls = table_calls(precision);
    for (const reference_case& c : load_reference_cases()) {
        if (c.precision != precision)
            continue;
        vectors[c.call] = c.expected;
        calls.push_back(c.call);
    }
    for (const std::string& call : calls) {
        const parsed_call parsed = parse_call(call);
        ASSERT_GE(parsed.row, 0) << call;
        const std::string fast = fast_result(parsed.row, parsed.args);
        const std::string slow = reference_result(parsed.row, parsed.args);
        if (fast == slow || !allowed_difference(call, fast, vectors).empty())
            continue;
        ADD_FAILURE() << precision << " digits: " << call << "\n  fast      " << fast
                      << "\n  reference " << slow << "\n  reference with more digits "
                      << correctly_rounded_by_reference(parsed.row, parsed.args)
                      << "\n  A reference miss belongs in REFERENCE_MISSES of "
                         "tools/make-reference-vectors.py.";
    }
}

INSTANTIATE_TEST_SUITE_P(Digits, Differential, testing::ValuesIn(precisions()),
                         [](const testing::TestParamInfo<int>& param) {
                             return "P" + std::to_string(param.param);
                         });

// Both tables name the same functions in the same order with the same
// argument counts, so that every row is compared with its counterpart.
TEST(Differential, TablesMatch)
{
    for (int row = 0; row <= BUILTIN_COUNT; ++row) {
        const char* fast = builtin_table[row].name;
        const char* slow = reference::builtin_table[row].name;
        ASSERT_EQ(fast == nullptr, slow == nullptr) << row;
        if (fast == nullptr)
            break;
        EXPECT_STREQ(fast, slow);
        EXPECT_EQ(builtin_table[row].argument_count, reference::builtin_table[row].argument_count);
    }
}

// The judge the fuzzer relies on: the reference with more digits settles a
// rounding, says when it cannot, and recognises the exact multiples of PI/2.
TEST(Differential, JudgeAtMoreDigits)
{
    const at_precision digits(16);
    const int exp_row = find_row("EXP");
    // True values 6.6385371046556734993...e-1738 and 4.9169102135328854996...e-1067.
    EXPECT_EQ(correctly_rounded_by_reference(exp_row, {lfloat("-4.0e3")}), "6.638537104655673e-1738");
    EXPECT_EQ(correctly_rounded_by_reference(exp_row, {lfloat("-2.4552656138968e3")}),
              "4.916910213532885e-1067");
    EXPECT_EQ(correctly_rounded_by_reference(find_row("SQR"), {lfloat("-1")}), "ERR3005");
    lf_set_precision(6);
    // 1.000005 is a tie at 6 digits whatever the number of digits added.
    EXPECT_EQ(correctly_rounded_by_reference(find_row("ABS"), {lfloat("1.000005")}), "");
    const lfloat two_pi = reference::lf_pi() * lf_two;
    EXPECT_EQ(exact_at_multiple_of_half_pi(find_row("COSEC"), two_pi), "ERR3001");
    EXPECT_EQ(exact_at_multiple_of_half_pi(find_row("COS"), two_pi), "1");
    EXPECT_EQ(exact_at_multiple_of_half_pi(find_row("SIN"), lfloat("6.3")), "");
    // At 25 digits the kept PI is 3.141592653589793238462643383: 3 units of
    // the last limb below it is still PI as a line computes it, 13 are not.
    lf_set_precision(25);
    EXPECT_EQ(exact_at_multiple_of_half_pi(find_row("SIN"), lfloat("3.14159265358979323846264338")), "0");
    EXPECT_EQ(exact_at_multiple_of_half_pi(find_row("COT"), lfloat("-4.712388980384689857693965075")), "0");
    EXPECT_EQ(exact_at_multiple_of_half_pi(find_row("SIN"), lfloat("3.14159265358979323846264337")), "");
}

}  // namespace
