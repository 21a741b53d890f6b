#include "ui/calc_view_paste.h"

#include <utility>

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
        return 1;
    default:
        return 0;
    }
}

QString PastedText::takeLine() {
    qsizetype end = m_next;
    while (breakAt(m_text, end) == 0) ++end;
    QString line = m_text.mid(m_next, end - m_next);
    m_next = end + breakAt(m_text, end);
    return line;
}
