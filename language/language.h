// The expression language: one line in, its output text out.
//
// The front end writes a line (at most MAX_LINE_BYTES bytes, no CR or LF),
// then LF and NUL, into input_buffer, empties output_buffer and calls
// evaluate_line. Afterwards output_buffer holds the result, an error line
// "ERR%d: %s", or nothing. Variables live in symbol_table for the whole run.
#pragma once

#include <string>
#include <string_view>

constexpr int LINE_BUFFER_SIZE = 8000;
constexpr int MAX_LINE_BYTES = LINE_BUFFER_SIZE - 2;

extern char input_buffer[LINE_BUFFER_SIZE];
extern char output_buffer[LINE_BUFFER_SIZE];

void evaluate_line();

// Enters the rows of builtin_table into symbol_table as function symbols.
// Each front end calls it once at start, before the first line.
void register_builtins();

// Convenience over the buffers: evaluates one line (cut at MAX_LINE_BYTES,
// stopping at a CR or LF) and returns the output text.
std::string evaluate(std::string_view line);

// How the scanner reports a fatal failure of its machinery ("内部エラー").
// The window shows a message box, the terminal writes to standard error.
using fatal_error_hook = void (*)(const char* message);
void set_fatal_error_hook(fatal_error_hook hook);
