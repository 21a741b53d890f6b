#include <algorithm>

#include "language/error_details.h"
#include "language/language.h"
#include "language/number_bases.h"
#include "language/scanner.h"
#include "language/symbols.h"
#include "language/tree_evaluation.h"
#include "language/user_functions.h"

static_assert(evaluator::min_digits == LF_MIN_DIGITS && evaluator::max_digits == LF_MAX_DIGITS &&
              evaluator::default_digits == LF_DEFAULT_DIGITS);

namespace {

// Empties the temporaries on every way out of a line, exceptions included.
struct release_at_exit {
    ~release_at_exit() { release_temporaries(); }
};

// Stores a line's value into its target: a new variable for a new name.
// The variable keeps the exact value beside the rounded one.
void assign(CSymbol& target, line_value value, const std::string& undecided) {
    if (target.kind == SYM_FUNCTION) lf_raise(lf_errors::assign_to_function);
    if (target.kind == SYM_USER_FUNCTION)
        lf_raise(lf_errors::assign_to_function, target.name.c_str());
    lfloat rounded = value.working();
    // A value the line could not show is the line's error, as without "x =".
    check_showable(rounded);
    target.value.number = std::move(rounded);
    target.value.exact = std::move(value.exact);
    target.value.undecided = undecided;
    if (target.kind == SYM_VARIABLE) return;
    target.kind = SYM_VARIABLE;
    add_symbol(target);
}

// Characters (code points) of UTF-8 text, as a syntax error counts columns.
int columns_of(std::string_view text) {
    int columns = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
    return columns;
}

// HEX(x), OCT(x) or BIN(x) as a line: x's value in the base, and ANS x,
// undecided as x is.
line_result in_base(line_outcome outcome, int base) {
    const line_value& value = outcome.value;
    const lfloat rounded = value.working();
    if (!(value.exact ? value.exact->is_integer()
                      : rounded.is_zero() || rounded.exp() >= rounded.length()))
        lf_raise(lf_errors::base_of_non_integer);
    std::string shown = text_in_base(rounded, base);
    set_last_value(rounded, value.exact, outcome.undecided);
    return {line_result::kind::value, std::move(shown), 0, std::move(outcome.undecided)};
}

// The words of a detail that the language raises as data: an unknown
// name, a built-in's name for its count of arguments, or a user's
// function's name with its count ("f 2": f takes 2).
std::string detail_in_words(const lf_exception& error, message_language words) {
    if (error.code == lf_errors::uninitialized_variable.code)
        return unknown_name_detail(error.detail, words);
    if (error.code != lf_errors::argument_count.code) return error.detail;
    const std::size_t space = error.detail.rfind(' ');
    if (space == std::string::npos) return argument_count_detail(error.detail, words);
    const std::string name = error.detail.substr(0, space), count = error.detail.substr(space + 1);
    return words == message_language::english ? name + " takes " + count
                                              : name + "の引数は" + count + "個";
}

}   // namespace

evaluator::evaluator() : state(std::make_unique<language_state>()) {
    make_active(state.get());
    lf_set_precision(digits);
}

evaluator::~evaluator() = default;

void evaluator::request_cancel() noexcept {
    lf_request_cancel();
}

void evaluator::clear_cancel() noexcept {
    lf_clear_cancel();
}

std::string evaluator::interrupted_line(message_language language) {
    return error_line(lf_errors::interrupted, language);
}

line_result evaluator::evaluate(std::string_view line) {
    return evaluate_line(line, nullptr);
}

line_result evaluator::evaluate_line(std::string_view line, const CSymbol** assigned) {
    using kind = line_result::kind;
    if (line.size() > static_cast<std::size_t>(MAX_LINE_BYTES))
        return {kind::too_long,
                error_line(lf_errors::line_too_long, words),
                lf_errors::line_too_long.code,
                {}};

    // The evaluator's own context for the line, on whatever thread: its
    // symbols, its working precision and its generator.
    make_active(state.get());
    const lf_precision_scope working(digits);
    const rnd_in_use rnd(state->rnd);
    std::string text = fold_full_width(line);
    text += '\n';
    release_at_exit release;
    state->scanned_bytes = state->token_byte = 0;
    try {
        state->scanner->start(text);
        statement parsed;
        // 1 after a syntax error, at the token scanned last (the text ends in
        // the LF added above: a token at or after it is at the end of the
        // line); 2 when the parser's stack ran out, which its limit keeps
        // for lines longer than any taken here, or a memory that is full.
        if (const int parsed_as = parse_line(parsed); parsed_as != 0) {
            const int column = columns_of(std::string_view(text).substr(0, state->token_byte));
            const std::size_t at = state->token_byte;
            const bool double_star = at > 0 && text[at] == '*' && text[at - 1] == '*';
            const std::string where =
                parsed_as == 2 ? nested_too_deeply_detail(words)
                               : syntax_error_detail(column + 1, column >= columns_of(text) - 1,
                                                     double_star, words);
            return {kind::error,
                    error_line(lf_errors::syntax, words, where),
                    lf_errors::syntax.code,
                    {}};
        }
        if (!parsed.expression) return {};
        if (parsed.defined) {
            // The body is what follows the first "=": names and parameters have none.
            const std::string_view folded(text);
            const std::size_t equals = folded.find('=');
            define_function(parsed, line, folded.substr(equals + 1, folded.size() - equals - 2));
            if (assigned != nullptr) *assigned = find_symbol(parsed.defined->name);
            return {};
        }
        try {
            parsed.expression = expand_calls(parsed.expression);
        } catch (const expansion_too_large&) {
            return {kind::error,
                    error_line(lf_errors::syntax, words, nested_too_deeply_detail(words)),
                    lf_errors::syntax.code,
                    {}};
        }
        if (!parsed.target) {
            const syntax_node& root = *parsed.expression;
            if (root.what == syntax_node::kind::call && root.argument_count == 1)
                if (const int base = base_of_output_form(root.symbol->entry))
                    return in_base(
                        evaluate_expression(root.left, *state, work_budget{budget_seconds}), base);
        }
        // The whole expression first, then the assignment: a line that fails
        // changes nothing.
        line_outcome outcome =
            evaluate_expression(parsed.expression, *state, work_budget{budget_seconds});
        if (parsed.target) {
            assign(*parsed.target, std::move(outcome.value), outcome.undecided);
            // A new name's target is the parser's copy; the table holds it now.
            if (assigned != nullptr) *assigned = find_symbol(parsed.target->name);
            return {kind::nothing, {}, 0, std::move(outcome.undecided)};
        }
        // ANS: the value of the last line that printed one, exact if known.
        lfloat rounded = outcome.value.working();
        std::string shown = rounded.to_string();
        set_last_value(rounded, outcome.value.exact, outcome.undecided);
        return {kind::value, std::move(shown), 0, std::move(outcome.undecided)};
    } catch (const lf_exception& error) {
        const auto* in_doubt = dynamic_cast<const undecided_error*>(&error);
        return {kind::error, error_line(error.error, words, detail_in_words(error, words)),
                error.code, in_doubt ? in_doubt->bound : std::string()};
    } catch (const scanner_failure&) {
        return {};   // the hook has already told the user
    }
}

void evaluator::set_precision(int wanted) {
    digits = std::clamp(wanted, min_digits, max_digits);
    lf_set_precision(digits);   // the thread's too, for what it computes next
}

int evaluator::precision() const {
    return digits;
}

void evaluator::clear_variables() {
    make_active(state.get());
    remove_variables();
}
