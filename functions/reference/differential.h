// One built-in function (or "^") run through both the fast functions and the
// reference implementation, for the differential tests and the differential
// fuzzer. Rows are numbered as in builtin_table; POWER_ROW stands for "^".
// Results are the printed text at the working precision, or "ERR<number>".
#pragma once

#include <set>
#include <string>
#include <vector>

#include "../functions.h"

constexpr int POWER_ROW = BUILTIN_COUNT;
constexpr int DIFFERENTIAL_ROWS = BUILTIN_COUNT + 1;

const char* row_name(int row);
int row_argument_count(int row);
int find_row(const std::string& name);   // -1 when there is none

std::string fast_result(int row, const std::vector<lfloat>& args);
std::string reference_result(int row, const std::vector<lfloat>& args);

// The correctly rounded text at the working precision, decided by the
// reference computed with 18, 45 or 90 more digits: the first of these whose
// value, moved by one unit of its last shown digit either way, still prints
// the same text. Empty when none decides (a value within about 10^-90 of a
// tie between two texts, exact ties included).
std::string correctly_rounded_by_reference(int row, const std::vector<lfloat>& args);

// For SIN, COS, TAN, SEC, COSEC and COT at an argument that is what k * PI / 2
// computes (k non-zero, PI the reference's at the working precision, within
// the few units of the last limb that the forms of that expression leave),
// with a limb after the point: the exact outcome the functions give there
// ("0", "1", "-1", "ERR11" or "ERR3001"). Empty for every other row and
// argument.
std::string exact_at_multiple_of_half_pi(int row, const lfloat& x);
