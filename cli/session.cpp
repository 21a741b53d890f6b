#include "cli.h"

cli_session::cli_session(const cli_options& options, std::FILE* out) : options(options), out(out) {
    calc.set_precision(options.digits);
    calc.set_language(desktop_language());
}

void cli_session::line(std::string text, const std::string& where, bool echo) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (echo) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fputc('\n', out);
    }
    lf_clear_cancel();   // a Ctrl+C that came before this line is not meant for it
    const line_result result = calc.evaluate(text);
    if (result.what == line_result::kind::error || result.what == line_result::kind::too_long)
        failed = true;
    if (result.what == line_result::kind::too_long) {
        std::fflush(out);
        std::fprintf(stderr, "tarvix-cli: %s: line of %zu bytes not evaluated (the longest is %d)\n",
                     where.c_str(), text.size(), MAX_LINE_BYTES);
        if (options.aligned) std::fputc('\n', out);
        std::fflush(out);
        return;
    }
    if (!result.text.empty() || options.aligned) {
        std::fputs(result.text.c_str(), out);
        std::fputc('\n', out);
    }
    std::fflush(out);
}

void cli_session::stream(std::FILE* in, const std::string& name) {
    std::string text;
    long number = 0;
    for (int c; (c = std::getc(in)) != EOF;) {
        if (c != '\n') {
            text.push_back(static_cast<char>(c));
            continue;
        }
        line(text, name + ":" + std::to_string(++number), options.transcript);
        text.clear();
    }
    if (!text.empty()) line(text, name + ":" + std::to_string(++number), options.transcript);
}
