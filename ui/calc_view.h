// The console: a plain text editor in which Enter evaluates the line that
// holds the caret and inserts the result below it. Every line, results
// included, stays ordinary editable text; lines are separated only by hard
// line breaks, so a line that wraps on screen is still one line.
//
// Re-entering a line replaces the result (or error line) directly below it,
// unless the setting ReplaceResults is off; then results pile up. The caret
// never stops at the start of a result: after Enter it goes past the
// line's output.
//
// Lines are evaluated on a thread of their own: while one computes, the
// view repaints, scrolls and lets text be selected and copied, but holds
// the user's edits until the work is done or cancelled (Esc). A run of work
// (one line, a paste, a recalculation) hands the worker a few lines ahead
// of the one whose result is awaited, and applies the results in order at
// one cursor, so each line costs the same however long the document and
// the paste are.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <deque>
#include <functional>

#include "ui/calc_view_paste.h"

class EvaluationThread;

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

    // Whether re-entering a line replaces its result (the default) or puts
    // the new one above it.
    void setReplacesResults(bool replace) { m_replaceResults = replace; }

    // The value shown on the caret's line: a result line's text, or the
    // result directly below an input line, without group marks; empty when
    // there is none (an error line has no value).
    QString valueAtCaret() const;

    // The working precision for the lines to come.
    void setPrecision(int digits);
    int precision() const { return m_precision; }

    bool isBusy() const { return m_busy; }
    // The worker that evaluates the lines and holds the variables.
    EvaluationThread* evaluationThread() const { return m_evaluator; }
    // What the work under way has done, for a status line; empty when idle.
    QString statusText() const;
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
    // Evaluates every input line from the first to the last after removing
    // the variables, replacing each line's result (F9); one undo step
    // brings back the old results.
    void recalculate();
    // The same from the caret's line down, with the variables kept (Shift+F9).
    void recalculateFromCaret();
    // Copies valueAtCaret() as plain text (Ctrl+C without a selection).
    void copyValue();
    void chooseFont();
    // Stops the work: the line computing ends in the interruption's error
    // line, the lines of a paste not yet reached stay unevaluated.
    void cancel();

signals:
    // Esc while idle: the frame answers by hiding (or minimising) the window.
    void closeRequested();
    void busyChanged(bool busy);
    void statusChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the lines of a run come from.
    enum class Source {
        Document,   // lines already in the document, input lines only after the first
        Paste,      // the lines of m_paste, put in the document one by one
    };
    // How the run's edits take part in undo.
    enum class Undo {
        Never,          // results cannot be undone
        Replacements,   // a replaced result comes back with one undo step
        Everything,     // the whole run is one undo step
    };
    struct Line {
        quint64 job;
        QString text;   // a pasted line, until it is put in the document
    };

    static QString linesDoneText(int done, int total);
    static QString heldEditsText();
    // Colours the result and error lines in view, before they are drawn.
    void colourVisibleLines();
    void startRun(Source source, const QTextBlock& first, int lines, Undo undo);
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
    void applyOutput(const QTextBlock& line, const QString& output, bool isError);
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

    // The run of work under way.
    Source m_source = Source::Document;
    Undo m_undo = Undo::Never;
    bool m_undoStarted = false;
    // Lines handed out and not yet done, in document order; the first is
    // the head, whose result comes next.
    std::deque<Line> m_inFlight;
    // At the start of the head line once it is in the document; it stays
    // there when text is inserted at its position.
    QTextCursor m_head;
    bool m_headPlaced = false;
    // Document source: the next line to hand out, and how many are left.
    QTextCursor m_feed;
    int m_feedLeft = 0;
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
