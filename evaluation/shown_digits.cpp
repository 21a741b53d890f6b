#include "evaluation/shown_digits.h"

namespace {

// Digit i of x's limbs, counted from the first (leading zeros of limb 0
// included); 0 past the last limb.
int digit(const lfloat& x, int i) {
    if (i / 9 >= x.length()) return 0;
    int limb = x.limbs()[i / 9];
    for (int k = i % 9; k < 8; ++k) limb /= 10;
    return limb % 10;
}

// Whether digits [from, to) read 4999...9 or 5000...0 (or are too few to tell).
bool near_half(const lfloat& x, int from, int to) {
    if (from >= to) return true;
    const int first = digit(x, from);
    if (first != 4 && first != 5) return false;
    const int rest = first == 4 ? 9 : 0;
    for (int i = from + 1; i < to; ++i)
        if (digit(x, i) != rest) return false;
    return true;
}

}   // namespace

bool rounds_plainly(const lfloat& x, int working_limbs) {
    if (x.is_zero() || x.length() < working_limbs + 2) return false;
    int lead = 1;
    for (int top = x.limbs()[0]; top >= 10; top /= 10) ++lead;
    const int last_shown = 9 - lead + lf_prec_digits - 1;
    // The last limb holds the error; the digits above it decide.
    const int decided_up_to = 9 * (x.length() - 1);
    return !near_half(x, last_shown + 1, decided_up_to) &&
           !near_half(x, 9 * working_limbs, decided_up_to);
}
