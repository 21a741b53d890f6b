// What the grammar and the line evaluator share with the scanner.
#pragma once

// The generated scanner has included it already; a second inclusion there
// would define the class twice.
#ifndef yyFlexLexerOnce
#include <FlexLexer.h>
#endif

// The one scanner, pointed at each new line with switch_streams.
extern yyFlexLexer lexer;

// Thrown after the fatal-error hook has shown "内部エラー": the line is
// abandoned without an error line of its own.
struct scanner_failure {};

[[noreturn]] void scanner_fatal_error(const char* detail);

struct statement;

// Scans and parses the line the lexer reads into its syntax tree: 0 after a
// complete line, 1 after a syntax error, 2 when the parser's stack limit was
// reached.
int parse_line(statement& result);
