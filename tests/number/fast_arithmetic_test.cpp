// The fast products, squares and quotients against the plain reference, on
// random operands of many lengths around the kernels' thresholds, limb for
// limb.
#include <random>
#include <string>

#include "tests/number/number_testing.h"
#include "tests/number/reference_arithmetic.h"

namespace {

// Operands of every shape that changes the path: lengths from 1 to past the
// precision and the Karatsuba threshold, limbs drawn from the whole range or
// pinned at 0 and 999999999 (the carries and borrows at their longest).
class operand_source {
public:
    explicit operand_source(unsigned seed) : random(seed) {}

    // Canonical (first and last limb not zero) but not rounded, so that it
    // may be longer than any precision keeps.
    lfloat make(int length) {
        std::uniform_int_distribution<int> style(0, 3);
        std::uniform_int_distribution<std::int32_t> limb(0, LF_BASE - 1);
        std::vector<std::int32_t> limbs(length);
        const int sign = random() % 2 ? 1 : -1;
        const int exp = static_cast<int>(random() % 9) - 4;
        const int s = style(random);
        for (int k = 0; k < length; ++k) {
            if (s == 0)
                limbs[k] = LF_BASE - 1;
            else if (s == 1)
                limbs[k] = random() % 4 == 0 ? 0 : LF_BASE - 1;
            else
                limbs[k] = limb(random);
        }
        limbs[0] = std::max(limbs[0], 1);
        limbs[length - 1] = std::max(limbs[length - 1], 1);
        return lf_from_limbs(sign, exp, limbs.data(), length);
    }

    int length(int around) {
        std::uniform_int_distribution<int> spread(-3, 3);
        return std::max(around + spread(random), 1);
    }

    std::mt19937 random;
};

TEST(fast_arithmetic, products_squares_and_quotients_match_the_reference) {
    operand_source source(20261216);
    // Around a pass of rows (9), the rows between splits (18), the short
    // product's columns at 100, 1000 and 2000 digits (17, 115, 228), the
    // Karatsuba threshold (256) and twice it.
    const int lengths[] = {1, 2, 3, 9, 17, 19, 37, 100, 115, 226, 256, 300, 512, 700};
    for (int digits : {15, 100, 1000, 2000}) {
        lf_set_precision(digits);
        for (int la : lengths) {
            for (int lb : lengths) {
                const lfloat a = source.make(source.length(la));
                const lfloat b = source.make(source.length(lb));
                const std::string what = std::to_string(digits) + " digits, " +
                                         std::to_string(a.length()) + " x " +
                                         std::to_string(b.length()) + " limbs";
                EXPECT_EQ(layout_of(a * b), layout_of(reference_mul(a, b))) << what;
                EXPECT_EQ(layout_of(a * a), layout_of(reference_mul(a, a))) << what;
                EXPECT_EQ(layout_of(a / b), layout_of(reference_div(a, b))) << what;
            }
        }
    }
    lf_set_precision(15);
}

// Quotients by divisors whose top limb is small, which the division does not
// scale: the estimates must stay within one when the divisor's top limb is 1
// and the quotient limbs are at their largest.
TEST(fast_arithmetic, quotients_by_a_small_top_limb_match_the_reference) {
    operand_source source(20270101);
    for (int digits : {15, 100, 2000}) {
        lf_set_precision(digits);
        for (int length : {2, 3, 5, 6, 12, 17, 115, 226, 300}) {
            for (std::int32_t top : {1, 2, 999}) {
                lfloat b = source.make(length);
                std::vector<std::int32_t> limbs(b.limbs(), b.limbs() + b.length());
                limbs[0] = top;
                b = lf_from_limbs(1, b.exp(), limbs.data(), b.length());
                const std::vector<std::int32_t> nines(lf_prec_limbs + length + 2, LF_BASE - 1);
                const lfloat a = lf_from_limbs(1, 1, nines.data(), static_cast<int>(nines.size()));
                const lfloat c = source.make(source.length(length));
                const std::string what = std::to_string(digits) + " digits, " +
                                         std::to_string(length) + " limbs, top " +
                                         std::to_string(top);
                EXPECT_EQ(layout_of(a / b), layout_of(reference_div(a, b))) << what;
                EXPECT_EQ(layout_of(c / b), layout_of(reference_div(c, b))) << what;
            }
        }
    }
    lf_set_precision(15);
}

// Operands whose exact result has 0 or 999999999 where the short product's
// or the short quotient's guard limb falls, so that the guard cannot settle
// the rounding and the full product or quotient decides.
TEST(fast_arithmetic, the_full_product_and_quotient_settle_what_the_guard_limb_cannot) {
    const auto nines = [](int n) { return std::vector<std::int32_t>(n, LF_BASE - 1); };
    for (int digits : {100, 1000, 2000}) {
        lf_set_precision(digits);
        const int count = lf_prec_limbs + 4;   // the short product's columns
        std::vector<std::int32_t> ones = nines(count + 3);
        ones.back() = 1;
        const lfloat almost_one = lf_from_limbs(1, 0, nines(count + 3).data(), count + 3);
        const lfloat below_it = lf_from_limbs(1, 0, ones.data(), count + 3);
        const lfloat three = lf_from_limbs(1, 1, std::vector<std::int32_t>{3}.data(), 1);
        const lfloat pairs[][2] = {
            {almost_one, almost_one},   // 0.99..98 00..01: nines at the guard
            {almost_one, three},        // 2.99..97: one row
            {almost_one, below_it},
        };
        for (const auto& pair : pairs) {
            const lfloat& a = pair[0];
            const lfloat& b = pair[1];
            const std::string what = std::to_string(digits) + " digits, " +
                                     std::to_string(a.length()) + " x " +
                                     std::to_string(b.length()) + " limbs";
            EXPECT_EQ(layout_of(a * b), layout_of(reference_mul(a, b))) << what;
            EXPECT_EQ(layout_of(a * a), layout_of(reference_mul(a, a))) << what;
            EXPECT_EQ(layout_of(a / b), layout_of(reference_div(a, b))) << what;   // 1 - tiny
            EXPECT_EQ(layout_of(b / a), layout_of(reference_div(b, a))) << what;
            EXPECT_EQ(layout_of(a / a), layout_of(reference_div(a, a))) << what;   // exactly 1
            const lfloat product = a * b;   // rounded, so not exactly divisible
            EXPECT_EQ(layout_of(product / b), layout_of(reference_div(product, b))) << what;
        }
    }
    lf_set_precision(15);
}

}   // namespace
