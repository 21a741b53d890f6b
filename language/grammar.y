/* The grammar of one line. The actions build its syntax tree; the line
   evaluator evaluates it once the whole line has been read. */

%define api.prefix {line_}
%define api.pure full
%expect 0

%code requires {
#include "language/language.h"
#include "language/syntax_tree.h"
}

%parse-param {statement& result}

%code top {
#include <cstdlib>
#include <vector>

#include "language/scanner.h"
}

%code {
namespace {

int line_lex(LINE_STYPE* value) {
    line_scanner& scanner = active_scanner();
    const int token = scanner.next_token();
    if (token == NUMBER)
        value->node = scanner.node;
    else
        value->symbol = scanner.symbol;
    return token;
}

// parse_line's result tells the evaluator, which raises the syntax error.
void line_error(statement&, const char*) {}

using enum syntax_node::kind;

// The parser's stack beyond its first entries lives on the heap. An
// exception (memory exhausted, a scanner failure) unwinds through the parser
// without passing its own clean-up, so every block it holds is tracked (in
// the evaluator's state) and freed by parse_line.
void* parser_alloc(std::size_t size) {
    std::vector<void*>& blocks = parser_blocks();
    blocks.reserve(blocks.size() + 1);
    void* block = std::malloc(size);
    if (block) blocks.push_back(block);
    return block;
}

void parser_free(void* block) {
    std::erase(parser_blocks(), block);
    std::free(block);
}

}  // namespace

#define YYMALLOC parser_alloc
#define YYFREE parser_free
// Every stack entry but the first stands on a token of the line, save the
// empty sign after a '^': at most two for each byte, so that any line the
// evaluator takes fits, however deep it nests.
#define YYINITDEPTH 200
#define YYMAXDEPTH (2 * MAX_LINE_BYTES + 16)
}

%union {
    syntax_node* node;
    CSymbol* symbol;
    int sign;
}

%token <symbol> UNDEF 258
%token <symbol> VAR 259
%token <symbol> FUNC 260
%token <symbol> USERFN 263
%token <node> NUMBER 262
%token EOL 277

%type <node> expr term factor primary call factorial arguments
%type <sign> sign written_sign

%%

line
    : statement EOL
    ;

statement
    : expr          { result.expression = $1; }
    | assignment
    | definition
    | %empty
    ;

/* NAME(P1, ..., Pn) = EXPRESSION. The parameters are read as arguments
   and the evaluator checks that they are distinct names; a variable's or a
   built-in's name is its error there too. */
definition
    : UNDEF '(' arguments ')' '=' expr  { result.defined = $1; result.parameters = $3; result.expression = $6; }
    | USERFN '(' arguments ')' '=' expr { result.defined = $1; result.parameters = $3; result.expression = $6; }
    | VAR '(' arguments ')' '=' expr    { result.defined = $1; result.parameters = $3; result.expression = $6; }
    | FUNC '(' expr ')' '=' expr        { result.defined = $1; result.parameters = make_arguments($3); result.expression = $6; }
    | FUNC '(' expr ',' expr ')' '=' expr {
        result.defined = $1;
        result.parameters = add_argument(make_arguments($3), $5);
        result.expression = $8;
    }
    ;

arguments
    : expr                     { $$ = make_arguments($1); }
    | arguments ',' expr       { $$ = add_argument($1, $3); }
    ;

/* A built-in's name is a target too: the evaluator raises error 4 after it
   has evaluated the expression (PI = 1/0 is error 3001). */
assignment
    : UNDEF '=' expr { result.target = $1; result.expression = $3; }
    | VAR '=' expr   { result.target = $1; result.expression = $3; }
    | FUNC '=' expr  { result.target = $1; result.expression = $3; }
    | USERFN '=' expr { result.target = $1; result.expression = $3; }
    ;

/* An operand after + - * / has a written sign or none, with no empty sign
   to reduce, and a literal is a factor at once: fewer reductions on every
   operand. */
expr
    : term                     { $$ = $1; }
    | '+' term                 { $$ = $2; }
    | '-' term                 { $$ = make_operation(negate, $2); }
    | expr '+' term            { $$ = make_operation(add, $1, $3); }
    | expr '+' written_sign term { $$ = make_operation(add, $1, make_signed($4, $3)); }
    | expr '-' term            { $$ = make_operation(subtract, $1, $3); }
    | expr '-' written_sign term { $$ = make_operation(subtract, $1, make_signed($4, $3)); }
    ;

term
    : factor                   { $$ = $1; }
    | term '*' factor          { $$ = make_operation(multiply, $1, $3); }
    | term '*' written_sign factor { $$ = make_operation(multiply, $1, make_signed($4, $3)); }
    | term '/' factor          { $$ = make_operation(divide, $1, $3); }
    | term '/' written_sign factor { $$ = make_operation(divide, $1, make_signed($4, $3)); }
    ;

/* The empty sign stays after '^': a chain a^b^c... holds three stack
   entries for each '^'. */
factor
    : NUMBER                   { $$ = $1; }
    | primary                  { $$ = $1; }
    | factorial                { $$ = $1; }
    | NUMBER '^' sign factor   { $$ = make_operation(power, $1, make_signed($4, $3)); }
    | primary '^' sign factor  { $$ = make_operation(power, $1, make_signed($4, $3)); }
    | factorial '^' sign factor { $$ = make_operation(power, $1, make_signed($4, $3)); }
    ;

/* n! binds tighter than "^" on either side: 2^3! is 2^6, 3!^2 is 36. It
   is a call of FACT. */
factorial
    : NUMBER '!'               { $$ = make_factorial($1); }
    | primary '!'              { $$ = make_factorial($1); }
    | factorial '!'            { $$ = make_factorial($1); }
    ;

primary
    : UNDEF                    { $$ = make_name($1); }
    /* An unknown name used as a function is the same error as an unknown
       variable, naming it: sqrt(2) is ERR3101, not a syntax error. */
    | UNDEF '(' arguments ')'  { $$ = make_user_call($1, $3); }
    | USERFN '(' arguments ')' { $$ = make_user_call($1, $3); }
    | USERFN                   { $$ = make_user_call($1); }
    | VAR                      { $$ = make_name($1); }
    | call                     { $$ = $1; }
    | '(' expr ')'             { $$ = $2; }
    ;

call
    : FUNC                          { $$ = make_call($1); }
    | FUNC '(' expr ')'             { $$ = make_call($1, $3, nullptr, 1); }
    | FUNC '(' expr ',' expr ')'    { $$ = make_call($1, $3, $5, 2); }
    ;

sign
    : '+'                      { $$ = 1; }
    | '-'                      { $$ = -1; }
    | %empty                   { $$ = 1; }
    ;

written_sign
    : '+'                      { $$ = 1; }
    | '-'                      { $$ = -1; }
    ;

%%

int parse_line(statement& result) {
    struct free_blocks {
        ~free_blocks() {
            for (void* block : parser_blocks()) std::free(block);
            parser_blocks().clear();
        }
    } guard;
    return line_parse(result);
}
