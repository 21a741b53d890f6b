#include "ui/session_keeper.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "ui/calc_view.h"
#include "ui/evaluation_thread.h"
#include "ui/message.h"
#include "ui/output_lines.h"
#include "ui/session_file.h"
#include "ui/worksheet.h"

namespace {

// Encodes and writes; empty on success, else why it failed. A session
// over the bound is not written, so the last one that fits stays.
QString store(const QString& file, const SessionRecord& session) {
    const QByteArray bytes = session_file::encode(session);
    if (bytes.size() > session_file::MAX_BYTES)
        return SessionKeeper::tr("%1MBを超えます").arg(session_file::MAX_BYTES >> 20);
    return session_file::write(file, bytes);
}

}   // namespace

SessionKeeper::SessionKeeper(CalcView* view, const QString& file, bool keeping, QObject* parent)
    : QObject(parent), m_view(view), m_file(file), m_keeping(keeping) {
    m_writer.setMaxThreadCount(1);
    // Not restarted by each change: typing without a pause still saves.
    m_delay.setSingleShot(true);
    m_delay.setInterval(1000);
    connect(&m_delay, &QTimer::timeout, this, &SessionKeeper::takeVariables);
    connect(view->document(), &QTextDocument::contentsChange, this, [this](int position) {
        m_unchanged = std::min(m_unchanged, position);
        changed();
    });
    // Between two events, while no save holds the lines.
    m_catchUp.setInterval(0);
    connect(&m_catchUp, &QTimer::timeout, this, &SessionKeeper::catchUp);
    // An assignment changes the variables and maybe no text.
    connect(view->evaluationThread(), &EvaluationThread::evaluated, this, &SessionKeeper::changed);
}

SessionKeeper::~SessionKeeper() {
    m_writer.waitForDone();
}

void SessionKeeper::changed() {
    if (!m_keeping) return;
    if (m_saving) {
        m_changedWhileSaving = true;
        return;
    }
    if (!m_delay.isActive()) m_delay.start();
    if (m_unchanged != INT_MAX && !m_catchUp.isActive()) m_catchUp.start();
}

void SessionKeeper::catchUp() {
    // A millisecond or so of the window's time.
    constexpr qsizetype SLICE_LINES = 2000;
    m_unchanged = read_console(*m_view->document(), m_lines, m_unchanged, SLICE_LINES);
    if (m_unchanged == INT_MAX) m_catchUp.stop();
}

void SessionKeeper::takeVariables() {
    m_saving = true;
    // Reading now would copy the lines the save is about to share.
    m_catchUp.stop();
    // The text is copied when the variables arrive: both then stand after
    // the same line.
    EvaluationThread* thread = m_view->evaluationThread();
    QPointer<SessionKeeper> self(this);
    thread->withEvaluator([thread, self](evaluator& calc) {
        QMetaObject::invokeMethod(thread, [self, variables = calc.variables()]() mutable {
            if (!self) return;
            if (self->m_keeping)
                self->writeInBackground(self->snapshot(std::move(variables)));
            else
                self->saveEnded();
        });
    });
}

void SessionKeeper::saveEnded() {
    m_saving = false;
    if (std::exchange(m_changedWhileSaving, false)) changed();
}

int read_console(const QTextDocument& document, SessionRecord& session, int unchanged,
                 qsizetype most) {
    // The line that holds the position may have changed; the last line is
    // read again in any case.
    const QTextBlock changed =
        document.findBlock(std::min(unchanged, document.characterCount() - 1));
    const int kept =
        static_cast<int>(std::min<qsizetype>(changed.blockNumber(), session.lines.size()));
    session.lines.resize(kept);
    session.kinds.resize(kept);
    session.records.resize(kept);
    QTextBlock line = document.findBlockByNumber(kept);
    for (qsizetype read = 0; line.isValid() && read < most; line = line.next(), ++read) {
        session.lines.append(line.text());
        session.kinds.append(line_kind(line));
        session.records.append(worksheet::record_text(line));
    }
    return line.isValid() ? line.position() : INT_MAX;
}

void fill_console(QTextDocument& document, const SessionRecord& session) {
    // The restored text is where the console starts, not an edit to undo.
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < session.lines.size(); ++i) {
        QTextBlockFormat format = line_format(session.kinds[i]);
        if (i < session.records.size()) worksheet::put_record_text(format, session.records[i]);
        if (i == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format, QTextCharFormat());
        cursor.insertText(session.lines[i]);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(true);
}

SessionRecord SessionKeeper::snapshot(std::vector<variable_record> variables) {
    m_unchanged = read_console(*m_view->document(), m_lines, m_unchanged);
    SessionRecord session = m_lines;
    session.variables = std::move(variables);
    return session;
}

void SessionKeeper::writeInBackground(SessionRecord session) {
    m_writer.start([this, session = std::move(session), file = m_file] {
        const QString failure = store(file, session);
        QMetaObject::invokeMethod(this, [this, failure] {
            reportWrite(failure);
            saveEnded();
        });
    });
}

void SessionKeeper::reportWrite(const QString& failure) {
    // A failure is told once, until a save succeeds again.
    if (failure.isEmpty()) {
        m_failureShown = false;
    } else if (!m_failureShown) {
        m_failureShown = true;
        say(tr("作業内容を保存できません"), failure);
    }
}

void SessionKeeper::saveNow() {
    if (!m_keeping) return;
    m_delay.stop();
    if (m_view->isBusy()) {
        // Stopped, the view puts the rest of a paste in as text: wait for
        // that (a while at most), so that no pasted line is lost.
        m_view->cancel();
        QEventLoop loop;
        connect(m_view, &CalcView::busyChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        if (m_view->isBusy()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    std::vector<variable_record> variables;
    m_view->evaluationThread()->withEvaluator(
        [&variables](evaluator& calc) { variables = calc.variables(); }, true);
    const SessionRecord session = snapshot(std::move(variables));
    m_writer.waitForDone();
    reportWrite(store(m_file, session));
}

void SessionKeeper::setKeeping(bool keeping) {
    if (keeping == m_keeping) return;
    m_keeping = keeping;
    if (keeping) {
        changed();
        return;
    }
    m_delay.stop();
    m_catchUp.stop();
    m_writer.waitForDone();
    QFile::remove(m_file);
    m_lines = SessionRecord();
    m_unchanged = 0;
}

void SessionKeeper::restore() {
    using outcome = session_file::ReadResult::outcome;
    if (!m_keeping) {
        QFile::remove(m_file);
        return;
    }
    const session_file::ReadResult read = session_file::read(m_file);
    if (read.what == outcome::none) return;
    if (read.what == outcome::read) {
        bool taken = false;
        m_view->evaluationThread()->withEvaluator(
            [&](evaluator& calc) { taken = calc.restore_variables(read.session.variables); }, true);
        if (taken) {
            fill_console(*m_view->document(), read.session);
            // A session kept before lines had records: its variables are
            // where the worksheet starts.
            const QStringList& records = read.session.records;
            if (std::all_of(records.begin(), records.end(),
                            [](const QString& r) { return r.isEmpty(); }))
                worksheet::set_base(*m_view->document(), read.session.variables);
            m_view->moveCursor(QTextCursor::End);
            m_view->ensureCursorVisible();
            m_delay.stop();   // nothing new to save
            return;
        }
    }
    QString kept = session_file::set_aside(m_file);
    if (kept.isEmpty()) kept = m_file;
    const QString where = tr("ファイル：%1").arg(kept);
    if (read.what == outcome::too_large)
        say(tr("前回の作業内容は%1MBを超えるため読まずに，空で始めました")
                .arg(session_file::MAX_BYTES >> 20),
            where);
    else
        say(tr("前回の作業内容を読めないため，空で始めました"), where);
}

void SessionKeeper::say(const QString& text, const QString& detail) {
    // Also on standard error, with the detail, where a terminal or the
    // session's log keeps it.
    const QString line =
        detail.isEmpty() ? text : text + QStringLiteral("（") + detail + QStringLiteral("）");
    std::fprintf(stderr, "%s: %s\n", qPrintable(APP_TITLE), line.toUtf8().constData());
    emit notice(text);
}
