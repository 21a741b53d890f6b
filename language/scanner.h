// What the grammar and the line evaluator share with the scanner.
#pragma once

// The generated scanner has included it already; a second inclusion there
// would define the class twice.
#ifndef yyFlexLexerOnce
#include <FlexLexer.h>
#endif

#include <string_view>
#include <vector>

struct syntax_node;
class CSymbol;

// The scanner of lines held in memory: each line is handed over in one block
// (not a character at a time, as from a stream), and starting a line
// allocates nothing.
class line_scanner : public yyFlexLexer {
public:
    // Scans text from its start; the text must outlive the scanning.
    void start(std::string_view text);
    int yylex() override;   // generated from scanner.l

    // The semantic value of the token scanned last: a literal's syntax
    // node, or a name's symbol.
    syntax_node* node = nullptr;
    CSymbol* symbol = nullptr;

protected:
    int LexerInput(char* buffer, int size) override;

private:
    std::string_view rest;   // the text not yet handed to the scanner
};

// The scanner of the active evaluator (symbols.h), pointed at each new line
// with start.
line_scanner& active_scanner();
// The blocks of the parser's stack that the active evaluator's parser holds.
std::vector<void*>& parser_blocks();

// Thrown after the fatal-error hook has shown "内部エラー": the line is
// abandoned without an error line of its own.
struct scanner_failure {};

[[noreturn]] void scanner_fatal_error(const char* detail);

struct statement;

// Scans and parses the line the active scanner reads into its syntax tree: 0 after a
// complete line, 1 after a syntax error, 2 when the parser's stack ran out.
int parse_line(statement& result);
