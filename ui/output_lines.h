// Results and error lines drawn apart from what the user typed, while the
// text itself stays plain: the mark "this line is output" is a property of
// the line's block format, which the program sets when it inserts the line
// and which the document carries through edits, undo and redo; a
// highlighter colours the marked lines.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextBlockFormat>

enum class LineKind {
    Input = 0,
    Result = 1,
    Error = 2
};

// The colour of a result or error line on a palette: blue and red with the
// lightness of the palette's text, so they stand apart from the input yet
// read as well as it on a light or a dark background.
QColor output_color(LineKind kind, const QPalette& palette);

// The block format for a line of the given kind.
QTextBlockFormat line_format(LineKind kind);
LineKind line_kind(const QTextBlock& block);
// Whether the line is a result or an error line that the program inserted.
bool is_output(const QTextBlock& block);
// The first line after the given one that is not output; invalid if none.
QTextBlock next_input_line(const QTextBlock& line);
// The last of the output lines directly below the line, or the line itself
// when there are none: where what follows the line's output goes.
QTextBlock end_of_output(const QTextBlock& line);

// Colours with the application's palette; rehighlight() after it changes.
class OutputHighlighter : public QSyntaxHighlighter {
public:
    explicit OutputHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};
