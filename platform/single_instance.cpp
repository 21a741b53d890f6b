#include "platform/single_instance.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

constexpr char ACTIVATE[] = "activate\n";
constexpr char ANSWER[] = "ok\n";
constexpr int MAX_REQUEST_BYTES = 64;
constexpr int CONTACT_MS = 3000;   // how long a later copy keeps trying

// A directory that only this user can enter: made with mode 0700 if missing,
// tightened if we own it but others may enter, refused if someone else owns
// it or it is not a plain directory (a symbolic link, for one).
bool makePrivateDir(const QString& path) {
    QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) return false;
    return true;
}

// The places for the private directory, best first. XDG_RUNTIME_DIR is the
// user's own by definition; still, trust it only when it is a directory this
// user owns. Without it, a folder in the shared temporary directory, and when
// another user holds that name, one in the user's cache folder, which nobody
// else can take (named after the host, as a home may be shared).
QStringList runtimeCandidates() {
    QStringList candidates;
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!base.isEmpty() && ::stat(QFile::encodeName(base).constData(), &st) == 0 &&
        S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
        candidates << base + QStringLiteral("/tarvix");
    candidates << QDir::tempPath() + QStringLiteral("/tarvix-") + QString::number(::getuid());
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        candidates << cache + QStringLiteral("/tarvix/run-") + QSysInfo::machineHostName();
    return candidates;
}

// Held while a copy tries the lock or clears what is left at its path, so
// that no copy looks at a lock file another copy is still writing. A lock on
// the private directory itself; it ends with the process.
class DirectoryLock {
public:
    explicit DirectoryLock(const QString& dir)
        : fd_(::open(QFile::encodeName(dir).constData(),
                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~DirectoryLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

// Whether a process holds the lock file open and locked, as a running copy
// does for its whole life.
bool heldByAProcess(const QByteArray& path) {
    int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}   // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;   // the server removes its socket, the lock its file

QString SingleInstance::runtimeDirectory() {
    for (const QString& dir : runtimeCandidates()) {
        QDir().mkpath(QFileInfo(dir).path());
        if (makePrivateDir(dir)) return dir;
    }
    return {};
}

QString SingleInstance::path(const char* suffix) const {
    return dir_ + QLatin1Char('/') + name_ + QLatin1String(suffix);
}

SingleInstance::Outcome SingleInstance::start() {
    dir_ = runtimeDirectory();
    if (dir_.isEmpty()) return Outcome::Unguarded;
    lock_ = std::make_unique<QLockFile>(path(".lock"));
    // A lock is stale when the copy that wrote it is gone, never by its age:
    // the program runs for days.
    lock_->setStaleLockTime(0);

    QDeadlineTimer deadline(CONTACT_MS);
    for (;;) {
        const Attempt attempt = tryLock();
        if (attempt == Attempt::Locked) {
            // Without the socket the lock still keeps this the only copy; a
            // later start then finds it unreachable and says so. This copy
            // carries on, and the reason goes to the log.
            if (!listen())
                qWarning("tarvix: cannot listen for later starts: %s",
                         qPrintable(server_->errorString()));
            return Outcome::First;
        }
        if (attempt == Attempt::Failed) return Outcome::Unguarded;
        if (attempt == Attempt::Held) {
            if (askToActivate(deadline)) return Outcome::ActivatedOther;
            // No copy answers: what is at the lock's path may be left over.
            if (clearDamagedLock()) continue;
        }
        // The first copy may still be starting, or may just have ended.
        if (deadline.hasExpired()) return Outcome::OtherUnreachable;
        QThread::msleep(attempt == Attempt::Busy ? 10 : 100);
    }
}

// A running copy's lock is a regular file. Anything else at the path (a
// directory, a link, a FIFO that would block the lock's reader for good) is
// left over and cleared before the lock is tried.
SingleInstance::Attempt SingleInstance::tryLock() {
    DirectoryLock serialised(dir_);
    if (!serialised.held()) return Attempt::Busy;
    const QString lockPath = path(".lock");
    const QByteArray native = QFile::encodeName(lockPath);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            QDir(lockPath).removeRecursively();
        else
            ::unlink(native.constData());
    }
    if (lock_->tryLock(0)) return Attempt::Locked;
    return lock_->error() == QLockFile::LockFailedError ? Attempt::Held : Attempt::Failed;
}

bool SingleInstance::askToActivate(const QDeadlineTimer& deadline) {
    QLocalSocket socket;
    socket.connectToServer(path(".socket"));
    if (!socket.waitForConnected(500)) return false;
    socket.write(ACTIVATE);
    socket.waitForBytesWritten(500);
    while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()) + 1)) {}
    return socket.canReadLine() && socket.readLine(MAX_REQUEST_BYTES) == ANSWER;
}

// QLockFile takes over a lock whose owner has ended, by the process number
// written in it. A file it cannot read that way (empty or garbled, left by a
// crash mid-write or a full disk, or written under another host name) would
// block every start for good: it is removed when no process holds it locked,
// as a running copy always does.
bool SingleInstance::clearDamagedLock() {
    DirectoryLock serialised(dir_);
    if (!serialised.held()) return false;
    const QByteArray native = QFile::encodeName(path(".lock"));
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT;              // gone meanwhile: try again at once
    if (!S_ISREG(st.st_mode)) return true;   // cleared by the next try
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock_->getLockInfo(&pid, &host, &application) &&
        (host.isEmpty() || host == QSysInfo::machineHostName()))
        return false;
    return !heldByAProcess(native) && ::unlink(native.constData()) == 0;
}

bool SingleInstance::listen() {
    QString socketPath = path(".socket");
    // We hold the lock, so a socket file left here belongs to a crashed copy.
    QLocalServer::removeServer(socketPath);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
    return server_->listen(socketPath);
}

void SingleInstance::answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MAX_REQUEST_BYTES) socket->abort();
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
