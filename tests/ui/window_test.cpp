// The window as a first start shows it, its colours on light and dark
// palettes, and the tray icon's clicks.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "tests/ui/ui_test_support.h"
#include "ui/calc_app.h"
#include "ui/calc_view.h"
#include "ui/color_scheme.h"
#include "ui/desktop_presence.h"
#include "ui/main_frame.h"
#include "ui/output_lines.h"

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clear_settings(); }

    // About 40 columns by 12 lines, in the middle of the screen; a grey
    // hint while the console is empty; the precision on the status line.
    void firstStartLooksUseful() {
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect placed = frame.frameGeometry();
        QVERIFY(available.contains(placed));
        QVERIFY(placed.topLeft() != available.topLeft());
        QVERIFY(std::abs(placed.center().x() - available.center().x()) <= 4);

        const QFontMetrics metrics(frame.view()->font());
        const QSize viewport = frame.view()->viewport()->size();
        QVERIFY(viewport.width() >= 39 * metrics.horizontalAdvance(u'0'));
        QVERIFY(viewport.width() <= 44 * metrics.horizontalAdvance(u'0'));
        QVERIFY(viewport.height() >= 12 * metrics.lineSpacing());
        QVERIFY(viewport.height() <= 14 * metrics.lineSpacing());

        QVERIFY(frame.view()->placeholderText().contains(QStringLiteral("Enter")));
        auto* precision = frame.findChild<QLabel*>(QStringLiteral("precision"));
        QCOMPARE(precision->text(), QStringLiteral("15桁"));
        QVERIFY(precision->isVisible());
    }

    // Results and errors read well on the light palette and on the dark one.
    void outputColoursStandOutOnBothPalettes() {
        for (const QPalette& palette : {QApplication::style()->standardPalette(), dark_palette()}) {
            const QColor base = palette.color(QPalette::Base);
            for (LineKind kind : {LineKind::Result, LineKind::Error}) {
                const QColor colour = output_color(kind, palette);
                QVERIFY2(contrast(colour, base) >= 4.5,
                         qPrintable(colour.name() + " on " + base.name()));
                QVERIFY(contrast(colour, palette.color(QPalette::Text)) > 1.5);
            }
        }
        QVERIFY(is_dark(dark_palette()));
        QVERIFY(!is_dark(QApplication::style()->standardPalette()));
    }

    // The setting turns the whole program dark and back, and lines already
    // in the console are drawn in the new colours.
    void colorSchemeSettingRecolours() {
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CalcView* view = frame.view();
        view->pasteText(QStringLiteral("1+1\n1/0\n"));
        QVERIFY(settle(view));
        const QTextBlock result = view->document()->findBlockByNumber(1);
        QCOMPARE(result.text(), QStringLiteral("2"));

        ColorSchemeFollower* scheme = frame.colorScheme();
        QCOMPARE(scheme->choice(), ColorScheme::Auto);
        QVERIFY(!scheme->dark());   // no portal on this bus
        scheme->setChoice(ColorScheme::Dark);
        QVERIFY(scheme->dark());
        QVERIFY(is_dark(QApplication::palette()));
        QTRY_COMPARE(shown_color(result), output_color(LineKind::Result, dark_palette()));

        scheme->setChoice(ColorScheme::Light);
        QVERIFY(!is_dark(QApplication::palette()));
        QTRY_COMPARE(shown_color(result), output_color(LineKind::Result, QApplication::palette()));
    }

    // One click brings the window forward or hides it; a double-click only
    // ever brings it forward.
    void trayClicks_data() {
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("click on a hidden window") << false << false << true;
        QTest::newRow("click on a shown window") << true << false << false;
        QTest::newRow("double-click on a hidden window") << false << true << true;
        QTest::newRow("double-click on a shown window") << true << true << true;
    }

    void trayClicks() {
        QFETCH(bool, shownBefore);
        QFETCH(bool, doubleClick);
        QFETCH(bool, shownAfter);
        CalcApp app;
        app.initInstance(shownBefore ? QStringList{} : QStringList{"tarvix", "/s"});
        MainFrame* frame = app.mainFrame();
        frame->setTrayIconCheck([] { return true; });
        auto* icon = app.desktop()->findChild<QSystemTrayIcon*>();
        QCOMPARE(frame->isVisible(), shownBefore);
        // As Qt reports a double-click: a click, then the double-click.
        emit icon->activated(QSystemTrayIcon::Trigger);
        if (doubleClick) emit icon->activated(QSystemTrayIcon::DoubleClick);
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        QCOMPARE(frame->isVisible(), shownAfter);
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
