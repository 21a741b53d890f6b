// Users' functions. A line NAME(P1, ..., Pn) = EXPRESSION defines one; a
// call is evaluated as if its body were written in place: before a line is
// evaluated, each call's body is read again and its parameters are replaced
// by the call's arguments, so that the evaluation floor sees one expression
// (with its exact rationals, balls and recalculation) and the other names
// of the body mean what they mean where it is called. Each use of a
// parameter is the one tree of its argument, so the argument is one value
// however often the body uses it (an RND in it is drawn once, as each
// input is for its place in the line), and an argument the body does not
// use is not evaluated at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "language/symbols.h"
#include "language/syntax_tree.h"

// The most parameters a function takes.
constexpr int MAX_PARAMETERS = 8;

// Thrown when a line's calls expand past the syntax nodes that a line of
// MAX_LINE_BYTES can hold, whose evaluation is known to fit the stack.
struct expansion_too_large {};

// Defines the function of a parsed definition, or replaces its definition:
// `typed` is the line as typed, `body` the text of its expression. Raises
// the definition's error, changing nothing.
void define_function(const statement& parsed, std::string_view typed, std::string_view body);

// The expression with every call of a user's function replaced by its body;
// an unknown name called as a function becomes that name (ERR3101 when it
// is evaluated).
syntax_node* expand_calls(syntax_node* expression);

// The names the bodies of the functions called by these names read, through
// the functions they call in turn: what a line that calls them depends on.
std::vector<std::string> names_read_through(const std::vector<std::string>& names);

// The detail of a call with the wrong number of arguments: the function
// and how many it takes ("f 2").
std::string argument_count_detail(std::string_view name, std::size_t count);
