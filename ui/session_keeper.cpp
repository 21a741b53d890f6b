#include "ui/session_keeper.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "ui/calc_view.h"
#include "ui/calc_view_paste.h"
#include "ui/evaluation_thread.h"
#include "ui/message.h"
#include "ui/output_lines.h"
#include "ui/session_file.h"
#include "ui/settings.h"
#include "ui/worksheet.h"

namespace {

void tell_standard_error(const QString& line) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(APP_TITLE), line.toUtf8().constData());
}

struct Stored {
    QString failure;         // empty when written
    qsizetype dropped = 0;   // the oldest lines left out to fit the bound
};

// Encodes and writes. A session over the bound is written without its
// oldest lines, never dropped whole: the variables stay.
Stored store(const QString& file, SessionRecord session) {
    QByteArray bytes = session_file::encode(session);
    Stored stored;
    if (bytes.size() > session_file::MAX_BYTES) {
        stored.dropped = session_file::drop_oldest_lines(session, bytes.size());
        bytes = session_file::encode(session);
        if (bytes.size() > session_file::MAX_BYTES) {
            stored.failure =
                SessionKeeper::tr("変数だけで%1MBを超えます").arg(session_file::MAX_BYTES >> 20);
            return stored;
        }
    }
    stored.failure = session_file::write(file, bytes);
    return stored;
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

bool SessionKeeper::own() {
    if (m_lock) return true;
    if (m_lockedOut) return false;
    session_file::make_folder(m_file);
    auto lock = std::make_unique<QLockFile>(m_file + QStringLiteral(".lock"));
    // Held for the whole run: only a lock whose holder is gone is stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        // Copies that a write killed part-way left beside the file.
        const QFileInfo info(m_file);
        QDir folder = info.dir();
        for (const QString& copy :
             folder.entryList({info.fileName() + QStringLiteral(".new-*")}, QDir::Files))
            folder.remove(copy);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError) return true;
    m_lockedOut = true;
    m_delay.stop();
    m_catchUp.stop();
    const QString text = tr("別のTarvixが作業内容を保存しているため，この画面の内容は保存しません");
    tell_standard_error(tr("%1（%2）").arg(text, m_file));
    emit problem(text);
    return false;
}

void SessionKeeper::changed() {
    if (!m_keeping || m_lockedOut) return;
    m_dirty = true;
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
    if (!own()) return;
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
    session.undecided.resize(kept);
    QTextBlock line = document.findBlockByNumber(kept);
    for (qsizetype read = 0; line.isValid() && read < most; line = line.next(), ++read) {
        session.lines.append(line.text());
        session.kinds.append(line_kind(line));
        session.records.append(worksheet::record_text(line));
        session.undecided.append(undecided_bound(line));
    }
    return line.isValid() ? line.position() : INT_MAX;
}

void fill_console(QTextDocument& document, const SessionRecord& session) {
    // The restored text is where the console starts, not an edit to undo.
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < session.lines.size(); ++i) {
        QTextBlockFormat format = line_format(
            session.kinds[i], i < session.undecided.size() ? session.undecided[i] : QString());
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
    // A failed write sets it again.
    m_dirty = false;
    m_unchanged = read_console(*m_view->document(), m_lines, m_unchanged);
    SessionRecord session = m_lines;
    // In the worksheet the values kept are those the lines' records leave,
    // as the sheet from the top gives them: the worker may still hold those
    // of lines that an undo took away, which a restore would then bring
    // back as values no line set.
    session.variables = m_view->replacesResults()
                            ? worksheet::values_before(*m_view->document(), QTextBlock())
                            : std::move(variables);
    return session;
}

void SessionKeeper::writeInBackground(SessionRecord session) {
    m_writer.start([this, session = std::move(session), file = m_file] {
        const Stored stored = store(file, session);
        QMetaObject::invokeMethod(this, [this, stored] {
            reportWrite(stored.failure, stored.dropped);
            saveEnded();
        });
    });
}

void SessionKeeper::reportWrite(const QString& failure, qsizetype dropped) {
    if (dropped > 0 && !m_droppedShown) {
        m_droppedShown = true;
        say(tr("作業内容が%1MBを超えるため，古い行を%2行除いて保存しました")
                .arg(session_file::MAX_BYTES >> 20)
                .arg(dropped));
    }
    if (failure.isEmpty()) {
        if (!m_failure.isEmpty()) {
            m_failure.clear();
            settings::write_bool(settings::key::session_unsaved, false);
            emit problem(QString());
        }
        if (!m_fallback.isEmpty()) QFile::remove(std::exchange(m_fallback, QString()));
        return;
    }
    // Shown until a save goes through, each failure with its own reason;
    // the next start is told that it restores an older session.
    m_dirty = true;
    const QString text = tr("作業内容を保存できません：%1").arg(failure);
    if (m_failure.isEmpty()) {
        settings::write_bool(settings::key::session_unsaved, true);
        tell_standard_error(tr("%1（%2）").arg(text, m_file));
    }
    m_failure = failure;
    emit problem(text);
}

bool SessionKeeper::saveNow() {
    if (!m_keeping || !own()) return true;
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
    // A save under way may yet fail: only a session that nothing changed
    // since a save that went through is left as it is.
    if (!m_dirty && !m_saving && m_failure.isEmpty()) return true;
    std::vector<variable_record> variables;
    m_view->evaluationThread()->withEvaluator(
        [&variables](evaluator& calc) { variables = calc.variables(); }, true);
    SessionRecord session = snapshot(std::move(variables));
    m_writer.waitForDone();
    const Stored stored = store(m_file, session);
    reportWrite(stored.failure, stored.dropped);
    if (m_failure.isEmpty()) return true;
    m_unsaved = std::move(session);
    return false;
}

QString SessionKeeper::keepElsewhere() {
    if (m_failure.isEmpty()) return {};
    SessionRecord session = m_unsaved;
    QByteArray bytes = session_file::encode(session);
    if (bytes.size() > session_file::MAX_BYTES) {
        session_file::drop_oldest_lines(session, bytes.size());
        bytes = session_file::encode(session);
    }
    for (const QString& path : session_file::fallback_paths(m_file)) {
        if (!session_file::write(path, bytes).isEmpty()) continue;
        m_fallback = path;
        tell_standard_error(tr("作業内容を %1 に残しました").arg(path));
        return path;
    }
    return {};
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
    if (own()) QFile::remove(m_file);
    m_lines = SessionRecord();
    m_unchanged = 0;
}

void SessionKeeper::restore() {
    if (!own()) return;
    if (!m_keeping) {
        QFile::remove(m_file);
        return;
    }
    const bool older = settings::read_bool(settings::key::session_unsaved);
    if (older) settings::write_bool(settings::key::session_unsaved, false);
    // A session that the last exit could not save is newer than the file.
    for (const QString& fallback : session_file::fallback_paths(m_file)) {
        if (!restoreFrom(fallback)) continue;
        m_fallback = fallback;   // removed once the file holds its session
        say(tr("前回の終了時に保存できなかった作業内容を戻しました"),
            tr("ファイル：%1").arg(fallback));
        changed();
        return;
    }
    if (restoreFrom(m_file) && older)
        say(
            tr("前回の最後の作業内容は保存できなかったため，それより前に保存した作業内容を戻しまし"
               "た"));
}

bool SessionKeeper::restoreFrom(const QString& file) {
    using outcome = session_file::ReadResult::outcome;
    session_file::ReadResult read = session_file::read(file);
    if (read.what == outcome::none) return false;
    std::string refused;
    if (read.what == outcome::read) {
        bool taken = false;
        m_view->evaluationThread()->withEvaluator(
            [&](evaluator& calc) {
                taken = calc.restore_variables(read.session.variables, &refused);
            },
            true);
        if (taken) {
            // Cut as a paste is: a line too long for the console is never
            // laid out whole.
            for (QString& line : read.session.lines) line = fit_console(std::move(line));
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
            m_dirty = false;
            return true;
        }
    }
    QString kept = session_file::set_aside(file);
    if (kept.isEmpty()) kept = file;
    const QString where = tr("ファイル：%1").arg(kept);
    if (read.what == outcome::too_large)
        say(tr("前回の作業内容は%1MBを超えるため読まずに，空で始めました")
                .arg(session_file::MAX_BYTES >> 20),
            where);
    else if (!refused.empty())
        say(tr("前回の作業内容の変数 %1 を戻せないため，空で始めました")
                .arg(QString::fromStdString(refused)),
            where);
    else
        say(tr("前回の作業内容を読めないため，空で始めました"), where);
    return false;
}

void SessionKeeper::say(const QString& text, const QString& detail) {
    // Also on standard error, with the detail, where a terminal or the
    // session's log keeps it.
    tell_standard_error(detail.isEmpty() ? text : tr("%1（%2）").arg(text, detail));
    emit notice(text);
}
