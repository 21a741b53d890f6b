// Results and error lines drawn apart from what the user typed, while the
// text itself stays plain: the mark "this line is output" is a property of
// the line's block format, which the program sets when it inserts the line
// and which the document carries through edits, undo and redo; the view
// colours the marked lines it is about to draw.
#pragma once

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextLayout>

class QPalette;

enum class LineKind {
    Input = 0,
    Result = 1,
    Error = 2
};

// The colour of a result or error line on a palette: blue and red with the
// lightness of the palette's text, so they stand apart from the input yet
// read as well as it on a light or a dark background.
QColor output_color(LineKind kind, const QPalette& palette);

// The block format for a line of the given kind; a result whose digits the
// work budget left undecided carries the bound in doubt.
QTextBlockFormat line_format(LineKind kind, const QString& undecided = {});
// That bound, or empty for a decided result and any other line.
QString undecided_bound(const QTextBlock& block);
// The tooltip of an undecided value, for its bound.
QString undecided_note(const QString& bound);
// An undecided value is drawn in italics, underlined.
void mark_undecided(QFont& font);
LineKind line_kind(const QTextBlock& block);
// Whether the line is a result or an error line that the program inserted.
bool is_output(const QTextBlock& block);
// The first line after the given one that is not output; invalid if none.
QTextBlock next_input_line(const QTextBlock& line);
// The last of the output lines directly below the line, or the line itself
// when there are none: where what follows the line's output goes.
QTextBlock end_of_output(const QTextBlock& line);

// The position at the end of a line's text. Cursors that follow a run are
// placed with setPosition(), never movePosition(): movePosition() lays the
// line out, setPosition() only outside an edit block, and a paste, whose
// edits are batched, would otherwise keep a layout of a few hundred bytes
// for every line.
inline int end_of(const QTextBlock& line) {
    return line.position() + line.length() - 1;
}

// Gives the line's layout the colour of its kind on the palette, over the
// whole line (an input line gets `input`, its highlighting), dimmed for a
// stale result, in italics with a dotted underline for an undecided one,
// unless it has it already. Only for lines about to be drawn: a layout
// costs a few hundred bytes, and a document of millions of lines cannot
// keep one for each.
void colour_line(const QTextBlock& line, const QPalette& palette, bool stale = false,
                 const QList<QTextLayout::FormatRange>& input = {});
