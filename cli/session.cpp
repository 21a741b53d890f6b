#include <unistd.h>

#include <cerrno>
#include <memory>

#include "cli/cli.h"

cli_session::cli_session(const cli_options& options, std::FILE* out) : options(options), out(out) {
    calc.set_precision(options.digits);
    calc.set_language(desktop_language());
}

void cli_session::line(std::string_view text, const line_place& where, bool echo) {
    show(text, where, echo);
    flush();
}

bool cli_session::flush() {
    // A write that failed inside an earlier fwrite leaves its data pending,
    // and this flush tries it again and sets errno.
    errno = 0;
    if (std::fflush(out) != 0 || std::ferror(out)) {
        if (write_failure == 0) write_failure = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

int cli_session::finish_output() {
    flush();
    return write_failure;
}

void cli_session::show(std::string_view text, const line_place& where, bool echo) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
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
        std::fwrite(result.text.data(), 1, result.text.size(), out);
        std::fputc('\n', out);
    }
    // A value the work budget left undecided is said beside its result, on
    // standard error: the output stays one result per line.
    if (!result.undecided.empty()) {
        flush();
        std::fprintf(stderr, "tarvix-cli: %s: %.*s: %s; not decided\n", where.text().c_str(),
                     static_cast<int>(text.size()), text.data(), result.undecided.c_str());
    }
}

void cli_session::refuse(const line_place& where, std::size_t bytes) {
    failed = true;
    flush();
    std::fprintf(stderr, "tarvix-cli: %s: line of %zu bytes not evaluated (the longest is %d)\n",
                 where.text().c_str(), bytes, MAX_LINE_BYTES);
    if (options.aligned) std::fputc('\n', out);
    flush();
}

namespace {

// The bytes of a descriptor, read in blocks. The output is flushed before
// each read, the one point where the program may wait for input: a program
// that drives tarvix-cli through pipes sees each result before it sends the
// next line, and a file's results go out in blocks, not a write per line.
class block_reader {
public:
    block_reader(int descriptor, cli_session& session) : descriptor(descriptor), session(session) {}

    // The bytes not yet taken, at least one; empty at the end of the input
    // or after an error (then error is its errno).
    std::string_view rest() {
        if (begin == end) fill();
        return {block + begin, end - begin};
    }
    void take(std::size_t count) { begin += count; }

    int error = 0;

private:
    void fill() {
        begin = end = 0;
        if (!session.flush()) return;   // nothing read: the input ends here
        for (;;) {
            const ssize_t count = ::read(descriptor, block, sizeof block);
            if (count >= 0) {
                end = static_cast<std::size_t>(count);
                return;
            }
            if (errno != EINTR) {
                error = errno;
                return;
            }
        }
    }

    int descriptor;
    cli_session& session;
    std::size_t begin = 0, end = 0;
    char block[1 << 16];
};

}   // namespace

// Keeps at most the longest line the evaluator takes plus a CR before the LF;
// the rest of a longer line is only counted, so memory stays bounded
// whatever the input.
int cli_session::stream(std::FILE* in, const std::string& name) {
    constexpr std::size_t KEPT_BYTES = MAX_LINE_BYTES + 1;
    auto input = std::make_unique<block_reader>(fileno(in), *this);
    std::string text;
    text.reserve(KEPT_BYTES);
    // A UTF-8 byte-order mark at the start is skipped; the bytes of one cut
    // short (at most two, neither a line feed) start the first line.
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    for (std::string_view rest; text.size() < byte_order_mark.size(); input->take(1)) {
        rest = input->rest();
        if (rest.empty() || rest[0] != byte_order_mark[text.size()]) break;
        text.push_back(rest[0]);
    }
    if (text == byte_order_mark) text.clear();
    std::size_t bytes = text.size();   // the whole line's, also beyond what is kept
    bool last_was_cr = false;
    const std::string prefix = name + ":";
    line_place where{prefix};
    auto end_line = [&] {
        ++where.number;
        if (bytes <= KEPT_BYTES) {
            show(text, where, options.transcript);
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
    for (std::string_view rest; !std::ferror(out) && !(rest = input->rest()).empty();) {
        const std::size_t line_feed = rest.find('\n');
        const std::string_view part = rest.substr(0, line_feed);
        if (!part.empty()) {
            if (bytes < KEPT_BYTES) text.append(part.substr(0, KEPT_BYTES - bytes));
            bytes += part.size();
            last_was_cr = part.back() == '\r';
        }
        input->take(part.size());
        if (line_feed != std::string_view::npos) {
            input->take(1);
            end_line();
        }
    }
    if (bytes != 0 && !std::ferror(out)) end_line();
    flush();
    return input->error;
}
