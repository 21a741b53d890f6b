#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "cli/cli.h"

namespace {

void report_internal_error(const char* message) {
    std::fprintf(stderr, "tarvix-cli: %s\n", message);
}

}   // namespace

int main(int argc, char** argv) {
    cli_options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        std::fprintf(stderr, "tarvix-cli: %s\nTry 'tarvix-cli --help' for more information.\n",
                     error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tarvix-cli %s\n", TARVIX_VERSION);
        return 0;
    }

    set_fatal_error_hook(report_internal_error);
    cli_session session(options, stdout);

    if (options.sources.empty()) {
        if (isatty(STDIN_FILENO)) {
            run_interactive(session);
            return 0;
        }
        session.stream(stdin, "standard input");
        return session.any_failed() ? 1 : 0;
    }
    int status = 0;
    int expression = 0;
    for (const cli_source& source : options.sources) {
        if (source.is_line) {
            session.line(source.text, "-e " + std::to_string(++expression), options.transcript);
        } else if (source.text == "-") {
            session.stream(stdin, "standard input");
        } else if (std::FILE* file = std::fopen(source.text.c_str(), "rb")) {
            // A directory, or a failing device, fails to read.
            if (const int failure = session.stream(file, source.text); failure != 0) {
                std::fprintf(stderr, "tarvix-cli: cannot read %s: %s\n", source.text.c_str(),
                             std::strerror(failure));
                status = 1;
            }
            std::fclose(file);
        } else {
            std::fprintf(stderr, "tarvix-cli: cannot read %s: %s\n", source.text.c_str(),
                         std::strerror(errno));
            status = 1;
        }
    }
    return status != 0 || session.any_failed() ? 1 : 0;
}
