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

PastedText::PastedText(QString text) : m_text(std::move(text)) {
    for (qsizetype i = 0; i < m_text.size();) {
        const qsizetype length = breakAt(m_text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        i += length;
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
    qsizetype end = m_next;
    while (breakAt(m_text, end) == 0) ++end;
    // Only what the console keeps of the line is copied.
    const qsizetype kept = std::min<qsizetype>(end - m_next, qsizetype(MAX_LINE_BYTES) + 2);
    QString line = fit_console(m_text.mid(m_next, kept));
    m_next = end + breakAt(m_text, end);
    return line;
}
