// The syntax tree of one line, built by the grammar and walked by the line
// evaluator. Nodes are temporaries of the line (see symbols.h): they come
// from the evaluator's pool, and none outlives the line.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "language/symbols.h"

struct syntax_node : vbase {
    enum class kind {
        number,     // literal: small, or else text, read exactly as written
        variable,   // symbol: a variable, or an undefined name (raises 3101)
        call,       // symbol: a built-in; arguments in left, right (either null)
        negate,     // left
        add,
        subtract,
        multiply,
        divide,
        power,       // left, right
        user_call,   // symbol: a user's function or an unknown name; left: the arguments
        argument,    // left: an argument, right: the next one (a list of argument_count)
    };
    kind what = kind::number;
    std::optional<small_rational> small;   // a literal that machine integers hold
    std::string text;                      // any other literal
    CSymbol* symbol = nullptr;
    syntax_node* left = nullptr;
    syntax_node* right = nullptr;
    int argument_count = 0;
    // The nodes of the tree below as a tree, shared subtrees counted each
    // time (user_functions.cpp); 0 until counted.
    std::size_t tree_size = 0;
};

// Nodes kept from line to line, so that once the pool has grown a line's
// tree allocates nothing (and a literal's text keeps its room).
struct syntax_node_pool {
    std::vector<std::unique_ptr<syntax_node>> nodes;
    std::size_t in_use = 0;
    bool has_user_calls = false;   // whether the line calls a user's function

    syntax_node& take();
    // Every node free again; a pool grown past kept_nodes by a long line
    // gives the rest back.
    void release();
    static constexpr std::size_t kept_nodes = 1024;
};

// The statement of a line: an expression to show, an assignment of one, or
// the definition of a function (defined, with its parameters' list).
struct statement {
    syntax_node* expression = nullptr;   // null for an empty line
    CSymbol* target = nullptr;           // the assigned name, or null
    CSymbol* defined = nullptr;          // the defined name, or null
    syntax_node* parameters = nullptr;   // the list written as the parameters
};

syntax_node* make_literal(const char* text);
syntax_node* make_name(CSymbol* symbol);
syntax_node* make_call(CSymbol* function, syntax_node* first = nullptr,
                       syntax_node* second = nullptr, int argument_count = 0);
// A list of arguments: the first, or one more after a list.
syntax_node* make_arguments(syntax_node* first);
syntax_node* add_argument(syntax_node* list, syntax_node* next);
// A call of a user's function (or of an unknown name) with a list of
// arguments, or none.
syntax_node* make_user_call(CSymbol* function, syntax_node* arguments = nullptr);
// n!, a call of FACT.
syntax_node* make_factorial(syntax_node* operand);
syntax_node* make_operation(syntax_node::kind what, syntax_node* left,
                            syntax_node* right = nullptr);
// The operand after a binary operator's optional sign.
syntax_node* make_signed(syntax_node* operand, int sign);
