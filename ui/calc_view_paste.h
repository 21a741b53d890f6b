// Pasted text as the console takes it: complete lines, each ended by a line
// break, and a tail after the last break that stays unevaluated. CR LF, a
// lone CR, a lone LF, U+2028, U+2029 and the two characters the document
// takes as block ends (U+FDD0, U+FDD1) each count as one line break, so a
// line that shows as two is evaluated as two. A line longer than the
// console holds is cut (fit_console).
#pragma once

#include <QString>

// A line longer than the evaluator takes is cut to one character more, with
// no half of a surrogate pair at its end: still too long, so it shows the
// line-too-long error at once, and never laid out whole (a 10 MB line would
// hold the window for minutes).
QString fit_console(QString line);

class PastedText {
public:
    explicit PastedText(QString text = {});

    bool hasLineBreak() const { return m_tailStart > 0; }
    qsizetype lineCount() const { return m_lines; }
    bool atEnd() const { return m_next >= m_tailStart; }
    // The next complete line, without its break; call only before atEnd().
    QString takeLine();
    // The text after the last line break (empty when the text ends with one).
    QString tail() const { return fit_console(m_text.mid(m_tailStart)); }

    // The length of the line break at i, 0 when there is none.
    static qsizetype breakAt(const QString& text, qsizetype i);

private:
    QString m_text;
    qsizetype m_next = 0;        // where the next line starts
    qsizetype m_tailStart = 0;   // just after the last line break
    qsizetype m_lines = 0;
};
