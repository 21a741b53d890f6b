// The line oracle's grammar: a recursive-descent parser and the typed text.
#include <cctype>
#include <string_view>

#include "tests/language/line_oracle.h"

namespace {

// Checked in line() once the whole text has been read, and counted per node() call, so 1+2 makes
// three: two literals and their sum.
constexpr int most_nodes = 64;
// A pair of brackets costs two levels, one in power() and one in primary(), so eleven nested pairs
// put the number inside at depth 23 and pass, while a twelfth puts it at 25 and is refused. An
// exponent costs one level.
constexpr int deepest = 24;
constexpr std::size_t longest_literal = 2100;
constexpr std::size_t longest_exponent = 10;

struct builtin_name {
    const char* name;
    int arguments;
};

// Names match exactly, letter case included; the number is how many comma-separated expressions
// primary() demands.
constexpr builtin_name builtins[] = {
    {"SQR", 1},    {"EXP", 1},    {"LOG", 1},    {"LOG10", 1}, {"SIN", 1},  {"COS", 1},
    {"TAN", 1},    {"COT", 1},    {"ARCTAN", 1}, {"INT", 1},   {"IP", 1},   {"FP", 1},
    {"CEIL", 1},   {"ABS", 1},    {"SGN", 1},    {"MOD", 2},   {"MAX", 2},  {"MIN", 2},
    {"ARSINH", 1}, {"ARCOSH", 1}, {"ARTANH", 1}, {"GAMMA", 1}, {"FACT", 1}, {"ROOT", 2},
    {"HYPOT", 2},  {"GCD", 2},    {"LCM", 2},    {"COMB", 2},  {"PERM", 2},
};

// The cast keeps bytes from 0x80 up from reaching isdigit as negative values, for which its
// behaviour is undefined.
bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

class parser {
public:
    // The text is viewed, not copied, so it must outlive the parser.
    explicit parser(std::string_view text) : s(text) {}

    std::optional<line_node> line() {
        std::optional<line_node> root = expression(0);
        skip();
        // The position decides the end, not peek(): a NUL inside the text also peeks as '\0' but
        // leaves i short of s.size(), as does the second number in "1 2".
        if (!root || i != s.size() || nodes > most_nodes) return std::nullopt;
        return root;
    }

private:
    using kind = line_node::kind;

    void skip() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    char peek() {
        skip();
        return i < s.size() ? s[i] : '\0';
    }
    bool take(char c) {
        if (peek() != c) return false;
        ++i;
        return true;
    }

    line_node node(kind what, std::vector<line_node> operands, std::string text = {}) {
        ++nodes;
        return {what, std::move(text), std::move(operands)};
    }

    // [sign] term {(+|-) term}: a leading sign applies to the first term.
    std::optional<line_node> expression(int depth) {
        if (depth > deepest) return std::nullopt;
        const bool minus = take('-');
        // At most one sign is taken: in --1 the second minus reaches primary(), which refuses it.
        if (!minus) take('+');
        std::optional<line_node> left = term(depth);
        if (!left) return std::nullopt;
        // The sign wraps the finished term, so -2^2 is -(2^2) and -2*3 is -(2*3).
        if (minus) left = node(kind::negate, {std::move(*left)});
        for (char c = peek(); c == '+' || c == '-'; c = peek()) {
            ++i;
            // Unlike the leading sign, this one binds to the power alone: in 1--2*3 signed_power()
            // gives -2, which more_factors() then multiplies by 3.
            std::optional<line_node> right = signed_power(depth);
            if (!right) return std::nullopt;
            right = more_factors(std::move(*right), depth);
            if (!right) return std::nullopt;
            // The tree so far becomes the left operand, so 1-2-3 groups as (1-2)-3.
            left =
                node(c == '+' ? kind::add : kind::subtract, {std::move(*left), std::move(*right)});
        }
        return left;
    }

    std::optional<line_node> term(int depth) {
        std::optional<line_node> first = power(depth);
        if (!first) return std::nullopt;
        return more_factors(std::move(*first), depth);
    }

    std::optional<line_node> more_factors(line_node left, int depth) {
        for (char c = peek(); c == '*' || c == '/'; c = peek()) {
            ++i;
            std::optional<line_node> right = signed_power(depth);
            if (!right) return std::nullopt;
            left = node(c == '*' ? kind::multiply : kind::divide,
                        {std::move(left), std::move(*right)});
        }
        return left;
    }

    // The operand after a binary operator, with its optional sign.
    std::optional<line_node> signed_power(int depth) {
        const bool minus = take('-');
        if (!minus) take('+');
        std::optional<line_node> operand = power(depth);
        if (operand && minus) operand = node(kind::negate, {std::move(*operand)});
        return operand;
    }

    // primary {!} [^ signed power], grouped from the right; n! is FACT(n).
    std::optional<line_node> power(int depth) {
        std::optional<line_node> base = primary(depth + 1);
        while (base && take('!')) base = node(kind::call, {std::move(*base)}, "FACT");
        if (!base || !take('^')) return base;
        // Recursing here groups from the right: 2^3^2 takes 3^2 as its exponent, and 2^-3^2 is
        // 2^(-(3^2)). The added level bounds long chains.
        std::optional<line_node> exponent = signed_power(depth + 1);
        if (!exponent) return std::nullopt;
        return node(kind::power, {std::move(*base), std::move(*exponent)});
    }

    std::optional<line_node> primary(int depth) {
        if (depth > deepest) return std::nullopt;
        const char c = peek();
        if (c == '(') {
            ++i;
            std::optional<line_node> inner = expression(depth + 1);
            if (!inner || !take(')')) return std::nullopt;
            return inner;
        }
        if (is_digit(c) || c == '.') return literal();
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        // peek() has skipped the blanks, so i stands on the name's first letter. Digits may
        // follow, which keeps LOG10 from being read as LOG.
        const std::size_t start = i;
        while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i]))) ++i;
        const std::string name(s.substr(start, i - start));
        if (name == "PI") return node(kind::pi, {});
        for (const builtin_name& b : builtins) {
            if (name != b.name) continue;
            if (!take('(')) return std::nullopt;
            std::vector<line_node> arguments;
            // Too few arguments fail at the comma, as in MAX(1), and too many at the closing
            // bracket, as in SQR(1,2).
            for (int k = 0; k < b.arguments; ++k) {
                if (k > 0 && !take(',')) return std::nullopt;
                std::optional<line_node> argument = expression(depth + 1);
                if (!argument) return std::nullopt;
                arguments.push_back(std::move(*argument));
            }
            if (!take(')')) return std::nullopt;
            return node(kind::call, std::move(arguments), name);
        }
        return std::nullopt;
    }

    // digits (with ' between them) [. digits] [e [sign] digits], as the
    // scanner reads a number.
    std::optional<line_node> literal() {
        const std::size_t start = i;
        std::size_t digits = 0;
        const auto run = [&](bool grouped) {
            // A separator needs a digit somewhere before it and is taken only ahead of the point.
            while (i < s.size() && (is_digit(s[i]) || (grouped && s[i] == '\'' && digits > 0))) {
                digits += s[i] != '\'';
                ++i;
            }
        };
        run(true);
        if (i < s.size() && s[i] == '.') {
            if (i > start && s[i - 1] == '\'') return std::nullopt;
            ++i;
            run(false);
        }
        // Testing digits first refuses a lone point and ensures that s[i - 1] belongs to this
        // literal. A trailing separator, as in 12', is refused too.
        if (digits == 0 || s[i - 1] == '\'') return std::nullopt;
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
            const std::size_t exponent = i;
            while (i < s.size() && is_digit(s[i])) ++i;
            // An e must have digits after it, so 1e fails the line. The sign is not counted
            // against the limit, but leading zeros are.
            if (i == exponent || i - exponent > longest_exponent) return std::nullopt;
        }
        if (i - start > longest_literal) return std::nullopt;
        return node(kind::literal, {}, std::string(s.substr(start, i - start)));
    }

    std::string_view s;
    // Index of the next unread character. It only moves forward: no rule backs up to try another
    // reading.
    std::size_t i = 0;
    int nodes = 0;
};

}   // namespace

std::optional<line_node> parse_line(std::string_view text) {
    return parser(text).line();
}

// Brackets round each negation and binary operation spell out the tree's grouping: 2+3*4 comes
// back as (2+(3*4)), and 3! as FACT(3).
std::string typed(const line_node& root) {
    using kind = line_node::kind;
    const auto operand = [&](int k) { return typed(root.operands[k]); };
    switch (root.what) {
    case kind::literal:
        return root.text;
    case kind::pi:
        return "PI";
    case kind::negate:
        return "(-" + operand(0) + ")";
    case kind::call: {
        std::string text = root.text + "(";
        for (std::size_t k = 0; k < root.operands.size(); ++k)
            text += (k > 0 ? "," : "") + operand(static_cast<int>(k));
        return text + ")";
    }
    default:
        break;
    }
    static const char symbols[] = "+-*/^";
    // Relies on line_node::kind declaring add, subtract, multiply, divide and power consecutively
    // in this order: multiply is two past add, so it picks symbols[2], '*'. Reordering the enum
    // would print wrong operators.
    const char op = symbols[static_cast<int>(root.what) - static_cast<int>(kind::add)];
    return "(" + operand(0) + op + operand(1) + ")";
}
