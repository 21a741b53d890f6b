/* The grammar of one line. Actions run as soon as their rule is complete,
   so the line is evaluated while it is parsed; there is no syntax tree. */

%define api.prefix {line_}
%expect 0

%code requires {
#include "symbols.h"
}

%code top {
#include <cstdlib>
#include <vector>

// Before the parser's renaming macros, which would rename yylex here too.
#include "scanner.h"
static int next_token() { return lexer.yylex(); }
}

%code {
namespace {

int line_lex() { return next_token(); }

// parse_line's result tells the evaluator, which raises the syntax error.
void line_error(const char*) {}

// A new value for a rule's result, owned by temporaries from the start.
value_t* new_value() {
    value_t* v = new value_t;
    keep_temporary(v);
    return v;
}

value_t* new_value(const lfloat& number) {
    value_t* v = new_value();
    v->number = number;
    return v;
}

// The operand after a sign: itself, or a negated copy.
lfloat signed_copy(const value_t* v, int sign) {
    lfloat f = v->number;
    if (sign < 0) f.lf_negate();
    return f;
}

value_t* call_builtin(const CSymbol* function, std::initializer_list<const value_t*> arguments) {
    const builtin_function& row = function->entry;
    if (row.argument_count != static_cast<int>(arguments.size())) lf_raise(lf_errors::argument_count);
    const value_t* const* a = arguments.begin();
    switch (row.argument_count) {
    case 0: return new_value(row.handler.none());
    case 1: return new_value(row.handler.one(a[0]->number));
    default: return new_value(row.handler.two(a[0]->number, a[1]->number));
    }
}

// The parser's stack beyond its first entries lives on the heap. An
// evaluation error unwinds through the parser without passing its own
// clean-up, so every block it holds is tracked and freed by parse_line.
std::vector<void*> parser_blocks;

void* parser_alloc(std::size_t size) {
    parser_blocks.reserve(parser_blocks.size() + 1);
    void* block = std::malloc(size);
    if (block) parser_blocks.push_back(block);
    return block;
}

void parser_free(void* block) {
    std::erase(parser_blocks, block);
    std::free(block);
}

}  // namespace

#define YYMALLOC parser_alloc
#define YYFREE parser_free
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
}

%union {
    value_t* value;
    CSymbol* symbol;
    int sign;
}

%token <symbol> UNDEF 258
%token <symbol> VAR 259
%token <symbol> FUNC 260
%token <value> NUMBER 262
%token EOL 277

%type <value> expr term factor primary call
%type <sign> sign

%%

line
    : statement EOL
    ;

statement
    : expr          { set_output($1->number); }
    | assignment
    | %empty
    ;

assignment
    : UNDEF '=' expr { record_assignment(nullptr, $1->name, $3->number); }
    | VAR '=' expr   { record_assignment($1, {}, $3->number); }
    | FUNC '=' expr  { lf_raise(lf_errors::assign_to_function); }
    ;

expr
    : term                     { $$ = $1; }
    | '+' term                 { $$ = $2; }
    | '-' term                 { $$ = new_value(signed_copy($2, -1)); }
    | expr '+' sign term       { $$ = new_value($1->number + signed_copy($4, $3)); }
    | expr '-' sign term       { $$ = new_value($1->number - signed_copy($4, $3)); }
    ;

term
    : factor                   { $$ = $1; }
    | term '*' sign factor     { $$ = new_value($1->number * signed_copy($4, $3)); }
    | term '/' sign factor {
          $$ = new_value();
          if ($4->number.is_zero()) lf_raise(lf_errors::division_by_zero);
          lfloat divisor = signed_copy($4, $3);
          lf_div(&$$->number, &$1->number, &divisor);
      }
    ;

factor
    : primary                  { $$ = $1; }
    | primary '^' sign factor  { $$ = new_value(lf_power($1->number, signed_copy($4, $3))); }
    ;

primary
    : NUMBER                   { $$ = $1; }
    | UNDEF                    { lf_raise(lf_errors::uninitialized_variable, $1->name.c_str()); }
    | VAR                      { $$ = new_value($1->value.number); }
    | call                     { $$ = $1; }
    | '(' expr ')'             { $$ = $2; }
    ;

call
    : FUNC                          { $$ = call_builtin($1, {}); }
    | FUNC '(' expr ')'             { $$ = call_builtin($1, {$3}); }
    | FUNC '(' expr ',' expr ')'    { $$ = call_builtin($1, {$3, $5}); }
    ;

sign
    : '+'                      { $$ = 1; }
    | '-'                      { $$ = -1; }
    | %empty                   { $$ = 1; }
    ;

%%

int parse_line() {
    struct free_blocks {
        ~free_blocks() {
            for (void* block : parser_blocks) std::free(block);
            parser_blocks.clear();
        }
    } guard;
    return line_parse();
}
