#include "output_lines.h"

#include <QTextBlock>

namespace {

constexpr int LINE_KIND = QTextFormat::UserProperty + 1;

}  // namespace

QTextBlockFormat line_format(LineKind kind) {
    QTextBlockFormat format;
    if (kind != LineKind::Input)
        format.setProperty(LINE_KIND, static_cast<int>(kind));
    return format;
}

LineKind line_kind(const QTextBlock& block) {
    return static_cast<LineKind>(block.blockFormat().intProperty(LINE_KIND));
}

bool is_output(const QTextBlock& block) { return line_kind(block) != LineKind::Input; }

QTextBlock next_input_line(const QTextBlock& line) {
    QTextBlock next = line.next();
    while (next.isValid() && is_output(next))
        next = next.next();
    return next;
}

QTextBlock end_of_output(const QTextBlock& line) {
    QTextBlock last = line;
    while (last.next().isValid() && is_output(last.next()))
        last = last.next();
    return last;
}

OutputHighlighter::OutputHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void OutputHighlighter::highlightBlock(const QString& text) {
    // Dark blue results and dark red errors stay readable on any light
    // background and apart from the black input.
    const LineKind kind = line_kind(currentBlock());
    if (kind == LineKind::Input)
        return;
    QTextCharFormat format;
    format.setForeground(kind == LineKind::Error ? QColor(0xB0, 0x00, 0x20) : QColor(0x00, 0x4C, 0xB0));
    setFormat(0, static_cast<int>(text.size()), format);
}
