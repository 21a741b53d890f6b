#include "cli.h"

cli_session::cli_session(const cli_options& options, std::FILE* out) : options(options), out(out) {
    calc.set_precision(options.digits);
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

namespace {

// Skips a UTF-8 byte-order mark at the start of a stream. Returns the bytes
// read that turned out not to be one (at most two, neither a line feed); the
// byte after them is put back.
std::string skip_byte_order_mark(std::FILE* in) {
    static const unsigned char mark[] = {0xEF, 0xBB, 0xBF};
    std::string read;
    for (unsigned char expected : mark) {
        const int c = std::getc(in);
        if (c != expected) {
            if (c != EOF) std::ungetc(c, in);
            return read;
        }
        read.push_back(static_cast<char>(c));
    }
    return {};
}

}  // namespace

void cli_session::stream(std::FILE* in, const std::string& name) {
    std::string text = skip_byte_order_mark(in);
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
