// Helpers shared by the function sources; not part of the folder's interface.
#pragma once

#include "functions.h"

namespace tarvix_detail {

// Raises lf_prec_limbs to `limbs` for the guard's lifetime (restored on every
// way out, exceptions included). Used where a few guard limbs keep a result
// right to the working precision: the exact reading of the long logarithm
// constants and the argument reduction of EXP for large arguments.
class limbs_guard {
public:
    explicit limbs_guard(int limbs) : saved_(lf_prec_limbs) { lf_prec_limbs = limbs; }
    ~limbs_guard() { lf_prec_limbs = saved_; }
    limbs_guard(const limbs_guard&) = delete;
    limbs_guard& operator=(const limbs_guard&) = delete;

private:
    int saved_;
};

// Rounds v in place to the current lf_prec_limbs limbs (a copy keeps every
// limb; this is the rounding any operation would apply).
void round_to_precision(lfloat& v);

// ln 2 and ln 10 to 2060 significant digits, enough for every result at 2000
// digits even after multiplication by the largest integer EXP and LOG meet.
const lfloat& ln2_long();
const lfloat& ln10_long();

}  // namespace tarvix_detail
