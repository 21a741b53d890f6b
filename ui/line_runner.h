// The console's runs of work: a run (one line, a paste, a recalculation)
// hands the worker a few lines ahead of the one whose result is awaited and
// applies the results in order at one cursor, so each line costs the same
// however long the document and the paste are. While a run is under way the
// edits that start work or change lines are held, and replayed in order
// when it ends.
//
// The runner owns the run's state and edits the console's document; what it
// needs of the widget that shows the document (the caret, the view, the
// console's settings) it asks through LineRunner::Console.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/calc_view_paste.h"
#include "ui/worksheet.h"

class EvaluationThread;
class QTextDocument;

// Runs an edit of the program's own at the cursor, as one edit block that
// ends the undo history: undo must not take away what the user did not do.
void program_edit(QTextCursor& cursor, const std::function<void()>& edit);

class LineRunner : public QObject {
    Q_OBJECT
public:
    // What a run asks of the widget that shows the document.
    class Console {
    public:
        virtual QTextCursor caret() const = 0;
        virtual void setCaret(const QTextCursor& caret) = 0;
        // Whether the caret is in view: a user who scrolled away is left
        // where they are.
        virtual bool caretInSight() const = 0;
        virtual void showCaret() = 0;
        // Draws the view at once, outside any edit block.
        virtual void repaintNow() = 0;
        // Marks each result fresh or stale.
        virtual void refreshMarks() = 0;
        // Marks the output line as being computed, until the next refresh.
        virtual void markRunning(const QTextBlock& output) = 0;
        // A problem outside the language (memory), for the user to read.
        virtual void showFailure(const QString& text) = 0;
        virtual bool replacesResults() const = 0;
        virtual bool autoRecalculates() const = 0;
        virtual int precision() const = 0;

    protected:
        ~Console() = default;
    };

    LineRunner(QTextDocument& document, EvaluationThread& evaluator, Console& console);

    bool isBusy() const { return m_busy; }
    // What the run under way has done, for a status line; empty when idle.
    QString statusText() const;
    // The longest text statusText() shows on a sheet of up to 99,999 lines.
    static QString widestStatusText();

    // Keeps an edit made while busy, to replay when the work ends.
    void hold(std::function<void()> edit);
    bool holdsEdits() const { return !m_held.isEmpty(); }

    // The line below the one being computed (its output, if it has one);
    // invalid when idle.
    QTextBlock runningOutput() const;

    // Enter on the input line: it is evaluated, then in the worksheet the
    // lines that depend on it. Its result joins the undo step before it
    // when the console made one for the Enter (its typing, a line break).
    void evaluateLine(const QTextBlock& line, bool joinsPreviousStep);
    // Every input line from `first` down, as one undo step (F9, Shift+F9).
    void evaluateFrom(const QTextBlock& first);
    // The worksheet's lines whose values have changed, evaluated again, in
    // the undo step before (the edit, undo or redo that changed them); held
    // until the work under way ends.
    void recalculateDependents();
    // A paste whose first line is in the document at `first`, evaluated as
    // `firstLine` (with the text before the paste); the rest of the paste
    // goes in line by line below it as the run reaches it.
    void paste(const QTextBlock& first, const QString& firstLine, PastedText rest);
    // Stops the work: the line computing ends in the interruption's error
    // line, the lines of a paste not yet reached stay unevaluated, those of
    // a recalculation stale.
    void cancel();
    // The results gathered for one edit go in now (see openBatch).
    void closeBatch();
    // Typing of the user's at the caret (a key, composed text). While work
    // is under way the caret stays where they type from then on, and what
    // the run puts in there goes in after it; in the worksheet the typing
    // becomes an undo step of its own after the work's (settleTyping).
    void typeAtCaret(const std::function<void()>& typing);

signals:
    void busyChanged(bool busy);
    void statusChanged(const QString& text);

private:
    // Where the lines of a run come from.
    enum class Source {
        Document,   // lines already in the document, input lines only after the first
        Paste,      // the lines of m_paste, put in the document one by one
    };
    // How the run's edits take part in undo.
    enum class Undo {
        Never,        // results cannot be undone: no undo history
        Cleared,      // each result ends the undo history (the console mode's Enter)
        Everything,   // the whole run is one undo step
    };
    // Which lines of the document a run evaluates (see line_runner.cpp).
    enum class Reach {
        Line,         // the first, then in the worksheet those that depend on it
        Dependents,   // those whose values have changed
        All,          // every one
    };
    // A line typed into during the work, and its text before.
    struct TypedLine {
        QTextCursor start;
        QString before;
    };
    struct Line {
        quint64 job;
        QString text;     // a pasted line, until it is put in the document
        QTextCursor at;   // a document line
    };

    QTextDocument* document() const { return m_document; }
    static QString linesDoneText(int done, int total);
    static QString heldEditsText();
    void startRun(Source source, const QTextBlock& first, Reach reach, Undo undo);
    // The worksheet's lines whose values have changed, from the top; false
    // when the sheet has no input line.
    bool startDependents();
    // The worker starts from the values the lines above `first` leave.
    void startWorkerAt(const QTextBlock& first);
    bool evaluatesAgain(const QTextBlock& line, bool first);
    void sendUnsent();
    void markRunning();
    // Hands the worker lines until LOOK_AHEAD are out.
    void feed();
    // Applies what is ready and moves on to the next line, or ends the run.
    void advance();
    void placeHead();
    void insertRest();
    bool caretFollowsPaste() const;
    void settleTyping();
    // Runs an edit of the run's that puts text in at `at` (see typeAtCaret).
    void keepCaretThrough(int at, const std::function<void()>& edit);
    void finishRun();
    void takeResult(quint64 job, const QString& output, bool isError, const QString& failure,
                    bool skipped);
    void applyOutput(const QTextBlock& line, const QString& output, bool isError,
                     const std::optional<LineRecord>& record, const QString& undecided = {});
    void openBatch();
    void setBusy(bool busy);
    // An edit of the run's that undo can take back, per m_undo.
    void undoableEdit(QTextCursor& cursor, const std::function<void()>& edit);

    QTextDocument* m_document;
    EvaluationThread* m_evaluator;
    Console& m_console;
    bool m_dependentsHeld = false;
    // The result of an Enter on the last line joins the line break before it
    // in one undo step.
    bool m_joinBreak = false;

    // The run of work under way.
    Source m_source = Source::Document;
    Undo m_undo = Undo::Never;
    bool m_undoStarted = false;
    // The next run's edits join the undo step before it (startDependents).
    bool m_joinRun = false;
    // Lines handed out and not yet done, in document order; the first is
    // the head, whose result comes next.
    std::deque<Line> m_inFlight;
    // At the start of the head line once it is in the document; it stays
    // there when text is inserted at its position.
    QTextCursor m_head;
    bool m_headPlaced = false;
    // Document source: the next line to hand out, and whether none is left.
    Reach m_reach = Reach::Line;
    QTextCursor m_feed;
    bool m_feedAtEnd = true;
    bool m_feedStarted = false;
    // The worksheet's walk down the run's lines, and the recorded changes
    // of the lines passed that the worker has not been given yet.
    std::optional<worksheet::Walk> m_walk;
    QHash<QString, variable_record> m_unsent;
    PastedText m_paste;
    // Whether the caret moves along with the pasted lines: until the user
    // moves it.
    bool m_caretFollowsPaste = false;
    // Whether the user has typed since the work began (typeAtCaret): the
    // recalculation after a paste keeps the caret where they type too.
    bool m_caretStays = false;
    std::vector<TypedLine> m_typed;
    QString m_failure;
    bool m_busy = false;
    int m_done = 0;   // lines done of m_total in this run of work
    int m_total = 0;
    bool m_cancelling = false;
    quint64 m_jobAtCancel = 0;   // the head line when the work was cancelled
    QElapsedTimer m_lineClock;
    QElapsedTimer m_workClock;
    QTimer m_statusTicker;
    // The edit that gathers the results handled at one go (see openBatch).
    QTextCursor m_batch;
    bool m_followCaret = false;
    // Edits made while busy, replayed in order when the work ends.
    QList<std::function<void()>> m_held;
};
