// Keeps the console's session between runs: its text, which lines are
// results and errors, and the variables, saved within a second of each
// change and at exit, and brought back at the next start.
//
// Saving never holds up typing: the window's thread copies the lines from
// the first one edited since it last read them, a slice of a millisecond or
// so at a time between events, the worker hands over the variables between
// two lines, and a thread of the keeper's own encodes and writes, one save
// at a time.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <limits>
#include <memory>
#include <vector>

#include "language/language.h"
#include "ui/session_file.h"

class CalcView;
class QTextDocument;

// The console's lines and their kinds, as a session keeps them: what a
// save costs the window's thread. The lines of `session` that lie wholly
// before `unchanged`, a position that no edit has reached since they were
// read, are kept and only the rest is read again, at most `most` lines of
// it. Returns what to pass as `unchanged` next time: where the lines not
// yet read begin, INT_MAX when all are read.
int read_console(const QTextDocument& document, SessionRecord& session, int unchanged = 0,
                 qsizetype most = std::numeric_limits<qsizetype>::max());
// Puts the session's lines into an empty console, with no undo step.
void fill_console(QTextDocument& document, const SessionRecord& session);

class QLockFile;

class SessionKeeper : public QObject {
    Q_OBJECT
public:
    // Keeps the view's session in `file` while `keeping`. Must not outlive
    // the view.
    SessionKeeper(CalcView* view, const QString& file, bool keeping, QObject* parent = nullptr);
    // Waits for a write under way.
    ~SessionKeeper() override;

    // At start, before any line is evaluated: locks the session file for
    // this copy and brings the saved session back into the empty console;
    // a session that an exit could not save (keepElsewhere) comes back in
    // its place. A file that cannot be read is set aside and the console
    // starts empty; notice() says so, and says when the session is older
    // than the last one shown. Keeping off: deletes it. While another copy
    // holds the lock this one keeps nothing and touches no file; problem()
    // says so.
    void restore();

    // Saves at once and waits until it is on disk: at exit. Work under way
    // is interrupted first, so that the variables can be had, and the rest
    // of a paste goes in unevaluated. Nothing is written when nothing
    // changed since the last save. False when the save failed.
    bool saveNow();
    // Why the last save failed; empty after one that went through.
    QString saveFailure() const { return m_failure; }
    // After a failed saveNow, at an exit: writes the session to the first
    // fallback file that takes it (session_file::fallback_paths), for the
    // next start. Its path, or empty when none did.
    QString keepElsewhere();

    // On: saves soon. Off: stops saving and deletes the saved session.
    void setKeeping(bool keeping);
    bool keeping() const { return m_keeping; }

signals:
    // Something the user should read once, for the status line.
    void notice(const QString& text);
    // What stands in the way of keeping the session, to be shown until it
    // goes: a failed save and the system's reason, or another copy that
    // keeps the file. Empty once a save goes through.
    void problem(const QString& text);

private:
    // Whether this copy may write the file: it holds the lock, or no lock
    // can be made (then the saves fail and say why).
    bool own();
    // The session in `file` into the console; false when there was none,
    // or it was set aside (and said).
    bool restoreFrom(const QString& file);
    void changed();
    // Reads a slice of the lines edited since they were last read.
    void catchUp();
    void takeVariables();
    SessionRecord snapshot(std::vector<variable_record> variables);
    void writeInBackground(SessionRecord session);
    // A save begun by takeVariables() has ended, written or not.
    void saveEnded();
    // `failure` empty when written; `dropped` oldest lines left out to fit.
    void reportWrite(const QString& failure, qsizetype dropped);
    // Tells the user once: the text in the status line, with the detail on
    // standard error.
    void say(const QString& text, const QString& detail = {});

    CalcView* m_view;
    QString m_file;
    bool m_keeping;
    std::unique_ptr<QLockFile> m_lock;
    bool m_lockedOut = false;   // another copy holds the lock
    QTimer m_delay;
    QThreadPool m_writer;   // one thread: writes happen in order
    // One save at a time, from the copy of the lines to the write: a change
    // meanwhile is saved after it. A console too large to copy and write
    // within the delay is then saved less often, instead of piling copies
    // of itself up in the writer's queue.
    bool m_saving = false;
    bool m_changedWhileSaving = false;
    // Whether the console or the variables changed since the last save
    // that went through (or since the restore).
    bool m_dirty = false;
    // The lines as last read, shared with the save that writes them, and
    // where the first edit since then begins. Between saves they are read
    // a slice at a time as they change, so that a save, even during a long
    // paste, reads only the lines of the last moments.
    SessionRecord m_lines;
    int m_unchanged = 0;
    QTimer m_catchUp;
    QString m_failure;
    SessionRecord m_unsaved;   // what the last failed saveNow could not write
    QString m_fallback;        // a fallback file to remove once a save goes through
    bool m_droppedShown = false;
};
