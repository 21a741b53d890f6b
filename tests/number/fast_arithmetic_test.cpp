// The fast products, squares and quotients against the plain reference, on
// random operands of many lengths around the kernels' thresholds, limb for
// limb.
#include <random>
#include <string>

#include "number_testing.h"
#include "reference_arithmetic.h"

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
        lfloat x;
        x.limbs = new std::int32_t[length];
        x.size = random() % 2 ? length : -length;
        x.exp = static_cast<int>(random() % 9) - 4;
        const int s = style(random);
        for (int k = 0; k < length; ++k) {
            if (s == 0) x.limbs[k] = LF_BASE - 1;
            else if (s == 1) x.limbs[k] = random() % 4 == 0 ? 0 : LF_BASE - 1;
            else x.limbs[k] = limb(random);
        }
        x.limbs[0] = std::max(x.limbs[0], 1);
        x.limbs[length - 1] = std::max(x.limbs[length - 1], 1);
        return x;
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
                const std::string what = std::to_string(digits) + " digits, " + std::to_string(a.length()) +
                                         " x " + std::to_string(b.length()) + " limbs";
                EXPECT_EQ(layout_of(a * b), layout_of(reference_mul(a, b))) << what;
                EXPECT_EQ(layout_of(a * a), layout_of(reference_mul(a, a))) << what;
                EXPECT_EQ(layout_of(a / b), layout_of(reference_div(a, b))) << what;
            }
        }
    }
    lf_set_precision(15);
}

// The constants hold 2224 limbs, more than any precision keeps.
TEST(fast_arithmetic, operands_longer_than_the_precision) {
    operand_source source(7);
    for (int digits : {15, 1000, 2000}) {
        lf_set_precision(digits);
        for (int length : {1, 3, 40, 224}) {
            const lfloat x = source.make(length);
            EXPECT_EQ(layout_of(lf_ln2 * x), layout_of(reference_mul(lf_ln2, x))) << length;
            EXPECT_EQ(layout_of(lf_ln2 * lf_ln10), layout_of(reference_mul(lf_ln2, lf_ln10)));
            EXPECT_EQ(layout_of(lf_ln10 / x), layout_of(reference_div(lf_ln10, x))) << length;
            EXPECT_EQ(layout_of(x / lf_ln2), layout_of(reference_div(x, lf_ln2))) << length;
        }
    }
    lf_set_precision(15);
}

}  // namespace
