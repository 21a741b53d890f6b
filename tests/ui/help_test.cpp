// The help window: it opens the HTML help without any browser, follows its
// links with back and forward, sends outside links to the desktop, finds
// text, and names the places it looked at when the help is missing.
#include "ui/help.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include "tests/ui/ui_test_support.h"
#include "ui/calc_app.h"
#include "ui/color_scheme.h"
#include "ui/help_window.h"
#include "ui/main_frame.h"

// Receives the URLs handed to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The list lives as long as the test object, so a URL caught in one test is still there in the
    // next; a test that compares the whole list clears it first.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

// A failed QVERIFY in a helper marks the running test as failed but returns from the helper alone;
// the caller goes on with its next line. The file is closed when `file` goes out of scope, so the
// page is on disk when the helper returns.
void write_file(const QString& path, const QString& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Clicks the link whose text is `label`.
void click_link(QTextBrowser* browser, const QString& label) {
    // find() searches from the top and gives a null cursor when nothing matches, so the label must
    // not occur in plain text above its link.
    const QTextCursor at = browser->document()->find(label);
    QVERIFY2(!at.isNull(), qPrintable(label));
    // The middle of the label keeps the click off the link's edges: a selection from 20 to 26
    // gives position 23. cursorRect() answers in viewport coordinates, which is why the viewport
    // gets the click. Nothing scrolls here, so the link must already be in view.
    QTextCursor middle(browser->document());
    middle.setPosition((at.selectionStart() + at.selectionEnd()) / 2);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                      browser->cursorRect(middle).center());
}

// Every piece of the page's text, keycaps and code included, against its
// own background or the page's, and every link in the palette's colour.
void check_colours(const QTextDocument* page, const QPalette& palette) {
    int links = 0;
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        const QBrush block_background = block.blockFormat().background();
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            const QTextCharFormat format = piece.fragment().charFormat();
            // A format without a foreground brush names no colour of its own, and its text is
            // taken to be in the palette's text colour. The colour of an unset brush is black,
            // which would be wrong on a dark page.
            const QColor text = format.foreground().style() == Qt::NoBrush
                                    ? palette.color(QPalette::Text)
                                    : format.foreground().color();
            // The innermost background that is set counts: the piece's own, then its block's, then
            // the base colour of the page.
            const QColor background =
                format.background().style() != Qt::NoBrush ? format.background().color()
                : block_background.style() != Qt::NoBrush  ? block_background.color()
                                                           : palette.color(QPalette::Base);
            const QString words = piece.fragment().text();
            QVERIFY2(contrast(text, background) >= 4.5,
                     qPrintable(words + ": " + text.name() + " on " + background.name()));
            // An anchor without an address is a place to jump to, not a link, so it is neither
            // counted nor held to the link colour.
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                ++links;
                QCOMPARE(text, palette.color(QPalette::Link));
            }
        }
    }
    // Without this count the colour check on links would also pass on a page where no link was
    // found, such as one that failed to load.
    QVERIFY(links > 10);
}

}   // namespace

class HelpTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;
    QString folder;
    UrlCatcher desktop;

private slots:
    void initTestCase() {
        // The space has to survive the way from path to file URL, which the tests compare with
        // QUrl::fromLocalFile().
        folder = temp.filePath(QStringLiteral("with space/help"));
        QVERIFY(QDir().mkpath(folder));
        // The tests lean on this text: SQR stands in it exactly twice, for the search that wraps
        // round, and each link label once, for click_link().
        write_file(folder + QStringLiteral("/index.html"),
                   QStringLiteral("<html><head><title>Tarvix ヘルプ</title></head><body>"
                                  "<p>式を書いて Enter を押します。</p>"
                                  "<p><a href=\"functions.html\">組み込み関数</a></p>"
                                  "<p><a href=\"https://example.org/tarvix\">外のページ</a></p>"
                                  "<p>SQR は平方根、SQR(2) も同じ。</p></body></html>"));
        write_file(folder + QStringLiteral("/functions.html"),
                   QStringLiteral("<html><body><p>ABS から TRUNCATE まで</p></body></html>"));
        // Nothing may go to a browser but the outside page.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &desktop, "open");
    }

    void cleanupTestCase() {
        // The handlers are global to the process and point at a member of this object, so they are
        // taken off while it still exists.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    void f1OpensTheHelpWindowWithoutABrowser() {
        CalcApp app;
        app.initInstance({});
        // The first folder is never created, so the page can only be found if the lookup goes on
        // to the second.
        app.setHelpFolders({temp.filePath(QStringLiteral("missing")), folder});
        QVERIFY(QTest::qWaitForWindowActive(app.mainFrame()));
        QTest::keyClick(app.mainFrame(), Qt::Key_F1);

        auto* help = app.mainFrame()->findChild<HelpWindow*>();
        QVERIFY(help != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QCOMPARE(help->windowTitle(), QStringLiteral("Tarvix ヘルプ"));
        QCOMPARE(help->browser()->source(), QUrl::fromLocalFile(folder + "/index.html"));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Enter を押します")));
        // The file scheme is caught as well, so an empty list also shows that the local page was
        // not handed to the desktop.
        QVERIFY(desktop.urls.isEmpty());

        // A second request brings the same window back.
        help->close();
        app.openHelp();
        // A closed window is still a child of the frame, so a second one made by openHelp() would
        // raise the count to 2.
        QCOMPARE(app.mainFrame()->findChildren<HelpWindow*>().size(), 1);
        QVERIFY(help->isVisible());
    }

    void linksGoBackAndForwardAndOutsidePagesToTheBrowser() {
        HelpWindow help;
        help.showPage(folder + QStringLiteral("/index.html"));
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QTextBrowser* browser = help.browser();

        click_link(browser, QStringLiteral("組み込み関数"));
        QTRY_COMPARE(browser->source(), QUrl::fromLocalFile(folder + "/functions.html"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("TRUNCATE")));
        QTest::keyClick(&help, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(browser->source(), QUrl::fromLocalFile(folder + "/index.html"));
        QTest::keyClick(&help, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(browser->source(), QUrl::fromLocalFile(folder + "/functions.html"));
        // Back to the index page, the only one of the two that has the outside link.
        browser->backward();

        desktop.urls.clear();
        click_link(browser, QStringLiteral("外のページ"));
        QTRY_COMPARE(desktop.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/tarvix"))});
        // The outside link must leave the help page where it was, besides reaching the desktop.
        QCOMPARE(browser->source(), QUrl::fromLocalFile(folder + "/index.html"));

        // Taken before the key is pressed, so the test asks only that the text grows, whatever
        // size the desktop starts with.
        const qreal size = browser->font().pointSizeF();
        QTest::keyClick(&help, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(browser->font().pointSizeF() > size);
    }

    void ctrlFFindsTextAndWrapsRound() {
        HelpWindow help;
        help.showPage(folder + QStringLiteral("/index.html"));
        QVERIFY(QTest::qWaitForWindowActive(&help));
        QTest::keyClick(&help, Qt::Key_F, Qt::ControlModifier);
        auto* field = help.findChild<QLineEdit*>(QStringLiteral("find"));
        QVERIFY(field->isVisible());
        QTRY_VERIFY(field->hasFocus());

        QTest::keyClicks(field, QStringLiteral("SQR"));
        QTest::keyClick(field, Qt::Key_Return);
        const int first = help.browser()->textCursor().selectionStart();
        QCOMPARE(help.browser()->textCursor().selectedText(), QStringLiteral("SQR"));
        // The search goes on from the current selection: the first Return selects the first SQR,
        // this one the second, and the third has to wrap.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(help.browser()->textCursor().selectionStart() > first);
        QTest::keyClick(field, Qt::Key_Return);   // past the last one: from the top again
        QCOMPARE(help.browser()->textCursor().selectionStart(), first);

        field->setText(QStringLiteral("存在しない語"));
        QVERIFY(!help.findNext());
        // The label is looked for by its text among all labels of the window, so it may sit
        // anywhere in it.
        bool said = false;
        for (const QLabel* label : help.findChildren<QLabel*>())
            said = said || label->text() == QStringLiteral("見つかりません");
        QVERIFY(said);
    }

    void thePageTakesItsColoursFromThePaletteAndFollowsASwitch() {
        // The palette the application started with. It serves as the second half of the switch and
        // is put back at the end for the later tests.
        const QPalette light = QApplication::palette();
        HelpWindow help;
        help.showPage(QStringLiteral(TARVIX_HELP_SOURCE "/index.en.html"));
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        // The page was loaded under the starting palette, so the dark round checks a change after
        // loading, and the second round the way back. A failed check returns from check_colours()
        // only, so the palette is still restored below.
        for (const QPalette& palette : {dark_palette(), light}) {
            QApplication::setPalette(palette);
            QCoreApplication::processEvents();   // the palette reaches the widgets in an event
            check_colours(help.browser()->document(), palette);
        }
        QApplication::setPalette(light);
    }

    // Both pages take their layout from the style sheet beside them: code
    // in the console's font.
    void bothPagesReadTheirSheet() {
        for (const char* page : {"/index.html", "/index.en.html"}) {
            HelpWindow help;
            help.showPage(QStringLiteral(TARVIX_HELP_SOURCE) + QLatin1String(page));
            // The cursor stands behind the found word, and charFormat() describes the character
            // before it, so the font read is that of the word itself.
            const QTextCursor code = help.browser()->document()->find(QStringLiteral("MaxPrec"));
            QVERIFY2(!code.isNull(), page);
            QVERIFY2(code.charFormat().fontFamilies().toStringList().contains(
                         QStringLiteral("Noto Sans Mono CJK JP")),
                     page);
        }
    }

    void escAndCtrlWCloseTheWindowEscTheFindBarFirst() {
        HelpWindow help;
        help.showPage(folder + QStringLiteral("/index.html"));
        QVERIFY(QTest::qWaitForWindowActive(&help));
        QTest::keyClick(&help, Qt::Key_F, Qt::ControlModifier);
        auto* field = help.findChild<QLineEdit*>(QStringLiteral("find"));
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!field->isVisible());
        QVERIFY(help.isVisible());
        QTest::keyClick(help.browser(), Qt::Key_Escape);
        QVERIFY(!help.isVisible());

        // The same window is shown again after Esc closed it, so closing must hide it and leave it
        // usable.
        help.showPage(folder + QStringLiteral("/index.html"));
        QVERIFY(QTest::qWaitForWindowActive(&help));
        QTest::keyClick(help.browser(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!help.isVisible());
    }

    void aMissingHelpNamesWhereItWasLookedFor() {
        QWidget parent;
        const QStringList folders{temp.filePath(QStringLiteral("nowhere")),
                                  temp.filePath(QStringLiteral("elsewhere"))};
        QString message;
        // The answer to the message box has to be in place before open_help() is called, because
        // the text is checked right after it without waiting.
        ModalScript script({[&message](QWidget* box) {
            message = message_text(box);
            box->close();
        }});
        open_help(&parent, folders);
        QVERIFY(message.startsWith(QStringLiteral("ヘルプ（HTML）ファイルが見つかりません。")));
        for (const QString& place : folders)
            QVERIFY2(message.contains(QDir(place).filePath(QStringLiteral("index.html"))),
                     qPrintable(message));
        // A failed lookup must not leave an empty help window behind under the parent.
        QVERIFY(parent.findChild<HelpWindow*>() == nullptr);
    }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
