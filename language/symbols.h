// Values and names of the expression language.
//
// Everything the scanner and the grammar create for one line is handed to
// keep_temporary at once and deleted by release_temporaries when the line is
// done. Built-in functions and variables live in symbol_table for the run.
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

// Built-ins first, in table order, then variables in order of creation.
// A deque: entries never move, so pointers to them stay valid.
extern std::deque<CSymbol> symbol_table;

// Every object made for the line being evaluated; empty between lines.
extern std::vector<vbase*> temporaries;

// The first entry whose name equals the text, ASCII letters compared
// without regard to case; null when there is none.
CSymbol* find_symbol(std::string_view name);
void add_symbol(const CSymbol& symbol);

// The list owns the object from now on (also when growing the list fails).
void keep_temporary(vbase* object);
void release_temporaries();
