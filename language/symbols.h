// Values, names and the state of the language, shared by the scanner, the
// grammar and the evaluator; private to language/ and its tests.
//
// Everything the scanner and the grammar create for one line is handed to
// keep_temporary at once, or is a syntax node of the state's pool, and is
// released by release_temporaries when the line is done. Built-in functions
// and variables live in the evaluator's symbols.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "evaluation/evaluation.h"
#include "functions/functions.h"

class vbase {
public:
    vbase() = default;
    vbase(const vbase&) = default;
    vbase& operator=(const vbase&) = default;
    virtual ~vbase() = 0;
};

class value_t : public vbase {
public:
    lfloat number;       // zero after construction
    maybe_exact exact;   // the exact value that number rounds, when known
    // The bound its line left undecided (line_outcome::undecided), or empty:
    // the lines that read the value say it too.
    std::string undecided;
};

enum symbol_kind : std::int32_t {
    SYM_UNDEFINED = 0,
    SYM_VARIABLE = 1,
    SYM_FUNCTION = 2,
    SYM_USER_FUNCTION = 3,   // defined by a line NAME(P1, ..., Pn) = EXPRESSION
};

// A user's function: its parameters as written, the text of its body (read
// again at each call, so that its other names mean what they mean there),
// the names it calls (upper case), and its definition line as typed.
struct user_function {
    std::vector<std::string> parameters;
    std::string body;
    std::vector<std::string> callees;
    std::string line;
};

class CSymbol : public vbase {
public:
    std::string name;   // as first written, case kept
    std::int32_t kind = SYM_UNDEFINED;
    value_t value;                                   // a variable's value
    builtin_function entry{};                        // the row of a built-in function
    std::shared_ptr<const user_function> function;   // a user's function
};

struct syntax_node_pool;   // syntax_tree.h
struct syntax_node;
class line_scanner;   // scanner.h

// What an evaluator owns. The scanner and the grammar reach it through the
// active state: the one of the evaluator that was created or used last.
struct language_state {
    language_state();
    ~language_state();

    // Built-ins first, in table order, then variables in order of creation.
    // A deque: entries never move, so pointers to them stay valid.
    std::deque<CSymbol> symbol_table;
    // The entries of symbol_table by their name in upper case, so that a
    // name is found in constant time on average whatever the table holds.
    std::unordered_map<std::string, CSymbol*> symbol_index;
    // ANS's entry once a line has set it, so that each line finds it at
    // once; null again whenever the table is rebuilt.
    CSymbol* last_value = nullptr;
    // Every object made for the line being evaluated; empty between lines.
    std::vector<vbase*> temporaries;
    // The syntax nodes, kept from line to line; none is in use between lines.
    std::unique_ptr<syntax_node_pool> nodes;
    // Where the scanner is in the line, in bytes from the start: the first
    // byte after the last match, and the first byte of the last match, the
    // token a syntax error is reported at.
    std::size_t scanned_bytes = 0;
    std::size_t token_byte = 0;
    // The chains of operations being walked (tree_evaluation.cpp), kept
    // from line to line so that walking them allocates nothing.
    std::vector<const syntax_node*> spine;
    // The scanner, and the blocks of the parser's stack while a line is parsed.
    std::unique_ptr<line_scanner> scanner;
    std::vector<void*> parser_blocks;
    // RND's generator, lent to the thread while a line is evaluated.
    rnd_generator rnd;
    // The evaluations of lines again with more guard limbs (line_reevaluations).
    long long reevaluations = 0;
};

// Makes the state the thread's active one: the evaluator's that was created
// or used last on this thread.
void make_active(language_state* state);

// The key a name is found by: its ASCII letters in upper case.
std::string name_key(std::string_view name);
// The first entry whose name equals the text, ASCII letters compared
// without regard to case; null when there is none.
CSymbol* find_symbol(std::string_view name);
void add_symbol(const CSymbol& symbol);
std::size_t symbol_count();
// Removes every variable and user function; the built-ins stay.
void remove_variables();
// The symbols as they were in a copy of the table.
void replace_symbols(const std::deque<CSymbol>& table);

// The list owns the object from now on (also when growing the list fails).
void keep_temporary(vbase* object);
void release_temporaries();
// The objects kept and the syntax nodes in use.
std::size_t temporary_count();
// The active state's syntax nodes.
syntax_node_pool& node_pool();

// A variable holds only what a line could show: at most the limbs of the
// widest precision, and an exponent whose text reads back.
constexpr int MAX_VARIABLE_LIMBS = LF_MAX_DIGITS / 9 + 2;
// Raises overflow or underflow for a value beyond the exponent's range, as
// showing it would.
void check_showable(const lfloat& value);

// The variable that holds the last value a line printed.
constexpr const char* LAST_VALUE_NAME = "ANS";
// Makes ANS hold the value (creating the variable on the first value), and
// its exact value when known.
void set_last_value(const lfloat& value, const maybe_exact& exact = {},
                    const std::string& undecided = {});

// How many times the active evaluator's lines were evaluated again with more
// guard limbs: for the tests and benchmarks.
long long line_reevaluations();

// The scanner's note of each match, before its action runs.
void note_match(int length);
