// What is stored is checked before it is used: the window placement, the
// hot key, the colour scheme and the font size; and a settings file that cannot be written is
// reported, once.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <climits>

#include "tests/ui/ui_test_support.h"
#include "ui/calc_view.h"
#include "ui/color_scheme.h"
#include "ui/main_frame.h"
#include "ui/placement.h"
#include "ui/settings.h"

class StoredStateTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clear_settings(); }

    void placementIsFittedToTheScreen_data() {
        QTest::addColumn<QList<int>>("edges");   // left, top, right, bottom
        QTest::newRow("50000 x 40000") << QList<int>{100, 100, 50000, 40000};
        QTest::newRow("integer extremes") << QList<int>{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        QTest::newRow("extremes inverted") << QList<int>{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        QTest::newRow("negative") << QList<int>{-500, -400, -100, -100};
        QTest::newRow("partly off the left") << QList<int>{-150, 20, 150, 220};
        QTest::newRow("off every screen") << QList<int>{50000, 50000, 50300, 50200};
        QTest::newRow("inverted") << QList<int>{400, 300, 100, 100};
        QTest::newRow("empty") << QList<int>{10, 10, 10, 10};
    }

    // The window lies inside the available area, and the fitted placement
    // replaces the stored one, so a bad value is not met again.
    void placementIsFittedToTheScreen() {
        QFETCH(QList<int>, edges);
        using settings::key;
        store(key::left, edges[0]);
        store(key::top, edges[1]);
        store(key::right, edges[2]);
        store(key::bottom, edges[3]);
        MainFrame frame;
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect placed(frame.pos(), frame.size());
        const QSize decorated = placed.size().grownBy(FRAME_ALLOWANCE);
        QVERIFY2(available.contains(QRect(placed.topLeft(), decorated)),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height())));
        QVERIFY(placed.width() >= 100 && placed.height() >= 100);
        QCOMPARE(stored_int(key::left), placed.left());
        QCOMPARE(stored_int(key::top), placed.top());
        QCOMPARE(stored_int(key::right), placed.left() + placed.width());
        QCOMPARE(stored_int(key::bottom), placed.top() + placed.height());
    }

    // A placement that fits is kept exactly, and moved as little as needed
    // when it sticks out.
    void fittingMovesAsLittleAsNeeded() {
        const QRect screen(0, 0, 1024, 768);
        const QSize fallback(400, 300);
        QCOMPARE(fit_placement({40, 50, 360, 290}, screen, fallback), QRect(40, 50, 320, 240));
        QCOMPARE(fit_placement({900, 700, 1200, 900}, screen, fallback), QRect(724, 568, 300, 200));
        QCOMPARE(fit_placement({-20, 30, 280, 230}, screen, fallback), QRect(0, 30, 300, 200));
        QCOMPARE(fit_placement({40, 50, 40, 290}, screen, fallback), QRect(40, 50, 400, 300));
        // On a second screen to the right, with a panel at its top.
        QCOMPARE(fit_placement({1000, 0, 1400, 300}, QRect(1024, 32, 1280, 992), fallback),
                 QRect(1024, 32, 400, 300));
        // With its frame (a title bar of 20), the whole window fits.
        QCOMPARE(fit_placement({100, 100, 50000, 40000}, screen, fallback, QMargins(1, 20, 1, 1)),
                 QRect(0, 0, 1022, 747));
        QCOMPARE(fit_placement({40, 600, 360, 760}, screen, fallback, QMargins(1, 20, 1, 1)),
                 QRect(40, 587, 320, 160));
    }

    void storedHotKeyIsChecked_data() {
        QTest::addColumn<int>("mod");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("usedMod");
        QTest::addColumn<int>("usedKey");
        QTest::newRow("valid") << 5 << int('Z') << 5 << int('Z');
        QTest::newRow("lower case is its capital") << 3 << 97 << 3 << int('A');
        QTest::newRow("no key") << 3 << 0 << 3 << int('A');
        QTest::newRow("unknown modifier bit") << 16 << int('B') << 3 << int('A');
        QTest::newRow("no modifier") << 0 << int('B') << 3 << int('A');
        QTest::newRow("a digit") << 3 << int('1') << 3 << int('A');
    }

    // An invalid key falls back to the default and says that it was
    // invalid (not that another program holds it); the default is stored.
    void storedHotKeyIsChecked() {
        QFETCH(int, mod);
        QFETCH(int, key);
        QFETCH(int, usedMod);
        QFETCH(int, usedKey);
        store(settings::key::hot_key_mod, mod);
        store(settings::key::hot_key_char, key);
        const bool invalid = usedMod != mod || usedKey != (key >= 'a' ? key - 32 : key);
        MainFrame frame;
        QList<QPair<int, int>> registered;
        frame.setHotKeyHooks({[&registered](int m, int k) {
                                  registered.append({m, k});
                                  return HotKeyResult::Registered;
                              },
                              [] {}});
        QString message;
        ModalScript script({[&message](QWidget* box) {
            message = message_text(box);
            box->close();
        }});
        frame.registerStoredHotKey();
        QCOMPARE(registered, (QList<QPair<int, int>>{{usedMod, usedKey}}));
        if (invalid) {
            QVERIFY2(message.contains(QStringLiteral("正しくない")), qPrintable(message));
            QVERIFY(!message.contains(QStringLiteral("既に使われて")));
            QCOMPARE(stored_int(settings::key::hot_key_mod), usedMod);
            QCOMPARE(stored_int(settings::key::hot_key_char), usedKey);
        } else {
            QCOMPARE(script.pending(), std::size_t(1));
        }
    }

    // A choice out of its range reads as the default, a quantity as the
    // nearest end of its range (the precision: app_test).
    void storedColorSchemeIsChecked_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("scheme");
        QTest::newRow("dark") << QVariant(2) << int(ColorScheme::Dark);
        QTest::newRow("above the choices") << QVariant(3) << int(ColorScheme::Auto);
        QTest::newRow("negative") << QVariant(-1) << int(ColorScheme::Auto);
        QTest::newRow("not a number") << QVariant(QStringLiteral("dark")) << int(ColorScheme::Auto);
    }

    void storedColorSchemeIsChecked() {
        QFETCH(QVariant, value);
        QFETCH(int, scheme);
        store(settings::key::color_scheme, value);
        MainFrame frame;
        QCOMPARE(int(frame.colorScheme()->choice()), scheme);
        frame.colorScheme()->setChoice(ColorScheme::Light);   // for the tests after this one
    }

    void fontSizeIsBroughtIntoRange_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<double>("usedPoints");
        QTest::addColumn<int>("usedPixels");
        const QString family = settings::default_font().family();
        QTest::newRow("10000 pt") << family << 10000.0 << 0 << double(settings::MAX_FONT_POINTS)
                                  << -1;
        QTest::newRow("1 pt") << family << 1.0 << 0 << double(settings::MIN_FONT_POINTS) << -1;
        QTest::newRow("12 pt") << family << 12.0 << 0 << 12.0 << -1;
        QTest::newRow("5000 px") << family << 0.0 << 5000 << -1.0
                                 << settings::MAX_FONT_POINTS * 4 / 3;
        QTest::newRow("20 px") << family << 0.0 << 20 << -1.0 << 20;
    }

    void fontSizeIsBroughtIntoRange() {
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(int, pixels);
        QFETCH(double, usedPoints);
        QFETCH(int, usedPixels);
        QFont font(family);
        if (pixels > 0)
            font.setPixelSize(pixels);
        else
            font.setPointSizeF(points);
        store(settings::key::font, font.toString());
        const QFont read = settings::read_font();
        QCOMPARE(read.family(), family);
        QCOMPARE(read.pointSizeF(), usedPoints);
        QCOMPARE(read.pixelSize(), usedPixels);
    }

    // A directory where the settings file should be: every write fails. It
    // is said once on the status line (and on standard error), and again
    // only after a write has succeeded in between.
    void failedSaveIsReportedOnce() {
        const QString file = QSettings(settings::ORGANIZATION, settings::APPLICATION).fileName();
        MainFrame frame;
        auto* warning = frame.findChild<QLabel*>(QStringLiteral("warning"));
        QVERIFY(warning != nullptr);
        QVERIFY(warning->isHidden());

        int reports = 0;
        settings::set_save_failure_hook([&reports](const QString&) { ++reports; });
        QVERIFY(QFile::remove(file) || !QFile::exists(file));
        QVERIFY(QDir().mkpath(file));
        settings::write_int(settings::key::precision, 30);
        settings::write_int(settings::key::precision, 31);
        QCOMPARE(reports, 1);
        QVERIFY(QDir().rmdir(file));
        settings::write_int(settings::key::precision, 32);
        QCOMPARE(reports, 1);
        QCOMPARE(stored_int(settings::key::precision), 32);

        // The frame's own report, on its status line.
        MainFrame reporting;
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
        reporting.savePlacement();
        QVERIFY(QDir().rmdir(file));
        auto* line = reporting.findChild<QLabel*>(QStringLiteral("warning"));
        QVERIFY(!line->isHidden());
        QVERIFY(line->text().contains(file));
        QCOMPARE(reports, 1);
    }
};

QTEST_MAIN(StoredStateTest)
#include "stored_state_test.moc"
