#include "cli/cli.h"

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
    evaluator::clear_cancel();   // a Ctrl+C that came before this line is not meant for it
    const line_result result = calc.evaluate(text);
    if (result.what == line_result::kind::error) failed = true;
    if (result.what == line_result::kind::too_long) {
        refuse(where, text.size());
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

}   // namespace

void cli_session::refuse(const std::string& where, std::size_t bytes) {
    failed = true;
    std::fflush(out);
    std::fprintf(stderr, "tarvix-cli: %s: line of %zu bytes not evaluated (the longest is %d)\n",
                 where.c_str(), bytes, MAX_LINE_BYTES);
    if (options.aligned) std::fputc('\n', out);
    std::fflush(out);
}

// Keeps at most the longest line the evaluator takes plus a CR before the LF;
// the rest of a longer line is only counted, so memory stays bounded
// whatever the input.
void cli_session::stream(std::FILE* in, const std::string& name) {
    constexpr std::size_t KEPT_BYTES = MAX_LINE_BYTES + 1;
    std::string text = skip_byte_order_mark(in);
    text.reserve(KEPT_BYTES);
    std::size_t bytes = text.size();   // the whole line's, also beyond what is kept
    bool last_was_cr = false;
    long number = 0;
    auto end_line = [&] {
        const std::string where = name + ":" + std::to_string(++number);
        if (bytes <= KEPT_BYTES) {
            line(text, where, options.transcript);
        } else {
            if (options.transcript) {   // what was kept stands for the line
                std::fwrite(text.data(), 1, text.size(), out);
                std::fputs("...\n", out);
            }
            refuse(where, bytes - (last_was_cr ? 1 : 0));
        }
        text.clear();
        bytes = 0;
    };
    for (int c; (c = std::getc(in)) != EOF;) {
        if (c == '\n') {
            end_line();
            continue;
        }
        if (bytes++ < KEPT_BYTES) text.push_back(static_cast<char>(c));
        last_was_cr = c == '\r';
    }
    if (bytes != 0) end_line();
}
