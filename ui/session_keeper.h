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

class SessionKeeper : public QObject {
    Q_OBJECT
public:
    // Keeps the view's session in `file` while `keeping`. Must not outlive
    // the view.
    SessionKeeper(CalcView* view, const QString& file, bool keeping, QObject* parent = nullptr);
    // Waits for a write under way.
    ~SessionKeeper() override;

    // At start, before any line is evaluated: brings the saved session back
    // into the empty console. A file that cannot be read is set aside and
    // the console starts empty; notice() says so. Keeping off: deletes it.
    void restore();

    // Saves at once and waits until it is on disk: at exit. Work under way
    // is interrupted first, so that the variables can be had, and the rest
    // of a paste goes in unevaluated.
    void saveNow();

    // On: saves soon. Off: stops saving and deletes the saved session.
    void setKeeping(bool keeping);
    bool keeping() const { return m_keeping; }

signals:
    // Something the user should read once, for the status line.
    void notice(const QString& text);

private:
    void changed();
    // Reads a slice of the lines edited since they were last read.
    void catchUp();
    void takeVariables();
    SessionRecord snapshot(std::vector<variable_record> variables);
    void writeInBackground(SessionRecord session);
    // A save begun by takeVariables() has ended, written or not.
    void saveEnded();
    void reportWrite(const QString& failure);
    // Tells the user once: the text in the status line, with the detail on
    // standard error.
    void say(const QString& text, const QString& detail = {});

    CalcView* m_view;
    QString m_file;
    bool m_keeping;
    QTimer m_delay;
    QThreadPool m_writer;   // one thread: writes happen in order
    // One save at a time, from the copy of the lines to the write: a change
    // meanwhile is saved after it. A console too large to copy and write
    // within the delay is then saved less often, instead of piling copies
    // of itself up in the writer's queue.
    bool m_saving = false;
    bool m_changedWhileSaving = false;
    // The lines as last read, shared with the save that writes them, and
    // where the first edit since then begins. Between saves they are read
    // a slice at a time as they change, so that a save, even during a long
    // paste, reads only the lines of the last moments.
    SessionRecord m_lines;
    int m_unchanged = 0;
    QTimer m_catchUp;
    bool m_failureShown = false;
};
