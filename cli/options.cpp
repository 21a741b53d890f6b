/*
 * Turns the argument list into a cli_options in one pass from left to right. Lines and files go
 * into one shared list in the order given, which is the order run_sources later evaluates them in,
 * while switches only set fields. The first bad argument ends the pass with a message in error,
 * and main prints it and exits with 2. What was stored before that point stays in options, so a
 * caller must not use them after false.
 */
#include <charconv>
#include <cstring>

#include "cli/cli.h"

namespace {

// The whole text must be one number: "20" passes, "20x" stops before the x and fails, and " 20" or
// "+20" fails at once, as from_chars skips neither blanks nor a plus. A number that parses but is
// out of range has already been written to digits when this returns false.
bool read_digits(const char* text, int& digits, std::string& error) {
    const char* end = text + std::strlen(text);
    auto [stop, status] = std::from_chars(text, end, digits);
    if (*text == '\0' || status != std::errc() || stop != end || digits < evaluator::min_digits ||
        digits > evaluator::max_digits) {
        error = std::string("the precision must be a whole number of digits from ") +
                std::to_string(evaluator::min_digits) + " to " +
                std::to_string(evaluator::max_digits) + ", not '" + text + "'";
        return false;
    }
    return true;
}

}   // namespace

bool parse_options(int argc, char** argv, cli_options& options, std::string& error) {
    bool only_files = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // After "--" even "-p" is a file name. An empty argument counts as a file too.
        if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
            options.sources.push_back({false, arg});
        } else if (arg == "--") {
            only_files = true;
        } else if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--aligned") {
            options.aligned = true;
        } else if (arg == "--transcript") {
            options.transcript = true;
        } else if (arg == "-p" || arg == "-e") {
            if (i + 1 == argc) {
                error =
                    "option " + arg + " needs " + (arg == "-p" ? "a number of digits" : "a line");
                return false;
            }
            // The value is taken whatever it looks like, so "-e -5" evaluates -5. A repeated -p
            // replaces the earlier one.
            const char* value = argv[++i];
            if (arg == "-e")
                options.sources.push_back({true, value});
            else if (!read_digits(value, options.digits, error))
                return false;
        } else if (arg.starts_with("-p")) {
            // The bare option was matched above, so something follows here: "-p20" passes "20".
            if (!read_digits(arg.c_str() + 2, options.digits, error)) return false;
        } else if (arg.starts_with("-e")) {
            options.sources.push_back({true, arg.substr(2)});
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

// The digit limits and the default are written out by hand here, so they must be changed along
// with the evaluator's constants.
const char* usage_text() {
    return "Usage: tarvix-cli [-p DIGITS] [-e LINE]... [FILE]...\n"
           "Evaluates each line of the -e options and the files, in order, as the\n"
           "Tarvix console would: the result or error line below each line, nothing\n"
           "for an assignment, an empty line or a comment. Without -e or FILE it reads\n"
           "standard input, with line editing and history when that is a terminal.\n"
           "Variables live for the whole run. A FILE of - is standard input.\n"
           "\n"
           "  -p DIGITS      significant digits, 6 to 2000 (default 15)\n"
           "  -e LINE        evaluate LINE (may be given many times)\n"
           "      --aligned  write exactly one line per input line (empty when there\n"
           "                 is no result), so outputs line up with inputs\n"
           "      --transcript  write each input line followed by its result\n"
           "      --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "At a terminal Ctrl+C interrupts the line being computed or drops the\n"
           "half-typed one; Ctrl+D, or Ctrl+C twice in a row, ends the session.\n"
           "History is kept in $XDG_STATE_HOME/tarvix/history (~/.local/state).\n"
           "Lines are read as UTF-8, whatever the locale.\n"
           "\n"
           "Exit status: 0 when every line was evaluated without an error line, 1\n"
           "when a line ended in an error or a file could not be read, 2 for a bad\n"
           "option or output that could not be written (a full disk, say).\n";
}
