// The console: a plain text editor in which Enter evaluates the line that
// holds the caret and inserts the result below it. Lines are separated only
// by hard line breaks, so a line that wraps on screen is still one line.
//
// By default the console is a worksheet (worksheet.h): re-entering a line
// replaces the result directly below it, the lines below that depend on it
// are evaluated again (unless the setting AutoRecalculate is off), and a
// result the view cannot vouch for is drawn stale. Results are not text to
// edit. With the setting ReplaceResults off the console mode is kept:
// results pile up and the variables are whatever was entered last.
//
// Lines are evaluated on a thread of their own: while one computes, the
// view repaints, scrolls, lets text be selected and copied and typed into
// an input line, and holds the edits that start work or change lines until
// the work is done or cancelled (Esc). A run of work (one line, a paste, a
// recalculation) hands the worker a few lines ahead of the one whose result
// is awaited, and applies the results in order at one cursor, so each line
// costs the same however long the document and the paste are
// (calc_view_run.cpp).
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

#include "ui/calc_view_paste.h"
#include "ui/worksheet.h"

class EvaluationThread;
class QPainter;

class CalcView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CalcView(QWidget* parent = nullptr);
    ~CalcView() override;

    // Evaluates the line that holds the start of the selection; its output,
    // if any, goes on a new line directly below it when it is computed. The
    // caret goes at once to the line after it.
    void evaluateCurrentLine();

    // Inserts text at the caret. A text with line breaks (CR LF, lone CR,
    // lone LF, U+2028, U+2029) goes in as lines, each evaluated in turn with
    // its result below it; text that followed the caret keeps a line of its
    // own after them, and the text after the last break stays unevaluated.
    void pasteText(const QString& text);

    // The worksheet (the default: re-entering a line replaces its result)
    // or the console mode (the new result goes in above the old one).
    void setReplacesResults(bool replace);
    // Whether the lines that depend on an entered line are evaluated again
    // at once (else they are marked stale).
    void setAutoRecalculates(bool automatic) { m_autoRecalculate = automatic; }

    // The value shown on the caret's line: a result line's text, or the
    // result directly below an input line, without group marks; empty when
    // there is none (an error line has no value).
    QString valueAtCaret() const;

    // The working precision for the lines to come.
    void setPrecision(int digits);
    int precision() const { return m_precision; }

    bool isBusy() const { return m_busy; }
    // The worker that evaluates the lines and holds the variables (in the
    // worksheet, those of the whole sheet between runs).
    EvaluationThread* evaluationThread() const { return m_evaluator; }
    // What the work under way has done, for a status line; empty when idle.
    QString statusText() const;
    // Marks each result fresh or stale now; the view does so by itself
    // soon after each change.
    void refreshNow();

    // The longest text statusText() shows on a sheet of up to 99,999 lines,
    // for sizing the status line.
    static QString widestStatusText();

    // Helpers of typing plug in here. The highlighting of an input line
    // about to be drawn:
    using InputFormats = std::function<QList<QTextLayout::FormatRange>(const QTextBlock& line)>;
    void setInputFormats(InputFormats formats) { m_inputFormats = std::move(formats); }
    // A key a helper takes before the console does (true: taken).
    void setKeyFilter(std::function<bool(QKeyEvent*)> filter) { m_keyFilter = std::move(filter); }

public slots:
    void pasteClipboard();
    // Evaluates every input line from the first to the last, replacing each
    // line's result (F9): the worksheet from the values at its top, the
    // console mode after removing the variables. One undo step brings back
    // the old results.
    void recalculate();
    // The same from the caret's line down (Shift+F9): the worksheet from the
    // values the lines above leave, the console mode with the variables kept.
    void recalculateFromCaret();
    // Copies valueAtCaret() as plain text (Ctrl+C without a selection).
    void copyValue();
    // Stops the work: the line computing ends in the interruption's error
    // line, the lines of a paste not yet reached stay unevaluated, those of
    // a recalculation stale.
    void cancel();
    // The worksheet's lines whose values have changed, evaluated again;
    // after an undo, a redo, a paste or a deletion.
    void recalculateDependents();
    // Cut, with a selection that touches a result widened to whole lines.
    void cutLines();
    // Undo and redo, then the recalculation that follows.
    void undoStep();
    void redoStep();

signals:
    // Esc while idle: the frame answers by hiding (or minimising) the window.
    void closeRequested();
    void busyChanged(bool busy);
    void statusChanged(const QString& text);
    // Something the user should read once (a paste refused).
    void notice(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Where the lines of a run come from.
    enum class Source {
        Document,   // lines already in the document, input lines only after the first
        Paste,      // the lines of m_paste, put in the document one by one
    };
    // How the run's edits take part in undo.
    enum class Undo {
        Never,          // results cannot be undone: no undo history
        Replacements,   // a replaced result comes back with one undo step
        Everything,     // the whole run is one undo step
    };
    // Which lines of the document a run evaluates (see calc_view_run.cpp).
    enum class Reach {
        Line,         // the first, then in the worksheet those that depend on it
        Dependents,   // those whose values have changed
        All,          // every one
    };
    struct Line {
        quint64 job;
        QString text;     // a pasted line, until it is put in the document
        QTextCursor at;   // a document line
    };

    static QString linesDoneText(int done, int total);
    static QString heldEditsText();
    // Colours the result and error lines in view, before they are drawn.
    void colourVisibleLines();
    void startRun(Source source, const QTextBlock& first, Reach reach, Undo undo);
    // The worker starts from the values the lines above `first` leave.
    void startWorkerAt(const QTextBlock& first);
    bool evaluatesAgain(const QTextBlock& line, bool first);
    void sendUnsent();
    void markRunning();
    void scheduleRefresh();
    // The keys that would change a result: false when the key is dealt with.
    bool guardOutput(QKeyEvent* event);
    int gutterWidth() const;
    void paintGutter(QPainter& painter);
    // Why a line's result is not fresh, for its tooltip; empty when it is.
    QString staleReason(const QTextBlock& line) const;
    bool editsWithinALine(const QKeyEvent* event) const;
    void noteEdit();
    bool takeTypingIntoEnter(QTextBlock& line);
    // The selection widened so that no result is cut apart from its line.
    QTextCursor wholeLines(QTextCursor cursor) const;
    void recalculateFrom(const QTextBlock& first, bool clearVariables);
    // Hands the worker lines until LOOK_AHEAD are out.
    void feed();
    // Applies what is ready and moves on to the next line, or ends the run.
    void advance();
    void placeHead();
    void insertRest();
    bool caretFollowsPaste() const;
    void finishRun();
    void takeResult(quint64 job, const QString& output, bool isError, const QString& failure,
                    bool skipped);
    void applyOutput(const QTextBlock& line, const QString& output, bool isError,
                     const std::optional<LineRecord>& record, const QString& undecided = {});
    void openBatch();
    void closeBatch();
    void setBusy(bool busy);
    bool holdsBack(const QKeyEvent* event) const;
    // Keeps an edit made while busy, to replay when the work ends.
    void hold(std::function<void()> edit);
    // Runs an edit of the program's own at the cursor, as one edit block
    // that ends the undo history.
    void programEdit(QTextCursor& cursor, const std::function<void()>& edit);
    // An edit of the run's that undo can take back, per m_undo.
    void undoableEdit(QTextCursor& cursor, const std::function<void()>& edit);

    EvaluationThread* m_evaluator;
    int m_precision;
    bool m_replaceResults;
    bool m_autoRecalculate;
    QWidget* m_gutter;   // the margin that marks stale results
    worksheet::StaleMarks m_marks;
    QTimer m_refresh;
    bool m_dependentsHeld = false;
    // The result of an Enter on the last line joins the line break before it
    // in one undo step.
    bool m_joinBreak = false;
    // The line the user is editing since its result was up to date, and the
    // undo steps there were before (see takeTypingIntoEnter).
    int m_editedLine = -1;
    int m_undoStepsBeforeEdit = 0;

    // The run of work under way.
    Source m_source = Source::Document;
    Undo m_undo = Undo::Never;
    bool m_undoStarted = false;
    // The next run's edits join the undo step before it (see finishRun).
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
    InputFormats m_inputFormats;
    std::function<bool(QKeyEvent*)> m_keyFilter;
};
