#include <istream>
#include <streambuf>

#include "language.h"
#include "scanner.h"
#include "symbols.h"
#include "tree_evaluation.h"

static_assert(evaluator::min_digits == LF_MIN_DIGITS && evaluator::max_digits == LF_MAX_DIGITS &&
              evaluator::default_digits == LF_DEFAULT_DIGITS);

namespace {

// A read-only stream over a block of memory, without copying it.
class memory_buffer : public std::streambuf {
public:
    memory_buffer(char* data, std::size_t size) { setg(data, data, data + size); }
};

// Empties the temporaries on every way out of a line, exceptions included.
struct release_at_exit {
    ~release_at_exit() { release_temporaries(); }
};

// Stores a line's value into its target: a new variable for a new name.
// The variable keeps the exact value beside the rounded one.
void assign(CSymbol& target, line_value value) {
    if (target.kind == SYM_FUNCTION) lf_raise(lf_errors::assign_to_function);
    target.value.number = value.working();
    target.value.exact = std::move(value.exact);
    if (target.kind == SYM_VARIABLE) return;
    target.kind = SYM_VARIABLE;
    add_symbol(target);
}

}  // namespace

std::string error_line(const lf_error& error) {
    return "ERR" + std::to_string(error.code) + ": " + error.message;
}

evaluator::evaluator() : state(std::make_unique<language_state>()) {
    make_active(state.get());
    lf_set_precision(LF_DEFAULT_DIGITS);
}

evaluator::~evaluator() = default;

void evaluator::request_cancel() noexcept { lf_request_cancel(); }

void evaluator::clear_cancel() noexcept { lf_clear_cancel(); }

std::string evaluator::interrupted_line() { return error_line(lf_errors::interrupted); }

line_result evaluator::evaluate(std::string_view line) {
    using kind = line_result::kind;
    if (line.size() > static_cast<std::size_t>(MAX_LINE_BYTES))
        return {kind::too_long, error_line(lf_errors::line_too_long), lf_errors::line_too_long.code};

    make_active(state.get());
    std::string text = fold_full_width(line);
    text += '\n';
    memory_buffer buffer(text.data(), text.size());
    std::istream stream(&buffer);
    release_at_exit release;
    try {
        lexer.switch_streams(&stream, nullptr);
        statement parsed;
        // 1 after a syntax error, 2 when the parser's stack limit was reached.
        if (parse_line(parsed) != 0) lf_raise(lf_errors::syntax);
        if (!parsed.expression) return {};
        // The whole expression first, then the assignment: a line that fails
        // changes nothing.
        line_value value = evaluate_expression(parsed.expression);
        if (parsed.target) {
            assign(*parsed.target, std::move(value));
            return {};
        }
        // ANS: the value of the last line that printed one, exact if known.
        lfloat rounded = value.working();
        std::string text = rounded.to_string();
        set_last_value(rounded, value.exact);
        return {kind::value, std::move(text), 0};
    } catch (const lf_exception& error) {
        return {kind::error, error_line({error.code, error.what()}), error.code};
    } catch (const scanner_failure&) {
        return {};   // the hook has already told the user
    }
}

void evaluator::set_precision(int digits) { lf_set_precision(digits); }

int evaluator::precision() const { return lf_prec_digits; }

void evaluator::clear_variables() {
    make_active(state.get());
    remove_variables();
}
