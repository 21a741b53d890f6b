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
// the work is done or cancelled (Esc). The runs of work (one line, a paste,
// a recalculation) are scheduled by a LineRunner (line_runner.h).
#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <functional>

#include "ui/line_runner.h"
#include "ui/worksheet.h"

class EvaluationThread;
class QPainter;

class CalcView : public QPlainTextEdit, private LineRunner::Console {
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
    bool replacesResults() const override { return m_replaceResults; }
    // Whether the lines that depend on an entered line are evaluated again
    // at once (else they are marked stale).
    void setAutoRecalculates(bool automatic) { m_autoRecalculate = automatic; }

    // The value shown on the caret's line: a result line's text, or the
    // result directly below an input line, without group marks; empty when
    // there is none (an error line has no value).
    QString valueAtCaret() const;

    // The working precision for the lines to come.
    void setPrecision(int digits);
    int precision() const override { return m_precision; }

    bool isBusy() const { return m_runs.isBusy(); }
    // The worker that evaluates the lines and holds the variables (in the
    // worksheet, those of the whole sheet between runs).
    EvaluationThread* evaluationThread() const { return m_evaluator; }
    // What the work under way has done, for a status line; empty when idle.
    QString statusText() const { return m_runs.statusText(); }
    // Marks each result fresh or stale now; the view does so by itself
    // soon after each change.
    void refreshNow();

    // The longest text statusText() shows on a sheet of up to 99,999 lines,
    // for sizing the status line.
    static QString widestStatusText() { return LineRunner::widestStatusText(); }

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
    // What the runs of work ask of the view (LineRunner::Console).
    QTextCursor caret() const override { return textCursor(); }
    void setCaret(const QTextCursor& caret) override { setTextCursor(caret); }
    bool caretInSight() const override;
    void showCaret() override { ensureCursorVisible(); }
    void repaintNow() override;
    void refreshMarks() override { refreshNow(); }
    void markRunning(const QTextBlock& output) override { m_marks.markRunning(output); }
    void showFailure(const QString& text) override;
    bool autoRecalculates() const override { return m_autoRecalculate; }

    // Colours the result and error lines in view, before they are drawn.
    void colourVisibleLines();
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
    bool holdsBack(const QKeyEvent* event) const;

    EvaluationThread* m_evaluator;
    int m_precision;
    bool m_replaceResults;
    bool m_autoRecalculate;
    QWidget* m_gutter;   // the margin that marks stale results
    worksheet::StaleMarks m_marks;
    QTimer m_refresh;
    // The line the user is editing since its result was up to date, and the
    // undo steps there were before (see takeTypingIntoEnter).
    int m_editedLine = -1;
    int m_undoStepsBeforeEdit = 0;

    // Declared after m_evaluator, which it listens to.
    LineRunner m_runs;
    InputFormats m_inputFormats;
    std::function<bool(QKeyEvent*)> m_keyFilter;
};
