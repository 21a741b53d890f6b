// The functions' oracle: what Tarvix must print for one built-in call (or
// "^"), decided with MPFR, independently of Tarvix's own algorithms. Used by
// the differential tests and the differential fuzzer.
//
// Tarvix prints a function's true value at its (decimal) arguments rounded
// half up to lf_prec_digits significant digits. The oracle brackets that
// value: each argument becomes the binary interval [RNDD, RNDU] around it,
// the function is evaluated at the ends with MPFR's correctly rounded
// functions rounded down and up, and on an interval where the function is
// monotone (checked where it is not always so) that brackets the true value.
// When both ends round to the same text the rounding is decided; otherwise
// the binary precision is doubled (Ziv's strategy). Exact results (SQR(4),
// SIN(0)) come out as equal ends from MPFR's exactness. A true value on a
// rounding tie never leaves the doubt through intervals, so the calls whose
// value can be an exact decimal take an exact path in GMP rationals: the
// integer-part, remainder and rounding functions, powers with a rational
// result (SQR, "^"), and LOG10 of a power of ten.
//
// Tarvix's own rules come first: the argument domains and their error
// numbers, the exact 0 and +-1 of the trigonometric functions at what k*PI/2
// computes with the kept PI, the overflow error where a value leaves the
// printable range or an argument is beyond what a function reduces. Rows are
// numbered as in builtin_table; POWER_ROW stands for "^".
#pragma once

#include <string>
#include <vector>

#include "functions/functions.h"

constexpr int POWER_ROW = BUILTIN_COUNT;
constexpr int ORACLE_ROWS = BUILTIN_COUNT + 1;

const char* row_name(int row);
int row_argument_count(int row);
int find_row(const std::string& name);   // -1 when there is none

// Tarvix's printed result, or "ERR<number>".
std::string tarvix_result(int row, const std::vector<lfloat>& args);

struct oracle_verdict {
    enum class kind {
        text,             // `text` is what Tarvix must print
        error,            // Tarvix must raise `error`
        undecided,        // a tie no exact path covers, or too many bits
        no_counterpart,   // RND, whose draws have no oracle
    } outcome = kind::undecided;
    std::string text;
    int error = 0;
};

// The verdict at the working precision for arguments as Tarvix holds them.
oracle_verdict mpfr_verdict(int row, const std::vector<lfloat>& args);

// Whether Tarvix's result (as tarvix_result gives it) is the verdict's; an
// undecided verdict or one without counterpart accepts any result.
bool agrees(const oracle_verdict& verdict, const std::string& result);

// The verdict for messages: the text, "ERR<number>", "undecided" or "-".
std::string describe(const oracle_verdict& verdict);
