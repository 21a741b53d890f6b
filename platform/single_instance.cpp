#include "single_instance.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char ACTIVATE[] = "activate\n";
constexpr char ANSWER[] = "ok\n";
constexpr int MAX_REQUEST_BYTES = 64;
constexpr int CONTACT_MS = 3000;  // how long a later copy keeps trying

// A directory that only this user can enter: made with mode 0700 if missing,
// tightened if we own it but others may enter, refused if someone else owns
// it or it is not a plain directory (a symbolic link, for one).
bool makePrivateDir(const QString& path)
{
    QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

// XDG_RUNTIME_DIR is the user's own by definition; still, trust it only when
// it is a directory this user owns.
QString userRuntimeBase()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!base.isEmpty() && ::stat(QFile::encodeName(base).constData(), &st) == 0
        && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
        return base + QStringLiteral("/tarvix");
    return QDir::tempPath() + QStringLiteral("/tarvix-") + QString::number(::getuid());
}

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name))
{
}

SingleInstance::~SingleInstance() = default;  // the server removes its socket, the lock its file

QString SingleInstance::runtimeDirectory()
{
    QString dir = userRuntimeBase();
    return makePrivateDir(dir) ? dir : QString();
}

QString SingleInstance::path(const char* suffix) const
{
    return dir_ + QLatin1Char('/') + name_ + QLatin1String(suffix);
}

SingleInstance::Outcome SingleInstance::start()
{
    dir_ = runtimeDirectory();
    if (dir_.isEmpty())
        return Outcome::Unguarded;
    lock_ = std::make_unique<QLockFile>(path(".lock"));
    // A lock is stale when the copy that wrote it is gone, never by its age:
    // the program runs for days.
    lock_->setStaleLockTime(0);

    QDeadlineTimer deadline(CONTACT_MS);
    for (;;) {
        if (lock_->tryLock(0)) {
            // Without the socket the lock still keeps this the only copy; a
            // later start then finds it unreachable and says so. This copy
            // carries on, and the reason goes to the log.
            if (!listen())
                qWarning("tarvix: cannot listen for later starts: %s",
                         qPrintable(server_->errorString()));
            return Outcome::First;
        }
        if (lock_->error() != QLockFile::LockFailedError)
            return Outcome::Unguarded;

        QLocalSocket socket;
        socket.connectToServer(path(".socket"));
        if (socket.waitForConnected(500)) {
            socket.write(ACTIVATE);
            socket.waitForBytesWritten(500);
            while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()) + 1)) {
            }
            if (socket.canReadLine() && socket.readLine(MAX_REQUEST_BYTES) == ANSWER)
                return Outcome::ActivatedOther;
        }
        // The first copy may still be starting, or may just have ended.
        if (deadline.hasExpired())
            return Outcome::OtherUnreachable;
        QThread::msleep(100);
    }
}

bool SingleInstance::listen()
{
    QString socketPath = path(".socket");
    // We hold the lock, so a socket file left here belongs to a crashed copy.
    QLocalServer::removeServer(socketPath);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
    return server_->listen(socketPath);
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MAX_REQUEST_BYTES)
                    socket->abort();
                return;
            }
            if (socket->readLine(MAX_REQUEST_BYTES) == ACTIVATE) {
                socket->write(ANSWER);
                socket->flush();
                emit activationRequested();
            }
            socket->disconnectFromServer();
        });
    }
}
