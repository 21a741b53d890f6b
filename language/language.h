// The expression language: one line in, its output text out.
//
// The front end writes a line (at most MAX_LINE_BYTES bytes, no CR or LF),
// then LF and NUL, into input_buffer, empties output_buffer and calls
// evaluate_line. Afterwards output_buffer holds the result, an error line
// "ERR%d: %s", or nothing. Variables live in symbol_table for the whole run.
#pragma once

#include <string>
#include <string_view>

#include "../number/errors.h"
#include "symbols.h"

constexpr int LINE_BUFFER_SIZE = 8000;
constexpr int MAX_LINE_BYTES = LINE_BUFFER_SIZE - 2;

extern char input_buffer[LINE_BUFFER_SIZE];
extern char output_buffer[LINE_BUFFER_SIZE];

void evaluate_line();

// Enters the rows of builtin_table into symbol_table as function symbols.
// Each front end calls it once at start, before the first line; a second
// call finds them entered and does nothing.
void register_builtins();

// Removes every variable and keeps the built-ins: a fresh start for tests
// and the fuzzer. The front ends never call it.
void clear_variables();

// Scans, parses and evaluates the line in input_buffer, writing a value or
// "ERR1: 構文エラー" into output_buffer. 0 after a complete line, 1 after a
// syntax error, 2 when the parser's stack limit was reached. Evaluation
// errors leave it as lf_exception; evaluate_line is the one caller.
int parse_line();

// Evaluates one line, given without its line break (it stops at a CR or LF),
// and returns the output text. Full-width forms are folded first; a line of
// more than MAX_LINE_BYTES bytes as given is not evaluated but answered with
// the error line of lf_errors::line_too_long.
std::string evaluate(std::string_view line);

// The line with full-width ASCII, the ideographic space, × and ÷ folded to
// their ASCII meanings; everything else, invalid UTF-8 included, unchanged.
// Never longer than the line.
std::string fold_full_width(std::string_view line);

// The output text of an error: "ERR%d: %s".
std::string error_line(const lf_error& error);

// How the scanner reports a fatal failure of its machinery ("内部エラー").
// The window shows a message box, the terminal writes to standard error.
using fatal_error_hook = void (*)(const char* message);
void set_fatal_error_hook(fatal_error_hook hook);
