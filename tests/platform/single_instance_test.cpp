// The single-instance guard between copies of the program: each test runs
// with its own XDG_RUNTIME_DIR; a later copy runs on a thread of its own so
// that the first copy's event loop can answer it.
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Outcome = SingleInstance::Outcome;

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "tarvix";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(runtime_.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        // The fallbacks, private to the test too.
        qputenv("TMPDIR", QFile::encodeName(runtime_.path() + "/tmp"));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(runtime_.path() + "/cache"));
        QDir().mkpath(runtime_.path() + "/tmp");
    }

    void TearDown() override {
        qunsetenv("TMPDIR");
        qunsetenv("XDG_CACHE_HOME");
    }

    QString temporaryFallback() const {
        return runtime_.path() + "/tmp/tarvix-" + QString::number(::getuid());
    }

    QString dir() const { return runtime_.path() + "/tarvix"; }

    // Starts a later copy on another thread while this one serves events.
    Outcome startLaterCopy() {
        std::atomic<bool> done{false};
        Outcome outcome{};
        std::thread later([&] {
            SingleInstance copy;
            outcome = copy.start();
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        later.join();
        QCoreApplication::processEvents();
        return outcome;
    }

    QTemporaryDir runtime_;
};

TEST_F(SingleInstanceTest, LaterCopyActivatesTheFirstAndEnds) {
    SingleInstance first;
    int requests = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++requests; });
    ASSERT_EQ(first.start(), Outcome::First);

    EXPECT_EQ(startLaterCopy(), Outcome::ActivatedOther);
    EXPECT_EQ(startLaterCopy(), Outcome::ActivatedOther);
    EXPECT_EQ(requests, 2);
}

TEST_F(SingleInstanceTest, OnlyTheUserCanReachTheLockAndSocket) {
    SingleInstance first;
    ASSERT_EQ(first.start(), Outcome::First);
    EXPECT_EQ(modeOf(dir()) & 0777, 0700u);
    mode_t socket = modeOf(dir() + "/tarvix.socket");
    EXPECT_TRUE(S_ISSOCK(socket));
    EXPECT_EQ(socket & 077, 0u);
}

TEST_F(SingleInstanceTest, FirstCopyEndingFreesThePlace) {
    {
        SingleInstance first;
        ASSERT_EQ(first.start(), Outcome::First);
    }
    EXPECT_FALSE(QFile::exists(dir() + "/tarvix.lock"));
    SingleInstance next;
    EXPECT_EQ(next.start(), Outcome::First);
}

TEST_F(SingleInstanceTest, LockOfACrashedCopyIsTakenOver) {
    QDir().mkpath(dir());
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(dir() + "/tarvix.lock");
        lock.tryLock(0);
        ::_exit(0);   // dies holding the lock, as a crash would
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(QFile::exists(dir() + "/tarvix.lock"));
    QFile leftover(dir() + "/tarvix.socket");   // a socket file the crash left too
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    SingleInstance recovered;
    ASSERT_EQ(recovered.start(), Outcome::First);
    EXPECT_EQ(startLaterCopy(), Outcome::ActivatedOther);
}

TEST_F(SingleInstanceTest, SilentFirstCopyIsReportedUnreachable) {
    QDir().mkpath(dir());
    QLockFile held(dir() + "/tarvix.lock");   // a live copy that never listens
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_EQ(startLaterCopy(), Outcome::OtherUnreachable);

    // Its file garbled in place: the copy still holds it, so it is not taken.
    QFile garbled(dir() + "/tarvix.lock");
    ASSERT_TRUE(garbled.open(QIODevice::WriteOnly | QIODevice::Truncate));
    garbled.write("\x01garbage");
    garbled.close();
    EXPECT_EQ(startLaterCopy(), Outcome::OtherUnreachable);
}

// Whatever a crash, a full disk or a stray command left at the lock's path,
// with no copy running the next start takes it over and is then found by
// later copies.
TEST_F(SingleInstanceTest, DamagedLockIsTakenOver) {
    const QString lock = dir() + "/tarvix.lock";
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + "/target";
    const std::function<void()> leftovers[] = {
        [&] { QFile(lock).open(QIODevice::WriteOnly); },   // empty
        [&] {
            QFile file(lock);
            file.open(QIODevice::WriteOnly);
            file.write("not a process\n\xff\n");
        },
        [&] {
            QFile file(lock);
            file.open(QIODevice::WriteOnly);
            file.write("1\ntarvix\nanother-host-name\n");
        },
        [&] { QDir().mkpath(lock + "/inside"); },
        [&] {
            QFile file(target);
            file.open(QIODevice::WriteOnly);
            file.write("kept");
            file.close();
            QFile::link(target, lock);
        },
        [&] { QFile::link(elsewhere.path() + "/missing", lock); },
        [&] { ::mkfifo(QFile::encodeName(lock).constData(), 0600); },
    };
    int kind = 0;
    for (const auto& leave : leftovers) {
        SCOPED_TRACE(kind++);
        ASSERT_TRUE(QDir().mkpath(dir()));
        leave();
        {
            SingleInstance recovered;
            ASSERT_EQ(recovered.start(), Outcome::First);
            EXPECT_EQ(startLaterCopy(), Outcome::ActivatedOther);
        }
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");   // a link is removed, never followed
}

// Copies starting at once over a damaged lock: exactly one takes it over;
// none removes the lock another has just made.
TEST_F(SingleInstanceTest, CopiesStartingTogetherOverADamagedLockMakeOneFirst) {
    ASSERT_TRUE(QDir().mkpath(dir()));
    QFile(dir() + "/tarvix.lock").open(QIODevice::WriteOnly);   // empty
    constexpr int COPIES = 8;
    std::atomic<int> firsts{0};
    std::atomic<int> waiting{COPIES};
    std::vector<std::thread> copies;
    for (int i = 0; i < COPIES; ++i)
        copies.emplace_back([&] {
            SingleInstance copy;
            if (copy.start() == Outcome::First) ++firsts;
            --waiting;
            while (waiting > 0)   // the first copy lives until all have started
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
    for (std::thread& copy : copies) copy.join();
    EXPECT_EQ(firsts, 1);
}

// Without XDG_RUNTIME_DIR the guard lives in the temporary folder; when
// another user holds that name, in the cache folder: never unguarded.
TEST_F(SingleInstanceTest, TakenTemporaryFolderFallsBackToTheCacheFolder) {
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::runtimeDirectory(), temporaryFallback());
    ASSERT_TRUE(QDir(temporaryFallback()).removeRecursively());

    if (::getuid() != 0) GTEST_SKIP() << "making a folder of another user needs root";
    ASSERT_TRUE(QDir().mkpath(temporaryFallback()));
    ASSERT_EQ(::chown(QFile::encodeName(temporaryFallback()).constData(), 65534, 65534), 0);
    const QString private_ = SingleInstance::runtimeDirectory();
    EXPECT_TRUE(private_.startsWith(runtime_.path() + "/cache/tarvix/run-"))
        << private_.toStdString();
    EXPECT_EQ(modeOf(private_) & 0777, 0700u);

    SingleInstance first;
    ASSERT_EQ(first.start(), Outcome::First);
    EXPECT_EQ(startLaterCopy(), Outcome::ActivatedOther);
}

TEST_F(SingleInstanceTest, PrivateDirectoryIsTightenedOrRefused) {
    ASSERT_TRUE(QDir().mkpath(dir()));
    ::chmod(QFile::encodeName(dir()).constData(), 0755);
    EXPECT_EQ(SingleInstance::runtimeDirectory(), dir());
    EXPECT_EQ(modeOf(dir()) & 0777, 0700u);

    // A link planted in place of the directory could lead the socket to a
    // place others control: it is never followed, the next place is taken.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(dir()).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir()));
    EXPECT_EQ(SingleInstance::runtimeDirectory(), temporaryFallback());
    SingleInstance guarded;
    EXPECT_EQ(guarded.start(), Outcome::First);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

}   // namespace
