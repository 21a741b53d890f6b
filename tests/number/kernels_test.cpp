// The limb kernels on their own, with carries and borrows running through
// whole buffers. Expected limbs come from arbitrary-size integer arithmetic.
#include <vector>

#include "tests/number/number_testing.h"
#include "tests/number/reference_arithmetic.h"

namespace {

using limbs = std::vector<std::int32_t>;

TEST(limb_kernels, add_n_and_sub_n_carry_through_every_limb) {
    // The last limb is the least significant. Adding 1 to 27 nines leaves zeros and returns the
    // carry 1; subtracting the 1 again borrows through the same limbs and restores them.
    limbs p{999999999, 999999999, 999999999};
    EXPECT_EQ(lf_add_n(p.data(), limbs{0, 0, 1}.data(), 3), 1);
    EXPECT_EQ(p, (limbs{0, 0, 0}));
    EXPECT_EQ(lf_sub_n(p.data(), limbs{0, 0, 1}.data(), 3), 1);
    EXPECT_EQ(p, (limbs{999999999, 999999999, 999999999}));

    // From the right: 2 + 999999999 leaves 1 and carries 1, 500000000 + 500000000 + 1 does the
    // same, and 1 + 3 + 1 = 5 absorbs the carry, so 0 is returned.
    limbs q{1, 500000000, 2};
    EXPECT_EQ(lf_add_n(q.data(), limbs{3, 500000000, 999999999}.data(), 3), 0);
    EXPECT_EQ(q, (limbs{5, 1, 1}));
    EXPECT_EQ(lf_sub_n(q.data(), limbs{3, 500000000, 999999999}.data(), 3), 0);
    EXPECT_EQ(q, (limbs{1, 500000000, 2}));
}

TEST(limb_kernels, mul_1_adds_a_multiple_and_returns_the_top_limb) {
    limbs p{1, 2};
    // The largest limbs show how far a carry can grow. The low step is 999999999 * 999999999 + 2 =
    // 999999998000000003, which leaves 3 and carries 999999998. The high step comes to
    // 999999999000000000, leaving 0 and returning 999999999.
    EXPECT_EQ(lf_mul_1(p.data(), limbs{999999999, 999999999}.data(), 2, 999999999), 999999999);
    EXPECT_EQ(p, (limbs{0, 3}));

    limbs untouched{4, 5};
    EXPECT_EQ(lf_mul_1(untouched.data(), limbs{7, 8}.data(), 2, 0), 0);
    EXPECT_EQ(untouched, (limbs{4, 5}));
}

TEST(limb_kernels, submul_1_subtracts_a_multiple_and_returns_the_borrow) {
    limbs p{5, 0, 7};
    // The borrow is a whole limb, not just 0 or 1. The lowest product ends in 1, so 7 becomes 6
    // and 999999998 is borrowed; the middle limb then owes 1999999997, which leaves 3 and borrows
    // 2.
    EXPECT_EQ(lf_submul_1(p.data(), limbs{999999999, 1, 999999999}.data(), 3, 999999999),
              999999998);
    EXPECT_EQ(p, (limbs{2, 3, 6}));

    limbs q{999999999, 999999999, 999999999};
    EXPECT_EQ(lf_submul_1(q.data(), limbs{0, 0, 1}.data(), 3, 7), 0);
    EXPECT_EQ(q, (limbs{999999999, 999999999, 999999992}));

    limbs untouched{4, 5};
    EXPECT_EQ(lf_submul_1(untouched.data(), limbs{7, 8}.data(), 2, 0), 0);
    EXPECT_EQ(untouched, (limbs{4, 5}));
}

TEST(limb_kernels, div_step_returns_the_quotient_limb_and_leaves_the_remainder) {
    struct row {
        const char* what;
        // One limb longer than the divisor. The kernel overwrites it with the remainder, whose top
        // limb comes out as 0.
        limbs window;
        limbs divisor;
        std::int32_t quotient;
        limbs remainder;
    };
    // A quotient must fit one limb. In {2, 999999999} / 3 it just does: 2999999999 = 3 * 999999999
    // + 2. The longer rows start from an estimate made from the top limbs, which can be too large
    // and then has to be lowered, with the remainder corrected to match.
    const row rows[] = {
        {"one-limb divisor", {0, 7}, {3}, 2, {0, 1}},
        {"one-limb divisor, largest quotient", {2, 999999999}, {3}, 999999999, {0, 2}},
        {"one-limb divisor 999999999",
         {999999998, 123456789},
         {999999999},
         999999999,
         {0, 123456788}},
        {"top limbs equal: estimate 999999999",
         {999999999, 0, 5},
         {999999999, 1},
         999999999,
         {0, 999999998, 6}},
        {"smallest normalised divisor",
         {500000000, 0, 0},
         {500000000, 1},
         999999999,
         {0, 499999999, 1}},
        {"estimate corrected by the second limb",
         {123456789, 987654321, 555555555},
         {999999999, 999999999},
         123456789,
         {0, 987654321, 679012344}},
        {"estimate two too large: the second limb corrects it",
         {499999999, 750133079, 581716748},
         {500000000, 999999998},
         999999997,
         {0, 250133084, 581716742}},
        {"estimate one too large: added back",
         {499999999, 1, 999999998, 999999999},
         {500000000, 2, 500000000},
         999999997,
         {0, 499999999, 500000006, 499999999}},
        {"added back, other divisor",
         {499999999, 999999999, 999999998, 2},
         {500000001, 2, 500000001},
         999999997,
         {0, 500000000, 500000004, 500000005}},
        {"added back, four-limb divisor",
         {500000000, 999999999, 1, 649309200, 479785865},
         {999999999, 999999998, 643734623, 500000001},
         500000000,
         {0, 999999999, 678132689, 899309199, 979785865}},
    };
    for (const row& r : rows) {
        limbs window = r.window;
        // The length passed is that of the divisor; the kernel reads and writes n + 1 limbs of the
        // window.
        const int n = static_cast<int>(r.divisor.size());
        EXPECT_EQ(lf_div_step(window.data(), r.divisor.data(), n), r.quotient) << r.what;
        EXPECT_EQ(window, r.remainder) << r.what;
    }
}

}   // namespace
