// tarvix-cli: the calculator's console in a terminal, for scripts, pipes and
// people. Each line gives exactly what the console window would insert below
// it; one state (variables, RND, precision) lasts for the whole run.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "language/language.h"

struct cli_source {
    bool is_line;       // an -e LINE, else a FILE ("-" is standard input)
    std::string text;   // the line or the file name
};

struct cli_options {
    int digits = evaluator::default_digits;
    std::vector<cli_source> sources;
    bool aligned = false;      // one output line per input line
    bool transcript = false;   // each input line, then its result
    bool help = false;
    bool version = false;
};

// Reads the command line. On a bad option returns false with a message.
bool parse_options(int argc, char** argv, cli_options& options, std::string& error);

const char* usage_text();

// Where a line came from, as messages about it name it: "-e 2", "line 3",
// "standard input:4". Only a message spells it out, so that a line costs
// nothing for it.
struct line_place {
    std::string_view prefix;
    long number = 0;
    std::string text() const { return std::string(prefix) + std::to_string(number); }
};

// Writes what the window would insert below each line.
class cli_session {
public:
    // Starts a fresh evaluator at the options' precision.
    cli_session(const cli_options& options, std::FILE* out);

    // Evaluates one line, given without its line feed; a CR at its end is
    // dropped. where names the line in messages about it. The output is
    // flushed.
    void line(std::string_view text, const line_place& where, bool echo);

    // Evaluates every line of a stream, read from its descriptor (nothing
    // may have been read through the FILE), until its end or a failure to
    // write the output. name is used in messages. Returns 0, or the errno
    // of a failed read.
    int stream(std::FILE* in, const std::string& name);

    // Whether any line so far ended in an error line or was refused.
    bool any_failed() const { return failed; }

    // Sends the output on. False when it could not be written: the output
    // is then lost from that point, and write_error() says why.
    bool flush();
    // The errno of the first failure to write the output, 0 while none.
    int write_error() const { return write_failure; }
    // Flushes the output at the end of the run: write_error() then.
    int finish_output();

private:
    // line without the flush.
    void show(std::string_view text, const line_place& where, bool echo);
    // Says on standard error that a line of so many bytes was not evaluated.
    void refuse(const line_place& where, std::size_t bytes);

    bool failed = false;
    int write_failure = 0;
    const cli_options& options;
    std::FILE* out;
    evaluator calc;
};

// The line editor's history, kept in a file that all sessions share.
class history_file {
public:
    // An empty path keeps no history.
    explicit history_file(std::string path);

    // Reads the file into the line editor's history.
    void load();
    // Adds a line entered in this session.
    void add(const char* line);
    // Merges this session's lines into the file, after the lines other
    // sessions wrote there meanwhile; the last 1000 are kept.
    void save();

private:
    // Whether the path may be read and written; a symbolic link or another
    // kind of file there is refused.
    bool usable();
    // Reads the file into the editor's history: true when it was read, or
    // could not be parsed and was renamed aside (an empty history then).
    bool read();
    // Says once on standard error why the history is not kept.
    void tell(const std::string& why);

    std::string path;
    std::vector<std::string> added;   // this session's lines not yet saved
    bool told = false;
};

// Line editing and history on a terminal, until end of input, Ctrl+D or a
// second Ctrl+C in a row at the prompt.
void run_interactive(cli_session& session);
