// ln 2 and ln 10 to 2060 significant digits: enough for every result at 2000
// digits, even after multiplication by the largest integers that EXP and LOG
// meet (about 10^11). The number layer's lf_ln2 and lf_ln10 are shorter.
#pragma once

#include "../number/lfloat.h"

const lfloat& ln2_long();
const lfloat& ln10_long();
