// The variables taken out of an evaluator and put back, for a session that
// is kept between runs and for a worksheet that replays its lines' changes.
#include <algorithm>
#include <charconv>
#include <set>

#include "functions/functions.h"
#include "language/language.h"
#include "language/symbols.h"
#include "language/user_functions.h"

namespace {

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_name_char(char c) {
    return is_letter(c) || is_digit(c) || c == '_';
}

// As the scanner reads a name: a letter, then letters, digits and "_".
bool is_name(std::string_view text) {
    return !text.empty() && is_letter(text.front()) &&
           std::all_of(text.begin(), text.end(), is_name_char);
}

std::string folded(std::string_view name) {
    std::string text(name);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool storable(const lfloat& value) {
    try {
        check_showable(value);
    } catch (const lf_exception&) {
        return false;
    }
    return value.length() <= MAX_VARIABLE_LIMBS;
}

// "-0." and the digits of the widest value, "e" and a 32-bit exponent; an
// exact value's numerator and denominator may be four times as wide.
constexpr std::size_t LONGEST_VALUE = 3 + 9 * MAX_VARIABLE_LIMBS + 12;
constexpr std::size_t LONGEST_EXACT = 2 * (3 + 9 * (4 * MAX_VARIABLE_LIMBS + 4) + 12) + 1;
// "name: |x - " and a point of the widest working precision and a limb,
// "| < 1e" and a 64-bit exponent.
constexpr std::size_t LONGEST_BOUND = MAX_LINE_BYTES + 16 + LF_MAX_DIGITS + 9 + 6 + 20;

// A bound as undecided_bound writes it, perhaps after a variable's name:
// printable ASCII starting "|x", or "NAME: |x".
bool is_bound_text(std::string_view text) {
    if (text.empty()) return true;
    if (text.size() > LONGEST_BOUND) return false;
    for (char c : text)
        if (c < ' ' || c > '~') return false;
    const std::size_t colon = text.find(": ");
    const std::string_view bound = colon == std::string_view::npos ? text : text.substr(colon + 2);
    return bound.starts_with("|x");
}

bool is_random_state(std::string_view name) {
    return folded(name) == folded(RANDOM_STATE_NAME);
}

// "P/Q" of exact texts; P/Q as the arithmetic keeps it (Q > 0).
std::string exact_text(const maybe_exact& exact) {
    if (!exact) return {};
    return lf_to_exact_text(exact->p()) + "/" + lf_to_exact_text(exact->q());
}

bool read_exact(maybe_exact& exact, std::string_view text) {
    exact.reset();
    if (text.empty()) return true;
    const std::size_t slash = text.find('/');
    lfloat p, q;
    if (slash == std::string_view::npos || !lf_from_exact_text(p, text.substr(0, slash)) ||
        !lf_from_exact_text(q, text.substr(slash + 1)) || q.sign() <= 0)
        return false;
    exact.emplace(std::move(p), std::move(q));
    return true;
}

bool read_random_state(std::uint32_t& state, std::string_view text) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), state);
    return error == std::errc() && end == text.data() + text.size();
}

// A record as a variable, checked: a name a line could assign, a value and
// an exact value that read back. The random state is not a variable.
bool read_variable(CSymbol& symbol, const variable_record& record) {
    const CSymbol* known = find_symbol(record.name);
    if (!is_name(record.name) || (known && known->kind == SYM_FUNCTION) ||
        record.value.size() > LONGEST_VALUE || record.exact.size() > LONGEST_EXACT ||
        !lf_from_exact_text(symbol.value.number, record.value) || !storable(symbol.value.number) ||
        !read_exact(symbol.value.exact, record.exact) || !is_bound_text(record.undecided))
        return false;
    symbol.value.undecided = record.undecided;
    symbol.name = record.name;
    symbol.kind = SYM_VARIABLE;
    return true;
}

// Checks the records, each name once, and reads them: the variables, and
// the random state when one is given. On a refusal `refused`, if given,
// names the record.
bool read_records(const std::vector<variable_record>& records, std::vector<CSymbol>& variables,
                  std::optional<std::uint32_t>& random_state, std::string* refused = nullptr) {
    std::set<std::string> names;
    for (const variable_record& record : records) {
        std::uint32_t state = 0;
        const bool random = is_random_state(record.name);
        const bool read = names.insert(folded(record.name)).second &&
                          (random ? read_random_state(state, record.value)
                                  : read_variable(variables.emplace_back(), record));
        if (!read) {
            if (refused) *refused = record.name;
            return false;
        }
        if (random) random_state = state;
    }
    return true;
}

// A user's function's record holds its definition line as typed, which no
// number's exact text is like: it has an "=".
variable_record record_of(const CSymbol& symbol) {
    if (symbol.kind == SYM_USER_FUNCTION) return {symbol.name, symbol.function->line, {}};
    return {symbol.name, lf_to_exact_text(symbol.value.number), exact_text(symbol.value.exact),
            symbol.value.undecided};
}

bool is_definition(const variable_record& record) {
    return record.value.find('=') != std::string::npos;
}

// The records of numbers, and apart from them the definitions.
std::vector<variable_record> split_definitions(const std::vector<variable_record>& records,
                                               std::vector<variable_record>& definitions) {
    std::vector<variable_record> numbers;
    for (const variable_record& record : records)
        (is_definition(record) ? definitions : numbers).push_back(record);
    return numbers;
}

}   // namespace

// Each definition's line, in order; all or nothing: the symbols as before
// when one fails or defines another name than its record's.
bool evaluator::define_all(const std::vector<variable_record>& definitions,
                           const std::deque<CSymbol>& before, std::string* refused) {
    for (const variable_record& record : definitions) {
        const CSymbol* defined = nullptr;
        const line_result result = evaluate_line(record.value, &defined);
        if (result.what != line_result::kind::nothing || defined == nullptr ||
            defined->kind != SYM_USER_FUNCTION || folded(defined->name) != folded(record.name)) {
            make_active(state.get());
            replace_symbols(before);
            if (refused) *refused = record.name;
            return false;
        }
    }
    return true;
}

std::vector<variable_record> evaluator::variables() const {
    std::vector<variable_record> records;
    for (const CSymbol& symbol : state->symbol_table)
        if (symbol.kind == SYM_VARIABLE || symbol.kind == SYM_USER_FUNCTION)
            records.push_back(record_of(symbol));
    return records;
}

std::vector<variable_record> evaluator::shown_variables() const {
    std::vector<variable_record> records;
    for (const CSymbol& symbol : state->symbol_table) {
        if (symbol.kind == SYM_VARIABLE)
            records.push_back(
                {symbol.name, symbol.value.number.to_string(), {}, symbol.value.undecided});
        else if (symbol.kind == SYM_USER_FUNCTION)
            records.push_back(record_of(symbol));
    }
    return records;
}

bool evaluator::restore_variables(const std::vector<variable_record>& records,
                                  std::string* refused) {
    make_active(state.get());
    std::vector<CSymbol> restored;
    std::optional<std::uint32_t> random_state;
    std::vector<variable_record> definitions;
    if (!read_records(split_definitions(records, definitions), restored, random_state, refused))
        return false;
    const std::deque<CSymbol> before = state->symbol_table;
    clear_variables();
    for (const CSymbol& symbol : restored) add_symbol(symbol);
    if (!define_all(definitions, before, refused)) return false;
    if (random_state) state->rnd.state = *random_state;
    return true;
}

bool evaluator::assign_variables(const std::vector<variable_record>& records) {
    make_active(state.get());
    std::vector<CSymbol> assigned;
    std::optional<std::uint32_t> random_state;
    std::vector<variable_record> given, definitions;
    for (const variable_record& record : split_definitions(records, definitions))
        if (!record.value.empty()) given.push_back(record);
    if (!read_records(given, assigned, random_state)) return false;
    if (!define_all(definitions, state->symbol_table, nullptr)) return false;
    for (CSymbol& symbol : assigned) {
        if (CSymbol* known = find_symbol(symbol.name); known && known->kind == SYM_VARIABLE)
            known->value = std::move(symbol.value);
        else
            add_symbol(symbol);
    }
    if (random_state) state->rnd.state = *random_state;
    return true;
}

variable_record evaluator::seen_variable(std::string_view name) const {
    make_active(state.get());
    if (is_random_state(name)) return {std::string(name), std::to_string(state->rnd.state), {}};
    const CSymbol* symbol = find_symbol(name);
    if (symbol == nullptr || (symbol->kind != SYM_VARIABLE && symbol->kind != SYM_USER_FUNCTION))
        return {std::string(name), {}, {}};
    return record_of(*symbol);
}

std::vector<std::string> names_in_line(std::string_view line) {
    const std::string text = fold_full_width(line);
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < text.size();) {
        const bool after_number = i > 0 && (is_name_char(text[i - 1]) || text[i - 1] == '.');
        if (!is_letter(text[i]) || after_number) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && is_name_char(text[end])) ++end;
        std::string name = text.substr(i, end - i);
        if (seen.insert(folded(name)).second) names.push_back(std::move(name));
        i = end;
    }
    return names;
}

line_result evaluator::evaluate(std::string_view line, line_effects& effects) {
    make_active(state.get());
    effects = {};
    bool random = false;
    // A call reads the definition, and what its body reads where it is called.
    std::vector<std::string> names = names_in_line(line);
    const std::vector<std::string> through = names_read_through(names);
    names.insert(names.end(), through.begin(), through.end());
    for (const std::string& name : names) {
        const CSymbol* symbol = find_symbol(name);
        random = random || is_random_state(name);
        if (symbol == nullptr || symbol->kind != SYM_FUNCTION || is_random_state(name))
            effects.seen.push_back(seen_variable(name));
    }
    const CSymbol* assigned = nullptr;
    line_result result = evaluate_line(line, &assigned);
    if (assigned != nullptr) effects.wrote.push_back(record_of(*assigned));
    if (result.what == line_result::kind::value)
        effects.wrote.push_back(seen_variable(LAST_VALUE_NAME));
    if (random) effects.wrote.push_back(seen_variable(RANDOM_STATE_NAME));
    return result;
}
