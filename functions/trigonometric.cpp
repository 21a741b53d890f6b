// SCAFFOLD: placeholders until this file's functions are written.
#include "functions.h"

static lfloat not_yet() { throw lf_exception(9999, "not implemented yet"); }

lfloat lf_pi() { return not_yet(); }
lfloat lf_sin(const lfloat&) { return not_yet(); }
lfloat lf_cos(const lfloat&) { return not_yet(); }
lfloat lf_tan(const lfloat&) { return not_yet(); }
lfloat lf_sec(const lfloat&) { return not_yet(); }
lfloat lf_cosec(const lfloat&) { return not_yet(); }
lfloat lf_cot(const lfloat&) { return not_yet(); }
lfloat lf_deg(const lfloat&) { return not_yet(); }
lfloat lf_rad(const lfloat&) { return not_yet(); }
