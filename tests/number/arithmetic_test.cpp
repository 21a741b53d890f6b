// The four operations and the comparison at 15 digits (3 limbs), where the
// rounding, the shortcuts and the cut dividend are easy to see.
#include <string>

#include "tests/number/log_constants_text.h"
#include "tests/number/number_testing.h"

namespace {

using arithmetic_test = at_15_digits;

using operation = lfloat* (*)(lfloat*, const lfloat*, const lfloat*);

// A row holds two decimal texts and the limb layout of their result. In a layout the first number
// is the limb count carrying the sign of the value, the second is the exponent in limbs of nine
// digits, and the value is 0.limbs times 10^9 raised to that exponent: {-2, 1, {4, 500000000}} is
// -4.5.
struct operation_row {
    const char* a;
    const char* b;
    layout expected;
};

// Compares limbs rather than printed text, so a result with the right value but a wrong form, such
// as a trailing zero limb, fails as well.
void expect_results(operation op, const char* name, std::initializer_list<operation_row> rows) {
    for (const operation_row& r : rows) {
        const lfloat a(r.a), b(r.b);
        lfloat result("12345");   // a stale value must not leak into the result
        // The operations hand back their first argument; the aliasing test further down relies on
        // it when it nests a call inside lf_assign.
        EXPECT_EQ(op(&result, &a, &b), &result);
        EXPECT_EQ(layout_of(result), r.expected) << r.a << ' ' << name << ' ' << r.b;
    }
}

// With exponent 0 these limbs are 1 - 1e-27, the largest value below 1 that three limbs can hold.
const std::vector<std::int32_t> nines{999999999, 999999999, 999999999};

TEST_F(arithmetic_test, addition) {
    // A limb covers nine decimals, so in 1 + 1e-20 the small operand is 10000000 in the fourth
    // limb, less than half of 10^9, and is dropped. In 1e-18 + 1 it still lands in the third limb,
    // with a zero limb between. Opposite values have to give the one canonical zero.
    expect_results(
        lf_add, "+",
        {
            {"0.1", "0.2", {1, 0, {300000000}}},
            {"1", "1e-27", {1, 1, {1}}},   // the added limb is cut off
            {"0", "-4.5", {-2, 1, {4, 500000000}}},
            {"999999999.999999999", "0.000000001", {1, 2, {1}}},   // carry out of the top
            {"-0.999999999999999999999999999", "-1e-27", {-1, 1, {1}}},
            {"5", "-7", {-1, 1, {2}}},
            {"-5", "7", {1, 1, {2}}},
            {"-5", "5", zero_layout},
            {"1e-18", "1", {3, 1, {1, 0, 1}}},
            {"1", "1e-20", {1, 1, {1}}},   // below the last kept limb
        });
}

TEST_F(arithmetic_test, subtraction) {
    // In 1 - 1e-27 the borrow empties the top limb, so the exponent falls from 1 to 0 and there is
    // room for three limbs of nines. The exponent 23 for 1e200 comes from 200 = 22 * 9 + 2, which
    // leaves 100 in the first limb.
    expect_results(lf_sub, "-",
                   {
                       {"1", "1e-27", {3, 0, nines}},
                       {"1", "1e-36", {1, 1, {1}}},   // the rounding limb 999999999 carries through
                       {"1", "1e-45", {1, 1, {1}}},   // gap of five limbs: the shortcut
                       {"1", "1e200", {-1, 23, {100}}},
                       {"-1", "-1e200", {1, 23, {100}}},
                       {"1234.5678", "1234.5678", zero_layout},
                       {"1000000000", "0.000000001", {2, 1, {999999999, 999999999}}},
                       {"0", "4.5", {-2, 1, {4, 500000000}}},
                       {"5", "-7", {1, 1, {12}}},
                       {"-5", "7", {-1, 1, {12}}},
                       {"2", "3", {-1, 1, {1}}},
                   });
}

TEST_F(arithmetic_test, multiplication) {
    // Rounding can expose new trailing zeros: 999999999999999999 squared has the limbs 999999999,
    // 999999998, 0, 1. The fourth is cut, the zero is then last and goes too, so two limbs with
    // exponent 4 remain.
    expect_results(lf_mul, "*",
                   {
                       {"3", "0.333333333333333333333333333", {3, 0, nines}},
                       {"999999999999999999", "999999999999999999", {2, 4, {999999999, 999999998}}},
                       {"-2", "3", {-1, 1, {6}}},
                       {"-2", "-3", {1, 1, {6}}},
                       {"0", "5", zero_layout},
                       {"5", "-0", zero_layout},
                       {"1000000000", "0.000000001", {1, 1, {1}}},
                       {"1.5", "1e-30", {1, -3, {1500000}}},
                       {"123456789.5", "2", {1, 1, {246913579}}},
                   });
}

// Expected quotients: the exact quotient truncated to five limbs, then
// rounded to three on the fourth, computed with arbitrary-size integers.
TEST_F(arithmetic_test, division) {
    // For 2 / 3 the fourth limb is 666666666, at least 500000000, so the third becomes 666666667.
    // For 1 / 3 it is 333333333 and the third stays.
    expect_results(lf_div, "/",
                   {
                       {"1", "3", {3, 0, {333333333, 333333333, 333333333}}},
                       {"2", "3", {3, 0, {666666666, 666666666, 666666667}}},
                       {"1", "7", {3, 0, {142857142, 857142857, 142857143}}},
                       {"123456789012345678901234567890", "7", {3, 4, {17, 636684144, 620811272}}},
                       {"5e-20", "-7", {-3, -2, {7142857, 142857142, 857142857}}},
                       {"10", "4", {2, 1, {2, 500000000}}},
                       {"0", "5", zero_layout},
                       {"1", "0.000000001", {1, 2, {1}}},
                       // divisors with a leading limb of 999999999 (no normalising factor)
                       {"-1", "999999999", {-3, 0, {1, 1, 1}}},
                       {"5", "0.999999999123456789", {3, 1, {5, 4, 382716059}}},
                       {"1", "999999999.999999999999999999", {1, 0, {1}}},
                       {"987654321.123456789987654321123456789",
                        "999999999000000001",
                        {3, -1, {987654322, 111111111, 111111110}}},
                       {"0.5", "999999999999999999.5", {3, -2, {500000000, 0, 250000000}}},
                   });
}

TEST_F(arithmetic_test, operands_longer_than_the_precision) {
    struct row {
        const char* what;
        operation op;
        // Subtraction and division depend on the order of their operands, so the row says which
        // side the constant takes.
        bool ln2_first;
        const char* other;
        layout expected;
    };
    // The constant keeps its 223 limbs at any precision, so a row expecting this layout demands an
    // unrounded copy, not a value rounded to three limbs.
    const layout ln2 = layout_of(lf_ln2);
    layout minus_ln2 = ln2;
    // The sign lives in the size alone; exponent and limbs are those of the positive value.
    minus_ln2.size = -223;
    // The fourth limb of ln2 is 458176568. Adding 1e-28 puts 100000000 on top of it, and 558176568
    // rounds the third limb up to 417232122. The sum ignores the smaller operand from a gap of 4
    // limbs, the difference only from 5: at 4 it is still computed and rounded.
    const row rows[] = {
        {"ln2 + 0 is a copy", lf_add, true, "0", ln2},
        {"0 + ln2 is a copy", lf_add, false, "0", ln2},
        {"ln2 - 0 is a copy", lf_sub, true, "0", ln2},
        {"0 - ln2 is a negated copy", lf_sub, false, "0", minus_ln2},
        {"ln2 + 1e-100: gap of 11 limbs", lf_add, true, "1e-100", ln2},
        {"ln2 + 1e-37: gap of 4 limbs", lf_add, true, "1e-37", ln2},
        {"ln2 + 1e-28: gap of 3 limbs, rounded",
         lf_add,
         true,
         "1e-28",
         {3, 0, {693147180, 559945309, 417232122}}},
        {"ln2 + 1e-20", lf_add, true, "1e-20", {3, 0, {693147180, 559945309, 427232121}}},
        {"ln2 - 1e-46: gap of 5 limbs", lf_sub, true, "1e-46", ln2},
        {"1e-46 - ln2: negated copy", lf_sub, false, "1e-46", minus_ln2},
        {"ln2 - 1e-37: gap of 4 limbs, rounded",
         lf_sub,
         true,
         "1e-37",
         {3, 0, {693147180, 559945309, 417232121}}},
        {"ln2 * 1", lf_mul, true, "1", {3, 0, {693147180, 559945309, 417232121}}},
        {"ln2 / 7: dividend cut to five limbs",
         lf_div,
         true,
         "7",
         {3, 0, {99021025, 794277901, 345318874}}},
        {"1 / ln2", lf_div, false, "1", {3, 1, {1, 442695040, 888963407}}},
        {"ln2 / ln2", lf_div, true, "ln2", {1, 1, {1}}},
    };
    for (const row& r : rows) {
        // The word ln2 selects an unrounded copy of the constant, so that row divides two operands
        // of 223 limbs held in different objects.
        const lfloat other(std::string(r.other) == "ln2" ? lf_ln2 : lfloat(r.other));
        lfloat result;
        if (r.ln2_first)
            r.op(&result, &lf_ln2, &other);
        else
            r.op(&result, &other, &lf_ln2);
        EXPECT_EQ(layout_of(result), r.expected) << r.what;
    }

    // Since 1 / 0.999999999 is 1 + 1e-9 + 1e-18 and so on, a quotient limb is the sum of the limbs
    // of ln2 up to that place, plus the carry. The second is 559945309 + 693147180 + 1 =
    // 1253092490, which leaves 253092490 and carries 1 into the first.
    lfloat minus_ln2_value(lf_ln2);
    minus_ln2_value.lf_negate();
    const lfloat divisor("0.999999999");
    lfloat quotient;
    lf_div(&quotient, &minus_ln2_value, &divisor);
    EXPECT_EQ(layout_of(quotient), (layout{-3, 0, {693147181, 253092490, 670324612}}));

    // Five dividend limbs kept from a higher precision. The quotient's first
    // limb is zero, so the limb that rounds comes from the fifth dividend limb.
    lf_set_precision(100);
    // The limbs are 3, 500000000, 14, 24 and 500000001. The text is read at 100 digits to keep
    // them, and lowering the precision afterwards does not shorten a value that exists.
    const lfloat five_limbs("3.500000000000000014000000024500000001");
    lf_set_precision(15);
    const lfloat seven("7");
    lf_div(&quotient, &five_limbs, &seven);
    // The third quotient limb is 24 / 7 = 3, remainder 3. With the fifth dividend limb the next
    // step is 3500000001 / 7 = 500000000, which rounds the 3 up to 4. With a zero in its place it
    // would be 428571428 and the 3 would stay.
    EXPECT_EQ(layout_of(quotient), (layout{3, 0, {500000000, 2, 4}}));
}

// An operation that wrote its result before it had finished reading the operands would pass the
// tests above and fail here. The expected value therefore comes from a call with three separate
// objects.
TEST_F(arithmetic_test, the_result_may_be_an_operand) {
    struct row {
        operation op;
        const char* a;
        const char* b;
    };
    const row rows[] = {
        {lf_add, "1.5", "-2.25"}, {lf_sub, "1.5", "-2.25"}, {lf_sub, "1e-30", "7"},
        {lf_mul, "1.5", "-2.25"}, {lf_div, "1.5", "-2.25"}, {lf_div, "2", "3"},
    };
    for (const row& r : rows) {
        const lfloat a(r.a), b(r.b);
        lfloat expected;
        r.op(&expected, &a, &b);

        lfloat first(a);
        r.op(&first, &first, &b);
        EXPECT_EQ(layout_of(first), layout_of(expected)) << "r = a, " << r.a << ", " << r.b;

        lfloat second(b);
        r.op(&second, &a, &second);
        EXPECT_EQ(layout_of(second), layout_of(expected)) << "r = b, " << r.a << ", " << r.b;

        lfloat both(a), same(a);
        // Reuses expected for a op a. The result goes into same, which is no operand of this call,
        // so the reference value involves no aliasing.
        lf_assign(&expected, r.op(&same, &a, &a));
        r.op(&both, &both, &both);
        EXPECT_EQ(layout_of(both), layout_of(expected)) << "r = a = b, " << r.a;
    }
}

TEST_F(arithmetic_test, compare_orders_signed_values) {
    struct row {
        const char* a;
        const char* b;
        int expected;
    };
    // For negative values the order of the magnitudes is reversed, hence -2 above -10. In
    // 1000000000 against 999999999 the exponents 2 and 1 must decide, because the first limbs, 1
    // and 999999999, would say the opposite.
    const row rows[] = {
        {"2", "10", -1},         {"-2", "-10", 1},
        {"0", "-1", 1},          {"1.5", "1.50001", -1},
        {"-1.5", "-1.50001", 1}, {"0", "0", 0},
        {"7.25", "7.25", 0},     {"1000000000", "999999999", 1},
        {"-1e-9", "0", -1},      {"1", "1.000000000000000001", -1},
        {"-0.5", "0.25", -1},
    };
    for (const row& r : rows) {
        const lfloat a(r.a), b(r.b);
        EXPECT_EQ(lf_compare(&a, &b), r.expected) << r.a << " vs " << r.b;
        // Swapping the operands must flip the sign exactly, so the results are -1, 0 and 1 and not
        // just some negative or positive number.
        EXPECT_EQ(lf_compare(&b, &a), -r.expected) << r.b << " vs " << r.a;
    }
    EXPECT_EQ(lf_compare(&lf_ln2, &lf_ln2), 0);
}

TEST_F(arithmetic_test, division_by_zero_raises_and_leaves_the_result_alone) {
    const lfloat five("5"), zero("0");
    lfloat result("7");
    EXPECT_TRUE(raises([&] { lf_div(&result, &five, &zero); }, expected_division_by_zero));
    EXPECT_TRUE(raises([&] { lf_div(&result, &zero, &zero); }, expected_division_by_zero));
    // Two failed calls later the old 7 is intact: the divisor is checked before the result is
    // touched. Zero divided by zero raises the same error.
    EXPECT_EQ(layout_of(result), (layout{1, 1, {7}}));

    EXPECT_TRUE(raises([&] { (void)(five / zero); }, expected_division_by_zero));
    lfloat left("5");
    EXPECT_TRUE(raises([&] { left /= zero; }, expected_division_by_zero));
    EXPECT_EQ(layout_of(left), (layout{1, 1, {5}}));
}

TEST_F(arithmetic_test, operators_match_the_free_operations) {
    const lfloat a("2"), b("3");
    EXPECT_EQ(layout_of(a + b), (layout{1, 1, {5}}));
    EXPECT_EQ(layout_of(a - b), (layout{-1, 1, {1}}));
    EXPECT_EQ(layout_of(a * b), (layout{1, 1, {6}}));
    EXPECT_EQ(layout_of(a / b), (layout{3, 0, {666666666, 666666666, 666666667}}));
    // The operators build a new value and leave their operands as they were.
    EXPECT_EQ(layout_of(a), (layout{1, 1, {2}}));

    lfloat x("1");
    x /= b;
    EXPECT_EQ(layout_of(x), (layout{3, 0, {333333333, 333333333, 333333333}}));

    // The postfix forms return the value from before the step. The counter runs 0.5, 1.5, 0.5,
    // -0.5, which takes it through a second limb, a change of exponent and a change of sign.
    lfloat counter("0.5");
    EXPECT_EQ(layout_of(counter++), (layout{1, 0, {500000000}}));
    EXPECT_EQ(layout_of(counter), (layout{2, 1, {1, 500000000}}));
    EXPECT_EQ(layout_of(counter--), (layout{2, 1, {1, 500000000}}));
    counter--;
    EXPECT_EQ(layout_of(counter), (layout{-1, 0, {500000000}}));
}

}   // namespace
