// The expression language's front door: an evaluator takes one line and
// says what happened.
//
//     evaluator calc;                       // the built-ins, no variables
//     line_result r = calc.evaluate("x = 2^0.5");
//     r = calc.evaluate("x*x");             // r.what == value, r.text == "2"
//
// Threads: an evaluator's state is its own (its symbols, its working
// precision, RND's generator, its scanner and parser), and the constants
// the functions keep are kept for each thread. Evaluators on different
// threads work side by side; one evaluator is used by one thread at a time.
#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "number/errors.h"

// The longest line the language evaluates, in bytes: one number for the
// limit and for the message that states it.
#define TARVIX_MAX_LINE_BYTES 7998

// The longest line, in bytes, that is evaluated.
constexpr int MAX_LINE_BYTES = TARVIX_MAX_LINE_BYTES;

// The language of the program's words (error lines, and the front ends'
// own texts): Japanese, the source text, or English.
enum class message_language {
    japanese,
    english
};

// The language's own errors, beside those of the number layer and the
// functions (lf_error, number/errors.h): a line the grammar does not take, a
// line too long, a call with the wrong number of arguments, an assignment to
// a function, a name never assigned.
namespace lf_errors {
inline constexpr lf_error syntax{1};
inline constexpr lf_error line_too_long{2};
inline constexpr lf_error argument_count{3};
inline constexpr lf_error assign_to_function{4};
inline constexpr lf_error variable_as_function{5};
inline constexpr lf_error bad_parameters{6};
inline constexpr lf_error recursive_function{7};
inline constexpr lf_error base_of_non_integer{3010, 5};
inline constexpr lf_error base_inside_line{3011};
inline constexpr lf_error uninitialized_variable{3101};
}   // namespace lf_errors

// Every error the program prints with its words in both languages, in the
// order the help lists them; error_message gives one of them ("" for an
// error without words, which a test keeps from happening).
struct error_words {
    lf_error error;
    const char* japanese;
    const char* english;
};
std::span<const error_words> error_table();
const char* error_message(const lf_error& error, message_language language);

struct line_result {
    enum class kind {
        value,      // text is the value as shown
        error,      // text is the error line "ERR<code>: <message>", perhaps
                    // followed by ": <detail>" (see error_line)
        nothing,    // an assignment, an empty or comment-only line
        too_long,   // more than MAX_LINE_BYTES bytes: not evaluated; text
                    // is the error line of lf_errors::line_too_long
    };
    kind what = kind::nothing;
    std::string text;
    int error_code = 0;   // the error's number when what is error or too_long
    // For a value whose digits the work budget left undecided (shown by the
    // rules for that: 0 for a value that may be 0, a jump's or a tie's
    // value), the bound in doubt, "|x| < 1e-4315" or "|x - 2| < 1e-140" (x
    // the value, or the argument at a jump); empty for a decided value.
    std::string undecided;
};

// A variable as it is kept between runs: its name as first written, its
// value as the evaluator holds it, every limb (lf_to_exact_text), and, when
// the evaluator knows it, the exact rational that value rounds: "P/Q", both
// as exact texts, Q > 0. Empty values stand for a variable not assigned.
// The name RANDOM_STATE_NAME stands for RND's generator, its value the
// state in decimal. A value its line left undecided keeps that line's bound
// (line_result::undecided), which the lines reading it say too.
struct variable_record {
    std::string name;
    std::string value;
    std::string exact = {};
    std::string undecided = {};

    bool operator==(const variable_record&) const = default;
};

constexpr const char* RANDOM_STATE_NAME = "RND";

// What a line read and what it changed, for a front end that keeps lines
// as a worksheet and must know which lines a change reaches.
//   seen:  every variable that the line names, as it stood before the line
//          (ANS and RND too), whether or not the evaluation got to it;
//   wrote: every variable the line changed, with its new value: the target
//          of an assignment, ANS after a printed value, RND after a line
//          that names it.
// Names are as the line wrote them; letter case does not matter.
// A user function's definition will be one more entry of wrote, its name
// with its definition's text.
struct line_effects {
    std::vector<variable_record> seen;
    std::vector<variable_record> wrote;
};

struct language_state;
class CSymbol;

class evaluator {
public:
    // The working precision's range in significant digits, and the
    // precision a run starts with.
    static constexpr int min_digits = 6;
    static constexpr int max_digits = 2000;
    static constexpr int default_digits = 15;

    // Enters the built-in functions and sets the default precision; there
    // are no variables yet.
    evaluator();
    ~evaluator();
    evaluator(const evaluator&) = delete;
    evaluator& operator=(const evaluator&) = delete;

    // Evaluates one line, given without its line feed: an LF inside it ends
    // the statement early (a syntax error), a CR is a space. Full-width forms
    // are folded first (fold_full_width); the byte limit holds for the line
    // as given. A computation interrupted by request_cancel ends in the
    // error line of lf_errors::interrupted; the caller clears the request
    // (clear_cancel) before it hands over a line.
    // Variables assigned here live on for the later lines. Only the
    // language's own errors (lf_exception) become error lines; anything
    // else, std::bad_alloc say, reaches the caller with the line undone.
    line_result evaluate(std::string_view line);
    // The same, and what the line read and wrote.
    line_result evaluate(std::string_view line, line_effects& effects);

    // The working precision in significant digits, clamped to min_digits
    // .. max_digits: this evaluator's, for every line it evaluates (it also
    // becomes the calling thread's, for the number layer's own use there).
    void set_precision(int digits);
    int precision() const;

    // The processor time a line may spend past the precision where most
    // lines decide before its value is shown as undecided (at least ten
    // times what its evaluation there cost); 0 stops there at once.
    static constexpr double default_work_budget = 0.2;
    void set_work_budget(double seconds) { budget_seconds = seconds; }

    // Removes every variable and keeps the built-ins.
    void clear_variables();

    // Asks the line being evaluated, on whatever thread, to stop at its next
    // safe point. It only sets an atomic flag: safe from any thread and from
    // a signal handler. A request stands until clear_cancel, so a front end
    // clears it before it hands over a line: a request made for an earlier
    // line cannot stop this one, and none made after is lost.
    static void request_cancel() noexcept;
    static void clear_cancel() noexcept;
    // The error line of an interrupted line, for a line a front end drops
    // before it is evaluated.
    static std::string interrupted_line(message_language language = message_language::japanese);
    // Every variable, in order of creation.
    std::vector<variable_record> variables() const;
    // The same with each value as a line shows it at the working precision,
    // and each user function's value its definition line as typed; an
    // undecided value keeps its bound.
    std::vector<variable_record> shown_variables() const;
    // Replaces every variable by these, in their order. All or nothing:
    // false, with the variables unchanged, when a name is not one that a
    // line could assign (not a name, a built-in's, or given twice in any
    // letter case) or a value is not an exact text or not one a line could
    // give (more limbs than 2000 digits hold, an exponent beyond what can
    // be shown); then `refused`, if given, names the record.
    bool restore_variables(const std::vector<variable_record>& records,
                           std::string* refused = nullptr);
    // Sets these variables, adding those not there, and leaves the others
    // as they are: the changes of a line that is not evaluated again. All
    // or nothing, as restore_variables. A record with an empty value
    // removes nothing: a line cannot unassign a variable.
    bool assign_variables(const std::vector<variable_record>& records);
    // The language of error lines; Japanese until set.
    void set_language(message_language language) { words = language; }
    message_language language() const { return words; }

private:
    // evaluate, and the variable that the line assigned, if any.
    line_result evaluate_line(std::string_view line, const CSymbol** assigned);
    // A variable as it stands now, for line_effects.
    variable_record seen_variable(std::string_view name) const;
    // The definition records' lines, all or nothing (variable_records.cpp).
    bool define_all(const std::vector<variable_record>& definitions,
                    const std::deque<CSymbol>& before, std::string* refused);

    std::unique_ptr<language_state> state;
    int digits = default_digits;
    message_language words = message_language::japanese;
    double budget_seconds = default_work_budget;
};

// A built-in function as a front end offers it: its name and the number of
// arguments it takes.
struct builtin_name {
    const char* name;
    int arguments;
};
// Every built-in, in the table's order.
std::vector<builtin_name> builtin_names();

// The line with full-width ASCII (U+FF01 to U+FF5E), the ideographic space,
// ×, ÷ and the minus sign U+2212 folded to their ASCII meanings; everything else, invalid UTF-8
// included, unchanged. Never longer than the line.
std::string fold_full_width(std::string_view line);

// The names a line mentions, in order, each once (letter case ignored):
// what the scanner would read as names, built-ins included, with no regard
// to the grammar. A name that follows a digit or a point belongs to a
// number ("1e5").
std::vector<std::string> names_in_line(std::string_view line);

// The output text of an error: "ERR<code>: <message>", then ": <detail>"
// when there is one. The number and the message come first in every
// language, so a script can read the number whatever follows. The details:
//   an unknown name:  ERR3101: 初期化されていない変数: sqrt (SQRのことですか?)
//                     ERR3101: uninitialized variable: sqrt (did you mean SQR?)
//   a syntax error:   ERR1: 構文エラー: 3文字目      ERR1: syntax error: column 3
//                     ERR1: 構文エラー: 行末        ERR1: syntax error: end of line
// The column counts characters (code points) from 1 and points at the first
// token the grammar could not take.
std::string error_line(const lf_error& error,
                       message_language language = message_language::japanese,
                       std::string_view detail = {});

// The language the locale asks for, by the environment's LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG: Japanese when the locale (the first set of LC_ALL,
// LC_MESSAGES, LANG) is unset, C or POSIX (C.UTF-8 too), or when it, or the
// first entry of LANGUAGE beside it, is Japanese (ja, ja_JP.UTF-8); English
// otherwise. Null and empty mean unset.
message_language language_of_locale(const char* language, const char* lc_all,
                                    const char* lc_messages, const char* lang);
// language_of_locale of this process's environment.
message_language desktop_language();

// How the scanner reports a fatal failure of its machinery ("内部エラー"); the
// line is then abandoned with nothing to show. The window shows a message
// box, the terminal writes to standard error (the default).
using fatal_error_hook = void (*)(const char* message);
void set_fatal_error_hook(fatal_error_hook hook);
