#include <unistd.h>

#include <langinfo.h>
#include <cerrno>
#include <clocale>
#include <cstring>

#include "cli/cli.h"

namespace {

void report_internal_error(const char* message) {
    std::fprintf(stderr, "tarvix-cli: %s\n", message);
}

// Lines are UTF-8 whatever the locale says, and the line editor reads the
// characters of the locale's encoding: one that is not UTF-8 ("C", say)
// reads as C.UTF-8 does. Numbers never follow the locale.
void speak_utf8() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
}

// Evaluates a stream; a failed read is said like any unreadable file.
bool read_stream(cli_session& session, std::FILE* in, const std::string& name) {
    const int failure = session.stream(in, name);
    if (failure == 0) return true;
    std::fprintf(stderr, "tarvix-cli: cannot read %s: %s\n", name.c_str(), std::strerror(failure));
    return false;
}

// The exit status of the lines: 1 when a source could not be read or a
// line ended in an error (not at a terminal, where the person saw it), else 0.
int run_sources(const cli_options& options, cli_session& session) {
    if (options.sources.empty()) {
        if (isatty(STDIN_FILENO)) {
            run_interactive(session);
            return 0;
        }
        return read_stream(session, stdin, "standard input") && !session.any_failed() ? 0 : 1;
    }
    int status = 0;
    int expression = 0;
    for (const cli_source& source : options.sources) {
        if (session.write_error() != 0) break;   // nothing more can be shown
        if (source.is_line) {
            session.line(source.text, {"-e ", ++expression}, options.transcript);
        } else if (source.text == "-") {
            if (!read_stream(session, stdin, "standard input")) status = 1;
        } else if (std::FILE* file = std::fopen(source.text.c_str(), "rb")) {
            // A directory, or a failing device, fails to read.
            if (!read_stream(session, file, source.text)) status = 1;
            std::fclose(file);
        } else {
            std::fprintf(stderr, "tarvix-cli: cannot read %s: %s\n", source.text.c_str(),
                         std::strerror(errno));
            status = 1;
        }
    }
    return status != 0 || session.any_failed() ? 1 : 0;
}

}   // namespace

int main(int argc, char** argv) {
    speak_utf8();
    cli_options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        std::fprintf(stderr, "tarvix-cli: %s\nTry 'tarvix-cli --help' for more information.\n",
                     error.c_str());
        return 2;
    }
    set_fatal_error_hook(report_internal_error);
    cli_session session(options, stdout);
    int status = 0;
    if (options.help)
        std::fputs(usage_text(), stdout);
    else if (options.version)
        std::printf("tarvix-cli %s\n", TARVIX_VERSION);
    else
        status = run_sources(options, session);
    // Output that did not reach its file is a failure whatever the lines
    // gave: a script must not take a cut result for a whole one.
    if (const int failure = session.finish_output(); failure != 0) {
        std::fprintf(stderr, "tarvix-cli: cannot write the output: %s\n", std::strerror(failure));
        return 2;
    }
    return status;
}
