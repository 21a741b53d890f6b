// The expression language on a thread of its own. The worker owns every
// piece of the language's state (variables, precision, kept values, RND)
// and evaluates one line at a time, so the window stays live while a line
// computes; results come back as queued signals on the window's thread.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "ui/worksheet.h"

class evaluator;

class EvaluationThread : public QObject {
    Q_OBJECT
public:
    explicit EvaluationThread(QObject* parent = nullptr);
    // Interrupts the line under way and waits for the thread: promptly,
    // since a computation stops at its next safe point.
    ~EvaluationThread() override;

    // Hands a line (without its line break) to the worker; evaluated()
    // answers with the same job number.
    quint64 submit(const QString& line);

    // Interrupts every job submitted so far: the one computing stops at its
    // next safe point, and one not yet started is not started. Each still
    // answers, with the interruption's error line unless it had finished.
    void cancel();

    // Whether each line's record is made (what it read and wrote), for a
    // worksheet; off for the console mode.
    void setRecording(bool recording) { m_recording.store(recording); }
    // While evaluated() is delivered: the record of its line, when it was
    // evaluated with recording on.
    const std::optional<LineRecord>& lastRecord() const { return m_lastRecord; }
    // While evaluated() is delivered: the bound its value left undecided
    // (line_result::undecided), or empty.
    const QString& lastUndecided() const { return m_lastUndecided; }

    // Takes effect between two lines, after those submitted before.
    void setPrecision(int digits);
    // Removes every variable, between two lines, after those submitted before.
    void clearVariables();

    // Runs work on the worker's thread with its evaluator, between two
    // lines: after those submitted before, before those submitted later.
    // With wait, returns once it has run (for start-up and exit: a line
    // computing ahead of it delays the caller). An answer for the window's
    // thread goes through this object, which outlives the worker.
    void withEvaluator(std::function<void(evaluator&)> work, bool wait = false);

signals:
    // output: the text to insert (a result, an error line, or empty).
    // isError: output is an error line.
    // failure: a problem outside the language (memory), for a message box.
    // skipped: cancelled before it started; output is the interruption's
    // error line, and the line changed nothing.
    void evaluated(quint64 job, const QString& output, bool isError, const QString& failure,
                   bool skipped);

private:
    void run(quint64 job, const QString& line);

    QThread m_thread;
    QObject* m_worker;                   // lives on m_thread
    std::unique_ptr<evaluator> m_calc;   // used on m_thread only
    quint64 m_lastJob = 0;
    std::atomic<quint64> m_cancelledUpTo{0};
    std::atomic<bool> m_recording{false};
    std::optional<LineRecord> m_lastRecord;   // on the window's thread
    QString m_lastUndecided;                  // on the window's thread
};
