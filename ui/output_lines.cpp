/*
 * Marks a document's lines as results or errors, and finds and colours them by that mark.
 * line_format() writes the kind and any bound in doubt into a block format; line_kind() and
 * undecided_bound() read them back, and the other functions that take a block build on these two.
 */
#include "ui/output_lines.h"

#include <QCoreApplication>
#include <QFont>
#include <QPalette>
#include <QTextLayout>

namespace {

// A line's block properties; + 2 is the worksheet's record (worksheet.cpp).
constexpr int LINE_KIND = QTextFormat::UserProperty + 1;
constexpr int UNDECIDED = QTextFormat::UserProperty + 3;

}   // namespace

QColor output_color(LineKind kind, const QPalette& palette) {
    // Lightness 0.35 on black text (a dark blue, a dark red), 0.75 on white.
    const double lightness = 0.35 + 0.4 * palette.color(QPalette::Text).lightnessF();
    return kind == LineKind::Error ? QColor::fromHslF(350 / 360.0, 1.0, lightness)
                                   : QColor::fromHslF(215 / 360.0, 1.0, lightness);
}

QTextBlockFormat line_format(LineKind kind, const QString& undecided) {
    QTextBlockFormat format;
    // An input line gets no property at all: a missing one reads as 0, which is LineKind::Input,
    // so that value must stay 0.
    if (kind != LineKind::Input) format.setProperty(LINE_KIND, static_cast<int>(kind));
    if (!undecided.isEmpty()) format.setProperty(UNDECIDED, undecided);
    return format;
}

QString undecided_bound(const QTextBlock& block) {
    return block.blockFormat().stringProperty(UNDECIDED);
}

// The context is named by hand because this is a free function without a tr() of its own; the
// translation is looked up under "CalcView".
QString undecided_note(const QString& bound) {
    return QCoreApplication::translate("CalcView", "%1：決定できませんでした").arg(bound);
}

void mark_undecided(QFont& font) {
    font.setItalic(true);
    font.setUnderline(true);
}

LineKind line_kind(const QTextBlock& block) {
    return static_cast<LineKind>(block.blockFormat().intProperty(LINE_KIND));
}

bool is_output(const QTextBlock& block) {
    return line_kind(block) != LineKind::Input;
}

QTextBlock next_input_line(const QTextBlock& line) {
    QTextBlock next = line.next();
    while (next.isValid() && is_output(next)) next = next.next();
    return next;
}

QTextBlock end_of_output(const QTextBlock& line) {
    // Looks at the following block before stepping, so the result stays a valid line even at the
    // end of the document.
    QTextBlock last = line;
    while (last.next().isValid() && is_output(last.next())) last = last.next();
    return last;
}

void colour_line(const QTextBlock& line, const QPalette& palette, bool stale,
                 const QList<QTextLayout::FormatRange>& input) {
    const LineKind kind = line_kind(line);
    QList<QTextLayout::FormatRange> formats =
        kind == LineKind::Input ? input : QList<QTextLayout::FormatRange>();
    if (kind != LineKind::Input) {
        // length() counts the block's separator too, hence the - 1.
        QTextLayout::FormatRange whole{0, line.length() - 1, QTextCharFormat()};
        QColor colour = output_color(kind, palette);
        // Only the alpha changes, so a stale line keeps its hue and lets the background show
        // through.
        if (stale) colour.setAlphaF(0.4);
        whole.format.setForeground(colour);
        if (!undecided_bound(line).isEmpty()) {
            whole.format.setFontItalic(true);
            whole.format.setUnderlineStyle(QTextCharFormat::DotLine);
        }
        formats.append(whole);
    }
    QTextLayout* layout = line.layout();
    // Setting formats drops the layout's lines; the view lays it out anew.
    if (layout->formats() != formats) layout->setFormats(formats);
}
