// One copy of the program per user.
//
// The first copy holds a lock file and listens on a local socket, both in a
// private directory (mode 0700) under XDG_RUNTIME_DIR, or else in the
// temporary or the cache folder. A later copy finds the lock taken, asks the
// first one through the socket to show its window, and ends. A lock left
// behind by a copy that crashed, or a damaged one, is taken over.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QDeadlineTimer;
class QLockFile;
class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First,              // this is the only copy: carry on
        ActivatedOther,     // the running copy was asked to show itself
        OtherUnreachable,   // a copy runs but did not answer
        Unguarded,          // no private place for the lock anywhere: carry on unguarded
    };

    // `name` names the lock and socket; tests use their own.
    explicit SingleInstance(QString name = QStringLiteral("tarvix"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Call once, with the application object made. After First, the object
    // must live as long as the program runs.
    Outcome start();

    // The private directory of this user's running copies, made on demand:
    // the first place where it is a directory of this user's alone (mode
    // 0700, not a link); empty when there is none.
    static QString runtimeDirectory();

signals:
    // A later copy asked this one to show its window.
    void activationRequested();

private:
    enum class Attempt {
        Locked,   // the lock is this copy's
        Held,     // something holds the lock's path
        Busy,     // another copy is trying the lock just now
        Failed,   // the lock cannot be made here
    };
    Attempt tryLock();
    bool askToActivate(const QDeadlineTimer& deadline);
    bool clearDamagedLock();
    bool listen();
    void answer();
    QString path(const char* suffix) const;

    QString name_;
    QString dir_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
