// The fast products, squares and quotients against the plain reference, on
// random operands of many lengths around the kernels' thresholds, limb for
// limb.
#include <random>
#include <string>

#include "tests/number/number_testing.h"
#include "tests/number/reference_arithmetic.h"

namespace {

// Operands of every shape that changes the path: lengths from 1 to past the
// precision and the Karatsuba threshold, limbs drawn from the whole range or pinned at 0 and 999999999
// (the carries and borrows at their longest).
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
    // Around the carry interval (18 rows), the precisions' lengths, the
    // Karatsuba threshold (256) and twice it.
    const int lengths[] = {1, 2, 3, 18, 19, 37, 100, 224, 256, 300, 512, 700};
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

}   // namespace
