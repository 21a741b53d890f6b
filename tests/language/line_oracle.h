// The line oracle: what Tarvix may print for a whole line, decided with MPFR
// intervals (and GMP rationals) independently of Tarvix's evaluator. Used by
// the line oracle's tests and the line differential fuzzer.
//
// A line prints its exact value rounded once to the working precision: the
// literals exactly, PI as pi, each built-in as its mathematical function (with
// the built-ins' own limit of a trigonometric argument below 10^100000; lines
// with values beyond 10^(+-10^6), or a trigonometric argument beyond
// 10^10000, are not judged). The oracle evaluates the
// line's tree on intervals at increasing binary precision (Ziv's strategy)
// until the rounded digits, or an error that the intervals show certain, are
// decided. Rational subtrees are carried exactly as well, so that a value
// exactly at 0, at an integer (INT) or on a rounding tie is decided too.
//
// Tarvix may instead give the documented result at its cap (2 * digits + 100
// digits, plus the size of the line's values): 0 for a value it cannot tell
// from 0, a jump point's value for an argument it cannot tell from the jump
// point, the error of a domain edge or pole it cannot exclude, either of two
// neighbouring roundings of a value on a tie, ERR1001 where its ball is wider
// than a digit (and any error where values pass 10^(+-9000), whose balls may
// reach any domain edge there). Where the true value is not decided well below
// the cap (or only through an exact value larger than Tarvix keeps exactly),
// the verdict also accepts the results of the same evaluation at the cap's
// lowest and highest precisions with those rules. Where even that is
// undecided, any result is accepted: the oracle never reports a false
// mismatch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "language/language.h"

// A line's tree in the oracle's grammar: number literals (as typed, with
// exponents), PI, + - * / ^, unary minus, parentheses, n! (FACT(n)) and the
// built-ins SQR EXP LOG LOG10 SIN COS TAN COT ARCTAN INT IP FP CEIL ABS SGN
// ARSINH ARCOSH ARTANH GAMMA FACT (one argument) and MOD MAX MIN ROOT HYPOT
// GCD LCM COMB PERM (two).
struct line_node {
    enum class kind {
        literal,
        pi,
        negate,
        add,
        subtract,
        multiply,
        divide,
        power,
        call
    };
    kind what = kind::literal;
    std::string text;                  // the literal, or the built-in's name
    std::vector<line_node> operands;   // left to right
};

// The tree of a line in the grammar above, with the usual priorities (a
// leading sign applies to the first term, ^ groups from the right, a sign
// may follow a binary operator); nullopt when the text is outside it or
// larger than the oracle takes (64 nodes, 24 levels, literals of 2100
// characters and exponents of 10 digits).
std::optional<line_node> parse_line(std::string_view text);

// The line as Tarvix is given it: every operation in parentheses, so that
// the tree Tarvix evaluates is this one.
std::string typed(const line_node& root);

struct line_verdict {
    enum class kind {
        results,      // one of `accepted` ("d.ddde<lead>" texts, "ERR<code>")
        any,          // nothing decided: every result is accepted
        not_judged,   // values beyond 10^(+-10^6): no verdict
    } outcome = kind::any;
    std::vector<std::string> accepted;
    // and any text from the first to the second of each pair (the ends of
    // a ball at the cap that does not decide the rounding)
    std::vector<std::pair<std::string, std::string>> ranges;
    // and any error: past 10^(+-9000) Tarvix's balls may be too wide at the
    // cap to exclude one (its cap grows no further than 10^(+-10000))
    bool any_error = false;
    std::string truth;     // the true result, when decided ("undecided" else)
    bool strict = false;   // decided well below the cap: the truth alone
};

// The verdict for the line at the working precision (lf_prec_digits).
line_verdict judge_line(const line_node& root);

// What Tarvix prints for the line: its value's text, or "ERR<code>"; and
// the bound it says it left undecided, if asked.
std::string tarvix_line_result(evaluator& calc, const line_node& root,
                               std::string* undecided = nullptr);

// Whether Tarvix's result (as tarvix_line_result gives it) is accepted.
bool agrees(const line_verdict& verdict, const std::string& result);

// The same for a result that Tarvix gave with a work budget past its cap,
// where the precision it stopped at is not known: a value it shows
// unmarked it claims decided, and that must be the truth wherever the
// oracle decides the line; any other result is judged by the cap's rules
// (agrees), except that one it marks undecided that those rules do not
// accept is not judged where the oracle cannot decide the line either, up
// to four times the cap: past the cap Tarvix's ball is narrower than the
// oracle's at it. A line the oracle does not judge at all agrees.
enum class budget_judgement {
    agrees,
    differs,
    not_judged
};
budget_judgement judge_with_budget(const line_verdict& verdict, const std::string& result,
                                   bool marked);

// The verdict for messages: the truth and what is accepted.
std::string describe(const line_verdict& verdict);
