#include "ui/calc_view_paste.h"

#include <algorithm>
#include <utility>

#include "language/language.h"

QString fit_console(QString line) {
    // Each UTF-16 unit is at least one byte of UTF-8.
    qsizetype keep = qsizetype(MAX_LINE_BYTES) + 1;
    if (line.size() <= keep) return line;
    if (line[keep - 1].isHighSurrogate()) ++keep;
    line.truncate(keep);
    line.squeeze();
    return line;
}

namespace {

// Where the next line break at or after `from` is, or the end. Nearly every
// character lies between CR and U+2028, and one test passes it: a 10 MB
// line is scanned in a few milliseconds.
qsizetype next_break(const QString& text, qsizetype from) {
    const QChar* chars = text.constData();
    const qsizetype size = text.size();
    for (; from < size; ++from) {
        const char16_t c = chars[from].unicode();
        if ((c <= u'\r' || c >= 0x2028) && PastedText::breakAt(text, from) > 0) break;
    }
    return from;
}

}   // namespace

PastedText::PastedText(QString text) : m_text(std::move(text)) {
    for (qsizetype i = next_break(m_text, 0); i < m_text.size(); i = next_break(m_text, i)) {
        i += breakAt(m_text, i);
        m_tailStart = i;
        ++m_lines;
    }
}

qsizetype PastedText::breakAt(const QString& text, qsizetype i) {
    switch (text[i].unicode()) {
    case u'\r':
        return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case QChar::LineSeparator:
    case QChar::ParagraphSeparator:
    case 0xFDD0:
    case 0xFDD1:
        return 1;
    default:
        return 0;
    }
}

QString PastedText::takeLine() {
    const qsizetype end = next_break(m_text, m_next);
    // Only what the console keeps of the line is copied.
    const qsizetype kept = std::min<qsizetype>(end - m_next, qsizetype(MAX_LINE_BYTES) + 2);
    QString line = fit_console(m_text.mid(m_next, kept));
    m_next = end + breakAt(m_text, end);
    return line;
}
