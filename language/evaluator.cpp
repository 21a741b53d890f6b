#include <cstdio>
#include <istream>
#include <streambuf>

#include "language.h"
#include "scanner.h"

char input_buffer[LINE_BUFFER_SIZE];
char output_buffer[LINE_BUFFER_SIZE];

namespace {

// A read-only stream over a fixed block of memory, without copying it.
class memory_buffer : public std::streambuf {
public:
    memory_buffer(char* data, std::size_t size) { setg(data, data, data + size); }
};

// Empties temporaries on every way out of evaluate_line, exceptions included.
struct release_at_exit {
    ~release_at_exit() { release_temporaries(); }
};

}  // namespace

void evaluate_line() {
    release_at_exit release;
    memory_buffer buffer(input_buffer, LINE_BUFFER_SIZE);
    std::istream stream(&buffer);
    try {
        lexer.switch_streams(&stream, nullptr);
        parse_line();
    } catch (const lf_exception& error) {
        std::snprintf(output_buffer, LINE_BUFFER_SIZE, "ERR%d: %s", error.code, error.what());
    } catch (const scanner_failure&) {
        output_buffer[0] = '\0';   // the hook has already told the user
    }
}

std::string error_line(const lf_error& error) {
    return "ERR" + std::to_string(error.code) + ": " + error.message;
}

std::string evaluate(std::string_view line) {
    line = line.substr(0, line.find_first_of("\r\n"));
    // The limit holds for the line as the user wrote it; folding only
    // shortens it.
    if (line.size() > static_cast<std::size_t>(MAX_LINE_BYTES)) return error_line(lf_errors::line_too_long);
    const std::string folded = fold_full_width(line);
    folded.copy(input_buffer, folded.size());
    input_buffer[folded.size()] = '\n';
    input_buffer[folded.size() + 1] = '\0';
    output_buffer[0] = '\0';
    evaluate_line();
    return output_buffer;
}
