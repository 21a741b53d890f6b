// SCAFFOLD: placeholders until this file's functions are written.
#include "functions.h"

static lfloat not_yet() { throw lf_exception(9999, "not implemented yet"); }

lfloat lf_sqr(const lfloat&) { return not_yet(); }
lfloat lf_log(const lfloat&) { return not_yet(); }
lfloat lf_log10(const lfloat&) { return not_yet(); }
lfloat lf_log2(const lfloat&) { return not_yet(); }
lfloat lf_exp(const lfloat&) { return not_yet(); }
lfloat lf_power(const lfloat&, const lfloat&) { return not_yet(); }
void lf_log_reduce(const lfloat&, lfloat&, lfloat&) { not_yet(); }
