// One copy of the program per user.
//
// The first copy holds a lock file and listens on a local socket, both in a
// private directory (mode 0700) under XDG_RUNTIME_DIR. A later copy finds the
// lock taken, asks the first one through the socket to show its window, and
// ends. A lock left behind by a copy that crashed is taken over.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First,             // this is the only copy: carry on
        ActivatedOther,    // the running copy was asked to show itself
        OtherUnreachable,  // a copy runs but did not answer
        Unguarded,         // no private place for the lock: carry on unguarded
    };

    // `name` names the lock and socket; tests use their own.
    explicit SingleInstance(QString name = QStringLiteral("tarvix"),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // Call once, with the application object made. After First, the object
    // must live as long as the program runs.
    Outcome start();

    // The private directory of this user's running copies, made on demand;
    // empty when it cannot be made safely.
    static QString runtimeDirectory();

signals:
    // A later copy asked this one to show its window.
    void activationRequested();

private:
    bool listen();
    void answer();
    QString path(const char* suffix) const;

    QString name_;
    QString dir_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
