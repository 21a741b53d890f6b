// SCAFFOLD: placeholders until this file's functions are written.
#include "functions.h"

static lfloat not_yet() { throw lf_exception(9999, "not implemented yet"); }

lfloat lf_abs(const lfloat&) { return not_yet(); }
lfloat lf_sgn(const lfloat&) { return not_yet(); }
lfloat lf_max(const lfloat&, const lfloat&) { return not_yet(); }
lfloat lf_min(const lfloat&, const lfloat&) { return not_yet(); }
lfloat lf_maxnum() { return not_yet(); }
lfloat lf_eps(const lfloat&) { return not_yet(); }
lfloat lf_date() { return not_yet(); }
lfloat lf_time() { return not_yet(); }
lfloat lf_rnd() { return not_yet(); }
lfloat lf_int(const lfloat&) { return not_yet(); }
lfloat lf_ip(const lfloat&) { return not_yet(); }
lfloat lf_fp(const lfloat&) { return not_yet(); }
lfloat lf_ceil(const lfloat&) { return not_yet(); }
lfloat lf_mod(const lfloat&, const lfloat&) { return not_yet(); }
lfloat lf_remainder(const lfloat&, const lfloat&) { return not_yet(); }
lfloat lf_round(const lfloat&, const lfloat&) { return not_yet(); }
lfloat lf_truncate(const lfloat&, const lfloat&) { return not_yet(); }
lfloat lf_ipow(const lfloat&, const lfloat&) { return not_yet(); }
