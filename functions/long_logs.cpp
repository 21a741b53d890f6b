// ln 2 and ln 10, kept for the working precision.
#include "functions/long_logs.h"

#include <cstdint>

#include "functions/working_precision.h"

namespace {

// atanh(1/q) = 1/q + 1/(3 q^3) + 1/(5 q^5) + ..., each term by divisions by
// small integers.
lfloat atanh_of_reciprocal(std::uint32_t q) {
    const std::uint32_t q2 = q * q;
    lfloat power = lf_div_small(lf_one, q);
    lfloat sum = power;
    for (std::uint32_t n = 3;; n += 2) {
        power = lf_div_small(power, q2);
        const lfloat before = sum;
        sum = sum + lf_div_small(power, n);
        if (lf_compare(&sum, &before) == 0) return sum;
    }
}

struct kept_logs {
    lfloat ln2, ln10;
    int limbs = 0;
};

// Machin-like formulas from 2 atanh(1/q) = ln((q + 1)/(q - 1)) and
// (16/15)^7 (25/24)^5 (81/80)^3 = 2, (16/15)^23 (25/24)^17 (81/80)^10 = 10:
//   ln 2  = 14 atanh(1/31) + 10 atanh(1/49) +  6 atanh(1/161),
//   ln 10 = 46 atanh(1/31) + 34 atanh(1/49) + 20 atanh(1/161).
// The three series take about 0.9 terms per digit together.
const kept_logs& logs() {
    thread_local kept_logs kept;
    if (kept.limbs < lf_prec_limbs) {
        // Eight limbs beyond the need, so that the guard limbs of the
        // functions do not each compute them afresh; two more for the few
        // units of the last limb that each term adds.
        const int limbs = lf_prec_limbs + 8;
        guard_precision guard(10);
        const lfloat a = atanh_of_reciprocal(31);
        const lfloat b = atanh_of_reciprocal(49);
        const lfloat c = atanh_of_reciprocal(161);
        kept.ln2 = lf_mul_small(a, 14) + lf_mul_small(b, 10) + lf_mul_small(c, 6);
        kept.ln10 = lf_mul_small(a, 46) + lf_mul_small(b, 34) + lf_mul_small(c, 20);
        kept.limbs = limbs + 1;   // good to one guard limb
    }
    return kept;
}

}   // namespace

const lfloat& kept_ln2() {
    return logs().ln2;
}

const lfloat& kept_ln10() {
    return logs().ln10;
}
