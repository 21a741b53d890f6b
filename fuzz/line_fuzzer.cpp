// Feeds arbitrary bytes through the evaluator, one line after another with
// the state carried between them, as a user typing in the console would.
// The first byte picks the precision; a line starting with byte 0x01 picks a
// new one from its second byte. Bytes below 128 pick 6, 15, 40 or 120 digits
// as they always have (so old findings keep theirs), bytes from 128 spread
// over 6 to 2000. Each input starts without variables.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "language/language.h"
#include "language/symbols.h"

namespace {

const int precisions[] = {6, 15, 40, 120};

evaluator& calc() {
    static evaluator one;
    return one;
}

void set_precision(std::uint8_t choice) {
    if (choice < 128)
        calc().set_precision(precisions[choice % 4]);
    else
        calc().set_precision(LF_MIN_DIGITS +
                             (choice - 128) * (LF_MAX_DIGITS - LF_MIN_DIGITS) / 127);
}

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "line fuzzer: %s\n", what);
        std::abort();
    }
}

void evaluate_bytes(const std::uint8_t* data, std::size_t size) {
    if (size >= 2 && data[0] == 0x01) {
        set_precision(data[1]);
        return;
    }
    if (size > static_cast<std::size_t>(MAX_LINE_BYTES)) size = MAX_LINE_BYTES;
    const line_result result = calc().evaluate({reinterpret_cast<const char*>(data), size});
    check(temporary_count() == 0, "temporaries left after a line");
    check((result.what == line_result::kind::error) == (result.error_code != 0),
          "an error line without its number, or a number without the error");
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    calc().clear_variables();
    set_precision(data[0]);
    const std::uint8_t* line = data + 1;
    const std::uint8_t* end = data + size;
    while (line < end) {
        const std::uint8_t* stop =
            static_cast<const std::uint8_t*>(std::memchr(line, '\n', end - line));
        if (!stop) stop = end;
        evaluate_bytes(line, stop - line);
        line = stop + 1;
    }
    return 0;
}
