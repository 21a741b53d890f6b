#include "number/rounding.h"

#include <algorithm>

#include "number/scratch.h"

namespace {

constexpr std::int32_t power_of_ten[10] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};

// Digits [start, end) of limb k of x (0 to 9 of its nine), as a number; 0
// past the last limb.
std::int32_t digits_of_limb(const lfloat& x, int k, int start, int end) {
    return k < x.length() ? x.limbs()[k] / power_of_ten[9 - end] % power_of_ten[end - start] : 0;
}

// Whether x's digits [from, to), positions counted from the first digit of
// limb 0 (its leading zeros included), moved by up to `units` at their last
// digit, may reach the half point 50...0, or wrap past 0...0 or 9...9 (at
// least two digits: fewer are too few to tell). Only a first digit of 0, 4,
// 5 or 9 can: the others are settled by it alone.
bool near_half_or_wrap(const lfloat& x, int from, int to, int units) {
    if (to - from < 2) return true;
    const int first = digits_of_limb(x, from / 9, from % 9, from % 9 + 1);
    if (first != 0 && first != 4 && first != 5 && first != 9) return false;
    // The digits after the first must lie within `units` of 0...0 (after a
    // 0 or a 5) or of 9...9 (after a 4 or a 9): all but the last such, and
    // the last within reach.
    const bool toward_zeros = first == 0 || first == 5;
    for (int i = from + 1; i < to - 1;) {
        const int k = i / 9, start = i % 9, end = std::min(9, to - 1 - 9 * k);
        const std::int32_t part = digits_of_limb(x, k, start, end);
        if (part != (toward_zeros ? 0 : power_of_ten[end - start] - 1)) return false;
        i += end - start;
    }
    const int last = digits_of_limb(x, (to - 1) / 9, (to - 1) % 9, (to - 1) % 9 + 1);
    return toward_zeros ? last < units : last >= 10 - units;
}

}   // namespace

lfloat lf_shown_value(const lfloat& x) {
    if (x.is_zero()) return x;
    // The last shown digit, counted from the first digit of limb 0.
    const int position = 9 - lf_limb_digits(x.limbs()[0]) + lf_prec_digits - 1;
    const int limb = position / 9;
    if (limb >= x.length()) return x;
    std::int32_t unit = 1;
    for (int k = position % 9; k < 8; ++k) unit *= 10;
    const std::int32_t next = unit > 1                ? x.limbs()[limb] / (unit / 10) % 10
                              : limb + 1 < x.length() ? x.limbs()[limb + 1] / (LF_BASE / 10)
                                                      : 0;
    scratch<std::int32_t> buffer(limb + 2);   // buffer[0] takes a carry
    std::copy(x.limbs(), x.limbs() + limb + 1, buffer.data() + 1);
    buffer[limb + 1] -= buffer[limb + 1] % unit;
    if (next >= 5) {
        buffer[limb + 1] += unit;
        for (int k = limb + 1; k > 0 && buffer[k] >= LF_BASE; --k) {
            buffer[k] -= LF_BASE;
            ++buffer[k - 1];
        }
    }
    lfloat r;
    r.lf_normalize(x.sign(), static_cast<std::int64_t>(x.exp()) + 1, buffer.data(), limb + 2);
    return r;
}

bool lf_digits_settle(const lfloat& x, int place, int units, int working_limbs) {
    if (x.is_zero() || place < 0) return false;
    const int to = 9 * (place + 1);
    const int from = 9 - lf_limb_digits(x.limbs()[0]) + lf_prec_digits;
    if (near_half_or_wrap(x, from, to, units)) return false;
    return working_limbs <= 0 || !near_half_or_wrap(x, 9 * working_limbs, to, units);
}

bool lf_rounds_uniquely(const lfloat& x, const lfloat& error) {
    if (x.is_zero()) return false;
    if (error.is_zero()) return true;
    // The limb of x that holds error's leading limb, and error in its units;
    // a larger count is taken as one unit of the limb above.
    int place = static_cast<int>(std::clamp<std::int64_t>(
        std::int64_t{x.exp()} - error.exp(), -1, 9 * static_cast<std::int64_t>(LF_MAX_DIGITS)));
    std::int64_t units = error.limbs()[0] + (error.length() > 1 ? 1 : 0);
    if (units > 9) {
        --place;
        units = 1;
    }
    if (lf_digits_settle(x, place, static_cast<int>(units))) return true;
    lfloat low, high;
    {
        // Enough limbs that both ends are exact.
        const std::int64_t span = std::max<std::int64_t>(
            x.length(), std::int64_t{x.exp()} - error.exp() + error.length());
        lf_raised_precision exact(
            static_cast<int>(std::max<std::int64_t>(0, span + 1 - lf_prec_limbs)));
        low = x - error;
        high = x + error;
    }
    if (low.sign() != high.sign() || low.is_zero()) return false;
    const lfloat shown_low = lf_shown_value(low), shown_high = lf_shown_value(high);
    return lf_compare(&shown_low, &shown_high) == 0;
}

lfloat lf_rounded_to_working(const lfloat& x) {
    scratch<std::int32_t> buffer(x.length());
    std::copy_n(x.limbs(), x.length(), buffer.data());
    lfloat r;
    r.lf_normalize(x.sign(), x.exp(), buffer.data(), x.length());
    return r;
}
