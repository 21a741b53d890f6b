// The hot key through the GlobalShortcuts portal, against the fake portal of
// the end-to-end tests on a session bus of this test's own: the key is bound
// with its preferred trigger, the desktop's description of it is kept, and
// Activated reaches activated(); a refusal ends the registration.
#include "platform/hot_key.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the same hot key registration twice, against a portal that grants it and one that refuses.
// The suite starts a dbus-daemon and exports its address; each case then starts the Python portal,
// which logs the calls it receives to a file. Registration is answered later, so the test polls
// that log and the key's state while events are served. The address has to be exported before the
// first use of Qt's session bus.
const QString FAKE_PORTAL = QStringLiteral(TARVIX_FAKE_PORTAL);

// One bus for the whole run: Qt keeps its session bus connection per process.
class PortalHotKeyTest : public testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        busDir_ = new QTemporaryDir;
        const QString socket = busDir_->filePath(QStringLiteral("bus"));
        bus_ = new QProcess;
        bus_->start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
             QStringLiteral("--address=unix:path=") + socket});
        if (!QTest::qWaitFor([&] { return QFile::exists(socket); }))
            ADD_FAILURE() << "dbus-daemon did not start";
        // The portal process started in SetUp() inherits this variable too, so it and the test
        // meet on the same bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket.toUtf8());
        qputenv("XDG_SESSION_TYPE", "wayland");
    }

    static void TearDownTestSuite() {
        bus_->terminate();
        bus_->waitForFinished();
        delete bus_;
        delete busDir_;
    }

    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QStringList arguments{FAKE_PORTAL, QStringLiteral("--log"), log()};
        if (GetParam()) arguments << QStringLiteral("--refuse");
        portal_.start(QStringLiteral("/usr/bin/python3"), arguments);
        // The key must not ask before the portal is there to answer. If this fails, the test body
        // is skipped but TearDown() still runs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls().contains("ready"); }, 20000));
    }

    void TearDown() override {
        portal_.terminate();
        portal_.waitForFinished();
    }

    QString log() const { return dir_.filePath(QStringLiteral("calls.log")); }

    // Reads the log afresh on every poll; until the portal has created it, the answer is empty and
    // contains() is just false.
    QByteArray calls() const {
        QFile file(log());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static inline QTemporaryDir* busDir_ = nullptr;
    static inline QProcess* bus_ = nullptr;
    // New for each case, so a line logged in one cannot satisfy a wait in the other.
    QTemporaryDir dir_;
    QProcess portal_;
};

TEST_P(PortalHotKeyTest, BindsOrFallsBack) {
    const bool refuse = GetParam();
    GlobalHotKey key;
    QSignalSpy pressed(&key, &GlobalHotKey::activated);
    testing::internal::CaptureStderr();
    // Registered is expected even from the refusing portal: its refusal comes later and shows as
    // isRegistered() turning false.
    EXPECT_EQ(key.registerKey({HOTKEY_CTRL | HOTKEY_SHIFT, 'Q'}), HotKeyResult::Registered);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls().contains("BindShortcuts"); }, 20000));
    EXPECT_TRUE(calls().contains("summon=CTRL+SHIFT+q")) << calls().constData();

    if (refuse) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !key.isRegistered(); }, 20000));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("GlobalShortcuts"),
                  std::string::npos);
        return;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !key.description().isEmpty(); }, 20000));
    EXPECT_EQ(key.description(), QStringLiteral("Ctrl+Shift+Q"));
    // The blocking call does not run the event loop, so activated() is not delivered before the
    // wait below starts listening for it.
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.tarvix.test.FakePortal"), QStringLiteral("Press")));
    EXPECT_TRUE(pressed.wait(20000));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    key.unregisterKey();
    EXPECT_TRUE(key.description().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls().contains("Close "); }, 20000));
}

std::string portalName(const testing::TestParamInfo<bool>& param) {
    return param.param ? "Refusing" : "Granting";
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalHotKeyTest, testing::Values(false, true), portalName);

}   // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Read when QGuiApplication is constructed, so it must be set before; the test then needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
