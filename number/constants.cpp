// Constants read at load time.
#include "number/lfloat.h"

const lfloat lf_zero("0");
const lfloat lf_one("1");
const lfloat lf_two("2");
const lfloat lf_four("4");
