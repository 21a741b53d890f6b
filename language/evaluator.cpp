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

std::string evaluate(std::string_view line) {
    std::size_t length = line.find_first_of("\r\n");
    if (length == std::string_view::npos) length = line.size();
    if (length > MAX_LINE_BYTES) length = MAX_LINE_BYTES;
    line.copy(input_buffer, length);
    input_buffer[length] = '\n';
    input_buffer[length + 1] = '\0';
    output_buffer[0] = '\0';
    evaluate_line();
    return output_buffer;
}
