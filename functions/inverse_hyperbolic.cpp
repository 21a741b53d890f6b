// SCAFFOLD: placeholders until this file's functions are written.
#include "functions.h"

// The lfloat return type only lets each placeholder forward the call in a return statement;
// control never comes back, and callers receive lf_exception with code 9999.
static lfloat not_yet() { throw lf_exception(9999, "not implemented yet"); }

lfloat lf_arctan(const lfloat&) { return not_yet(); }
lfloat lf_arcsin(const lfloat&) { return not_yet(); }
lfloat lf_arccos(const lfloat&) { return not_yet(); }
lfloat lf_angle(const lfloat&, const lfloat&) { return not_yet(); }
lfloat lf_sinh(const lfloat&) { return not_yet(); }
lfloat lf_cosh(const lfloat&) { return not_yet(); }
lfloat lf_tanh(const lfloat&) { return not_yet(); }
