// Integers written in base 16, 8 or 2: the literals 0x1F, 0o17 and 0b1011,
// and the text that HEX, OCT and BIN give a line's value (0xFF, -0b101).
#pragma once

#include <string>
#include <string_view>

#include "number/lfloat.h"

// The decimal digits of a literal's digits in `base` (2, 8 or 16), without
// the prefix; the digits are the base's, letters in either case.
std::string decimal_digits_of(std::string_view digits, int base);

#include "functions/functions.h"

// HEX, OCT and BIN, entered beside the built-ins: as the whole expression
// of a line the evaluator prints its value in the base; anywhere else the
// row's handler raises the error that says so.
extern const builtin_function output_forms[3];

// The base of an output form's row, 0 for any other row.
int base_of_output_form(const builtin_function& row);

// An integer's text in `base`, with its prefix, letters in upper case; an
// overflow beyond 10^10000, whose text would be far longer than a line.
std::string text_in_base(const lfloat& integer, int base);
