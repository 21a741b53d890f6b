// The console as a worksheet: every result shown as fresh is what
// evaluating the input lines from the top would print for its line, each
// line seeing the variables, ANS and RND draws of the lines above it at the
// working precision. Results that are not known to be so are stale.
//
// The model lives in the console's QTextDocument, beside the text:
//   - what a line is: its block format's kind (output_lines.h);
//   - what an input line read and wrote when it was last evaluated: its
//     LineRecord, a property of the same block format, set in the same
//     edit that puts its result in, so that undo and redo bring a line, its
//     result and its record back together;
//   - whether a result is fresh, stale or computing: the result block's
//     user state, which refresh() derives from the records alone (no undo
//     step, no change signal).
// Nothing here is a widget: the view draws and edits the document, the
// evaluation fills it, the kept session saves it, and the tests drive it
// through a QTextDocument of their own.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>

#include <optional>
#include <vector>

#include "language/language.h"

class QTextDocument;

enum class ResultState {
    Fresh = 0,
    Stale = 1,
    Running = 2
};

// What a line is, for the view and for whoever asks (highlighting,
// completion): an input line with or without text, a result, an error.
enum class LineRole {
    Blank,
    Input,
    Result,
    Error
};

// What an input line read and wrote when it was last evaluated.
struct LineRecord {
    QString text;     // the line as it was evaluated
    int digits = 0;   // the working precision then
    // Each variable it named, upper case, and a hash of the value it saw
    // (value_hash; that of no value for one not assigned).
    QList<std::pair<QString, quint64>> seen;
    std::vector<variable_record> wrote;   // as line_effects::wrote

    bool operator==(const LineRecord&) const = default;

    static LineRecord of(const QString& text, int digits, const line_effects& effects);
    // One line of text per field, the line last: what the block format
    // holds and the kept session saves. Nothing from a damaged text.
    QString encode() const;
    static std::optional<LineRecord> decode(const QString& text);
};

// The hash a value is compared by: of the value and its exact form.
quint64 value_hash(const variable_record& value);

namespace worksheet {

LineRole role(const QTextBlock& line);
// The record of an input line; null for a line never evaluated (or an
// output line). Valid until the line's format changes.
const LineRecord* record(const QTextBlock& input);
// Sets (or, with none, removes) the input line's record at the cursor's
// block, as part of the cursor's edit.
void set_record(QTextCursor& cursor, const std::optional<LineRecord>& record);
// The record as the block format holds it (LineRecord::encode), empty for
// none, and a block format that holds it: for the kept session.
QString record_text(const QTextBlock& line);
void put_record_text(QTextBlockFormat& format, const QString& text);

ResultState state(const QTextBlock& output);
void set_state(QTextBlock output, ResultState state);

// The values seen at some line as the lines above it leave them, by name in
// upper case: a hash, or one of these marks.
constexpr quint64 UNKNOWN = 0;   // a line above is stale: the value may differ
constexpr quint64 PENDING = 1;   // a line above is being evaluated again

class Walk {
public:
    // At the top of the sheet: its base values (set_base), RND's generator
    // at its start.
    Walk(const QTextDocument& document, int digits);

    // Whether the input line's record holds for its text, the precision and
    // the values above it as the walk has them now.
    bool upToDate(const QTextBlock& input) const;
    // Whether evaluating it again would bring it up to date: its text and
    // precision are its record's, and every value it saw that differs now
    // is known or pending, none left by a stale line.
    bool wantsEvaluation(const QTextBlock& input) const;
    // Moves past the line: its recorded changes, or, when it is stale or
    // being evaluated, every name it has written or may write as the mark.
    void passRecorded(const LineRecord& record);
    void passMarked(const QTextBlock& input, quint64 mark);
    // The one or the other, as the line is up to date or not; the second
    // form adds the names it sets to `written`.
    void pass(const QTextBlock& input);
    void pass(const QTextBlock& input, QSet<QString>& written);
    // Marks stand for values to come; once none does, the walk is back on
    // the records.
    bool hasMarks() const { return m_marks > 0; }

    // The names whose values differ in the other walk (of those among,
    // when given).
    QSet<QString> differences(const Walk& other, const QSet<QString>* among = nullptr) const;
    // The other walk's values of these names.
    void take(const Walk& other, const QSet<QString>& names);

private:
    quint64 seenNow(const QString& name) const;
    void set(const QString& name, quint64 hash);

    int m_digits;
    QHash<QString, quint64> m_values;
    int m_marks = 0;
    QSet<QString>* m_written = nullptr;   // during pass(input, written)
};

// Values that the sheet starts from, seen by its first line: the variables
// of a session kept before lines had records, so that they are not lost.
// None at first; File → New removes them.
void set_base(QTextDocument& document, const std::vector<variable_record>& values);
std::vector<variable_record> base(const QTextDocument& document);

// The walk as it stands at the input line, from the top.
Walk walk_to(const QTextBlock& input, int digits);

// The values the lines above the input line (all lines when it is not
// valid) leave, from their records, in full: what the evaluator is given
// before it evaluates the line. RND's generator is among them.
std::vector<variable_record> values_before(const QTextDocument& document, const QTextBlock& input);

// Marks every output line fresh or stale by the rule, leaving `running`
// (when valid) as it is. Returns how many are stale.
int refresh(QTextDocument& document, int digits, const QTextBlock& running = {});

// The marks of one document kept as refresh() would set them, at the cost
// of the lines a change can reach rather than of the whole sheet.
//
// Every checkpoint-th input line is a checkpoint: it keeps the walk as it
// stood above it, and which names the lines from it to the next checkpoint
// read and set. A refresh walks from the nearest checkpoint above the first
// change since the last refresh. Past the last change, at each checkpoint,
// it knows which names have other values than the last walk had there: when
// none has, every line below is as that walk marked it, and it stops; when
// the lines up to the next checkpoint read none of them, they too are as
// marked, and it goes on from the next checkpoint, whose kept walk takes
// the new values of those names the lines did not set.
class StaleMarks {
public:
    // Follows the document's changes from now on; it must outlive this.
    // A checkpoint every 128 lines keeps a 10,000-line sheet's walks in
    // under a megabyte per hundred variables.
    explicit StaleMarks(QTextDocument& document, int checkpoint = 128);
    ~StaleMarks();
    StaleMarks(const StaleMarks&) = delete;
    StaleMarks& operator=(const StaleMarks&) = delete;

    void refresh(int digits, const QTextBlock& running = {});
    // Marks the output line as being computed. A refresh that is not told
    // it still is marks it again, though no refresh came while it ran.
    void markRunning(const QTextBlock& output);
    // How many input lines the last refresh walked past, for the tests.
    int walked() const { return m_walked; }

private:
    void noteChange(int position, int added);
    void noteLine(const QTextBlock& line);
    QTextBlock walkOn(QTextBlock line, Walk& walk, const QTextBlock& running);

    QTextDocument& m_document;
    const int m_checkpoint;
    QMetaObject::Connection m_changes;
    // The changes since the last refresh lie between these positions.
    bool m_dirty = false;
    int m_from = 0;
    QTextCursor m_to;
    // What the last refresh saw beside the lines.
    int m_digits = 0;
    QString m_base;
    QTextCursor m_running;
    int m_walked = 0;
};

}   // namespace worksheet
