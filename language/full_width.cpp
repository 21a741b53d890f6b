// Folding the forms a Japanese input method types to the ASCII the
// language reads: full-width ASCII (U+FF01 to U+FF5E) to its ASCII letter,
// the ideographic space (U+3000) to a blank, × to * and ÷ to /, and the
// minus sign (U+2212, as pages on the web write it) to -.
#include "language/language.h"

namespace {

// The first bytes of the forms that fold; every other byte stays as it is.
bool may_fold(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == 0xC3 || b == 0xE2 || b == 0xE3 || b == 0xEF;
}

}   // namespace

std::string fold_full_width(std::string_view line) {
    std::string folded;
    folded.reserve(line.size() + 1);   // and the end of line the evaluator adds
    // Most lines are ASCII, which folds to itself: one pass without branches
    // tells them.
    unsigned char bits = 0;
    for (char c : line) bits |= static_cast<unsigned char>(c);
    if (bits < 0x80) return folded.append(line);
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A run of bytes that stay, copied at once.
        std::size_t end = i;
        while (end < line.size() && !may_fold(line[end])) ++end;
        folded.append(line.substr(i, end - i));
        if (end == line.size()) break;
        i = end;
        const auto byte = [&](std::size_t k) {
            return i + k < line.size() ? static_cast<unsigned char>(line[i + k]) : 0u;
        };
        const unsigned b0 = byte(0), b1 = byte(1), b2 = byte(2);
        if (b0 == 0xEF && (b1 == 0xBC || b1 == 0xBD) && b2 >= 0x80 && b2 <= 0xBF) {
            // U+FF00 + 64 * (b1 - 0xBC) + (b2 - 0x80); U+FF01 to U+FF5E lie 0xFEE0 above ASCII.
            const unsigned code = 0xFF00 + 64 * (b1 - 0xBC) + (b2 - 0x80);
            if (code >= 0xFF01 && code <= 0xFF5E) {
                folded += static_cast<char>(code - 0xFEE0);
                i += 2;
                continue;
            }
        } else if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) {
            folded += ' ';
            i += 2;
            continue;
        } else if (b0 == 0xE2 && b1 == 0x88 && b2 == 0x92) {
            folded += '-';
            i += 2;
            continue;
        } else if (b0 == 0xC3 && (b1 == 0x97 || b1 == 0xB7)) {
            folded += b1 == 0x97 ? '*' : '/';
            i += 1;
            continue;
        }
        folded += line[i];
    }
    return folded;
}
