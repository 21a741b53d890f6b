// Values, names and the state of the language, shared by the scanner, the
// grammar and the evaluator; private to language/ and its tests.
//
// Everything the scanner and the grammar create for one line is handed to
// keep_temporary at once and deleted by release_temporaries when the line is
// done. Built-in functions and variables live in the evaluator's symbols.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "../functions/functions.h"

class vbase {
public:
    vbase() = default;
    vbase(const vbase&) = default;
    vbase& operator=(const vbase&) = default;
    virtual ~vbase() = 0;
};

class value_t : public vbase {
public:
    lfloat number;   // zero after construction
};

enum symbol_kind : std::int32_t {
    SYM_UNDEFINED = 0,
    SYM_VARIABLE = 1,
    SYM_FUNCTION = 2,
};

class CSymbol : public vbase {
public:
    std::string name;                  // as first written, case kept
    std::int32_t kind = SYM_UNDEFINED;
    value_t value;                     // a variable's value
    builtin_function entry{};          // the row of a built-in function
};

// What an evaluator owns. The scanner and the grammar reach it through the
// active state: the one of the evaluator that was created or used last.
struct language_state {
    language_state();
    ~language_state();

    // Built-ins first, in table order, then variables in order of creation.
    // A deque: entries never move, so pointers to them stay valid.
    std::deque<CSymbol> symbol_table;
    // Every object made for the line being evaluated; empty between lines.
    std::vector<vbase*> temporaries;
    // The value text of the line, written by the grammar.
    std::string output;
    // Where the scanner is in the line, in characters (UTF-8 code points)
    // from the start: the first character after the last match, and the
    // first character of the last match, the token a syntax error is
    // reported at.
    int scanned_columns = 0;
    int token_column = 0;
};

void make_active(language_state* state);

// The first entry whose name equals the text, ASCII letters compared
// without regard to case; null when there is none.
CSymbol* find_symbol(std::string_view name);
void add_symbol(const CSymbol& symbol);
std::size_t symbol_count();

// The list owns the object from now on (also when growing the list fails).
void keep_temporary(vbase* object);
void release_temporaries();
std::size_t temporary_count();

// Sets the value text of the line being evaluated.
void set_output(std::string text);

// The scanner's note of each match, before its action runs.
void note_match(const char* text, int length);
