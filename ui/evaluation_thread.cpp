#include "ui/evaluation_thread.h"

#include <new>
#include <string>

#include "language/language.h"
#include "ui/ui_language.h"

EvaluationThread::EvaluationThread(QObject* parent) : QObject(parent), m_worker(new QObject) {
    m_thread.setObjectName(QStringLiteral("evaluator"));
    m_worker->moveToThread(&m_thread);
    // The evaluator is made, used and destroyed on the worker's thread: the
    // language's state belongs to the thread that uses it.
    connect(&m_thread, &QThread::started, m_worker, [this, language = window_language()] {
        m_calc = std::make_unique<evaluator>();
        m_calc->set_language(language);
    });
    connect(&m_thread, &QThread::finished, m_worker, [this] { m_calc.reset(); });
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

EvaluationThread::~EvaluationThread() {
    cancel();
    m_thread.quit();
    m_thread.wait();
}

quint64 EvaluationThread::submit(const QString& line) {
    const quint64 job = ++m_lastJob;
    QMetaObject::invokeMethod(
        m_worker, [this, job, line] { run(job, line); }, Qt::QueuedConnection);
    return job;
}

void EvaluationThread::cancel() {
    // The job number first: a job that clears the flag after this still
    // sees that it is cancelled.
    m_cancelledUpTo.store(m_lastJob);
    evaluator::request_cancel();
}

void EvaluationThread::setPrecision(int digits) {
    QMetaObject::invokeMethod(
        m_worker, [this, digits] { m_calc->set_precision(digits); }, Qt::QueuedConnection);
}

void EvaluationThread::withEvaluator(std::function<void(evaluator&)> work, bool wait) {
    QMetaObject::invokeMethod(
        m_worker, [this, work = std::move(work)] { work(*m_calc); },
        wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void EvaluationThread::clearVariables() {
    QMetaObject::invokeMethod(
        m_worker, [this] { m_calc->clear_variables(); }, Qt::QueuedConnection);
}

// On the worker's thread.
void EvaluationThread::run(quint64 job, const QString& line) {
    // Cleared before the job's number is read, so a cancel in between is
    // caught by one or the other.
    evaluator::clear_cancel();
    QString output;
    QString undecided;
    bool isError = false;
    QString failure;
    std::optional<LineRecord> record;
    const bool skipped = job <= m_cancelledUpTo.load();
    if (skipped) {
        output = QString::fromStdString(evaluator::interrupted_line(m_calc->language()));
        isError = true;
    } else {
        try {
            const std::string text = line.toStdString();
            line_effects effects;
            const line_result result =
                m_recording.load() ? m_calc->evaluate(text, effects) : m_calc->evaluate(text);
            // An interrupted line's error is not what the line gives: no
            // record vouches for it.
            if (m_recording.load() && result.error_code != lf_errors::interrupted.code)
                record = LineRecord::of(line, m_calc->precision(), effects);
            output = QString::fromStdString(result.text);
            undecided = QString::fromStdString(result.undecided);
            isError = result.what == line_result::kind::error ||
                      result.what == line_result::kind::too_long;
        } catch (const std::bad_alloc&) {
            failure = tr("メモリが足りないため、この行を計算できませんでした。");
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    QMetaObject::invokeMethod(
        this,
        [this, job, output, undecided, isError, failure, skipped, record = std::move(record)] {
            m_lastRecord = record;
            m_lastUndecided = undecided;
            emit evaluated(job, output, isError, failure, skipped);
            m_lastRecord.reset();
            m_lastUndecided.clear();
        },
        Qt::QueuedConnection);
}
