// The program's words: the help lists every error in both languages, the
// About box names the build's version and home page, the options dialog
// says why it cannot be applied, and the English translation reaches the
// menus, the dialogs and the error lines.
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "tests/ui/ui_test_support.h"
#include "ui/about_dlg.h"
#include "ui/calc_view.h"
#include "ui/main_frame.h"
#include "ui/option_dlg.h"
#include "ui/settings.h"
#include "ui/ui_language.h"

namespace {

// A file that cannot be opened gives the same empty string as an empty one, so callers check for
// emptiness before they search the text.
QString read_text(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QString html_escaped(const char* text) {
    // The help pages are searched as HTML source, where a message's < stands as &lt;, so the
    // table's text needs the same escaping to match.
    return QString::fromUtf8(text).toHtmlEscaped();
}

QStringList menu_titles(QMainWindow* window) {
    QStringList titles;
    for (QAction* action : window->menuBar()->actions()) titles << action->text();
    return titles;
}

// Types the line into a cleared console and returns the row below it: the input is row 0 and its
// first output row 1. A line that prints nothing gives an empty string, and a timeout gives a text
// that shows up in the caller's failed comparison.
QString evaluate_in(CalcView* view, const QString& line) {
    view->clear();
    QTest::keyClicks(view, line);
    QTest::keyClick(view, Qt::Key_Return);
    if (!settle(view)) return QStringLiteral("(still computing)");
    return view->toPlainText().section(u'\n', 1, 1);
}

}   // namespace

// Checks wording against its sources: the error table against the help pages, the program's
// printed version against the About box, and the windows' texts with and without the English
// translator. QtTest runs init before each test function, so each starts from cleared settings,
// but an installed translator belongs to the whole application and has to be taken out by the test
// that put it in.
class WordsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { clear_settings(); }

    // Every number and message of the error table, as the window shows it.
    void theHelpListsEveryErrorInBothLanguages() {
        // The path is joined from adjacent literals at compile time, so the macro has to expand to
        // a string literal.
        const QString japanese = read_text(QStringLiteral(TARVIX_HELP_SOURCE "/index.html"));
        const QString english = read_text(QStringLiteral(TARVIX_HELP_SOURCE "/index.en.html"));
        QVERIFY(!japanese.isEmpty() && !english.isEmpty());
        for (const error_words& e : error_table()) {
            // The colon and space end the number, so a search for code 310 would not be met by
            // "ERR3101: ".
            const QString number = QStringLiteral("ERR%1: ").arg(e.error.code);
            QVERIFY2(japanese.contains(number + html_escaped(e.japanese)),
                     qPrintable(number + QString::fromUtf8(e.japanese)));
            QVERIFY2(english.contains(number + html_escaped(e.english)),
                     qPrintable(number + QString::fromUtf8(e.english)));
        }
    }

    void theAboutBoxShowsTheVersionThatDashDashVersionPrints() {
        QProcess program;
        program.start(QStringLiteral(TARVIX_PROGRAM), {QStringLiteral("--version")});
        // This is also false when the program could not be started, so a wrong path fails here and
        // not at the comparison of the output.
        QVERIFY(program.waitForFinished(30000));
        const QString printed = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
        // The printed line's newline is trimmed off, which lets the same string be compared with
        // the label below.
        QCOMPARE(printed, QStringLiteral("Tarvix " TARVIX_VERSION));

        CAboutDlg about;
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("version"))->text(), printed);
        const QString note = about.findChild<QLabel*>(QStringLiteral("IDC_ABOUT_NOTE"))->text();
        QVERIFY2(note.contains(QStringLiteral(TARVIX_HOME_PAGE)), qPrintable(note));
    }

    void aPrecisionOutOfRangeIsExplained() {
        OptionDlg dialog(Options{});
        auto* precision = dialog.findChild<QLineEdit*>(QStringLiteral("precision"));
        auto* problem = dialog.findChild<QLabel*>(QStringLiteral("precisionProblem"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok"));
        // isVisible is true only once the parent window is shown too, so the checks in the loop
        // need the dialog on screen.
        dialog.show();
        QVERIFY(problem->isHidden());
        // 5 and 2001 lie just outside the accepted 6 to 2000, 3000 lies well beyond, and the empty
        // text holds no number at all.
        for (const char* text : {"5", "2001", "3000", ""}) {
            precision->setText(QLatin1String(text));
            QVERIFY2(!ok->isEnabled(), text);
            QVERIFY2(problem->isVisible(), text);
            QCOMPARE(problem->text(), QStringLiteral("精度は6～2,000桁の範囲で指定してください。"));
        }
        // The upper limit itself is accepted, and typing it after the bad values shows that the
        // button and the message recover.
        precision->setText(QStringLiteral("2000"));
        QVERIFY(ok->isEnabled());
        QVERIFY(problem->isHidden());
    }

    // Storing the choice is the options' (options_test); the error lines follow it.
    void theLanguageChoiceGivesTheErrorLinesTheirLanguage() {
        QCOMPARE(language_for(settings::language_choice::english), message_language::english);
        QCOMPARE(language_for(settings::language_choice::japanese), message_language::japanese);
    }

    // The compiled translation covers what the window shows first.
    void theEnglishTranslationReachesTheMenusAndDialogs() {
        {
            // The inner block destroys this window before the translator is installed, so the
            // English titles further down come from a window built afterwards.
            MainFrame japanese;
            QCOMPARE(menu_titles(&japanese),
                     (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("編集(&E)"),
                                  QStringLiteral("表示(&V)"), QStringLiteral("設定(&S)"),
                                  QStringLiteral("ヘルプ(&H)")}));
        }
        QTranslator english;
        // Without this check a missing translation would surface only as Japanese titles in the
        // comparisons below.
        QVERIFY(english.load(QStringLiteral("tarvix_en"), QStringLiteral(":/i18n")));
        QCoreApplication::installTranslator(&english);
        MainFrame frame;
        QCOMPARE(
            menu_titles(&frame),
            (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
                         QStringLiteral("&Settings"), QStringLiteral("&Help")}));
        OptionDlg dialog(Options{});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
        // The dialog is not shown here: the label's text can be compared without being visible.
        dialog.findChild<QLineEdit*>(QStringLiteral("precision"))->setText(QStringLiteral("5"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("precisionProblem"))->text(),
                 QStringLiteral("The precision must be 6 to 2,000 digits."));
        CAboutDlg about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Tarvix"));
        // Left installed, it would also translate the windows that the next test builds.
        QCoreApplication::removeTranslator(&english);
    }

    // Japanese is the window's language until install_window_language
    // says otherwise; the console's error lines follow it.
    void theConsoleWritesErrorLinesInTheWindowLanguage() {
        // The expected text below is Japanese, so a language left over from elsewhere fails here
        // first, with a clearer cause.
        QCOMPARE(window_language(), message_language::japanese);
        MainFrame frame;
        // The function is spelled SQR, so sqrt is read as a variable without a value, which gives
        // both the error and its suggestion.
        QCOMPARE(evaluate_in(frame.view(), QStringLiteral("sqrt(2)")),
                 QStringLiteral("ERR3101: 初期化されていない変数: sqrt (SQRのことですか?)"));
    }
};

QTEST_MAIN(WordsTest)
#include "words_test.moc"
