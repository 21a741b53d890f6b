/*
 * Works out how an input line is coloured and which call surrounds the caret, without changing the
 * text. highlight_input_lines gives the view a callback that gathers a line's text, caret and
 * error column into an InputLine, and input_formats turns that into format ranges: first the
 * tokens from left to right, then the marks that need the whole line. show_call_at_caret feeds a
 * label from call_at, which scans backward from the caret instead. Both keep plain pointers to the
 * view and the names, which must live as long as the connections and the callback are in use.
 */
#include "ui/input_highlight.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>

#include <algorithm>

#include "ui/calc_view.h"
#include "ui/output_lines.h"
#include "ui/sheet_names.h"

namespace {

// A hue with the lightness that output_color gives the results: it reads
// on a light and a dark palette alike.
QColor hued(int hue, const QPalette& palette) {
    // Black text gives a lightness of 0.32 and white text 0.74, so the hue is dark on a light
    // palette and light on a dark one.
    const double lightness = 0.32 + 0.42 * palette.color(QPalette::Text).lightnessF();
    return QColor::fromHslF(hue / 360.0, 0.85, lightness);
}

// A number as the scanner reads it.
const QRegularExpression& number_pattern() {
    // Apostrophes may stand between digits, and an exponent counts only with digits after it:
    // 1'000.5e3 is one number, while 1e matches just the 1.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:\d(?:'*\d)*(?:\.\d*)?|\.\d+)(?:[eE][-+]?\d+)?)"));
    return pattern;
}

// ASCII letters only; a letter of another script starts no name and stays unformatted.
bool is_letter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}   // namespace

// Each part sets only the properties it needs. Partner sets a background alone and ErrorMark an
// underline alone, so the character beneath can keep its token's colour.
QTextCharFormat input_part_format(InputPart part, const QPalette& palette) {
    QTextCharFormat format;
    const QColor error = output_color(LineKind::Error, palette);
    switch (part) {
    case InputPart::Number:
        format.setForeground(hued(25, palette));
        break;
    case InputPart::Builtin:
        format.setForeground(hued(275, palette));
        break;
    case InputPart::Variable:
        format.setForeground(hued(170, palette));
        break;
    case InputPart::Operator:
        format.setForeground(palette.color(QPalette::Text));
        break;
    case InputPart::Comment:
        format.setForeground(palette.color(QPalette::PlaceholderText));
        break;
    case InputPart::Unknown:
        format.setUnderlineStyle(QTextCharFormat::DotLine);
        format.setUnderlineColor(error);
        break;
    case InputPart::ErrorMark:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(error);
        break;
    case InputPart::Unmatched:
        format.setForeground(error);
        format.setBackground(QColor(error.red(), error.green(), error.blue(), 60));
        break;
    case InputPart::Partner: {
        QColor shade = palette.color(QPalette::Highlight);
        shade.setAlpha(90);
        format.setBackground(shade);
        break;
    }
    }
    return format;
}

QList<QTextLayout::FormatRange> input_formats(const InputLine& line, const SheetNames& names,
                                              const QPalette& palette) {
    const QString& text = line.text;
    QList<QTextLayout::FormatRange> formats;
    const auto mark = [&](int start, int length, InputPart part) {
        formats.append({start, length, input_part_format(part, palette)});
    };
    // A stack of columns: a closing parenthesis takes the latest open one. In "(()" the columns 1
    // and 2 pair up, and column 0 is left over.
    QList<int> open;                    // the parentheses not yet closed
    QList<std::pair<int, int>> pairs;   // each closed pair
    bool first_token = true;
    const int length = int(text.size());
    for (int i = 0; i < length;) {
        const QChar c = text[i];
        if (c == u'#') {
            mark(i, length - i, InputPart::Comment);
            break;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < length && text[i + 1].isDigit())) {
            const QRegularExpressionMatch number =
                number_pattern().match(text, i, QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchorAtOffsetMatchOption);
            // isDigit accepts digits of other scripts, which the pattern's \d does not. Such a
            // digit is marked alone, and moving on by one keeps the loop from standing still.
            const int end = number.hasMatch() ? int(number.capturedEnd()) : i + 1;
            mark(i, end - i, InputPart::Number);
            i = end;
            first_token = false;
            continue;
        }
        if (is_letter(c)) {
            int end = i + 1;
            while (end < length &&
                   (is_letter(text[end]) || text[end].isDigit() || text[end] == u'_'))
                ++end;
            const QString name = text.mid(i, end - i);
            int next = end;
            while (next < length && text[next].isSpace()) ++next;
            // A first name followed by = is being defined by this very line, so "x = 3" shows x as
            // a variable even before the names know it.
            const bool assigned = first_token && next < length && text[next] == u'=';
            if (names.isBuiltin(name))
                mark(i, end - i, InputPart::Builtin);
            else if (names.isUserName(name) || assigned)
                mark(i, end - i, InputPart::Variable);
            else if (line.caret != end)   // not while it is being typed
                mark(i, end - i, InputPart::Unknown);
            i = end;
            first_token = false;
            continue;
        }
        if (c == u'(') {
            open.append(i);
        } else if (c == u')') {
            // Nothing typed further right can supply a missing opening parenthesis, so this is
            // marked at once, even with the caret on the line.
            if (open.isEmpty())
                mark(i, 1, InputPart::Unmatched);
            else
                pairs.append({open.takeLast(), i});
        }
        if (QStringLiteral("+-*/^=,()").contains(c)) {
            mark(i, 1, InputPart::Operator);
            first_token = false;
        }
        ++i;
    }
    // An open parenthesis waits for its partner while the line is typed.
    if (line.caret < 0)
        for (int at : open) mark(at, 1, InputPart::Unmatched);
    // The parenthesis before the caret, or else after it, and its partner.
    if (line.caret >= 0) {
        // The first parenthesis met ends the search, partner or not. In "(1)(2)" with the caret at
        // 3, the one at column 2 is taken and columns 0 and 2 are shaded; the one at 3 is not
        // looked at.
        for (int at : {line.caret - 1, line.caret}) {
            if (at < 0 || at >= length || (text[at] != u'(' && text[at] != u')')) continue;
            for (const auto& [left, right] : pairs) {
                if (left != at && right != at) continue;
                mark(left, 1, InputPart::Partner);
                mark(right, 1, InputPart::Partner);
            }
            break;
        }
    }
    // The column comes from an error line that may be older than the text, so it can lie past the
    // end of a line since shortened.
    if (line.errorColumn >= 0 && line.errorColumn < length)
        mark(line.errorColumn, 1, InputPart::ErrorMark);
    return formats;
}

// Walks left from the caret, skipping closed groups by depth. In "ROUND(1, (2" with the caret at
// the end, the parenthesis at column 9 has no name before it, so the walk goes on to column 5 and
// finds ROUND. The name is compared in capitals, so round( answers alike.
QString call_at(const QString& text, int caret, const SheetNames& names) {
    const int end = std::min(caret, int(text.size()));
    if (const qsizetype comment = text.indexOf(u'#'); comment >= 0 && comment < end)
        return QString();   // in a comment: no call
    int depth = 0;
    for (int at = end - 1; at >= 0; --at) {
        if (text[at] == u')') {
            ++depth;
        } else if (text[at] == u'(' && depth-- == 0) {
            // The test above has already taken depth to -1, which is why it is reset below when no
            // built-in matches.
            int start = at;
            while (start > 0 && (is_letter(text[start - 1]) || text[start - 1].isDigit() ||
                                 text[start - 1] == u'_'))
                --start;
            const QString name = text.mid(start, at - start).toUpper();
            for (const SheetName& builtin : names.builtins())
                if (builtin.name == name)
                    return builtin.detail + QStringLiteral(" — ") + builtin.description;
            depth = 0;   // a parenthesis of grouping: the call may be further out
        }
    }
    return QString();
}

int syntax_error_column(const QString& error_line, int length) {
    static const QRegularExpression column(
        QStringLiteral(R"(^ERR1: [^:]*: (?:column (\d+)|(\d+)文字目|(end of line|行末)))"));
    const QRegularExpressionMatch match = column.match(error_line);
    if (!match.hasMatch()) return -1;
    // The last character of a five-character line is column 4; an empty line gives -1, which means
    // no mark.
    if (match.capturedLength(3) > 0) return length - 1;
    const int number =
        (match.capturedLength(1) > 0 ? match.captured(1) : match.captured(2)).toInt();
    // The message counts from 1. A number too large for an int reads as 0 and so also ends as -1.
    return number - 1;
}

void highlight_input_lines(CalcView* view, const SheetNames* names) {
    // Caret, error line, names and palette are read afresh on each call, so nothing is kept that
    // could go stale, and the connections below need only ask for a repaint.
    view->setInputFormats([view, names](const QTextBlock& line) {
        InputLine input{line.text()};
        const QTextCursor caret = view->textCursor();
        if (caret.block() == line) input.caret = caret.positionInBlock();
        const QTextBlock below = line.next();
        if (below.isValid() && line_kind(below) == LineKind::Error)
            input.errorColumn = syntax_error_column(below.text(), int(input.text.size()));
        return input_formats(input, *names, QGuiApplication::palette());
    });
    // The whole viewport is repainted, because a caret move can change the shading of a partner
    // far from it and the marks on the line it left.
    QObject::connect(view, &CalcView::cursorPositionChanged, view->viewport(),
                     qOverload<>(&QWidget::update));
    QObject::connect(names, &SheetNames::changed, view->viewport(), qOverload<>(&QWidget::update));
}

void show_call_at_caret(CalcView* view, const SheetNames* names, QLabel* label) {
    // The signals come only on a change, so the label starts hidden until the first one.
    label->hide();
    const auto update = [view, names, label] {
        const QTextCursor caret = view->textCursor();
        // While lines compute, the status line tells of the work instead.
        const QString call = view->isBusy() || is_output(caret.block())
                                 ? QString()
                                 : call_at(caret.block().text(), caret.positionInBlock(), *names);
        label->setText(call);
        label->setVisible(!call.isEmpty());
    };
    // The label is the connections' context object, so the updates end when it is destroyed.
    QObject::connect(view, &CalcView::cursorPositionChanged, label, update);
    // The caret need not move when a computation starts or ends, so this signal is needed to hide
    // the call and bring it back.
    QObject::connect(view, &CalcView::busyChanged, label, update);
}
