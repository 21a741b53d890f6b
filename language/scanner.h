// What the grammar and the line evaluator share with the scanner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct syntax_node;
class CSymbol;

// The scanner of lines held in memory. Each line is copied once into a
// buffer the scanner keeps, whose room stays from line to line, and flex
// scans it in place (yy_scan_buffer): no stream, no refill, no copy of
// flex's own.
class line_scanner {
public:
    line_scanner();
    ~line_scanner();
    line_scanner(const line_scanner&) = delete;
    line_scanner& operator=(const line_scanner&) = delete;

    // Scans text from its start.
    void start(std::string_view text);
    // The next token's code (generated from scanner.l); 0 at the end.
    int next_token();
    // The text of the token scanned last.
    const char* token_text() const;

    // The semantic value of the token scanned last: a literal's syntax
    // node, or a name's symbol.
    syntax_node* node = nullptr;
    CSymbol* symbol = nullptr;

private:
    void* scanner;             // flex's reentrant state (yyscan_t)
    void* scanned = nullptr;   // flex's state of the buffer (YY_BUFFER_STATE)
    std::string buffer;        // the line and the two NULs that end it for flex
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
