// The window as a first start shows it, its colours on light and dark
// palettes, and the tray icon's clicks.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTranslator>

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
        QVERIFY(viewport.height() >= 12 * metrics.lineSpacing());
        QVERIFY(viewport.height() <= 14 * metrics.lineSpacing());

        QVERIFY(frame.view()->placeholderText().contains(QStringLiteral("Enter")));
        auto* precision = frame.findChild<QLabel*>(QStringLiteral("precision"));
        QCOMPARE(precision->text(), QStringLiteral("15桁"));
        QVERIFY(precision->isVisible());
    }

    // The longest progress text, the stop button and the widest precision
    // fit on the first window's status line, in either language.
    void theStatusLineFitsItsLongestText_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Japanese") << false;
        QTest::newRow("English") << true;
    }

    void theStatusLineFitsItsLongestText() {
        QFETCH(bool, english);
        QTranslator translator;
        if (english) {
            QVERIFY(translator.load(QStringLiteral("tarvix_en"), QStringLiteral(":/i18n")));
            QCoreApplication::installTranslator(&translator);
        }
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        emit frame.view()->statusChanged(CalcView::widestStatusText());
        frame.findChild<QLabel*>(QStringLiteral("precision"))->setText(QStringLiteral("2000桁"));
        QTest::qWait(50);   // the status line lays itself out in an event
        auto* busy = frame.findChild<QLabel*>(QStringLiteral("busy"));
        QVERIFY(busy->text().contains(english ? QStringLiteral("typing") : QStringLiteral("入力")));
        QVERIFY2(busy->width() >= busy->fontMetrics().horizontalAdvance(busy->text()),
                 qPrintable(QString::number(busy->width())));
        auto* precision = frame.findChild<QLabel*>(QStringLiteral("precision"));
        const QRect shown = precision->geometry();
        QVERIFY(shown.width() >= precision->fontMetrics().horizontalAdvance(precision->text()));
        const int text_end = shown.right() - precision->contentsMargins().right();
        QVERIFY(text_end <
                frame.statusBar()->width() - precision->fontMetrics().averageCharWidth());
        if (english) QCoreApplication::removeTranslator(&translator);
    }

    // At a large font an error line wraps between words, and a long number
    // fills each row it takes.
    void wordsWrapWholeAndNumbersFillTheirRows() {
        CalcView view;
        QFont large = view.font();
        large.setPointSize(16);
        view.setFont(large);
        view.resize(24 * QFontMetrics(large).horizontalAdvance(u'0'), 300);
        view.setPlainText(
            QStringLiteral("ERR3101: uninitialized variable: sqrt (did you mean SQR?)\n"
                           "12.333333333333333333333333333333333333333333333333333333333333"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QTextBlock error = view.document()->firstBlock();
        const QTextLayout* layout = error.layout();
        QVERIFY(layout->lineCount() > 2);
        for (int i = 1; i < layout->lineCount(); ++i) {
            const int start = layout->lineAt(i).textStart();
            QVERIFY2(error.text()[start - 1] == u' ', qPrintable(error.text().mid(start - 5, 10)));
        }
        const QTextLayout* number = error.next().layout();
        QVERIFY(number->lineCount() > 2);
        QCOMPARE(number->lineAt(0).textLength(), number->lineAt(1).textLength());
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
