// The console: a plain text editor in which Enter evaluates the line that
// holds the caret and inserts the result below it. Every line, results
// included, stays ordinary editable text; lines are separated only by hard
// line breaks, so a line that wraps on screen is still one line.
//
// Lines are evaluated on a thread of their own: while one computes, the
// view repaints, scrolls and lets text be selected and copied, but holds
// the user's edits until the work is done or cancelled (Esc).
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include <functional>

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

    // Inserts text at the caret. A text with line breaks (CR LF, lone CR or
    // lone LF) goes in as lines, each evaluated in turn with its result
    // below it; text that followed the caret keeps a line of its own after
    // them, and the text after the last break stays unevaluated.
    void pasteText(const QString& text);

    // The working precision for the lines to come.
    void setPrecision(int digits);
    int precision() const { return m_precision; }

    bool isBusy() const { return m_job != 0; }
    // What the work under way has done, for a status line; empty when idle.
    QString statusText() const;

public slots:
    void pasteClipboard();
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
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void evaluateNext();
    void takeResult(quint64 job, const QString& output, bool isError, const QString& failure);
    void setBusy(bool busy);
    bool holdsBack(const QKeyEvent* event) const;
    // Keeps an edit made while busy, to replay when the work ends.
    void hold(std::function<void()> edit);
    // Runs an edit of the program's own at the cursor, as one edit block
    // that ends the undo history.
    void programEdit(QTextCursor& cursor, const std::function<void()>& edit);
    void insertOutputLine(const QTextBlock& line, const QString& output, bool isError);

    EvaluationThread* m_evaluator;
    int m_precision;
    // Lines waiting for evaluation, each a cursor at its start, which moves
    // with the text inserted before it.
    QList<QTextCursor> m_queue;
    QTextCursor m_running;
    quint64 m_job = 0;            // the job computing, 0 when idle
    int m_done = 0;               // lines done of m_total in this run of work
    int m_total = 0;
    bool m_cancelling = false;
    QElapsedTimer m_lineClock;
    QElapsedTimer m_workClock;
    QTimer m_statusTicker;
    // Edits made while busy, replayed in order when the work ends.
    QList<std::function<void()>> m_held;
};
