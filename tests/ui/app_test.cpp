// Start-up, the settings kept between runs, and the help.
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "number/lfloat.h"
#include "tests/ui/ui_test_support.h"
#include "ui/calc_app.h"
#include "ui/calc_view.h"
#include "ui/help.h"
#include "ui/main_frame.h"
#include "ui/settings.h"

// Checks what the application, its frame and its view take from the stored settings and what they
// leave there. Some tests let one object write, then read the stored values or build a second
// object from them; others plant a value first and look at what a new object makes of it. Values
// must be stored before the object is built, as the tests change nothing on it afterwards. Each
// _data function supplies rows, and Qt Test runs its partner once per row.
class AppTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test row. The number library's precision is set apart from the settings;
    // at 20 it differs from the default of 15 that the tests expect, so that 15 cannot be a
    // leftover of this call.
    void init() {
        clear_settings();
        lf_set_precision(20);
    }

    void firstStartUsesTheDefaults() {
        CalcApp app;
        app.initInstance({});
        MainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(frame->windowTitle(), QStringLiteral("Tarvix"));
        QVERIFY(frame->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(frame->view()->precision(), 15);
        QCOMPARE(frame->hotKeyMod(), 3);
        QCOMPARE(frame->hotKeyChar(), int('A'));

        const QFont font = frame->view()->font();
        QCOMPARE(font.pixelSize(), 13);
        // Japanese monospaced fonts are "dual width"; their ASCII is fixed.
        const QFontMetrics metrics(font);
        QCOMPARE(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
        QVERIFY(metrics.inFont(QChar(0x8A08)));   // 計
    }

    void exitEndsTheProgramAndKeepsThePlacement() {
        CalcApp app;
        app.initInstance({});
        app.mainFrame()->move(30, 40);
        // The frame refuses to close; the exit command must end the loop all the same.
        QTimer::singleShot(0, &app, &CalcApp::exit);
        // A watchdog: if exit() does not end the loop, this does so after five seconds with code
        // 1, and the comparison below fails instead of the test hanging.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(stored_int(settings::key::left), 30);
        QCOMPARE(stored_int(settings::key::top), 40);
    }

    void placementIsKeptAcrossRuns_data() {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised keeps the restored placement") << true;
    }

    void placementIsKeptAcrossRuns() {
        QFETCH(bool, maximised);
        {
            // The scope destroys the first frame before the stored values are checked and the next
            // frame is built.
            MainFrame frame;
            frame.move(40, 50);
            frame.resize(320, 240);
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            if (maximised) {
                frame.showMaximized();
                QTRY_VERIFY(frame.isMaximized());
                // The maximised state can be reported before the new size arrives. Waiting for
                // both makes sure the frame really has another size when it shuts down, so storing
                // its current size would fail this row.
                QTRY_VERIFY(frame.size() != QSize(320, 240));
            }
            frame.shutDown();
        }
        QCOMPARE(stored_int(settings::key::left), 40);
        QCOMPARE(stored_int(settings::key::top), 50);
        // Right and bottom are position plus size: 40 + 320 = 360 and 50 + 240 = 290, one more
        // than QRect::right() and bottom() would give.
        QCOMPARE(stored_int(settings::key::right), 360);
        QCOMPARE(stored_int(settings::key::bottom), 290);

        MainFrame next;
        QCOMPARE(next.pos(), QPoint(40, 50));
        QCOMPARE(next.size(), QSize(320, 240));
    }

    void storedPrecisionIsClamped_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("precision");
        QTest::newRow("in range") << QVariant(100) << 100;
        QTest::newRow("below 6") << QVariant(5) << 6;
        QTest::newRow("above 2000") << QVariant(2001) << 2000;
        QTest::newRow("negative") << QVariant(-7) << 6;
        // Text that is no number must give the default. Converted to 0 and then clamped it would
        // give 6, so 15 tells the two apart.
        QTest::newRow("not a number") << QVariant(QStringLiteral("many")) << 15;
    }

    void storedPrecisionIsClamped() {
        QFETCH(QVariant, value);
        QFETCH(int, precision);
        store(settings::key::precision, value);
        MainFrame frame;
        QCOMPARE(frame.precision(), precision);
        QCOMPARE(frame.view()->precision(), precision);
    }

    void fontIsKeptAndBadValuesGiveTheDefault_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("kept");
        QFont chosen(QStringLiteral("DejaVu Sans"));
        chosen.setPointSize(17);
        chosen.setBold(true);
        QTest::newRow("written by the font command") << chosen.toString() << true;
        QTest::newRow("not a font description") << "large and friendly" << false;
        // This is a well-formed description that QFont can parse, so the family itself has to be
        // checked for the default to be chosen.
        QTest::newRow("a family that is not installed")
            << QFont(QStringLiteral("No Such Family 123")).toString() << false;
    }

    void fontIsKeptAndBadValuesGiveTheDefault() {
        QFETCH(QString, value);
        QFETCH(bool, kept);
        store(settings::key::font, value);
        CalcView view;
        QFont expected;
        if (kept)
            expected.fromString(value);
        else
            expected = settings::default_font();
        QCOMPARE(view.font().toString(), expected.toString());
    }

    void helpIsLookedForBesideTheProgramFirst() {
        const QStringList folders = default_help_folders();
        // value(0) gives an empty string for an empty list, so that case fails the comparison
        // instead of reading out of range.
        QCOMPARE(folders.value(0), QCoreApplication::applicationDirPath() + "/help");
        QVERIFY(folders.size() >= 2);
    }
};

QTEST_MAIN(AppTest)
#include "app_test.moc"
