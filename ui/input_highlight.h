// The colours of an input line as it is typed: numbers, built-ins, the
// user's names, operators and comments, each in a colour taken from the
// palette; a name no line has defined and a parenthesis without its partner
// marked; the partner of the parenthesis at the caret shown; and the place
// a syntax error on the line below points at, marked under the character.
//
// The view asks for the formats of the lines it is about to draw only, so
// the cost of a key does not grow with the length of the sheet.
#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

class CalcView;
class QLabel;
class QPalette;
class SheetNames;

enum class InputPart {
    Number,
    Builtin,
    Variable,
    Operator,
    Comment,
    Unknown,     // a name no line has defined (a dotted underline)
    Unmatched,   // a parenthesis without its partner
    Partner,     // the parenthesis at the caret and its partner
    ErrorMark,   // where a syntax error points (a wavy underline)
};

QTextCharFormat input_part_format(InputPart part, const QPalette& palette);

struct InputLine {
    QString text;
    // The caret's column when the caret is on the line, else -1.
    int caret = -1;
    // The column a syntax error on the line below points at, else -1.
    int errorColumn = -1;
};

QList<QTextLayout::FormatRange> input_formats(const InputLine& line, const SheetNames& names,
                                              const QPalette& palette);

// The column (from 0) that an error line of a syntax error points at in a
// line of `length` characters: "ERR1: syntax error: column 3" is 2, "end of
// line" the last character; -1 for any other line.
int syntax_error_column(const QString& error_line, int length);

// The built-in whose parentheses hold the caret, innermost first, as the
// completion list shows it ("ROUND(x, n) — …"); empty outside any call.
QString call_at(const QString& text, int caret, const SheetNames& names);

// Highlights the console's input lines with the names as they stand, and
// shows the partner of the parenthesis at the caret as it moves.
void highlight_input_lines(CalcView* view, const SheetNames* names);

// Keeps `label` showing the call that holds the caret (call_at), hidden
// when there is none.
void show_call_at_caret(CalcView* view, const SheetNames* names, QLabel* label);
