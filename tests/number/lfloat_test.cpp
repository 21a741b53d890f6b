// The representation: limb layouts, rounding by lf_normalize, the precision,
// copies and their arrays, the constants and lf_exception.
#include <climits>
#include <cstring>
#include <string>

#include "tests/number/log_constants_text.h"
#include "tests/number/number_testing.h"

namespace {

using lfloat_test = at_15_digits;

// First in the binary, so that it sees the precision as the program loads
// it: ctest runs each test in a process of its own anyway.
TEST(precision, starts_at_the_default_with_the_constants_read_whole) {
    EXPECT_EQ(lf_prec_digits, LF_DEFAULT_DIGITS);
    // A limb holds nine digits, and the two extra limbs make up for the division rounding down and
    // for a first limb that may hold few digits.
    EXPECT_EQ(lf_prec_limbs, LF_DEFAULT_DIGITS / 9 + 2);
    // 2000 decimals need 223 limbs, and ln10 needs one limb for its integer part and twelve for
    // 100 decimals. Reading them at the default precision must not have cut them.
    EXPECT_EQ(lf_ln2.length(), 223);
    EXPECT_EQ(lf_ln10.length(), 13);
}

TEST_F(lfloat_test, a_raised_precision_is_restored_on_every_way_out) {
    lf_set_precision(20);
    try {
        lf_raised_precision raised(3);
        // 20 digits give 20 / 9 + 2 = 4 limbs. Raising by 3 makes 7, and the digits grow by 27 to
        // 47.
        EXPECT_EQ(lf_prec_limbs, 7);
        EXPECT_EQ(lf_prec_digits, 47);
        lf_raise(lf_errors::overflow);
    } catch (const lf_exception&) {}
    // The exception left the scope through the destructor of raised, which has to put back both
    // numbers, since other code reads either of them.
    EXPECT_EQ(lf_prec_limbs, 4);
    EXPECT_EQ(lf_prec_digits, 20);
}

TEST_F(lfloat_test, texts_give_their_limb_layouts) {
    struct row {
        const char* text;
        layout expected;
    };
    const row rows[] = {
        {"1", {1, 1, {1}}},
        {"1000", {1, 1, {1000}}},
        {"0.5", {1, 0, {500000000}}},
        {"1234567.891", {2, 1, {1234567, 891000000}}},
        {"100000000000000", {1, 2, {100000}}},
        {"-0.000000325", {-1, 0, {325}}},
        {"0.999999999999999999999999999", {3, 0, {999999999, 999999999, 999999999}}},
    };
    for (const row& r : rows) EXPECT_EQ(layout_of(lfloat(r.text)), r.expected) << r.text;
}

TEST_F(lfloat_test, normalize_rounds_half_up_on_the_first_dropped_limb_alone) {
    struct row {
        const char* what;
        int sign;
        int exponent;
        std::vector<std::int32_t> buffer;
        layout expected;
    };
    // In the first row skipping the zero lowers the exponent from 5 to 4. The limb 500000000 then
    // rounds three limbs of nines up, and the carry out of the top raises the exponent to 5 again.
    // In the second row 499999999 rounds down even though nines follow it.
    const row rows[] = {
        {"leading zero skipped, carry runs out of the top",
         1,
         5,
         {0, 999999999, 999999999, 999999999, 500000000},
         {1, 5, {1}}},
        {"only the first dropped limb decides",
         1,
         0,
         {1, 2, 3, 499999999, 999999999},
         {3, 0, {1, 2, 3}}},
        {"carry through two limbs, trailing zeros dropped",
         1,
         0,
         {1, 999999999, 999999999, 600000000},
         {1, 0, {2}}},
        {"exactly one half rounds away from zero", -1, 2, {1, 2, 3, 500000000}, {-3, 2, {1, 2, 4}}},
        {"leading and trailing zero limbs go", 1, 2, {0, 0, 7, 0, 0}, {1, 0, {7}}},
        {"zeros after the kept limbs leave one limb", 1, 1, {5, 0, 0, 0, 999999999}, {1, 1, {5}}},
        {"short buffers are kept as they are",
         -1,
         -4,
         {999999999, 999999999, 999999999},
         {-3, -4, {999999999, 999999999, 999999999}}},
    };
    for (const row& r : rows)
        EXPECT_EQ(layout_of(from_limbs(r.sign, r.exponent, r.buffer)), r.expected) << r.what;
}

TEST_F(lfloat_test, set_precision_derives_limbs_and_clamps_to_the_user_range) {
    struct row {
        int asked;
        int digits;
        int limbs;
    };
    // Limbs are digits / 9 + 2, so 100 digits give 11 + 2 = 13. Requests outside 6 to 2000 take
    // the nearer limit, and INT_MIN and INT_MAX pass through the same clamp without overflowing.
    const row rows[] = {
        {6, 6, 2},         {15, 15, 3},        {100, 100, 13},       {2000, 2000, 224},
        {5, 6, 2},         {0, 6, 2},          {-7, 6, 2},           {INT_MIN, 6, 2},
        {2001, 2000, 224}, {20000, 2000, 224}, {INT_MAX, 2000, 224},
    };
    for (const row& r : rows) {
        lf_set_precision(r.asked);
        EXPECT_EQ(lf_prec_digits, r.digits) << r.asked;
        EXPECT_EQ(lf_prec_limbs, r.limbs) << r.asked;
    }
}

TEST_F(lfloat_test, copies_are_never_rounded_and_own_their_arrays) {
    const lfloat copy(lf_ln2);
    EXPECT_EQ(layout_of(copy), layout_of(lf_ln2));
    EXPECT_EQ(copy.length(), 223);
    // A copy with the same array would be freed twice and would change along with the constant.
    EXPECT_NE(copy.limbs(), lf_ln2.limbs());

    lfloat assigned("5");
    assigned = lf_ln2;
    EXPECT_EQ(layout_of(assigned), layout_of(lf_ln2));
    EXPECT_NE(assigned.limbs(), lf_ln2.limbs());

    lfloat target("7");
    EXPECT_EQ(lf_assign(&target, &lf_ln2), &target);
    EXPECT_EQ(layout_of(target), layout_of(lf_ln2));
    target.lf_negate();
    EXPECT_EQ(lf_ln2.sign(), 1);
}

TEST_F(lfloat_test, assigning_zero_self_or_null_keeps_values_canonical) {
    lfloat x("1234567.891");
    const layout before = layout_of(x);
    lf_assign(&x, &x);
    EXPECT_EQ(layout_of(x), before);
    // The operator meets its own operand here; releasing the old array before copying would
    // destroy the value.
    x = *&x;
    EXPECT_EQ(layout_of(x), before);

    lf_assign(&x, &lf_zero);
    EXPECT_EQ(layout_of(x), zero_layout);
    // Zero has no array at all, so code that reads limbs must look at the length first.
    EXPECT_EQ(x.limbs(), nullptr);

    lfloat y("3");
    // A null source stands for zero.
    lf_assign(&y, nullptr);
    EXPECT_EQ(layout_of(y), zero_layout);
    EXPECT_EQ(y.limbs(), nullptr);
}

TEST_F(lfloat_test, moved_from_values_stay_usable) {
    lfloat source(lf_ln2);
    lfloat moved(std::move(source));
    EXPECT_EQ(layout_of(moved), layout_of(lf_ln2));
    // A moved-from object must accept a new value. Its own content after the move is left
    // unchecked, so nothing should depend on it.
    source = lfloat("2.5");
    EXPECT_EQ(layout_of(source), (layout{2, 1, {2, 500000000}}));

    lfloat other("9");
    other = std::move(moved);
    EXPECT_EQ(layout_of(other), layout_of(lf_ln2));
    moved = other;
    EXPECT_EQ(layout_of(moved), layout_of(lf_ln2));
}

TEST_F(lfloat_test, a_large_enough_array_is_reused) {
    lfloat x("1.000000002000000003");   // three limbs
    // Kept to show that a shorter value is written into the same array. A pointer taken from
    // limbs() may therefore stay valid while its contents change.
    const std::int32_t* array = x.limbs();

    const lfloat shorter("4.5");
    lf_assign(&x, &shorter);
    EXPECT_EQ(x.limbs(), array);
    EXPECT_EQ(layout_of(x), layout_of(shorter));

    // The leading zero is skipped, so two limbs go into the array for three and the exponent drops
    // from 1 to 0.
    std::vector<std::int32_t> buffer{0, 8, 9};
    x.lf_normalize(1, 1, buffer.data(), 3);
    EXPECT_EQ(x.limbs(), array);
    EXPECT_EQ(layout_of(x), (layout{2, 0, {8, 9}}));
}

TEST_F(lfloat_test, negate_flips_the_sign_in_place) {
    lfloat five("5");
    five.lf_negate();
    EXPECT_EQ(layout_of(five), (layout{-1, 1, {5}}));
    five.lf_negate();
    EXPECT_EQ(layout_of(five), (layout{1, 1, {5}}));

    lfloat zero("0");
    zero.lf_negate();
    // There is no negative zero; a second form of zero would break comparisons by layout.
    EXPECT_EQ(layout_of(zero), zero_layout);

    lfloat long_value(lf_ln2);
    long_value.lf_negate();
    EXPECT_EQ(long_value.sign() * long_value.length(), -223);
}

// The limbs a text of decimals stands for, cut into nine-digit groups here
// so that the check does not depend on the engine's reading.
layout fraction_layout(const std::string& text) {
    // Expects an unsigned text with a point after one to nine integer digits and at least one
    // digit that is not zero. With more integer digits the unsigned 9 - point below would wrap.
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    int exp = 0;
    if (point == 1 && digits[0] == '0') {
        // The lone zero before the point takes no limb: the decimals start the first limb and the
        // exponent stays 0.
        digits.erase(0, 1);
    } else {
        // An integer part of one to nine digits fills the first limb.
        digits.insert(0, std::string(9 - point, '0'));
        exp = 1;
    }
    // Fills the last group with zeros on the right: 2000 decimals leave 2 over, so 7 zeros make
    // 2007 digits, or 223 limbs. The outer remainder turns 9 into 0 when the groups are already
    // full.
    digits.append((9 - digits.size() % 9) % 9, '0');
    layout l;
    l.exp = exp;
    for (std::size_t i = 0; i < digits.size(); i += 9)
        l.limbs.push_back(std::stoi(digits.substr(i, 9)));
    while (l.limbs.back() == 0) l.limbs.pop_back();
    l.size = static_cast<int>(l.limbs.size());
    return l;
}

TEST_F(lfloat_test, constants_hold_every_digit_of_their_texts) {
    const layout ln2 = fraction_layout(ln2_2000_decimals);
    EXPECT_EQ(ln2.size, 223);
    EXPECT_EQ(layout_of(lf_ln2), ln2);

    const layout ln10 = fraction_layout(ln10_100_decimals);
    EXPECT_EQ(ln10.size, 13);
    EXPECT_EQ(ln10.exp, 1);
    EXPECT_EQ(layout_of(lf_ln10), ln10);

    EXPECT_EQ(layout_of(lf_zero), zero_layout);
    EXPECT_EQ(layout_of(lf_one), (layout{1, 1, {1}}));
    EXPECT_EQ(layout_of(lf_two), (layout{1, 1, {2}}));
    EXPECT_EQ(layout_of(lf_four), (layout{1, 1, {4}}));

    // Printing rounds to the precision, so the full text only comes back at 2000 digits.
    lf_set_precision(2000);
    EXPECT_EQ(text_of(lf_ln2), ln2_2000_decimals);
}

TEST(lf_exception_test, carries_its_error_and_a_copy_of_its_detail) {
    char detail[] = "x1";
    const lf_exception error(lf_error{3101}, detail);
    // Overwrites the caller's buffer but not its terminating null. An exception that had kept the
    // pointer would now show different text, which matters when the buffer is gone by the time of
    // the catch.
    std::memset(detail, 'y', sizeof detail - 1);
    EXPECT_EQ(error.code, 3101);
    EXPECT_EQ(error.error, lf_error{3101});
    EXPECT_EQ(error.detail, "x1");

    try {
        lf_raise(lf_errors::overflow);
        FAIL() << "lf_raise returned";
    } catch (const std::exception& e) {
        // Caught by its base class, as a general handler would do it. The cast throws if the
        // object is not an lf_exception.
        EXPECT_EQ(dynamic_cast<const lf_exception&>(e).code, 1001);
    }
}

}   // namespace
