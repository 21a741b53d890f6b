// Exact arithmetic in machine integers, judged by GMP's rationals: every
// pair of a table of values near the edges of 64 bits, through the
// machine-integer operations (when they give a result) and through the
// exact arithmetic that falls back from them.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/exact_rational.h"
#include "evaluation/small_rational.h"

namespace {

// An lfloat's value, read from its exact text "[-]0.<limbs>e<exponent>".
mpq_class rational_of(const lfloat& x) {
    const std::string text = lf_to_exact_text(x);
    if (text == "0") return 0;
    const std::size_t point = text.find('.'), e = text.find('e');
    const std::string digits = text.substr(point + 1, e - point - 1);
    long exponent = std::stol(text.substr(e + 1)) - static_cast<long>(digits.size());
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
    mpq_class value(mpz_class(digits, 10) * (exponent >= 0 ? scale : mpz_class(1)),
                    exponent >= 0 ? mpz_class(1) : scale);
    value.canonicalize();
    return text[0] == '-' ? mpq_class(-value) : value;
}

mpq_class rational_of(const exact_rational& x) {
    return rational_of(x.p()) / rational_of(x.q());
}

// The form that small_rational keeps: q is 1 exactly for a finite decimal,
// and a decimal's p has no factor 10.
bool kept_in_form(const small_rational& x) {
    std::uint64_t rest = x.q;
    while (rest % 2 == 0) rest /= 2;
    while (rest % 5 == 0) rest /= 5;
    if (x.q == 1) return x.sign == 0 || x.p % 10 != 0;
    return rest != 1;
}

const char* const values[][2] = {
    {"0", "1"},
    {"1", "1"},
    {"-1", "1"},
    {"3", "1"},
    {"0.5", "1"},
    {"-2.25", "1"},
    {"1", "3"},
    {"-2", "7"},
    {"22", "27"},
    {"1e-20", "1"},
    {"1e20", "1"},
    {"4294967296", "1"},   // 2^32
    {"4294967297", "4294967295"},
    {"9223372036854775808", "1"},    // 2^63
    {"18446744073709551615", "1"},   // 2^64 - 1
    {"-18446744073709551615", "7"},
    {"1", "18446744073709551615"},
    {"9999999999999999999", "1"},
    {"0.9999999999999999999", "1"},
    {"123456789.123456789", "1000000007"},
    {"1", "1024"},
    {"3", "1953125"},   // 5^9
    {"1e-60", "1"},
    {"7e60", "3"},
};

std::vector<exact_rational> table() {
    std::vector<exact_rational> table;
    for (const auto& [p, q] : values) table.emplace_back(lfloat(p), lfloat(q));
    return table;
}

TEST(SmallRational, OperationsAreExactOrGiveUp) {
    lf_raised_precision room(3);   // the texts' every digit
    const exact_arithmetic exact;
    const std::vector<exact_rational> all = table();
    for (const exact_rational& a : all) {
        for (const exact_rational& b : all) {
            const mpq_class x = rational_of(a), y = rational_of(b);
            SCOPED_TRACE(x.get_str() + " and " + y.get_str());
            const std::optional<small_rational> sa = small_rational::of(a),
                                                sb = small_rational::of(b);
            ASSERT_TRUE(sa && sb);
            struct step {
                std::optional<small_rational> small;
                maybe_exact checked;
                mpq_class truth;
            };
            std::vector<step> steps = {
                {small_sum(*sa, *sb), exact.add(a, b), x + y},
                {small_product(*sa, *sb), exact.multiply(a, b), x * y},
            };
            if (y != 0) steps.push_back({small_quotient(*sa, *sb), exact.divide(a, b), x / y});
            for (const step& s : steps) {
                if (s.small) {
                    const exact_rational unbuilt(*s.small), built(*s.small);
                    EXPECT_EQ(rational_of(built), s.truth);
                    EXPECT_TRUE(kept_in_form(*s.small));
                    EXPECT_EQ(unbuilt.exponent_of_p(), built.p().exp());
                    EXPECT_EQ(unbuilt.exponent_of_q(), built.q().exp());
                    EXPECT_EQ(unbuilt.is_decimal(), lf_compare(&built.q(), &lf_one) == 0);
                }
                if (s.checked) {
                    EXPECT_EQ(rational_of(*s.checked), s.truth);
                }
            }
        }
    }
}

TEST(SmallRational, PowersAreExactOrGiveUp) {
    lf_raised_precision room(3);
    const exact_arithmetic exact;
    for (const exact_rational& a : table()) {
        if (a.sign() == 0) continue;
        for (int n : {-65, -64, -7, -1, 0, 1, 2, 3, 13, 40, 41, 63, 64, 65}) {
            const exact_rational exponent(lfloat(std::to_string(n).c_str()));
            mpq_class truth = 1, base = rational_of(a);
            for (int k = 0; k < std::abs(n); ++k) truth *= base;
            if (n < 0) truth = 1 / truth;
            SCOPED_TRACE(base.get_str() + " ^ " + std::to_string(n));
            const std::optional<small_rational> r =
                small_power(*small_rational::of(a), *small_rational::of(exponent));
            if (r) {
                EXPECT_EQ(rational_of(exact_rational(*r)), truth);
            }
            if (const maybe_exact checked = exact.power(a, exponent)) {
                EXPECT_EQ(rational_of(*checked), truth);
            }
        }
    }
}

TEST(SmallRational, ReadsTheScannersLiterals) {
    const struct {
        const char* text;
        const char* value;   // as lfloat reads it with every digit
    } cases[] = {
        {"0", "0"},          {"000.000", "0"}, {"1'000.5e3", "1000500"},
        {".5e-3", "0.0005"}, {"2.50", "2.5"},  {"9999999999999999999", "9999999999999999999"},
        {"1e99", "1e99"},
    };
    lf_raised_precision room(3);
    for (const auto& c : cases) {
        const std::optional<small_rational> x = small_rational::read(c.text);
        ASSERT_TRUE(x) << c.text;
        EXPECT_EQ(rational_of(exact_rational(*x)), rational_of(lfloat(c.value))) << c.text;
    }
    // Beyond 19 significant digits or nine exponent digits: the lfloat reader's.
    EXPECT_FALSE(small_rational::read("12345678901234567890"));
    EXPECT_FALSE(small_rational::read("1e1000000000"));
    EXPECT_TRUE(small_rational::read("1e999999999"));
}

}   // namespace

// A quotient held in machine integers is rounded by long division; the
// same value held as two lfloats goes through their division: the two
// agree limb for limb, at precisions from the least to past the long
// division's reach (which falls back), on the table's quotients, on ones
// whose digits past the shown ones read 4999... or 5000..., and on random
// ones.
TEST(SmallRational, QuotientsRoundAsTheirLfloatsDo) {
    std::vector<small_rational> quotients;
    {
        lf_raised_precision room(3);
        const std::vector<exact_rational> all = table();
        for (const exact_rational& a : all)
            for (const exact_rational& b : all)
                if (b.sign() != 0)
                    if (const auto q =
                            small_quotient(*small_rational::of(a), *small_rational::of(b)))
                        quotients.push_back(*q);
        // 0.123456 5 - 1/(3 10^18) and + 1/(3 10^18); 1/2 - 1/(3 10^15).
        for (const auto& [p, q] : {std::pair{"370369499999999999", "3e18"},
                                   {"370369500000000001", "3e18"},
                                   {"1499999999999999", "3e15"}})
            quotients.push_back(
                *small_quotient(*small_rational::read(p), *small_rational::read(q)));
        std::uint64_t seed = 12345;
        auto next = [&] { return seed = seed * 6364136223846793005u + 1442695040888963407u; };
        for (int k = 0; k < 300; ++k) {
            const std::uint64_t p = next() >> (next() % 64), q = (next() >> (next() % 64)) | 1;
            const int e = static_cast<int>(next() % 81) - 40;
            if (const auto x =
                    small_quotient(small_rational{1, p | 1, 1, e}, small_rational{1, q, 1, 0}))
                quotients.push_back(*x);
        }
    }
    for (int digits : {6, 7, 15, 17, 18, 30, 100, 315, 330}) {
        lf_precision_scope precision(digits);
        for (const small_rational& x : quotients) {
            if (x.q == 1) continue;
            const exact_rational small(x), built(x.numerator(), x.denominator());
            const lfloat fast = exact_arithmetic::rounded(small),
                         general = exact_arithmetic::rounded(built);
            EXPECT_EQ(lf_to_exact_text(fast), lf_to_exact_text(general))
                << x.sign * static_cast<double>(x.p) << " / " << x.q << " e" << x.e << " at "
                << digits;
        }
    }
}
